/*
 * Turns a layer's source into the pixels it adds to the canvas, settling the geometry first and
 * touching pixels as late as it can. place() builds a map and an optional clip, finds the target
 * pixels they cover, and then asks the source for the part those pixels read. A mask, or a turned
 * framing crop under a moved layer, needs pixels earlier; after either, the extent and map are
 * restated for the new picture, so one final resample serves all cases. Effects and then opacity
 * run on the drawn result.
 */
#include "VideoLayerPlacement.h"

#include "effects/CreatorMaskRenderer.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoFramingRenderer.h"

#include "platform/image/FrameResample.h"
#include "platform/image/PixelPass.h"
#include "platform/image/ProjectiveTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VideoLayerPlacement {

namespace {

// Rounds outwards, so a pixel touched only in part is included: x from 0.2 to 10.1 gives x0 = 0,
// x1 = 11 and a width of 11.
PixelRect pixelsCovering(const Geometry::Rect& rect)
{
    // Converting a double beyond int's range is undefined; this bound also keeps x1 - x0 within
    // 2e9, which still fits an int.
    const auto clampInt = [](double v) { return std::clamp(v, -1e9, 1e9); };
    const int x0 = int(std::floor(clampInt(rect.minX()))), y0 = int(std::floor(clampInt(rect.minY())));
    const int x1 = int(std::ceil(clampInt(rect.maxX()))), y1 = int(std::ceil(clampInt(rect.maxY())));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool isAxisAligned(const Geometry::AffineTransform& t)
{
    return t.b == 0 && t.c == 0;
}

bool isWholeTranslation(const Geometry::AffineTransform& t)
{
    // Compared exactly: only a shift by whole pixels can move the image without resampling it.
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == std::round(t.tx) && t.ty == std::round(t.ty);
}

// The picture moved or resampled by `map` into the pixels it covers.
FrameImage drawn(const FrameImage& image, const Geometry::AffineTransform& map)
{
    if (isWholeTranslation(map))
        return image.translated(int(map.tx), int(map.ty));
    const ProjectiveTransform transform = ProjectiveTransform::affine(map);
    const PixelRect all = pixelsCovering(map.apply(Geometry::Rect{{double(image.extent().x), double(image.extent().y)},
                                                                  {double(image.width()), double(image.height())}}));
    return FrameResample::resample(image, transform, all);
}

} // namespace

Geometry::AffineTransform orientation(const Geometry::AffineTransform& preferred, const PixelRect& extent)
{
    const Geometry::Rect natural{{0, 0}, {double(extent.width), double(extent.height)}};
    Geometry::AffineTransform map = Geometry::AffineTransform::translation(-extent.x, -extent.y);
    if (!preferred.isIdentity()) {
        // The preferred transform expects y down, so it sits between two flips, the first about
        // the source's height and the second about the upright one: 1920 × 1080 with a quarter
        // turn uses 1080, then 1920.
        const double uprightHeight = preferred.apply(natural).size.height;
        map = map.concatenating(Geometry::flipTransform(natural.size.height))
                  .concatenating(preferred)
                  .concatenating(Geometry::flipTransform(uprightHeight));
    }
    const Geometry::Rect placed = map.apply(Geometry::Rect{{double(extent.x), double(extent.y)}, natural.size});
    // Brings the lower left corner to the origin, whatever translation the preferred transform
    // carried.
    return map.concatenating(Geometry::AffineTransform::translation(-placed.minX(), -placed.minY()));
}

Geometry::AffineTransform layerTransform(const VideoFrameLayer& layer, Geometry::Size canvas)
{
    const double w = canvas.width, h = canvas.height;
    // Scale and rotation act about the canvas centre, so it is moved to the origin first and back
    // afterwards. Offsets are fractions of the canvas and y points up, so a positive offsetY moves
    // down: on 1920 × 1080, offsets 0.25 and 0.1 put the centre at (1440, 432).
    return Geometry::AffineTransform::translation(-w / 2, -h / 2)
        .concatenating(Geometry::AffineTransform::scale(layer.scale, layer.scale))
        .concatenating(Geometry::AffineTransform::rotation(-layer.rotation * std::numbers::pi / 180))
        .concatenating(Geometry::AffineTransform::translation(w / 2 + w * layer.offsetX, h / 2 - h * layer.offsetY));
}

double sourceTime(const VideoFrameLayer& layer, const VideoDesign& design, double seconds)
{
    if (!layer.clipID)
        return seconds;
    const auto clip = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                   [&](const VideoClip& c) { return c.id == *layer.clipID; });
    if (clip == design.clips.cend())
        return seconds;
    // A frozen clip stays on one source time, so framing that changes over time stands still with
    // it.
    if (clip->freezeDuration)
        return clip->inPoint;
    // Times before the clip's start count as its start. With inPoint 2, speed 1.5 and position 10,
    // second 14 gives 2 + 1.5 × 4 = 8.
    return clip->inPoint + clip->speed * std::max(0.0, seconds - clip->position);
}

bool readsNeighbours(const VideoVisualEffects& effects)
{
    if (!effects.isActive())
        return false;
    if (effects.legacyEnabled && (effects.blur != 0 || effects.sharpness != 0))
        return true;
    return std::any_of(effects.effectSlots.cbegin(), effects.effectSlots.cend(), [](const VideoEffectSlot& slot) {
        if (!slot.isActive())
            return false;
        // A kind that reads around a pixel must be listed here, or place() would cut the layer to
        // the area before the effect runs and change the result near the cut.
        switch (slot.kind) {
        case VideoEffectKind::blur:
        case VideoEffectKind::sharpen:
        case VideoEffectKind::greenScreen:
        case VideoEffectKind::personCutout:
        case VideoEffectKind::filmGrain: return true;
        default: return false;
        }
    });
}

bool isPlain(const VideoFrameLayer& layer)
{
    return layer.opacity >= 1 && !layer.videoEffects.isActive() && !layer.framing.mask;
}

FrameImage place(const FrameImage& source, const VideoFrameLayer& layer, const VideoDesign& design,
                 Geometry::Size canvas, double seconds, const std::optional<PixelRect>& area)
{
    // Answers each request with the whole image, which `part` allows. Capturing by reference works
    // because the inner call ends before this one returns.
    return place(PartialSource{source.extent(), [&source](const PixelRect&) { return source; }}, layer, design, canvas,
                 seconds, area);
}

FrameImage place(const PartialSource& source, const VideoFrameLayer& layer, const VideoDesign& design,
                 Geometry::Size canvas, double seconds, const std::optional<PixelRect>& area)
{
    if (source.extent.isEmpty())
        return {};
    const double w = canvas.width, h = canvas.height;
    // The pixels made so far (none until a step needs them) and the extent they stand for.
    FrameImage picture;
    PixelRect extent = source.extent;
    Geometry::AffineTransform upright = orientation(layer.orientation, extent);

    layer.framing.validated(false);
    if (layer.framing.mask) {
        // The mask needs the upright pixels.
        picture = CreatorMaskRenderer::apply(drawn(source.part(extent), upright), layer.framing.mask);
        // The orientation is now drawn into the pixels, so only the move to the origin is left;
        // keeping the old map would turn the picture twice.
        extent = picture.extent();
        upright = Geometry::AffineTransform::translation(-extent.x, -extent.y);
    }
    const Geometry::Rect uprightRect = upright.apply(
        Geometry::Rect{{double(extent.x), double(extent.y)}, {double(extent.width), double(extent.height)}});

    const VideoFraming framing = layer.framing.atSourceTime(sourceTime(layer, design, seconds));
    const VideoFramingRenderer::Placement placement = VideoFramingRenderer::placement(framing, uprightRect.size, canvas);
    const Geometry::AffineTransform layerMap = layerTransform(layer, canvas);
    const Geometry::Rect canvasRect{{0, 0}, canvas};

    // Everything the layer can cover, and the part of it to draw.
    PixelRect within = pixelsCovering(layerMap.apply(canvasRect));
    if (area && !readsNeighbours(layer.videoEffects))
        within = within.intersected(*area);

    std::optional<FrameResample::Clip> clip;
    ProjectiveTransform map = ProjectiveTransform::affine(upright).concatenating(placement.transform);
    if (layerMap.isIdentity()) {
        // With the layer unmoved, limiting the target pixels already crops to the canvas, which
        // leaves the one clip free for the framing crop.
        clip = placement.clip;
        within = within.intersected(PixelRect{0, 0, int(std::ceil(w)), int(std::ceil(h))});
    } else if (!placement.clip) {
        clip = FrameResample::Clip{canvasRect, layerMap};
    } else if (isAxisAligned(placement.clip->placement)) {
        // The framing crop lands as a rectangle on the canvas: one clip for both crops.
        const Geometry::Rect kept = placement.clip->placement.apply(placement.clip->rect).intersected(canvasRect);
        clip = FrameResample::Clip{kept, layerMap};
    } else {
        // A turned crop: framed on the canvas first, then moved by the layer.
        const PixelRect canvasPixels{0, 0, int(std::ceil(w)), int(std::ceil(h))};
        // Costs a second resample, because the single clip of the last one is needed for the
        // canvas edges as the layer moves them.
        const PixelRect framedExtent = FrameResample::coveredExtent(extent, map, placement.clip, canvasPixels);
        if (framedExtent.isEmpty())
            return {};
        picture = FrameResample::resample(picture.isNull() ? source.part(extent) : picture, map, framedExtent,
                                          placement.clip);
        extent = picture.extent();
        // The framed picture is already in canvas coordinates, so only the layer's own move
        // remains to be applied.
        map = ProjectiveTransform{};
        clip = FrameResample::Clip{canvasRect, layerMap};
    }
    map = map.concatenating(layerMap);

    const PixelRect target = FrameResample::coveredExtent(extent, map, clip, within);
    if (target.isEmpty())
        return {};
    // Still null unless a mask or a turned crop has drawn it. Asking only for the target's
    // footprint spares making source pixels that nothing reads.
    if (picture.isNull())
        picture = source.part(FrameResample::sourceFootprint(extent, map, target));
    FrameImage placed = FrameResample::resample(picture, map, target, clip);

    placed = VideoEffectRenderer::apply(layer.videoEffects, std::move(placed), canvas, seconds);
    // Premultiplied colour must fall together with alpha: at opacity 0.5, red 0.8 with alpha 1
    // becomes 0.4 with alpha 0.5.
    if (layer.opacity < 1) {
        const float k = float(layer.opacity);
        placed = PixelPass::mapPremultiplied(std::move(placed),
                                             [k](Rgba p) { return Rgba{p.r * k, p.g * k, p.b * k, p.a * k}; });
    }
    return placed;
}

} // namespace VideoLayerPlacement
