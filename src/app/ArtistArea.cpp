/*
 * Gives each workspace area its title, read from the enum's table, and its symbol name, chosen by
 * a switch without a default.
 */
#include "ArtistArea.h"

QString title(ArtistArea area)
{
    return rawValue(area);
}

QString symbol(ArtistArea area)
{
    switch (area) {
    case ArtistArea::posts:
        return QStringLiteral("calendar");
    case ArtistArea::create:
        return QStringLiteral("film");
    case ArtistArea::music:
        return QStringLiteral("music.note.list");
    case ArtistArea::albums:
        return QStringLiteral("square.stack");
    }
    return {};
}
