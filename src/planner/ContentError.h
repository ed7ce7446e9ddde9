#pragma once

#include "base/UserFacingError.h"

// A refusal of the content plan store and its records: one user-facing sentence.
class ContentError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
