/*
 * Places the knob, spoke and handles around an overlay by laying them out unturned and rotating
 * them about its centre. growth() goes the other way, taking a drag into the item's own axes
 * before the anchor gives it a sign.
 */
#include "OverlayHandleGeometry.h"

#include "base/Numeric.h"
#include "model/OverlayGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace OverlayHandleGeometry {

QList<Geometry::Point> boundaryAnchors()
{
    // shownAnchors() returns indices into such a list, so reordering it changes what a stored
    // index means.
    return {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
}

Geometry::Point knobPoint(Geometry::Point center, double radius, double angle)
{
    return OverlayGeometry::rotate({center.x, center.y - radius}, center, angle);
}

Segment spoke(Geometry::Point center, double radius, double angle)
{
    // With radius 50 the line runs from 30 to 50 points above the centre before turning.
    return {OverlayGeometry::rotate({center.x, center.y - radius + spokeLength}, center, angle),
            knobPoint(center, radius, angle)};
}

double pointerAngle(Geometry::Point pointer, Geometry::Point center)
{
    // Passing x first and y negated puts 0 at the top and counts clockwise: a pointer straight to
    // the right gives 90.
    return Numeric::wrapAngle(std::atan2(pointer.x - center.x, center.y - pointer.y) * 180 / std::numbers::pi);
}

QList<int> shownAnchors(const QList<Geometry::Point>& anchors, bool cornersOnly)
{
    QList<int> shown;
    for (int i = 0; i < anchors.size(); ++i) {
        if (!cornersOnly || (anchors[i].x != 0 && anchors[i].y != 0))
            shown.append(i);
    }
    return shown;
}

Geometry::Size stripSize(Geometry::Point anchor, Geometry::Size extent)
{
    // A zero coordinate means the strip runs along that axis. Taking 10 off its length leaves 5 at
    // each end for the corner squares: a 100-point edge gets a 90-point strip.
    return {anchor.x == 0 ? std::max(extent.width - stripThickness, 1.0) : stripThickness,
            anchor.y == 0 ? std::max(extent.height - stripThickness, 1.0) : stripThickness};
}

Geometry::Point stripCenter(Geometry::Point anchor, Geometry::Point center, Geometry::Size extent, double angle)
{
    return OverlayGeometry::rotate(
        {center.x + anchor.x * extent.width * 0.5, center.y + anchor.y * extent.height * 0.5}, center, angle);
}

Geometry::Size growth(Geometry::Point anchor, Geometry::Size drag, double angle)
{
    const Geometry::Size local = OverlayGeometry::localTranslation(drag, angle);
    // Adding 0.0 turns a -0 from a zero anchor into 0.
    return {anchor.x * local.width + 0.0, anchor.y * local.height + 0.0};
}

} // namespace OverlayHandleGeometry
