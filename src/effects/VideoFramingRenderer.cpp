#include "VideoFramingRenderer.h"

#include <cmath>
#include <limits>

namespace VideoFramingRenderer {

Placement placement(const VideoFraming& framing, Geometry::Size source, Geometry::Size canvas)
{
    const Geometry::AffineTransform placed = framing.transform(source, canvas);
    Placement result{ProjectiveTransform::affine(placed), std::nullopt};
    if (const auto corners = framing.distortionCorners(source)) {
        // The source's corners in the order of the distortion's points.
        const std::array<Geometry::Point, 4> sourceCorners{
            {{0, source.height}, {source.width, source.height}, {source.width, 0}, {0, 0}}};
        if (const auto distortion = ProjectiveTransform::mapping(sourceCorners, *corners))
            result.transform = distortion->concatenating(placed);
    }
    // The crop keeps the distorted picture in place, so it clips in the source's own space.
    if (const auto kept = framing.cropRectangle(source))
        result.clip = FrameResample::Clip{*kept, placed};
    return result;
}

FrameImage image(const FrameImage& source, const VideoFraming& framing, Geometry::Size canvas)
{
    const auto side = [](double value) { return value > 0 && value <= std::numeric_limits<int>::max(); };
    if (source.isNull() || !side(canvas.width) || !side(canvas.height))
        return {};
    const Geometry::Size size{double(source.width()), double(source.height())};
    const Placement where = placement(framing, size, canvas);
    // The source's extent is taken to start at the origin.
    const FrameImage origin = source.translated(-source.extent().x, -source.extent().y);
    const PixelRect canvasPixels{0, 0, int(std::ceil(canvas.width)), int(std::ceil(canvas.height))};
    const PixelRect target = FrameResample::coveredExtent(origin.extent(), where.transform, where.clip, canvasPixels);
    if (target.isEmpty())
        return {};
    return FrameResample::resample(origin, where.transform, target, where.clip);
}

} // namespace VideoFramingRenderer
