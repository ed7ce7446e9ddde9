/*
 * Maps each look preset to its fixed descriptive sentence, separate from the raw value that serves
 * as its title.
 */
#include "VideoLook.h"

QString detail(VideoLook look)
{
    switch (look) {
    case VideoLook::original: return QStringLiteral("Your existing color, unchanged");
    case VideoLook::warm: return QStringLiteral("Warm mids, restrained color");
    case VideoLook::cool: return QStringLiteral("Cooler color and deeper contrast");
    case VideoLook::faded: return QStringLiteral("Lifted blacks and soft color");
    case VideoLook::mono: return QStringLiteral("Clean, contrasty monochrome");
    case VideoLook::golden: return QStringLiteral("Amber light with soft highlights");
    case VideoLook::teal: return QStringLiteral("Cool shadows and warm highlights");
    case VideoLook::rose: return QStringLiteral("Soft pink highlights and gentle contrast");
    case VideoLook::punch: return QStringLiteral("Clear contrast and lively color");
    case VideoLook::silver: return QStringLiteral("Rich monochrome with a film curve");
    }
    // Reached only by a value outside the listed presets. A new preset needs its own case above,
    // or its description will be empty.
    return {};
}
