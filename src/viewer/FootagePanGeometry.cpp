/*
 * Maps normalised source points into the view and turns pointer movement into framing changes.
 * Corners, handles, centre and knob all build on toView(), and grab() tests against the same
 * points that handlePoints() and knob() return. A drag runs from beginDrag(), which snapshots the
 * framing and the grabbed part, through repeated dragStep() calls. Each step is computed from that
 * snapshot, so clamping or rounding in one step does not carry into the next.
 */
#include "viewer/FootagePanGeometry.h"

#include "model/VideoFramingEdit.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace FootagePanGeometry {

namespace {

double distance(Geometry::Point a, Geometry::Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Geometry::Point midpoint(Geometry::Point a, Geometry::Point b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Clamps with the lower bound winning when the range is empty.
double clamped(double value, double low, double high)
{
    // std::clamp needs low <= high, which a view under 14 points breaks: at a width of 10 the
    // handle range is 7 to 3, and this gives 7.
    return std::max(low, std::min(value, high));
}

} // namespace

Geometry::Point toView(const VideoFraming& framing, Geometry::Size source, Geometry::Size view, double u, double v)
{
    // The transform works with y up while callers use y down, so v is flipped on the way in and
    // the result on the way out.
    const Geometry::Point placed =
        framing.transform(source, view).apply(Geometry::Point{u * source.width, (1 - v) * source.height});
    return {placed.x, view.height - placed.y};
}

Geometry::Point center(const VideoFraming& framing, Geometry::Size source, Geometry::Size view)
{
    return toView(framing, source, view, 0.5, 0.5);
}

QList<Geometry::Point> corners(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source,
                               Geometry::Size view)
{
    QList<Geometry::Point> points;
    if (mode == FormatEditTool::crop) {
        const VideoCrop& c = framing.crop;
        // The order top left, top right, bottom right, bottom left is what dragStep() expects of
        // indices 0 to 3. Crop values are insets from their own edge: left 0.1 and right 0.2 put
        // the corners at u 0.1 and 0.8.
        for (const auto& [u, v] : {std::pair{c.left, c.top}, std::pair{1 - c.right, c.top},
                                   std::pair{1 - c.right, 1 - c.bottom}, std::pair{c.left, 1 - c.bottom}})
            points.append(toView(framing, source, view, u, v));
        return points;
    }
    for (const FramingPoint& point : framing.distortion.points)
        points.append(toView(framing, source, view, point.x, point.y));
    return points;
}

QList<Geometry::Point> handlePoints(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source,
                                    Geometry::Size view)
{
    QList<Geometry::Point> points = corners(framing, mode, source, view);
    // Midpoints take indices 4 to 7. Without them in distort mode, a handle index is directly an
    // index into the distortion points.
    if (mode != FormatEditTool::distort && points.size() >= 4) {
        const QList<Geometry::Point> c = points;
        points.append({midpoint(c[0], c[1]), midpoint(c[1], c[2]), midpoint(c[2], c[3]), midpoint(c[3], c[0])});
    }
    // Keeps the handles of a picture larger than the view within reach.
    for (Geometry::Point& point : points) {
        point.x = clamped(point.x, handleInset, view.width - handleInset);
        point.y = clamped(point.y, handleInset, view.height - handleInset);
    }
    return points;
}

Geometry::Point knob(const VideoFraming& framing, Geometry::Size source, Geometry::Size view)
{
    const Geometry::Point c = center(framing, source, view);
    // Zero degrees points right, and with y down a positive angle turns clockwise: at 90 the knob
    // sits 40 points below the centre.
    const double angle = framing.rotation * std::numbers::pi / 180;
    return {c.x + knobDistance * std::cos(angle), c.y + knobDistance * std::sin(angle)};
}

Grab grab(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source, Geometry::Size view,
          Geometry::Point at)
{
    if (mode == FormatEditTool::transform && distance(at, knob(framing, source, view)) < grabRadius)
        return {true, std::nullopt};
    const QList<Geometry::Point> handles = handlePoints(framing, mode, source, view);
    // Where handles overlap the lowest index wins, so corners go before edges.
    for (qsizetype i = 0; i < handles.size(); ++i) {
        if (distance(at, handles[i]) < grabRadius)
            return {false, int(i)};
    }
    return {};
}

Drag beginDrag(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source, Geometry::Size view,
               Geometry::Point at)
{
    const Geometry::Point c = center(framing, source, view);
    // The floor of 1 keeps the zoom ratio in dragStep() finite when the press lands on the centre.
    return {at, framing, grab(framing, mode, source, view, at), std::atan2(at.y - c.y, at.x - c.x),
            std::max(distance(at, c), 1.0)};
}

std::optional<VideoFraming> dragStep(const Drag& drag, const VideoFraming& current, FormatEditTool mode,
                                     Geometry::Size source, Geometry::Size view, Geometry::Point at)
{
    if (view.width <= 0 || view.height <= 0)
        return std::nullopt;
    const VideoFraming& f0 = drag.startFraming;
    // Both pointer positions go through the inverse of the starting framing, so the difference is
    // in source pixels with zoom and rotation undone.
    const Geometry::AffineTransform inverse = f0.transform(source, view).inverted();
    const Geometry::Point s = inverse.apply(Geometry::Point{drag.start.x, view.height - drag.start.y});
    const Geometry::Point p = inverse.apply(Geometry::Point{at.x, view.height - at.y});
    const double dx = (p.x - s.x) / source.width;
    // Source y runs up, so the reversed subtraction makes dy positive downwards, like the crop and
    // distortion coordinates.
    const double dy = (s.y - p.y) / source.height;
    const Geometry::Point c = center(current, source, view);

    VideoFraming f = f0;
    if (mode == FormatEditTool::transform) {
        if (drag.grabbed.rotating) {
            // The difference can jump by a full turn where atan2 wraps, so the rotation is
            // normalised afterwards.
            const double turn = std::atan2(at.y - c.y, at.x - c.x) - drag.initialAngle;
            f.rotation = VideoFramingEdit::normalizedRotation(f0.rotation + turn * 180 / std::numbers::pi);
        } else if (!drag.grabbed.handle) {
            // Panning is in fractions of the view, not the source: 50 points across a 500-point
            // view add 0.1.
            f.panX = std::clamp(f0.panX + (at.x - drag.start.x) / view.width, -1.0, 1.0);
            f.panY = std::clamp(f0.panY + (at.y - drag.start.y) / view.height, -1.0, 1.0);
        } else {
            // Zoom follows the ratio of distances: a press 100 points from the centre dragged out
            // to 150 turns zoom 1 into 1.5.
            f.zoom = std::clamp(f0.zoom * distance(at, c) / drag.initialDistance, 0.1, 5.0);
        }
    } else if (drag.grabbed.handle && mode == FormatEditTool::crop) {
        const int h = *drag.grabbed.handle;
        const VideoCrop& c0 = f0.crop;
        // A corner belongs to two edges, so handle 0 moves left and top together, while 4 to 7
        // move one edge each.
        const bool left = h == 0 || h == 3 || h == 7;
        const bool right = h == 1 || h == 2 || h == 5;
        const bool top = h == 0 || h == 1 || h == 4;
        const bool bottom = h == 2 || h == 3 || h == 6;
        // The 0.97 limit leaves at least 3% of the source on each axis: with right at 0.2, left
        // stops at 0.77. Right and bottom subtract the movement because their insets grow towards
        // the top left.
        if (left)
            f.crop.left = clamped(c0.left + dx, 0, 0.97 - c0.right);
        if (right)
            f.crop.right = clamped(c0.right - dx, 0, 0.97 - c0.left);
        if (top)
            f.crop.top = clamped(c0.top + dy, 0, 0.97 - c0.bottom);
        if (bottom)
            f.crop.bottom = clamped(c0.bottom - dy, 0, 0.97 - c0.top);
    } else if (drag.grabbed.handle && mode == FormatEditTool::distort) {
        const int h = *drag.grabbed.handle;
        if (h < f.distortion.points.size()) {
            FramingPoint& point = f.distortion.points[h];
            // The range lets a corner go up to half a picture beyond the source on each side.
            point.x = std::clamp(f0.distortion.points[h].x + dx, -0.5, 1.5);
            point.y = std::clamp(f0.distortion.points[h].y + dy, -0.5, 1.5);
        }
    }
    // Validation reports a bad framing by throwing; the caller then gets no value.
    try {
        f.validated(true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return f;
}

} // namespace FootagePanGeometry
