/*
 * Maps each posting destination to its display label and to the canvas format it needs, through
 * two independent switches. Several destinations share a format, so a format alone does not tell
 * which destination was meant.
 */
#include "GraphicDestination.h"

QString label(GraphicDestination destination)
{
    // With no default case, compilers that warn about unhandled enumerators can report one added
    // later without a label.
    switch (destination) {
    case GraphicDestination::instagramSquare: return QStringLiteral("Instagram square");
    case GraphicDestination::instagramPortrait: return QStringLiteral("Instagram portrait");
    case GraphicDestination::instagramStory: return QStringLiteral("Instagram Story");
    case GraphicDestination::tikTokCover: return QStringLiteral("TikTok vertical graphic");
    case GraphicDestination::shortsCover: return QStringLiteral("YouTube Shorts artwork");
    case GraphicDestination::youtubeThumbnail: return QStringLiteral("YouTube thumbnail");
    case GraphicDestination::facebookFeed: return QStringLiteral("Facebook square");
    case GraphicDestination::classic: return QStringLiteral("Other \u00B7 4:3");
    case GraphicDestination::albumArt: return QStringLiteral("Album artwork");
    }
    // A value that is no enumerator ends here and gets an empty string.
    return {};
}

GraphicFormat format(GraphicDestination destination)
{
    switch (destination) {
    case GraphicDestination::instagramSquare: return GraphicFormat::square;
    case GraphicDestination::instagramPortrait: return GraphicFormat::portrait;
    case GraphicDestination::instagramStory: return GraphicFormat::vertical;
    case GraphicDestination::tikTokCover: return GraphicFormat::vertical;
    case GraphicDestination::shortsCover: return GraphicFormat::vertical;
    case GraphicDestination::youtubeThumbnail: return GraphicFormat::horizontal;
    case GraphicDestination::facebookFeed: return GraphicFormat::square;
    case GraphicDestination::classic: return GraphicFormat::classic;
    case GraphicDestination::albumArt: return GraphicFormat::albumArt;
    }
    // Also only for values outside the enumerators; the caller still receives a usable format.
    return GraphicFormat::square;
}
