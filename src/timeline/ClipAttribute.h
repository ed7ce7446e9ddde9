#pragma once

#include "base/EnumRaw.h"

// The groups of a clip's settings that can be copied between clips and that linked clips share.
// The raw value is also the label shown to the user.
enum class ClipAttribute {
    visualEffects, // video clips: the effect chain
    raw,           // video clips on a RED file: the raw development settings
    transform,     // video clips: framings, opacity, scale, offsets and rotation
    audioEffects,  // audio clips: the audio effect stage
    channels,      // audio clips: the source channels
    levels,        // audio clips: gain and fades
};

template <>
struct EnumTable<ClipAttribute> {
    static constexpr std::array<EnumEntry<ClipAttribute>, 6> entries{{
        {ClipAttribute::visualEffects, "Color & video effects"},
        {ClipAttribute::raw, "RED RAW"},
        {ClipAttribute::transform, "Framing & opacity"},
        {ClipAttribute::audioEffects, "Audio effects"},
        {ClipAttribute::channels, "Source audio channels"},
        {ClipAttribute::levels, "Audio level & fades"},
    }};
};
