#pragma once

#include "base/UserFacingError.h"

// A failure that media import reports itself: one sentence shown unchanged.
class MediaImportError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
