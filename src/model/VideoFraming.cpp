/*
 * Turns the framing settings of a clip into geometry for one output, and checks, selects and
 * stores them. Settings are fractions measured from the top-left, while the results are in pixels
 * with y upward, so each geometry method flips the vertical axis once. The transform, the
 * distortion corners and the crop rectangle are computed independently, and transform() takes no
 * account of the other two. Reading does not validate, so validated() must be called before the
 * values are relied on.
 */
#include "VideoFraming.h"

#include "model/VideoEditorError.h"
#include "model/VideoOutputProfile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// An absent value passes, as a key may leave out pan and rotation.
bool optionalWithin(const std::optional<double>& value, double low, double high)
{
    return !value || within(*value, low, high);
}

// 0 ... 1, with a value below 0 or not a number counting as 0.
double placementFactor(double value)
{
    // validated() only asks that x and y are finite, so a placement of 1.4 can get here and counts
    // as 1.
    return value > 0 ? std::min(value, 1.0) : 0.0;
}

void validateKeys(const QList<ReframeKeyframe>& keys)
{
    // Runs over all keys before the other checks, so a bad pan or rotation in the last key is
    // reported ahead of a bad time in the first.
    for (const ReframeKeyframe& key : keys) {
        if (!optionalWithin(key.panX, -1, 1) || !optionalWithin(key.panY, -1, 1)
            || !optionalWithin(key.rotation, -180, 180))
            throw VideoEditorError(QStringLiteral("Check framing movement position and rotation keys."));
    }
    const VideoEditorError badKeys(QStringLiteral("Check framing keyframe values and times."));
    if (keys.size() > VideoFraming::maximumReframeKeys)
        throw badKeys;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ReframeKeyframe& key = keys[i];
        if (!std::isfinite(key.time) || key.time < 0 || !within(key.x, 0, 1) || !within(key.y, 0, 1)
            || !within(key.zoom, 0.1, 5))
            throw badKeys;
    }
    // Times must rise strictly: 0, 1, 1 is refused. Starting at 1 lets an empty list or a single
    // key through.
    for (qsizetype i = 1; i < keys.size(); ++i) {
        if (!(keys[i].time > keys[i - 1].time))
            throw badKeys;
    }
}

} // namespace

void VideoFraming::validated(bool includeKeyframes) const
{
    // The mask goes first and throws its own error, so a framing with several faults reports the
    // mask.
    if (mask)
        mask->validated();
    if (includeKeyframes && reframeKeys)
        validateKeys(*reframeKeys);
    if (!crop.valid() || !distortion.valid() || !within(zoom, 0.1, 5) || !within(panX, -1, 1) || !within(panY, -1, 1)
        || !std::isfinite(x) || !std::isfinite(y) || !within(rotation, -180, 180))
        throw VideoEditorError(QStringLiteral("Check the zoom and position for this format."));
}

Geometry::AffineTransform VideoFraming::transform(Geometry::Size source, Geometry::Size canvas) const
{
    using Geometry::AffineTransform;
    const double sw = source.width, sh = source.height;
    const double cw = canvas.width, ch = canvas.height;
    // Both source sides must be non-zero. For 1920x1080 on a 1080x1920 canvas the ratios are
    // 0.5625 and 1.778: fill takes the larger and overflows sideways, fit takes the smaller and
    // leaves bars.
    const double s = fill ? std::max(cw / sw, ch / sh) : std::min(cw / sw, ch / sh);
    const double k = s * zoom;
    // Placement is measured from the top-left; the image space is y-up.
    const Geometry::Point factor = Geometry::flipped(Geometry::Point{placementFactor(x), placementFactor(y)}, 1);
    // The first term keeps zoom centred, the second shares out the free space, the third pans. In
    // the fill example the scaled width is 3413, so the free space is -2333 and x = 0.5 gives
    // -1167 at zoom 1; panX = 0.1 adds 108.
    const double ox = sw * s * (1 - zoom) / 2 + (cw - sw * s) * factor.x + cw * panX;
    // panY is subtracted because it counts downward while this space runs upward.
    const double oy = sh * s * (1 - zoom) / 2 + (ch - sh * s) * factor.y - ch * panY;
    // Centre of the placed picture. It is moved to the origin, turned and moved back, so rotation
    // does not shift the placement.
    const double cx = ox + sw * k / 2, cy = oy + sh * k / 2;
    // A negative angle turns clockwise in the y-up space, so a positive rotation turns clockwise as seen.
    return AffineTransform::scale(k, k)
        .concatenating(AffineTransform::translation(ox, oy))
        .concatenating(AffineTransform::translation(-cx, -cy))
        .concatenating(AffineTransform::rotation(-rotation * std::numbers::pi / 180))
        .concatenating(AffineTransform::translation(cx, cy));
}

std::optional<std::array<Geometry::Point, 4>> VideoFraming::distortionCorners(Geometry::Size source) const
{
    if (distortion.isDefault() || distortion.points.size() != 4)
        return std::nullopt;
    std::array<Geometry::Point, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const FramingPoint& point = distortion.points[qsizetype(i)];
        // In a source 1080 high, the top-left point (0, 0) becomes (0, 1080).
        corners[i] = Geometry::flipped(Geometry::Point{source.width * point.x, source.height * point.y}, source.height);
    }
    return corners;
}

std::optional<Geometry::Rect> VideoFraming::cropRectangle(Geometry::Size source) const
{
    if (crop.isEmpty())
        return std::nullopt;
    // With left 0.1 and top 0.2 on 1920x1080, this is 1728x864 at (192, 216) from the top; after
    // the flip its lower edge is at 0.
    const Geometry::Rect kept{{source.width * crop.left, source.height * crop.top},
                              {source.width * (1 - crop.left - crop.right), source.height * (1 - crop.top - crop.bottom)}};
    return Geometry::flipped(kept, source.height);
}

VideoFraming VideoFraming::effective(const QMap<QString, VideoFraming>& frames, const VideoOutputProfile& profile)
{
    // Runs from the most specific key to the most general. The first hit is returned whole; fields
    // are not merged with those of a later key.
    for (const QString& key : {profile.id(), profile.settings.key(), rawValue(profile.settings.aspect)}) {
        const auto found = frames.constFind(key);
        if (found != frames.cend())
            return *found;
    }
    return {};
}

VideoFraming VideoFraming::fromJson(const JsonReader& reader)
{
    VideoFraming framing;
    framing.mask = reader.readOptional<CreatorMaskConfiguration>("mask");
    framing.reframeKeys = reader.readOptional<QList<ReframeKeyframe>>("reframeKeys");
    // Stays optional, so a missing key is still told apart from false and is left out again when
    // written.
    framing.reframeEnabled = reader.readOptional<bool>("reframeEnabled");
    framing.crop = reader.read<VideoCrop>("crop", VideoCrop{});
    framing.distortion = reader.read<VideoDistortion>("distortion", VideoDistortion{});
    // These fallbacks repeat the member defaults in the header and must change with them, or {}
    // would no longer read as the default framing.
    framing.fill = reader.read<bool>("fill", true);
    framing.x = reader.read<double>("x", 0.5);
    framing.y = reader.read<double>("y", 0.5);
    framing.zoom = reader.read<double>("zoom", 1.0);
    framing.panX = reader.read<double>("panX", 0.0);
    framing.panY = reader.read<double>("panY", 0.0);
    framing.rotation = reader.read<double>("rotation", 0.0);
    return framing;
}

Json VideoFraming::toJson() const
{
    JsonWriter writer;
    writer.putIfPresent("mask", mask)
        .putIfPresent("reframeKeys", reframeKeys)
        .putIfPresent("reframeEnabled", reframeEnabled)
        .put("crop", crop)
        .put("distortion", distortion)
        .put("fill", fill)
        .put("x", x)
        .put("y", y)
        .put("zoom", zoom)
        .put("panX", panX)
        .put("panY", panY)
        .put("rotation", rotation);
    return writer.take();
}
