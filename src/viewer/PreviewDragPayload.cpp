/*
 * Turns a preview group's destinations into drag text and back, with a prefix that tells this text
 * from other plain text.
 */
#include "viewer/PreviewDragPayload.h"

#include "base/EnumRaw.h"

#include <QStringList>

namespace PreviewDragPayload {

QString encode(const QList<VideoDestination>& destinations)
{
    QStringList pieces;
    for (const VideoDestination destination : destinations)
        pieces.append(rawValue(destination));
    return QLatin1String(prefix) + pieces.join(QLatin1Char('|'));
}

std::optional<QList<VideoDestination>> decode(const QString& text)
{
    const QLatin1String head(prefix);
    if (!text.startsWith(head))
        return std::nullopt;
    // A bare prefix, or one followed only by unknown pieces, yields an empty list and not nullopt,
    // so callers have two cases to handle.
    QList<VideoDestination> destinations;
    for (const QString& piece : text.mid(head.size()).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (const std::optional<VideoDestination> destination = fromRaw<VideoDestination>(piece))
            destinations.append(*destination);
    return destinations;
}

} // namespace PreviewDragPayload
