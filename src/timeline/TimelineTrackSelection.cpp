/*
 * Works out the selection after a header click from its arguments alone. Hidden keys are dropped
 * first, then a range click, a toggle and a plain click are tried in that order.
 */
#include "timeline/TimelineTrackSelection.h"

#include <algorithm>

namespace TimelineTrackSelection {

Result selecting(const QString& key, const QSet<QString>& keys, const std::optional<QString>& anchor,
                 const QList<QString>& order, bool range, bool toggle)
{
    const QSet<QString> shown(order.cbegin(), order.cend());
    QSet<QString> selection;
    for (const QString& selected : keys) {
        if (shown.contains(selected))
            selection.insert(selected);
    }

    // An anchor or key that is not shown gives index -1, and the click is then handled as a toggle
    // or a plain one.
    if (range && anchor) {
        const qsizetype from = order.indexOf(*anchor);
        const qsizetype to = order.indexOf(key);
        if (from >= 0 && to >= 0) {
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                selection.insert(order[i]);
            return {selection, anchor};
        }
    }
    if (toggle) {
        if (!selection.remove(key))
            selection.insert(key);
        return {selection, key};
    }
    return {QSet<QString>{key}, key};
}

} // namespace TimelineTrackSelection
