#pragma once

#include "base/EnumRaw.h"

// The planner screen's two layouts; the raw value is the text of its segment in the layout picker.
enum class ContentPlannerLayout { calendar, agenda };

template <>
struct EnumTable<ContentPlannerLayout> {
    static constexpr std::array<EnumEntry<ContentPlannerLayout>, 2> entries{{
        {ContentPlannerLayout::calendar, "Calendar"},
        {ContentPlannerLayout::agenda, "Agenda"},
    }};
};
