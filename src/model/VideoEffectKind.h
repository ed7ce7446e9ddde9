/*
 * Lists the effects a slot can have, pairs each with its raw text and declares the lookups for
 * title and controls. A new kind needs an enumerator, a table entry and a title, plus a case in
 * VideoEffectSlot::isActive().
 */
#pragma once

#include "model/VideoEffectControl.h"

#include "base/EnumRaw.h"

#include <QList>
#include <QString>

// What an effect slot does.
enum class VideoEffectKind {
    colorControls,
    // Has no control numbers; its settings are in the slot's wheels.
    colorWheels,
    exposure,
    whiteBalance,
    highlightsShadows,
    vignette,
    sepia,
    blur,
    sharpen,
    // Its one number is the mix; the table itself is held by the slot.
    lut,
    greenScreen,
    personCutout,
    filmGrain,
};

template <>
struct EnumTable<VideoEffectKind> {
    // The size is written by hand and must grow with the enum; a fourteenth entry without it does
    // not compile.
    static constexpr std::array<EnumEntry<VideoEffectKind>, 13> entries{{
        {VideoEffectKind::colorControls, "colorControls"},
        {VideoEffectKind::colorWheels, "colorWheels"},
        {VideoEffectKind::exposure, "exposure"},
        {VideoEffectKind::whiteBalance, "whiteBalance"},
        {VideoEffectKind::highlightsShadows, "highlightsShadows"},
        {VideoEffectKind::vignette, "vignette"},
        {VideoEffectKind::sepia, "sepia"},
        {VideoEffectKind::blur, "blur"},
        {VideoEffectKind::sharpen, "sharpen"},
        {VideoEffectKind::lut, "lut"},
        {VideoEffectKind::greenScreen, "greenScreen"},
        {VideoEffectKind::personCutout, "personCutout"},
        {VideoEffectKind::filmGrain, "filmGrain"},
    }};
};

// Display name of the kind.
QString title(VideoEffectKind kind);

// The kind's fixed control table, in table order; empty for kinds without numbers.
const QList<VideoEffectControl>& controls(VideoEffectKind kind);
