#pragma once

#include "base/EnumRaw.h"

#include <QString>

// Which of a creation's two designs is edited and shown. The raw value is the id.
enum class CreationKind { graphic, video };

template <>
struct EnumTable<CreationKind> {
    static constexpr std::array<EnumEntry<CreationKind>, 2> entries{{
        {CreationKind::graphic, "graphic"},
        {CreationKind::video, "video"},
    }};
};

QString label(CreationKind kind);
// The name of the symbol shown for the kind.
QString icon(CreationKind kind);
