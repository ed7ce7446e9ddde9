#pragma once

#include "base/UserFacingError.h"

// A vision operation that could not run. The message is a short description of the cause without a
// final full stop, so callers can place it inside their own sentence.
class VisionError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
