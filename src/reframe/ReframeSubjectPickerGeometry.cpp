/*
 * Fits an image into the picker and turns a drag over it into a subject box. displaySize() gives
 * the shown size that box() and normalized() must both be given, and normalized() yields the
 * lower-left form that VideoAutoReframe::analyze() expects.
 */
#include "reframe/ReframeSubjectPickerGeometry.h"

#include <algorithm>
#include <cmath>

namespace ReframeSubjectPickerGeometry {

double scale(Geometry::Size image)
{
    // Written as negations so that NaN sides give 0 too.
    if (!(image.width > 0) || !(image.height > 0))
        return 0;
    // A 1920 × 1080 image gets min(0.3125, 0.333) = 0.3125 and is shown at 600 × 337.5.
    return std::min(maximumWidth / image.width, maximumHeight / image.height);
}

Geometry::Size displaySize(Geometry::Size image)
{
    const double k = scale(image);
    return {image.width * k, image.height * k};
}

Geometry::Rect box(Geometry::Point start, Geometry::Point current, Geometry::Size display)
{
    const auto held = [&](Geometry::Point p) {
        return Geometry::Point{std::clamp(p.x, 0.0, std::max(display.width, 0.0)),
                               std::clamp(p.y, 0.0, std::max(display.height, 0.0))};
    };
    const Geometry::Point a = held(start);
    const Geometry::Point b = held(current);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(a.x - b.x), std::abs(a.y - b.y)}};
}

bool usable(const std::optional<Geometry::Rect>& box)
{
    return box && box->size.width >= minimumSide && box->size.height >= minimumSide;
}

Geometry::Rect normalized(const Geometry::Rect& box, Geometry::Size display)
{
    if (!(display.width > 0) || !(display.height > 0))
        return {};
    // In a display 300 high, a box from y 30 to 90 gets the lower edge 1 - 90 / 300 = 0.7.
    return {{box.minX() / display.width, 1 - box.maxY() / display.height},
            {box.size.width / display.width, box.size.height / display.height}};
}

} // namespace ReframeSubjectPickerGeometry
