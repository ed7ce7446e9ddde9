#pragma once

#include "base/EnumRaw.h"

// How the editor shows a project's formats: side by side, or one guided widescreen canvas.
enum class CreatorPreviewPresentation { multiformat, guided };

template <>
struct EnumTable<CreatorPreviewPresentation> {
    static constexpr std::array<EnumEntry<CreatorPreviewPresentation>, 2> entries{{
        {CreatorPreviewPresentation::multiformat, "multiformat"},
        {CreatorPreviewPresentation::guided, "guided"},
    }};
};
