#pragma once

#include "base/UserFacingError.h"

// Failure of RED raw footage: one user-facing sentence.
class REDMediaError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
