#pragma once

#include "timeline/TimelineClipMotion.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineRange.h"
#include "timeline/VideoTimelineTrimEdge.h"

#include "model/VideoTimelineSelection.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

// The model of a timeline gesture in progress. It keeps the ranges the dragged items had when the
// gesture began and publishes, for every update, the range each would have through the item's
// TimelineClipMotion, without touching the project. The arithmetic is that of the committed edits,
// so a block drops where it was shown. Main thread only.
class TimelineDragCoordinator {
public:
    TimelineDragCoordinator() = default;
    TimelineDragCoordinator(const TimelineDragCoordinator&) = delete;
    TimelineDragCoordinator& operator=(const TimelineDragCoordinator&) = delete;

    // The item's motion object, made on first use; a block keeps the same one across gestures.
    std::shared_ptr<TimelineClipMotion> signal(const VideoTimelineSelection& item);

    // Starts a move, trim or stretch of the item and, when both are given, its linked partner.
    // False, changing nothing, when this item's gesture is already running.
    bool begin(const VideoTimelineSelection& item, const VideoTimelineRange& range,
               const std::optional<VideoTimelineSelection>& companion,
               const std::optional<VideoTimelineRange>& companionRange, const QList<double>& targets, double tolerance,
               bool copying = false);

    // Starts a move of a selection with the item under the pointer; a group move does not snap.
    // False when this item's gesture is already running or the ranges lack the item.
    bool beginGroup(const VideoTimelineSelection& item, const QHash<VideoTimelineSelection, VideoTimelineRange>& ranges,
                    bool copying);

    // Every item moves by one offset: the owner's snapped offset, stopped where the earliest item
    // reaches 0. The vertical offset goes to the owner, and to the others only when all are titles.
    void move(double delta, double vertical);

    // Changes the owner's duration by the delta through its speed (limited to 0.1 ... 8 unless
    // unlimited); linked partners are retimed by the same factor about the owner's start.
    void stretch(double delta, bool unlimited, double minimum = VideoTimelineEditing::minimumDuration);

    // Trims the edge of every item by the one delta all of them can take.
    void trim(VideoTimelineTrimEdge edge, double delta);

    // Given the items still in the project: ends the gesture when its owner is gone and drops the
    // motion objects of vanished items.
    void retain(const QSet<VideoTimelineSelection>& items);

    // Ends the gesture: the items' previews go back to none.
    void clear();

    const QHash<VideoTimelineSelection, std::shared_ptr<TimelineClipMotion>>& motionSignals() const
    {
        return m_signals;
    }
    // Grows whenever motion objects are dropped: while it holds, every item keeps the one it had.
    quint64 signalGeneration() const { return m_signalGeneration; }
    const std::optional<VideoTimelineSelection>& owner() const { return m_owner; }
    const QHash<VideoTimelineSelection, VideoTimelineRange>& originals() const { return m_originals; }
    const QList<double>& targets() const { return m_targets; }
    double tolerance() const { return m_tolerance; }
    bool copying() const { return m_copying; }

private:
    void publish(const VideoTimelineSelection& item, const VideoTimelineRange& range, double vertical);

    QHash<VideoTimelineSelection, std::shared_ptr<TimelineClipMotion>> m_signals;
    quint64 m_signalGeneration = 0;
    std::optional<VideoTimelineSelection> m_owner;
    QHash<VideoTimelineSelection, VideoTimelineRange> m_originals;
    QList<double> m_targets;
    double m_tolerance = 0;
    bool m_copying = false;
};
