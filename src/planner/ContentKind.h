/*
 * Defines the kinds of post and the table tying each to its raw text, which is separate from the
 * wording that label() shows.
 */
#pragma once

#include "base/EnumRaw.h"

#include <QString>

// What a post is.
enum class ContentKind {
    video,
    images,
    idea,
};

template <>
struct EnumTable<ContentKind> {
    static constexpr std::array<EnumEntry<ContentKind>, 3> entries{{
        {ContentKind::video, "video"},
        {ContentKind::images, "images"},
        {ContentKind::idea, "idea"},
    }};
};

// "Video", "Images", "Idea / script".
QString label(ContentKind kind);
