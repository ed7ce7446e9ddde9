/*
 * Gives each tonal range its display title.
 */
#include "VideoTonalRange.h"

QString title(VideoTonalRange range)
{
    switch (range) {
    // Shown as "Global", although the raw value is "master".
    case VideoTonalRange::master: return QStringLiteral("Global");
    case VideoTonalRange::shadows: return QStringLiteral("Shadows");
    case VideoTonalRange::midtones: return QStringLiteral("Midtones");
    case VideoTonalRange::highlights: return QStringLiteral("Highlights");
    }
    // Reached only by a value outside the enumerators.
    return {};
}
