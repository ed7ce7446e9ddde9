/*
 * Places outputs on the shared canvas and cuts them from it. The centred crop from cropRectangle
 * is the basis of both the guide shown to the user and the transform used for rendering, so the
 * two agree. Separately, sharesComposition reduces a design to what each of two outputs would show
 * and compares the results, to tell whether one composition can serve both.
 */
#include "CreatorGuidedGeometry.h"

#include "model/VideoFraming.h"

#include "platform/image/FrameResample.h"

#include <cmath>
#include <limits>

namespace CreatorGuidedGeometry {

namespace {

// Guards the divisions below: zero, negative, infinite and NaN sides are all refused.
bool valid(Geometry::Size size)
{
    return std::isfinite(size.width) && size.width > 0 && std::isfinite(size.height) && size.height > 0;
}

const QString canvasKey = QStringLiteral("canvas");

// No scope means every output, whereas a scope that is present but empty matches none. One shared
// destination is enough.
bool inScope(const std::optional<QSet<VideoDestination>>& scope, const VideoOutputProfile& profile)
{
    if (!scope)
        return true;
    for (const VideoDestination& destination : profile.destinations) {
        if (scope->contains(destination))
            return true;
    }
    return false;
}

// Once filtered, a clip loses its scope and keeps only the frames effective for this output, under
// a common key. Two outputs then compare equal when they show the same, even if their settings are
// stored differently.
QList<VideoClip> clips(const VideoDesign& design, const VideoOutputProfile& profile)
{
    QList<VideoClip> result;
    for (const VideoClip& clip : design.clips) {
        if (!inScope(clip.destinationScope, profile))
            continue;
        VideoClip normalised = clip;
        normalised.destinationScope.reset();
        normalised.frames = {{canvasKey, VideoFraming::effective(clip.frames, profile)}};
        result.append(normalised);
    }
    return result;
}

// The placement stored for the output, else the shared one, else the default.
template <typename Layout>
Layout resolvedLayout(const QMap<QString, Layout>& layouts, const QString& profileID)
{
    for (const QString& key : {profileID, QString(VideoTextLayout::sharedKey)}) {
        const auto found = layouts.constFind(key);
        if (found != layouts.cend())
            return *found;
    }
    return Layout{};
}

// Titles or graphics with their scope and variants cleared and one placement under "canvas".
template <typename Overlay>
QList<Overlay> normalisedOverlays(QList<Overlay> overlays, const QString& profileID)
{
    // The layout is resolved from the old map before the assignment replaces it. The list was
    // taken by value, so the design itself is not altered.
    for (Overlay& overlay : overlays) {
        overlay.destinationScope.reset();
        overlay.variants.reset();
        overlay.layouts = {{canvasKey, resolvedLayout(overlay.layouts, profileID)}};
    }
    return overlays;
}

// Output pixels for an output size: whole pixels that hold the size.
int pixels(double side)
{
    // Rounding up keeps a partly covered last pixel: 1080.2 becomes 1081. The negated comparison
    // also catches NaN, and the test must come before the cast, which is undefined for values
    // outside int.
    const double rounded = std::ceil(side);
    if (!(rounded <= std::numeric_limits<int>::max()))
        throw GeometryError();
    return static_cast<int>(rounded);
}

} // namespace

GeometryError::GeometryError(Case errorCase)
    : UserFacingError(QStringLiteral("The guided canvas or output dimensions are invalid.")), m_case(errorCase)
{
}

Geometry::Size workingCanvasSize(Geometry::Size size)
{
    if (!valid(size))
        return {};
    // A 1080 × 1920 size needs max(33.75, 106.67), so k is 107 and the canvas 3424 × 1926. A whole
    // k keeps both sides whole and the ratio exactly 16:9.
    const double k = std::ceil(std::max(size.width / 32, size.height / 18));
    return {32 * k, 18 * k};
}

std::optional<Geometry::Rect> cropRectangle(Geometry::Size canvas, Geometry::Size output)
{
    if (!valid(canvas) || !valid(output))
        return std::nullopt;
    const double ratio = output.width / output.height;
    // Takes the full canvas height unless that would be too wide. On 1920 × 1080, a 1080 × 1920
    // output gets 607.5 × 1080 at x 656.25, while a 2.4:1 output is limited to 1920 × 800 at y
    // 140.
    const double width = std::min(canvas.height * ratio, canvas.width);
    const double height = width / ratio;
    return Geometry::Rect{{(canvas.width - width) * 0.5, (canvas.height - height) * 0.5}, {width, height}};
}

std::optional<Geometry::Rect> normalizedGuide(Geometry::Size canvas, Geometry::Size output)
{
    const auto crop = cropRectangle(canvas, output);
    if (!crop)
        return std::nullopt;
    return Geometry::Rect{{crop->minX() / canvas.width, 1 - crop->maxY() / canvas.height},
                          {crop->size.width / canvas.width, crop->size.height / canvas.height}};
}

std::optional<Geometry::Rect> fittedStageRect(Geometry::Size container, Geometry::Size canvas)
{
    if (!valid(container) || !valid(canvas))
        return std::nullopt;
    // The smaller of the two scales fits both sides: 1920 × 1080 in 1000 × 1000 becomes 1000 ×
    // 562.5, placed at y 218.75.
    const double s = std::min(container.width / canvas.width, container.height / canvas.height);
    return Geometry::Rect{{(container.width - canvas.width * s) * 0.5, (container.height - canvas.height * s) * 0.5},
                          {canvas.width * s, canvas.height * s}};
}

bool sharesComposition(const VideoDesign& design, const VideoOutputProfile& reference, const VideoOutputProfile& other)
{
    if (!design.guidedCanvas)
        return false;
    const QString referenceID = reference.id(), otherID = other.id();
    if (referenceID == otherID)
        return true;
    // The lists are compared in order, so the same items stacked differently do not match.
    return clips(design, reference) == clips(design, other)
        && normalisedOverlays(design.visibleTitles(referenceID), referenceID)
        == normalisedOverlays(design.visibleTitles(otherID), otherID)
        && normalisedOverlays(design.visibleGraphics(referenceID), referenceID)
        == normalisedOverlays(design.visibleGraphics(otherID), otherID);
}

Geometry::AffineTransform outputTransform(Geometry::Size canvas, Geometry::Size output)
{
    const auto crop = cropRectangle(canvas, output);
    if (!crop)
        throw GeometryError();
    // The move comes first, while lengths are still in canvas units; scaling first would need a
    // scaled offset.
    return Geometry::AffineTransform::translation(-crop->minX(), -crop->minY())
        .concatenating(Geometry::AffineTransform::scale(output.width / crop->size.width, output.height / crop->size.height));
}

FrameImage render(const FrameImage& image, Geometry::Size canvas, Geometry::Size output)
{
    // Throws for invalid sizes before any pixel work. The image is cropped to whole canvas pixels,
    // while the clip keeps the exact canvas edge when a side is fractional.
    const Geometry::AffineTransform transform = outputTransform(canvas, output);
    const PixelRect target{0, 0, pixels(output.width), pixels(output.height)};
    const FrameResample::Clip canvasArea{{{0, 0}, {canvas.width, canvas.height}}, transform};
    const PixelRect canvasPixels{0, 0, pixels(canvas.width), pixels(canvas.height)};
    return FrameResample::resample(image.cropped(canvasPixels), ProjectiveTransform::affine(transform), target, canvasArea);
}

} // namespace CreatorGuidedGeometry
