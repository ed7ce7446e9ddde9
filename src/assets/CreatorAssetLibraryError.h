#pragma once

#include "base/UserFacingError.h"

// A failure of the overlay library, with its sentence for the user.
class CreatorAssetLibraryError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
