#pragma once

#include "base/UserFacingError.h"

#include <QString>

#include <exception>
#include <optional>

namespace CreationFailure {

// Runs a store operation; a refusal or a failure gives its sentence, success nothing.
template <typename Operation>
std::optional<QString> of(Operation&& operation)
{
    try {
        operation();
        return std::nullopt;
    } catch (const UserFacingError& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}

} // namespace CreationFailure
