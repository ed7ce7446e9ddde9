/*
 * Turns a graphic's layout and its movement pose at a given time into a rectangle in frame pixels,
 * then paints a shape or a file's picture there. Validation comes first, so a broken graphic
 * throws even when the frame size is unusable. An image is fetched before painting starts, at a
 * resolution bounded by the rectangle's longer side.
 */
#include "VideoGraphicRaster.h"

#include "render/overlays/AnimatedGraphic.h"
#include "render/overlays/OverlayPainting.h"
#include "render/overlays/VideoTextRaster.h"

#include "model/VideoEditorError.h"
#include "model/VideoGraphicMotion.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VideoGraphicRaster {

namespace {

QUrl resolvedSource(const VideoGraphic& graphic)
{
    if (!graphic.source)
        throw VideoEditorError(QStringLiteral("Choose an image for this graphic."));
    return graphic.source->resolve();
}

} // namespace

void validate(const VideoGraphic& graphic, const VideoGraphicLayout& layout)
{
    // NaN fails the comparisons too, which is why opacity, width and height need no separate
    // finite check. Rotation is not covered here; `image` checks it once the pose is added.
    const bool valid = std::isfinite(graphic.start) && graphic.start >= 0 && std::isfinite(graphic.end)
        && graphic.end > graphic.start && graphic.opacity >= 0 && graphic.opacity <= 1 && std::isfinite(layout.x)
        && std::isfinite(layout.y) && layout.width > 0 && layout.width <= 4 && layout.height > 0
        && layout.height <= 4;
    if (!valid)
        throw VideoEditorError(QStringLiteral("Check the graphic timing, size and opacity."));
    // Resolved just for the errors it throws; shapes need no source.
    if (graphic.kind == VideoGraphicKind::image)
        resolvedSource(graphic);
    // Sampling at 0 serves as a probe: no result means the keys were rejected.
    if (graphic.hasAnimatedMotion() && !TitleMotionKeyframe::sample(graphic.motionPath, 0))
        throw VideoEditorError(QStringLiteral("Check the graphic movement keys."));
}

std::optional<OverlayRaster> image(const VideoGraphic& graphic, Geometry::Size size, const VideoGraphicLayout& layout,
                                   double seconds)
{
    validate(graphic, layout);
    const CreatorMotionPose pose = VideoGraphicMotion::pose(graphic, seconds);
    const double rotation = layout.rotation + pose.rotation;
    if (!std::isfinite(rotation))
        throw VideoEditorError(QStringLiteral("Check the graphic rotation."));
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return std::nullopt;

    // The pose shifts the centre by fractions of the frame and scales about it. On a 1920-wide
    // frame, x 0.5, width 0.5 and scale 2 with no shift give left 0 and width 1920.
    const double k = pose.scale;
    const QRectF rect(size.width * (layout.x + pose.x - layout.width * k / 2),
                      size.height * (layout.y + pose.y - layout.height * k / 2), size.width * layout.width * k,
                      size.height * layout.height * k);

    QImage picture;
    if (graphic.kind == VideoGraphicKind::image) {
        const QUrl url = resolvedSource(graphic);
        const double longer = std::max(rect.width(), rect.height());
        // Capped at 1e9 so a huge rectangle fits an int; `AnimatedGraphic::image` then lowers the
        // bound to its own limit.
        const int bound = longer < 2 ? 1 : static_cast<int>(std::min(longer, 1e9));
        // Animation time counts from the graphic's start; earlier times show the first frame.
        const std::optional<QImage> frame
            = AnimatedGraphic::image(url, std::max(seconds - graphic.start, 0.0), bound);
        if (!frame)
            throw VideoEditorError(QStringLiteral("The graphic image could not be read: %1.")
                                       .arg(graphic.source->name()));
        picture = *frame;
    }

    // Capturing by reference works because `paint` calls the lambda before it returns, if at all:
    // a rectangle outside the frame skips it.
    const std::optional<OverlayRaster> raster
        = OverlayPainting::paint(size, rect.center(), rotation, rect, [&](QPainter& painter) {
              painter.setOpacity(graphic.opacity);
              painter.setPen(Qt::NoPen);
              painter.setBrush(VideoTextRaster::hex(graphic.color));
              switch (graphic.kind) {
              case VideoGraphicKind::rectangle: painter.drawRect(rect); break;
              case VideoGraphicKind::ellipse: painter.drawEllipse(rect); break;
              case VideoGraphicKind::image: {
                  // The smaller ratio keeps the proportions and fits the whole picture, centred:
                  // 400 × 200 in a 300 × 300 rectangle is drawn at 0.75, as 300 × 150.
                  const double factor
                      = std::min(rect.width() / picture.width(), rect.height() / picture.height());
                  QRectF drawn(0, 0, picture.width() * factor, picture.height() * factor);
                  drawn.moveCenter(rect.center());
                  painter.drawImage(drawn, picture);
                  break;
              }
              }
          });
    // Just a failed allocation ends here; a graphic outside the frame returns a raster with a null
    // image.
    if (!raster)
        throw VideoEditorError(QStringLiteral("The graphic canvas could not be created."));
    return raster;
}

} // namespace VideoGraphicRaster
