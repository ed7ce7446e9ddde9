#pragma once

#include "model/VideoTimelineSelection.h"

#include <QList>

#include <optional>

struct VideoDesign;

// Where a dragged item lands: the edges of other items and the playhead pull it in.
namespace VideoTimelineEditing {

// 0, the playhead, then the start and end of every video clip, audio clip, title and graphic in
// that order, leaving out the dragged item with its linked partner and linked title pieces. The
// list may hold duplicates and negative or unordered times.
QList<double> snapTargets(const VideoDesign& design, const std::optional<VideoTimelineSelection>& excluding,
                          double playhead);

// The start to use for an item of the duration proposed at the start: its start or its end lands
// on the nearest usable target within the tolerance (on a tie the earlier target, and the start
// before the end). Never negative; 0 for a non-finite start or a bad duration; without a positive
// tolerance the proposed start as it is.
double snappedPosition(double proposedStart, double duration, const QList<double>& targets, double tolerance);

} // namespace VideoTimelineEditing
