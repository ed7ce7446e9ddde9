/*
 * Runs the overlay track's effects on a drawn raster by converting it to a linear-light frame,
 * applying the chain and cropping the result back to the frame.
 */
#include "OverlayTrackFX.h"

#include "effects/VideoEffectRenderer.h"
#include "model/VideoEditorError.h"

namespace OverlayTrackFX {

const QList<VideoEffectKind>& kinds()
{
    static const QList<VideoEffectKind> list{
        VideoEffectKind::colorControls, VideoEffectKind::colorWheels,       VideoEffectKind::exposure,
        VideoEffectKind::whiteBalance,  VideoEffectKind::highlightsShadows, VideoEffectKind::sepia,
        VideoEffectKind::blur,          VideoEffectKind::sharpen,           VideoEffectKind::lut,
    };
    return list;
}

OverlayRaster render(const OverlayRaster& raster, const std::optional<VideoVisualEffects>& effects,
                     Geometry::Size size)
{
    // Returns the input pixels as they are, without a round trip through linear light.
    if (!effects || !effects->isActive() || raster.image.isNull())
        return raster;
    const FrameImage result = VideoEffectRenderer::apply(*effects, raster.toFrame(), size, 0);
    OverlayRaster finished = OverlayRaster::fromFrame(result, raster.frameSize);
    // `fromFrame` gives a null image both when nothing lies inside the frame and when the
    // conversion fails. A non-empty intersection tells the failure apart, so an effect that leaves
    // nothing in the frame is no error.
    const PixelRect inside = result.extent().intersected({0, 0, raster.frameSize.width(), raster.frameSize.height()});
    if (finished.image.isNull() && !inside.isEmpty())
        throw VideoEditorError(QString::fromUtf8(renderMessage));
    return finished;
}

} // namespace OverlayTrackFX
