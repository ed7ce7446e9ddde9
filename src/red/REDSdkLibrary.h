#pragma once

#include "red/RedSdkInterface.h"

#include <QString>

// Loads the SDK library of a folder and starts it.
namespace REDSdkLibrary {

// Loads VT_RED_SDK_LIBRARY_NAME from `folder` (an absolute path; nothing is searched) and calls
// its start with `options`. Returns the start status: 0 with `sdk` set, or a loader status
// (VT_RED_SDK_START_*) or the library's own. A loaded library is never unloaded.
int32_t start(const QString& folder, uint32_t options, const VtRedSdkInterface*& sdk);

}
