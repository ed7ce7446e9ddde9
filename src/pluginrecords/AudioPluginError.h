#pragma once

#include "base/UserFacingError.h"

// Failure of plug-in hosting and of the worker: one user-facing sentence.
class AudioPluginError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;

    // "The saved settings for <name> are invalid. Remove or reset this audio plug-in."
    static AudioPluginError invalidSettings(const QString& name);
    // "Audio plug-in ‘<name>’ is missing on this computer. Install it, or bypass/remove its slot before preview or export."
    static AudioPluginError missing(const QString& name);
};
