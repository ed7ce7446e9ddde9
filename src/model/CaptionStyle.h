#pragma once

#include "base/EnumRaw.h"

#include <QString>

// How a caption's words are animated. The raw value is also the id.
enum class CaptionStyle { clean, wordPop, highlight, wordShake, wordRise };

template <>
struct EnumTable<CaptionStyle> {
    static constexpr std::array<EnumEntry<CaptionStyle>, 5> entries{{
        {CaptionStyle::clean, "Clean"},
        {CaptionStyle::wordPop, "Word Pop"},
        {CaptionStyle::highlight, "Word Highlight"},
        {CaptionStyle::wordShake, "Word Shake"},
        {CaptionStyle::wordRise, "Word Rise"},
    }};
};

// The line shown beside the style.
QString detail(CaptionStyle style);
