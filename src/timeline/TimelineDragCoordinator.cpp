/*
 * Previews a gesture by computing, from the ranges saved when it began, where each item would be,
 * and publishing that through the item's motion object. Each update starts from those saved ranges
 * again, so deltas are totals since the start and rounding does not build up. A begin call has to
 * come first, as without saved ranges the updates publish nothing. Ending a gesture withdraws the
 * previews but keeps the motion objects, which only retain drops.
 */
#include "TimelineDragCoordinator.h"

#include "VideoTimelineSnapping.h"
#include "VideoTimelineMoveTrim.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TimelineClipMotion> TimelineDragCoordinator::signal(const VideoTimelineSelection& item)
{
    // The reference points into the hash, so the assignment below fills the empty entry that
    // operator[] inserts for an unknown item.
    std::shared_ptr<TimelineClipMotion>& motion = m_signals[item];
    if (!motion)
        motion = std::make_shared<TimelineClipMotion>();
    return motion;
}

bool TimelineDragCoordinator::begin(const VideoTimelineSelection& item, const VideoTimelineRange& range,
                                    const std::optional<VideoTimelineSelection>& companion,
                                    const std::optional<VideoTimelineRange>& companionRange,
                                    const QList<double>& targets, double tolerance, bool copying)
{
    if (m_owner == item)
        return false;
    // Has to run before the new ranges are stored, because it finds the previews to withdraw by
    // the old ones. This also ends another item's gesture.
    clear();
    m_owner = item;
    m_originals.insert(item, range);
    if (companion && companionRange)
        m_originals.insert(*companion, *companionRange);
    m_targets = targets;
    m_tolerance = tolerance;
    m_copying = copying;
    return true;
}

bool TimelineDragCoordinator::beginGroup(const VideoTimelineSelection& item,
                                         const QHash<VideoTimelineSelection, VideoTimelineRange>& ranges, bool copying)
{
    if (m_owner == item || !ranges.contains(item))
        return false;
    clear();
    m_owner = item;
    m_originals = ranges;
    m_targets.clear();
    m_tolerance = 0;
    m_copying = copying;
    return true;
}

void TimelineDragCoordinator::move(double delta, double vertical)
{
    if (!m_owner || !m_originals.contains(*m_owner) || !std::isfinite(delta))
        return;
    const VideoTimelineRange start = m_originals.value(*m_owner);
    const double snapped
        = VideoTimelineEditing::snappedPosition(start.position + delta, start.duration(), m_targets, m_tolerance);
    double earliest = start.position;
    bool allTitles = true;
    for (auto it = m_originals.cbegin(); it != m_originals.cend(); ++it) {
        earliest = std::min(earliest, it.value().position);
        allTitles = allTitles && it.key().kind == VideoTimelineSelection::Kind::title;
    }
    // The larger value wins, so no item passes 0. With the owner at 5 snapped to 1 and another
    // item at 2, the choice is between -4 and -2: the owner lands at 3 and the other at 0.
    const double offset = std::max(snapped - start.position, -earliest);
    for (auto it = m_originals.cbegin(); it != m_originals.cend(); ++it) {
        VideoTimelineRange range = it.value();
        range.position += offset;
        publish(it.key(), range, it.key() == *m_owner || allTitles ? vertical : 0.0);
    }
}

void TimelineDragCoordinator::stretch(double delta, bool unlimited, double minimum)
{
    if (!m_owner || !m_originals.contains(*m_owner) || !std::isfinite(delta))
        return;
    const VideoTimelineRange start = m_originals.value(*m_owner);
    const double duration = start.duration() + delta;
    // The minimum keeps the divisor from reaching zero or below when the edge is pulled past the
    // start. A source span of 10 at speed 1 and duration 10, stretched by 10, gives speed 0.5 and
    // factor 2; a partner that began 3 after the owner then begins 6 after it at half its speed.
    double speed = (start.sourceOut - start.sourceIn) / std::max(duration, minimum);
    if (!unlimited)
        speed = std::clamp(speed, 0.1, 8.0);
    const double factor = start.speed / speed;
    // A zero source span or a bad minimum gives no usable speed; show nothing rather than NaN.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    for (auto it = m_originals.cbegin(); it != m_originals.cend(); ++it) {
        // An unlimited stretch previews the owner alone.
        if (unlimited && it.key() != *m_owner)
            continue;
        VideoTimelineRange range = it.value();
        range.position = start.position + factor * (range.position - start.position);
        range.speed = range.speed / factor;
        publish(it.key(), range, 0);
    }
}

void TimelineDragCoordinator::trim(VideoTimelineTrimEdge edge, double delta)
{
    const std::optional<double> common = VideoTimelineEditing::clampedTrimDelta(delta, edge, m_originals.values());
    // Without a common delta the previews published last stay in place.
    if (!common)
        return;
    for (auto it = m_originals.cbegin(); it != m_originals.cend(); ++it)
        publish(it.key(), VideoTimelineEditing::trimmed(it.value(), edge, *common), 0);
}

void TimelineDragCoordinator::retain(const QSet<VideoTimelineSelection>& items)
{
    // Comes before the removal below, since clear reaches the previews through the motion objects
    // still in the hash.
    if (!m_owner || !items.contains(*m_owner))
        clear();
    if (m_signals.removeIf([&](QHash<VideoTimelineSelection, std::shared_ptr<TimelineClipMotion>>::iterator entry) {
            return !items.contains(entry.key());
        }) > 0)
        ++m_signalGeneration;
}

void TimelineDragCoordinator::clear()
{
    for (auto it = m_originals.cbegin(); it != m_originals.cend(); ++it) {
        // Unlike signal, value does not create an object for an item that never had one.
        if (const auto motion = m_signals.value(it.key()))
            motion->setPresentation(std::nullopt);
    }
    m_originals.clear();
    m_targets.clear();
    m_owner.reset();
    m_copying = false;
}

void TimelineDragCoordinator::publish(const VideoTimelineSelection& item, const VideoTimelineRange& range, double vertical)
{
    signal(item)->setPresentation(TimelineClipMotion::Presentation{range, vertical, m_copying});
}
