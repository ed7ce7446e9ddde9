#include "CaptionPresentation.h"

#include <cmath>
#include <numbers>

Geometry::AffineTransform CaptionPresentation::transform(Geometry::Size size, const VideoTextLayout& layout) const
{
    using namespace Geometry;
    // The anchor and the anchor moved by the offset, placed top-left, then in image coordinates.
    const Point anchorOnScreen{size.width * layout.x, size.height * layout.y};
    const Point movedOnScreen{anchorOnScreen.x + size.width * x, anchorOnScreen.y + size.height * y};
    const Point anchor = flipped(anchorOnScreen, size.height);
    const Point moved = flipped(movedOnScreen, size.height);

    // Clockwise on screen is a negative angle in the y-up image space.
    const double theta = -rotation * std::numbers::pi / 180;
    return AffineTransform::translation(-anchor.x, -anchor.y)
        .concatenating(AffineTransform::scale(scale, scale))
        .concatenating(AffineTransform::rotation(theta))
        .concatenating(AffineTransform::translation(moved.x, moved.y));
}
