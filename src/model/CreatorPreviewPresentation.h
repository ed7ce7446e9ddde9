#pragma once

#include "base/EnumRaw.h"

#include <QString>

// How the editor shows a project's formats: side by side, or one guided widescreen canvas.
enum class CreatorPreviewPresentation { multiformat, guided };

template <>
struct EnumTable<CreatorPreviewPresentation> {
    static constexpr std::array<EnumEntry<CreatorPreviewPresentation>, 2> entries{{
        {CreatorPreviewPresentation::multiformat, "multiformat"},
        {CreatorPreviewPresentation::guided, "guided"},
    }};
};

// "Multiple previews", "Guided canvas".
QString label(CreatorPreviewPresentation presentation);
// Name of the symbol shown beside the label.
QString symbol(CreatorPreviewPresentation presentation);
// One sentence on what the presentation is for.
QString detail(CreatorPreviewPresentation presentation);
