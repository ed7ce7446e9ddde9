#pragma once

#include "base/UserFacingError.h"

#include <QString>

// The file system's own failure as a sentence: "“clip.mov” could not be read. Permission denied."
[[noreturn]] void throwFileSystemFailure(const QString& path, const char* action, int errorNumber);

// Creates the folder with any missing parents (an existing one is fine); throws the failure.
void createFolders(const QString& path);
