#pragma once

#include "base/UserFacingError.h"

// A failure of the graphic designer, its file references and the font service: one user-facing sentence.
class GraphicError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
