/*
 * Declares the import modes and pairs each with a raw name equal to its identifier; a new mode
 * needs a table entry, a larger array size and a case in label().
 */
#pragma once

#include "base/EnumRaw.h"

#include <QString>

// Where imported media files live.
enum class MediaImportMode { leaveInPlace, copyToMac, copyToExternal };

template <>
struct EnumTable<MediaImportMode> {
    static constexpr std::array<EnumEntry<MediaImportMode>, 3> entries{{
        {MediaImportMode::leaveInPlace, "leaveInPlace"},
        {MediaImportMode::copyToMac, "copyToMac"},
        {MediaImportMode::copyToExternal, "copyToExternal"},
    }};
};

QString label(MediaImportMode mode);
