/*
 * Checks a movement path and computes the pose at a point along it. sample() checks the whole path
 * on each call and passes it to interpolated(), which relies on those checks: an empty path would
 * make it index position -1. Code that reads one unchanged path many times can check it once and
 * then call interpolated() directly.
 */
#include "TitleMotionKeyframe.h"

#include <algorithm>
#include <cmath>

bool TitleMotionKeyframe::isValid() const
{
    const auto within = [](double value, double magnitude) { return std::isfinite(value) && std::abs(value) <= magnitude; };
    // A NaN fraction fails the first comparison, so it needs no isfinite test of its own.
    return fraction >= 0 && fraction <= 1 && within(x, 2) && within(y, 2) && std::isfinite(scale) && scale >= 0.1
        && scale <= 5 && within(rotation, 360);
}

std::optional<TitleMotionKeyframe> TitleMotionKeyframe::sample(const std::optional<QList<TitleMotionKeyframe>>& keys,
                                                               double t)
{
    if (!keys || keys->isEmpty() || keys->size() > maximumKeys)
        return std::nullopt;
    const QList<TitleMotionKeyframe>& path = *keys;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!path[i].isValid())
            return std::nullopt;
        // The search in interpolated() needs ascending fractions, so two keys at 0.5 already
        // refuse the path.
        if (i > 0 && !(path[i - 1].fraction < path[i].fraction))
            return std::nullopt;
    }

    return interpolated(path, t);
}

TitleMotionKeyframe TitleMotionKeyframe::interpolated(const QList<TitleMotionKeyframe>& path, double t)
{
    // The first key at or after t, else the last.
    qsizetype b = path.size() - 1;
    // A NaN t skips the search and leaves b at the last key; u then becomes 0, which gives the
    // values of the key before it.
    if (!std::isnan(t)) {
        const auto found = std::lower_bound(path.cbegin(), path.cend(), t,
                                            [](const TitleMotionKeyframe& key, double at) { return key.fraction < at; });
        if (found != path.cend())
            b = found - path.cbegin();
    }
    const qsizetype a = b > 0 ? b - 1 : 0;
    const TitleMotionKeyframe& from = path[a];
    const TitleMotionKeyframe& to = path[b];
    double u = 0;
    // With keys at 0.2 and 0.6, t = 0.3 gives u = 0.1 / 0.4 = 0.25. Before the first key both ends
    // are the same key and u stays 0; after the last key the clamp holds u at 1.
    if (from.fraction < to.fraction) {
        u = (t - from.fraction) / (to.fraction - from.fraction);
        u = std::isnan(u) ? 0 : std::clamp(u, 0.0, 1.0);
    }
    const auto mix = [u](double p, double q) { return p + (q - p) * u; };
    return TitleMotionKeyframe{t, mix(from.x, to.x), mix(from.y, to.y), mix(from.scale, to.scale),
                               mix(from.rotation, to.rotation)};
}

TitleMotionKeyframe TitleMotionKeyframe::fromJson(const JsonReader& reader)
{
    return {reader.read<double>("fraction"), reader.read<double>("x"), reader.read<double>("y"),
            reader.read<double>("scale"), reader.read<double>("rotation")};
}

Json TitleMotionKeyframe::toJson() const
{
    JsonWriter writer;
    writer.put("fraction", fraction).put("x", x).put("y", y).put("scale", scale).put("rotation", rotation);
    return writer.take();
}
