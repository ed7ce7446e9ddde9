/*
 * Lists the snapping modes and pairs each with its text; TimelineSnapSettings::quantized moves
 * times to the grid in beat mode alone.
 */
#pragma once

#include "base/EnumRaw.h"

// What timeline edits snap to.
enum class TimelineSnapMode { free, edges, beat };

template <>
struct EnumTable<TimelineSnapMode> {
    static constexpr std::array<EnumEntry<TimelineSnapMode>, 3> entries{{
        {TimelineSnapMode::free, "Free"},
        {TimelineSnapMode::edges, "Clip edges"},
        {TimelineSnapMode::beat, "Beat grid"},
    }};
};
