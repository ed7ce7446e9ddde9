/*
 * Gives each kind its display text and symbol name; a value outside the enumeration gives a null
 * string from both functions.
 */
#include "CreationKind.h"

QString label(CreationKind kind)
{
    switch (kind) {
    case CreationKind::graphic: return QStringLiteral("Graphic");
    case CreationKind::video: return QStringLiteral("Video");
    }
    return {};
}

QString icon(CreationKind kind)
{
    switch (kind) {
    case CreationKind::graphic: return QStringLiteral("photo.artframe");
    case CreationKind::video: return QStringLiteral("film");
    }
    return {};
}
