#pragma once

#include "base/UserFacingError.h"

// Failure of an audio effect stage and of clip audio pre-rendering: one user-facing sentence.
class VideoPanError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
