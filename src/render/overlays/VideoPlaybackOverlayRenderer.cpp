/*
 * Picks the overlay layers shown at a given time and composites them over a playback picture.
 * Graphics and titles are chosen once at construction, so later calls only test time spans. Still
 * graphics pass through a cache owned by this object, while titles use the one in their own class.
 * Layers are gathered graphics first, then titles, and folded onto the picture in that order.
 */
#include "VideoPlaybackOverlayRenderer.h"

#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "platform/image/Compositing.h"

#include "base/StoredJson.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The canvas in whole pixels, as the overlay rasters size their frames.
PixelRect canvas(Geometry::Size size)
{
    // Casting a double outside int's range is undefined, so NaN, infinite and negative lengths
    // become 0 and large ones stop at 1e9; 1920.7 gives 1920.
    const auto pixels = [](double length) {
        return std::isfinite(length) && length > 0 ? static_cast<int>(std::min(length, 1e9)) : 0;
    };
    return {0, 0, pixels(size.width), pixels(size.height)};
}

FrameImage over(const FrameImage& layer, const FrameImage& background)
{
    return Compositing::composite(Compositing::BlendFunction::sourceOver, layer, background);
}

} // namespace

// Members initialise in declaration order: m_graphics and m_titles read m_design and m_profileID,
// so those two must stay declared ahead of them.
VideoPlaybackOverlayRenderer::VideoPlaybackOverlayRenderer(VideoDesign design, QString profileID, Geometry::Size size)
    : m_size(size),
      m_design(std::move(design)),
      m_profileID(std::move(profileID)),
      m_graphics(m_design.visibleGraphics(m_profileID)),
      m_titles(VideoRenderedTitle::titles(m_design, m_size, m_profileID, true))
{
}

bool VideoPlaybackOverlayRenderer::isMoving(const VideoGraphic& graphic)
{
    const bool gif = graphic.source
                     && QFileInfo(graphic.source->path).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0;
    return gif || graphic.hasAnimatedMotion();
}

std::optional<OverlayRaster> VideoPlaybackOverlayRenderer::graphic(const VideoGraphic& graphic, double seconds)
{
    const bool still = !isMoving(graphic);
    const QString key = StoredJson::uuidText(graphic.id);
    // The id alone is a sufficient key because design, profile and size are constant for this
    // object's life.
    if (still) {
        if (std::optional<OverlayRaster> cached = m_stills.object(key))
            return cached;
    }
    const std::optional<OverlayRaster> raster
        = VideoGraphicRaster::image(graphic, m_size, graphic.layout(m_profileID), seconds);
    // An empty result is not cached, so a still graphic that draws nothing is tried again at each
    // call.
    if (!raster)
        return std::nullopt;
    OverlayRaster finished = OverlayTrackFX::render(*raster, m_design.graphicsTrackEffects, m_size);
    if (still)
        m_stills.insert(key, finished, VideoRenderedTitle::cost(m_size));
    return finished;
}

QList<FrameImage> VideoPlaybackOverlayRenderer::pictures(double seconds)
{
    QList<FrameImage> result;
    for (const VideoGraphic& shown : m_graphics) {
        // The span is half open: a graphic from 2 to 5 shows at 2 but not at 5. The negated test
        // also skips a NaN time.
        if (!(shown.start <= seconds && seconds < shown.end))
            continue;
        if (const std::optional<OverlayRaster> raster = graphic(shown, seconds))
            result.append(raster->toFrame());
    }
    for (const VideoRenderedTitle& title : m_titles) {
        if (!(title.title().start <= seconds && seconds < title.title().end))
            continue;
        if (const std::optional<VideoRenderedTitle::Image> image = title.frame(seconds))
            result.append(image->frame());
    }
    return result;
}

FrameImage VideoPlaybackOverlayRenderer::frame(const FrameImage& picture, double seconds)
{
    FrameImage result = picture;
    // Each layer goes over the result so far, so the last one in the list ends on top.
    for (const FrameImage& layer : pictures(seconds))
        result = over(layer, result);
    return result.cropped(canvas(m_size));
}
