#pragma once

#include "base/UserFacingError.h"

#include <QString>

#include <utility>

// The sentence of the Error an action throws, or "<no failure>" when it throws nothing.
template <typename Error = UserFacingError, typename F>
QString failureMessage(F&& action)
{
    try {
        std::forward<F>(action)();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("<no failure>");
}
