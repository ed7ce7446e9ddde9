#pragma once

#include "base/EnumRaw.h"

#include <QString>
#include <QUrl>

#include <optional>

// The kind of an overlay file in the library. The raw value is the id.
enum class CreatorAssetKind { video, image };

template <>
struct EnumTable<CreatorAssetKind> {
    static constexpr std::array<EnumEntry<CreatorAssetKind>, 2> entries{{
        {CreatorAssetKind::video, "video"},
        {CreatorAssetKind::image, "image"},
    }};
};

QString label(CreatorAssetKind kind);
// The name of the symbol shown beside the kind.
QString symbol(CreatorAssetKind kind);

// The kind a file has by its extension (any case), or nothing for other files.
std::optional<CreatorAssetKind> creatorAssetKind(const QUrl& url);
