/*
 * Stores a new framing for one output of a clip and, for linked outputs, repeats the same change
 * on top of whatever framing each already has. apply() checks the request, notes the edited
 * output's framing before the edit, and passes that pair to carried() for each other profile.
 * Results gather in a map first and reach the clip last, so an early return leaves it untouched.
 */
#include "VideoFramingEdit.h"

#include "base/Numeric.h"
#include "base/UserFacingError.h"

#include <algorithm>

namespace VideoFramingEdit {

namespace {

// The current framing of a linked output with the edit's change from `previous` to `next` laid on.
VideoFraming carried(const VideoFraming& current, const VideoFraming& previous, const VideoFraming& next)
{
    VideoFraming result = current;
    // Zoom carries as a ratio, not a difference: an edit from 1.0 to 1.5 takes an output at 2.0 to
    // 3.0. The floor of 0.1 under the divisor prevents division by zero.
    result.zoom = std::clamp(current.zoom * next.zoom / std::max(previous.zoom, 0.1), 0.1, 5.0);
    result.panX = std::clamp(current.panX + next.panX - previous.panX, -1.0, 1.0);
    result.panY = std::clamp(current.panY + next.panY - previous.panY, -1.0, 1.0);
    // Wrapped because the sum can leave the range: 170 with a change of +20 becomes -170.
    result.rotation = normalizedRotation(current.rotation + next.rotation - previous.rotation);
    // These four settings have no meaningful difference to add, so a changed one is copied whole
    // and an unchanged one leaves the output's own choice alone.
    if (next.fill != previous.fill)
        result.fill = next.fill;
    if (next.reframeKeys != previous.reframeKeys)
        result.reframeKeys = next.reframeKeys;
    if (next.reframeEnabled != previous.reframeEnabled)
        result.reframeEnabled = next.reframeEnabled;
    if (next.mask != previous.mask)
        result.mask = next.mask;

    const auto inset = [](double now, double before, double after) {
        return std::clamp(now + after - before, 0.0, 0.95);
    };
    const VideoCrop crop{inset(current.crop.left, previous.crop.left, next.crop.left),
                         inset(current.crop.right, previous.crop.right, next.crop.right),
                         inset(current.crop.top, previous.crop.top, next.crop.top),
                         inset(current.crop.bottom, previous.crop.bottom, next.crop.bottom)};
    // Each side was clamped by itself, so the four are tested together; a refused combination
    // keeps the current crop.
    if (crop.valid())
        result.crop = crop;

    // A stored distortion without four corners has no relative change; it stays as it is.
    const QList<FramingPoint>& from = previous.distortion.points;
    const QList<FramingPoint>& to = next.distortion.points;
    if (current.distortion.points.size() == 4 && from.size() == 4 && to.size() == 4) {
        VideoDistortion distortion = current.distortion;
        for (qsizetype i = 0; i < 4; ++i) {
            FramingPoint& point = distortion.points[i];
            point.x = std::clamp(point.x + to[i].x - from[i].x, -0.5, 1.5);
            point.y = std::clamp(point.y + to[i].y - from[i].y, -0.5, 1.5);
        }
        if (distortion.valid())
            result.distortion = distortion;
    }
    return result;
}

} // namespace

double normalizedRotation(double degrees)
{
    return Numeric::wrapAngle(degrees);
}

void apply(VideoClip& clip, const QList<VideoOutputProfile>& profiles, const QString& profileID,
           const VideoFraming& next, bool linked)
{
    try {
        next.validated(true);
    } catch (const UserFacingError&) {
        return;
    }
    const auto edited = std::find_if(profiles.cbegin(), profiles.cend(),
                                     [&](const VideoOutputProfile& profile) { return profile.id() == profileID; });
    if (edited == profiles.cend())
        return;
    // Must be read before the clip is written, since every carried change is measured from it.
    const VideoFraming previous = clip.framing(*edited);

    QMap<QString, VideoFraming> updates;
    for (const VideoOutputProfile& profile : profiles) {
        const QString id = profile.id();
        if (id == profileID)
            updates.insert(id, next);
        else if (linked)
            updates.insert(id, carried(clip.framing(profile), previous, next));
    }
    for (auto it = updates.cbegin(); it != updates.cend(); ++it)
        clip.frames.insert(it.key(), it.value());
}

} // namespace VideoFramingEdit
