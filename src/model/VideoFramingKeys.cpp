/*
 * Samples a framing's reframe keys at a given time and inserts or replaces single keys. Sampling
 * finds the two keys around the time by binary search, which relies on the order by time that
 * putReframeKey() restores after each insertion.
 */
#include "VideoFraming.h"

#include "model/VideoFramingEdit.h"

#include <algorithm>
#include <cmath>

VideoFraming VideoFraming::atSourceTime(double time) const
{
    if (reframeEnabled != true || !reframeKeys || reframeKeys->isEmpty())
        return *this;
    const QList<ReframeKeyframe>& keys = *reframeKeys;
    // The first key after `time`: a key exactly at `time` has passed.
    const auto after = std::upper_bound(keys.cbegin(), keys.cend(), time,
                                        [](double t, const ReframeKeyframe& key) { return t < key.time; });
    // Before the first key both indexes land on it, and after the last key both land on that one,
    // so the end values are held.
    const qsizetype passed = after - keys.cbegin();
    const ReframeKeyframe& a = keys[std::max<qsizetype>(passed - 1, 0)];
    const ReframeKeyframe& b = keys[std::min(passed, keys.size() - 1)];
    // Keys at 2 and 6 sampled at 3 give 0.25. A hold key, or two keys without a positive gap,
    // gives 0, which also avoids dividing by zero.
    const double f = a.hold || !(a.time < b.time) ? 0 : std::clamp((time - a.time) / (b.time - a.time), 0.0, 1.0);
    const auto mix = [f](double from, double to) { return from + f * (to - from); };

    VideoFraming result = *this;
    result.x = mix(a.x, b.x);
    result.y = mix(a.y, b.y);
    // Key zoom multiplies the framing's own zoom. The result keeps its keys, so sampling it again
    // would multiply once more.
    result.zoom = mix(a.zoom, b.zoom) * zoom;
    result.panX = mix(a.panX.value_or(panX), b.panX.value_or(panX));
    result.panY = mix(a.panY.value_or(panY), b.panY.value_or(panY));
    if (a.rotation || b.rotation) {
        // From 170 to -170 the raw difference of -340 wraps to 20, so halfway is 180, stored as
        // -180.
        const double from = a.rotation.value_or(rotation), to = b.rotation.value_or(rotation);
        // The shorter way round.
        result.rotation = VideoFramingEdit::normalizedRotation(from + f * VideoFramingEdit::normalizedRotation(to - from));
    }
    return result;
}

void VideoFraming::putReframeKey(const ReframeKeyframe& key)
{
    QList<ReframeKeyframe> keys = reframeKeys.value_or(QList<ReframeKeyframe>{});
    // A key with the same id or less than a millisecond away is replaced, so moving a key leaves
    // no duplicate.
    keys.removeIf([&key](const ReframeKeyframe& existing) {
        return existing.id == key.id || std::abs(existing.time - key.time) < 0.001;
    });
    keys.append(key);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ReframeKeyframe& left, const ReframeKeyframe& right) { return left.time < right.time; });
    reframeKeys = std::move(keys);
    reframeEnabled = true;
}
