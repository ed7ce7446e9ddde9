#pragma once

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include "platform/image/FrameImage.h"

#include "base/Geometry.h"
#include "base/UserFacingError.h"

#include <optional>

// The guided 16:9 canvas: every output is the largest centred rectangle of its own aspect cut from
// the canvas and scaled to the output size. Pure; any thread may call it. A size is valid when both
// sides are finite and above 0; results are not rounded.
namespace CreatorGuidedGeometry {

// Width over height of the canvas.
constexpr double aspect = 16.0 / 9.0;

class GeometryError : public UserFacingError {
public:
    enum class Case { invalidSize };

    explicit GeometryError(Case errorCase = Case::invalidSize);

    Case errorCase() const { return m_case; }

private:
    Case m_case;
};

// The smallest canvas of 32 k × 18 k containing the size on both axes; zero for an invalid size.
Geometry::Size workingCanvasSize(Geometry::Size size);
// Where the output lies on the canvas; nothing for invalid sizes.
std::optional<Geometry::Rect> cropRectangle(Geometry::Size canvas, Geometry::Size output);
// The crop rectangle as fractions of the canvas, its vertical origin taken from the opposite edge.
std::optional<Geometry::Rect> normalizedGuide(Geometry::Size canvas, Geometry::Size output);
// The canvas scaled to fit the container and centred in it.
std::optional<Geometry::Rect> fittedStageRect(Geometry::Size container, Geometry::Size canvas);

// Whether `other` looks exactly like `reference` on the guided canvas, so one composition serves
// both: never when the project does not use the guided canvas.
bool sharesComposition(const VideoDesign& design, const VideoOutputProfile& reference, const VideoOutputProfile& other);

// Canvas to output coordinates: the crop rectangle moved to the origin and scaled to the output.
// Throws GeometryError for invalid sizes.
Geometry::AffineTransform outputTransform(Geometry::Size canvas, Geometry::Size output);
// The output frame cut from a canvas frame, with the output's whole-pixel extent at the origin.
// Canvas points the image does not cover, and any of the image outside the canvas, are clear.
// Throws GeometryError for invalid sizes.
FrameImage render(const FrameImage& image, Geometry::Size canvas, Geometry::Size output);

} // namespace CreatorGuidedGeometry
