#pragma once

#include "model/VideoDesign.h"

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

inline qsizetype clipIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.clips, id); }
inline qsizetype audioIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.audio, id); }
inline qsizetype titleIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.titles, id); }
inline qsizetype graphicIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.graphics, id); }
inline qsizetype trackIndex(const VideoDesign& design, const QUuid& id) { return indexOf(design.tracks, id); }

} // namespace VideoTimelineLookup
