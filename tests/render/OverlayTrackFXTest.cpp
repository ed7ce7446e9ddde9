/*
 * Checks how a chain of visual effects is applied to an overlay that has already been drawn. The
 * rendering tests start from one grey graphic in a 100 by 100 frame and compare the result with
 * it: an inactive chain hands back the same image, an active one a changed image. The comparisons
 * are relative, such as brighter or wider, so they do not depend on the exact arithmetic of an
 * effect.
 */
#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "OverlayTestSupport.h"

#include <gtest/gtest.h>

using namespace OverlayTestSupport;

namespace {

// Mid grey leaves room to become lighter as well as darker. The optional is dereferenced
// unchecked, so the graphic has to draw something in this frame.
OverlayRaster square()
{
    VideoGraphic graphic;
    graphic.color = QStringLiteral("808080");
    return *VideoGraphicRaster::image(graphic, {100, 100}, {});
}

} // namespace

TEST(OverlayTrackFXTest, Kinds)
{
    EXPECT_EQ(OverlayTrackFX::kinds(),
              (QList<VideoEffectKind>{VideoEffectKind::colorControls, VideoEffectKind::colorWheels,
                                      VideoEffectKind::exposure, VideoEffectKind::whiteBalance,
                                      VideoEffectKind::highlightsShadows, VideoEffectKind::sepia, VideoEffectKind::blur,
                                      VideoEffectKind::sharpen, VideoEffectKind::lut}));
}

TEST(OverlayTrackFXTest, InactiveChainsReturnTheSameRaster)
{
    const OverlayRaster raster = square();
    VideoVisualEffects off(false, 0.5, 1, 1, 0, 0);
    for (const std::optional<VideoVisualEffects>& effects :
         {std::optional<VideoVisualEffects>(), std::optional(VideoVisualEffects()), std::optional(off)}) {
        const OverlayRaster out = OverlayTrackFX::render(raster, effects, {100, 100});
        // Equal cache keys mean shared pixel data, which comparing pixels would not show.
        EXPECT_EQ(out.image.cacheKey(), raster.image.cacheKey());
        EXPECT_EQ(out.origin, raster.origin);
    }
}

TEST(OverlayTrackFXTest, ActiveChainsFinishTheRasterInsideTheFrame)
{
    const OverlayRaster raster = square();
    const VideoVisualEffects brighter(true, 0.3, 1, 1, 0, 0);
    const OverlayRaster bright = OverlayTrackFX::render(raster, brighter, {100, 100});
    EXPECT_EQ(bright.rect(), raster.rect());
    // This pixel is counted from the raster's own corner, not from the frame's.
    EXPECT_GT(qRed(bright.image.pixel(10, 10)), qRed(raster.image.pixel(10, 10)) + 20);
    EXPECT_EQ(qAlpha(bright.image.pixel(10, 10)), 255);

    // A blur spreads the raster beyond its drawn area, but never past the frame.
    const OverlayRaster blurred = OverlayTrackFX::render(raster, VideoVisualEffects(true, 0, 1, 1, 40, 0), {100, 100});
    EXPECT_TRUE(blurred.rect().contains(raster.rect()));
    EXPECT_TRUE(QRect(0, 0, 100, 100).contains(blurred.rect()));
    EXPECT_GT(blurred.rect().width(), raster.rect().width());

    // Kinds only limit what the timeline offers: a vignette slot still applies.
    VideoVisualEffects vignette;
    vignette.effectSlots = {VideoEffectSlot(VideoEffectKind::vignette)};
    ASSERT_TRUE(vignette.isActive());
    const OverlayRaster darker = OverlayTrackFX::render(raster, vignette, {100, 100});
    // Both rasters are laid into the whole frame first, so (26, 26) is the same spot in each
    // whatever their origins.
    EXPECT_LT(qRed(frame(darker).pixel(26, 26)), qRed(frame(raster).pixel(26, 26)));

    // A raster with nothing drawn stays as it is.
    const OverlayRaster empty{{}, {}, {100, 100}};
    EXPECT_TRUE(OverlayTrackFX::render(empty, brighter, {100, 100}).image.isNull());
}
