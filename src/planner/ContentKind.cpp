/*
 * Gives the display text of a post kind, empty for a value outside the enumerators.
 */
#include "ContentKind.h"

QString label(ContentKind kind)
{
    switch (kind) {
    case ContentKind::video: return QStringLiteral("Video");
    case ContentKind::images: return QStringLiteral("Images");
    case ContentKind::idea: return QStringLiteral("Idea / script");
    }
    return {};
}
