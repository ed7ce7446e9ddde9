#pragma once

#include "base/UserFacingError.h"

// A voiceover take that cannot start or finish; its message is the sentence shown.
class VoiceoverError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
