#pragma once

#include "base/UserFacingError.h"

// Failure of the media layer (opening, probing, decoding, audio file reads and writes).
class MediaError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
