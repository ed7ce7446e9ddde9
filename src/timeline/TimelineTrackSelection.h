#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The multiple selection of track headers. Keys name tracks: a media track by the upper-case text
// of its id, an overlay track by its lane id, the graphics track by "graphics".
namespace TimelineTrackSelection {

struct Result {
    QSet<QString> keys;
    std::optional<QString> anchor;

    bool operator==(const Result&) const = default;
};

// The selection after a click on the header `key`, with `order` the header keys in display order.
// Keys not in `order` fall away. A range click (anchor and key both shown) adds the headers from
// the anchor to the key and keeps the anchor; a toggle click flips the key; a plain click selects
// the key alone. Both of the latter make the key the anchor.
Result selecting(const QString& key, const QSet<QString>& keys, const std::optional<QString>& anchor,
                 const QList<QString>& order, bool range, bool toggle);

} // namespace TimelineTrackSelection
