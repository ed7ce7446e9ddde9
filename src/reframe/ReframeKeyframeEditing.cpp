/*
 * Computes edits to a clip's framing without side effects: each function takes the framing by
 * const reference, changes a copy and returns it, so the caller decides whether to store it. Edits
 * of one key find it through selectedKey(), which looks only among keysInClip(); deleting() works
 * on the stored keys by id alone. Key times are source seconds, while the editor shows timeline
 * seconds, so timeInClip() and movingTime() convert in opposite directions through the clip's in
 * point and speed.
 */
#include "reframe/ReframeKeyframeEditing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ReframeKeyframeEditing {

namespace {

// Two decimals as C's "%.2f" writes them, whatever the locale.
QString twoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return QString::fromLatin1(text);
}

std::optional<VideoFraming> puttingBack(const VideoFraming& framing, const ReframeKeyframe& key)
{
    VideoFraming next = framing;
    next.putReframeKey(key);
    return next;
}

} // namespace

QList<ReframeKeyframe> keysInClip(const VideoFraming& framing, const VideoClip& clip)
{
    QList<ReframeKeyframe> keys;
    if (!framing.reframeKeys)
        return keys;
    // Both ends count, because movingTime() and addingAtPlayhead() clamp onto exactly these times
    // and a key put there must stay listed.
    for (const ReframeKeyframe& key : *framing.reframeKeys)
        if (key.time >= clip.inPoint && key.time <= clip.outPoint)
            keys.append(key);
    return keys;
}

std::optional<ReframeKeyframe> selectedKey(const VideoFraming& framing, const VideoClip& clip,
                                           const std::optional<QUuid>& selected)
{
    if (!selected)
        return std::nullopt;
    // Searching the listed keys, not all stored ones, makes a selection lapse when the clip is
    // trimmed past its key.
    for (const ReframeKeyframe& key : keysInClip(framing, clip))
        if (key.id == *selected)
            return key;
    return std::nullopt;
}

QString sectionTitle(const VideoFraming& framing, const VideoClip& clip)
{
    return QStringLiteral("Framing keyframes · %1").arg(keysInClip(framing, clip).size());
}

double timeInClip(const ReframeKeyframe& key, const VideoClip& clip)
{
    // With in 4 and speed 2, a key at source time 10 lies (10 - 4) / 2 = 3 s into the clip. The
    // speed must not be zero.
    return (key.time - clip.inPoint) / clip.speed;
}

QString keyLabel(const ReframeKeyframe& key, const VideoClip& clip)
{
    return twoDecimals(timeInClip(key, clip)) + QLatin1Char('s');
}

double seekTime(const ReframeKeyframe& key, const VideoClip& clip)
{
    return clip.position + timeInClip(key, clip);
}

VideoFraming settingFollowing(const VideoFraming& framing, bool following)
{
    VideoFraming next = framing;
    next.reframeEnabled = following;
    return next;
}

Added addingAtPlayhead(const VideoFraming& framing, const VideoClip& clip, double timelineTime, const QUuid& id)
{
    // A playhead outside the clip puts the key at the nearer end. The inner max keeps the bounds
    // in order, since std::clamp is undefined when the low bound exceeds the high one.
    const double s = std::clamp(clip.sourceTime(timelineTime), clip.inPoint, std::max(clip.inPoint, clip.outPoint));
    const VideoFraming current = framing.atSourceTime(s);
    ReframeKeyframe key;
    key.id = id;
    key.time = s;
    key.x = current.x;
    key.y = current.y;
    // A shown zoom of 3 over a framing zoom of 1.5 is stored as 2. The floor of 0.1 keeps a zero
    // zoom from being the divisor.
    key.zoom = current.zoom / std::max(framing.zoom, 0.1);
    key.hold = false;
    key.panX = current.panX;
    key.panY = current.panY;
    key.rotation = current.rotation;
    VideoFraming next = framing;
    next.putReframeKey(key);
    return {next, key};
}

VideoFraming deleting(const VideoFraming& framing, const QUuid& id)
{
    VideoFraming next = framing;
    // An unknown id changes nothing, and removing the last key leaves an empty list, not an absent
    // one.
    if (next.reframeKeys)
        next.reframeKeys->removeIf([&](const ReframeKeyframe& key) { return key.id == id; });
    return next;
}

std::optional<VideoFraming> movingTime(const VideoFraming& framing, const VideoClip& clip,
                                       const std::optional<QUuid>& selected, double value)
{
    std::optional<ReframeKeyframe> key = selectedKey(framing, clip, selected);
    // NaN has to be stopped here, as it would pass through the clamp below unchanged.
    if (!key || !std::isfinite(value))
        return std::nullopt;
    // With in 4 and speed 2, a value of 3 gives source time 10; a negative value ends at the in
    // point.
    key->time = std::clamp(clip.inPoint + value * clip.speed, clip.inPoint, std::max(clip.inPoint, clip.outPoint));
    return puttingBack(framing, *key);
}

std::optional<VideoFraming> settingValue(const VideoFraming& framing, const VideoClip& clip,
                                         const std::optional<QUuid>& selected, KeyValue which, double value)
{
    std::optional<ReframeKeyframe> key = selectedKey(framing, clip, selected);
    if (!key)
        return std::nullopt;
    // The number is stored as it comes, so its range is the caller's to keep. Zoom is on the
    // relative scale that addingAtPlayhead() stores.
    switch (which) {
    case KeyValue::x:
        key->x = value;
        break;
    case KeyValue::y:
        key->y = value;
        break;
    case KeyValue::zoom:
        key->zoom = value;
        break;
    }
    return puttingBack(framing, *key);
}

std::optional<VideoFraming> settingHold(const VideoFraming& framing, const VideoClip& clip,
                                        const std::optional<QUuid>& selected, bool hold)
{
    std::optional<ReframeKeyframe> key = selectedKey(framing, clip, selected);
    if (!key)
        return std::nullopt;
    key->hold = hold;
    return puttingBack(framing, *key);
}

} // namespace ReframeKeyframeEditing
