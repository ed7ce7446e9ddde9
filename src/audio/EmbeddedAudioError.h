#pragma once

#include "base/UserFacingError.h"

// Failure of embedded source audio and source waveforms: one user-facing sentence.
class EmbeddedAudioError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
