/*
 * Gives each canvas format its label, pixel size and aspect ratio. The ratio is computed from the
 * size, while the ratio in a label is plain text that has to be kept in step by hand.
 */
#include "GraphicFormat.h"

QString label(GraphicFormat format)
{
    switch (format) {
    case GraphicFormat::square: return QStringLiteral("Square \u00B7 1:1");
    case GraphicFormat::vertical: return QStringLiteral("Stories / Shorts \u00B7 9:16");
    case GraphicFormat::horizontal: return QStringLiteral("Landscape \u00B7 16:9");
    case GraphicFormat::portrait: return QStringLiteral("Portrait feed \u00B7 4:5");
    case GraphicFormat::classic: return QStringLiteral("Classic \u00B7 4:3");
    case GraphicFormat::albumArt: return QStringLiteral("Album art \u00B7 3000 \u00D7 3000");
    }
    return {};
}

Geometry::Size size(GraphicFormat format)
{
    switch (format) {
    case GraphicFormat::square: return {1080, 1080};
    case GraphicFormat::vertical: return {1080, 1920};
    case GraphicFormat::horizontal: return {1920, 1080};
    case GraphicFormat::portrait: return {1080, 1350};
    case GraphicFormat::classic: return {1440, 1080};
    case GraphicFormat::albumArt: return {3000, 3000};
    }
    // Every path returns a non-zero height, this fallback included, so ratio() never divides by
    // zero.
    return {1080, 1080};
}

double ratio(GraphicFormat format)
{
    const Geometry::Size pixels = size(format);
    return pixels.width / pixels.height;
}
