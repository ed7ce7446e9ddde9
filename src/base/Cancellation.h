#pragma once

#include "base/UserFacingError.h"

#include <stop_token>

// Thrown when long work stops because its caller asked it to.
class CancellationError : public UserFacingError {
public:
    CancellationError() : UserFacingError(QStringLiteral("The operation was cancelled.")) {}
};

namespace Cancellation {
// Throws CancellationError once a stop was requested.
inline void check(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw CancellationError();
}
} // namespace Cancellation
