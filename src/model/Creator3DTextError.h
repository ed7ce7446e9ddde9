#pragma once

#include "base/UserFacingError.h"

// Failure of the 3D title settings and renderer: one user-facing sentence.
class Creator3DTextError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
