#pragma once

#include "timeline/VideoTimelineRange.h"

#include "model/VideoTimelineSelection.h"
#include "model/VideoTimelineTrack.h"

#include <QList>
#include <QSet>

#include <optional>

// What a block's handlers and menu know of their item, taken when the block was built.
struct TimelineBlockContext {
    VideoTimelineSelection item;
    VideoTimelineRange range;
    // The items a move of this block takes along: the selection holding it, else its title pieces.
    QSet<VideoTimelineSelection> dragGroup;
    std::optional<VideoTimelineSelection> companion; // the linked partner
    bool frameHold = false;  // a freeze frame, or a clip of one frame or less
    bool pieceGroup = false; // a title linked as a piece to other titles
    // The lane's track (none for titles and graphics), the heights of the lanes of its kind, its
    // index among them, and those tracks.
    std::optional<VideoTimelineTrack> track;
    QList<double> heights;
    int trackIndex = 0;
    QList<VideoTimelineTrack> trackGroup;

    bool operator==(const TimelineBlockContext&) const = default;
};
