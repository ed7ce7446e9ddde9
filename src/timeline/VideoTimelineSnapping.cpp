/*
 * Collects the times an item can snap to and picks the one nearest to a proposed start.
 * snapTargets builds the list and snappedPosition consumes it, dropping unusable times itself, so
 * the list needs no filtering or sorting in between. The order of the list still matters, because
 * it settles ties.
 */
#include "VideoTimelineSnapping.h"

#include "VideoTimelineEditing.h"

#include "model/VideoDesign.h"

#include <cmath>

namespace VideoTimelineEditing {

QList<double> snapTargets(const VideoDesign& design, const std::optional<VideoTimelineSelection>& excluding,
                          double playhead)
{
    QList<double> targets{0.0, playhead};
    // Without this the dragged item would be pulled back to its own old edges.
    const QSet<VideoTimelineSelection> excluded = excluding ? expandedSelection({*excluding}, design)
                                                            : QSet<VideoTimelineSelection>();
    const auto add = [&](const VideoTimelineSelection& item, double start, double end) {
        if (excluded.contains(item))
            return;
        targets.append(start);
        targets.append(end);
    };
    for (const VideoClip& clip : design.clips)
        add(VideoTimelineSelection::video(clip.id), clip.position, clip.position + clip.duration());
    for (const VideoAudioClip& sound : design.audio)
        add(VideoTimelineSelection::audio(sound.id), sound.position, sound.position + sound.duration());
    for (const VideoTitle& title : design.titles)
        add(VideoTimelineSelection::title(title.id), title.start, title.end);
    for (const VideoGraphic& graphic : design.graphics)
        add(VideoTimelineSelection::graphic(graphic.id), graphic.start, graphic.end);
    return targets;
}

double snappedPosition(double proposedStart, double duration, const QList<double>& targets, double tolerance)
{
    if (!std::isfinite(proposedStart) || !std::isfinite(duration) || duration < 0)
        return 0;
    const double start = std::max(proposedStart, 0.0);
    if (!std::isfinite(tolerance) || tolerance <= 0)
        return start;

    std::optional<double> best;
    double bestDistance = 0;
    const auto consider = [&](double candidate) {
        if (candidate < 0)
            return;
        // Distance is measured from the clamped start, not from the raw proposal.
        const double distance = std::abs(candidate - start);
        // Strictly closer only: on a tie the earlier candidate stays.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    };
    for (const double target : targets) {
        if (!std::isfinite(target) || target < 0)
            continue;
        consider(target);
        // The start that puts the item's end on the target. With start 4.8, duration 3 and a
        // target at 8, this gives 5 at distance 0.2, nearer than 8 itself. For a target earlier
        // than the duration the result is negative and consider drops it.
        consider(target - duration);
    }
    // The tolerance is inclusive and is tested once, on the nearest candidate.
    return best && bestDistance <= tolerance ? *best : start;
}

} // namespace VideoTimelineEditing
