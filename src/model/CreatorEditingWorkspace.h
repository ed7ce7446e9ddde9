#pragma once

#include "base/EnumRaw.h"

#include <QString>

// The editor screen's workspace; never stored, every editor opens in Edit. The raw value is the label.
enum class CreatorEditingWorkspace { edit, animation, mask };

template <>
struct EnumTable<CreatorEditingWorkspace> {
    static constexpr std::array<EnumEntry<CreatorEditingWorkspace>, 3> entries{{
        {CreatorEditingWorkspace::edit, "Edit"},
        {CreatorEditingWorkspace::animation, "Animation"},
        {CreatorEditingWorkspace::mask, "Mask"},
    }};
};

// Name of the symbol shown beside the label.
QString symbol(CreatorEditingWorkspace workspace);
