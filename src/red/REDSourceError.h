#pragma once

#include "model/REDMediaError.h"

// A failure of the RED decoder bridge: the sentence plus the decoder's code (negative for the
// bridge's own checks, else the status the SDK gave).
class REDSourceError : public REDMediaError {
public:
    static constexpr const char* domain = "Vellumtide.RED";

    REDSourceError(qint64 code, const QString& message);

    qint64 code() const noexcept { return m_code; }

private:
    qint64 m_code;
};
