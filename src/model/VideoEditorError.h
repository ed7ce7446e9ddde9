#pragma once

#include "base/UserFacingError.h"

// Failure of the project model and the editor: one user-facing sentence.
class VideoEditorError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
