#pragma once

#include "base/EnumRaw.h"

// The timeline's pointer tools; the raw value is the tool's name.
enum class EditorTool { speed, select, blade, hand, transform };

template <>
struct EnumTable<EditorTool> {
    static constexpr std::array<EnumEntry<EditorTool>, 5> entries{{
        {EditorTool::speed, "Speed"},
        {EditorTool::select, "Select"},
        {EditorTool::blade, "Blade"},
        {EditorTool::hand, "Hand"},
        {EditorTool::transform, "Transform"},
    }};
};
