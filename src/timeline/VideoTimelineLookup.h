#pragma once

#include "model/VideoDesign.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <algorithm>

// Index of the first element with the id in the project's lists, -1 when none has it.
namespace VideoTimelineLookup {

template <typename T>
qsizetype indexOf(const QList<T>& elements, const QUuid& id)
{
    const auto found = std::find_if(elements.cbegin(), elements.cend(), [&](const T& element) { return element.id == id; });
    return found == elements.cend() ? -1 : qsizetype(found - elements.cbegin());
}

// The index of the first element with each id, for many lookups in one list.
template <typename T>
QHash<QUuid, qsizetype> firstIndices(const QList<T>& elements)
{
    QHash<QUuid, qsizetype> indices;
    indices.reserve(elements.size());
    for (qsizetype i = elements.size() - 1; i >= 0; --i)
        indices.insert(elements[i].id, i);
    return indices;
}

inline qsizetype clipIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.clips, id); }
inline qsizetype audioIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.audio, id); }
inline qsizetype titleIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.titles, id); }
inline qsizetype graphicIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.graphics, id); }
inline qsizetype trackIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.tracks, id); }

} // namespace VideoTimelineLookup
