#pragma once

#include "base/EnumRaw.h"

#include <QString>

// How a recording take treats the movement already on the element. The raw value is also its label.
enum class CreatorMotionRecordingMode { overwrite, add, touch };

template <>
struct EnumTable<CreatorMotionRecordingMode> {
    static constexpr std::array<EnumEntry<CreatorMotionRecordingMode>, 3> entries{{
        {CreatorMotionRecordingMode::overwrite, "Overwrite"},
        {CreatorMotionRecordingMode::add, "Add"},
        {CreatorMotionRecordingMode::touch, "Touch"},
    }};
};

// The sentence that explains the mode.
QString detail(CreatorMotionRecordingMode mode);
