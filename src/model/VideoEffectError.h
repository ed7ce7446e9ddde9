#pragma once

#include "base/UserFacingError.h"

// Failure of the visual effect records and the effects engine: one user-facing sentence.
class VideoEffectError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
