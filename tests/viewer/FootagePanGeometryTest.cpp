/*
 * Checks the geometry of dragging footage in the viewer with positions worked out by hand. The
 * tests first pin where points, handles and the knob lie, then which of them a press grabs, and
 * finally what a whole drag does to the framing. A drag takes two calls, beginDrag at the press
 * and dragStep at the new position, both given the framing from the start of the drag. An absent
 * result means that the step has no valid framing to offer.
 */
#include "viewer/FootagePanGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace Pan = FootagePanGeometry;
using Geometry::Point;
using Geometry::Size;
using T = FormatEditTool;

// Source and view are both square, so at zoom 1 the picture fills the view exactly and 20 view
// points are a tenth of the picture.
constexpr Size source{1000, 1000};
constexpr Size view{200, 200};

// Rotation comes before the pan here but after it in the constructor call; keep that in mind when
// adding cases.
VideoFraming framing(double zoom = 1, double rotation = 0, double panX = 0, double panY = 0)
{
    return VideoFraming(true, 0.5, 0.5, zoom, panX, panY, rotation);
}

void expectNear(Point actual, Point expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

// One drag from `from` to `to` on `start`.
std::optional<VideoFraming> drag(const VideoFraming& start, T mode, Point from, Point to, Size size = view)
{
    const Pan::Drag d = Pan::beginDrag(start, mode, source, size, from);
    return Pan::dragStep(d, start, mode, source, size, to);
}

TEST(FootagePanGeometry, mapsNormalisedSourcePointsTopDown)
{
    expectNear(Pan::toView(framing(), source, view, 0, 0), {0, 0}, "top-left");
    expectNear(Pan::toView(framing(), source, view, 1, 1), {200, 200}, "bottom-right");
    // A pan of 0.25 is a quarter of the 200 point view, so the centre moves from 100 to 150.
    expectNear(Pan::center(framing(1, 0, 0, 0.25), source, view), {100, 150}, "pan down moves the centre down");
    // At zoom 0.4 the picture is 80 wide, so the knob is 40 from the centre: right of it
    // unrotated, below it after 90 degrees.
    expectNear(Pan::knob(framing(0.4, 90), source, view), {100, 140}, "a quarter turn points the knob down");
}

TEST(FootagePanGeometry, handlesAreCornersThenEdgesKeptInsideTheView)
{
    // Corners lie 40 from the centre at 100, giving 60 and 140. Indices 0 to 3 are corners and 4
    // to 7 are edges, and grab reports these same indices.
    const QList<Point> small = Pan::handlePoints(framing(0.4), T::transform, source, view);
    ASSERT_EQ(small.size(), 8);
    expectNear(small[0], {60, 60}, "top-left corner");
    expectNear(small[2], {140, 140}, "bottom-right corner");
    expectNear(small[4], {100, 60}, "top edge");
    expectNear(small[7], {60, 100}, "left edge");

    // At zoom 3 the corner would be at -200. Handles are held 7 points inside the view, so they
    // stay reachable at 7 and 193.
    const QList<Point> large = Pan::handlePoints(framing(3), T::transform, source, view);
    expectNear(large[0], {7, 7}, "clamped corner");
    expectNear(large[5], {193, 100}, "clamped right edge");

    EXPECT_EQ(Pan::handlePoints(framing(0.4), T::distort, source, view).size(), 4);
    VideoFraming cropped = framing(0.4);
    cropped.crop.left = 0.5;
    // Half of the 80 point width is cropped away, which moves the left side from 60 to 100.
    expectNear(Pan::corners(cropped, T::crop, source, view)[0], {100, 60}, "crop moves the outline");
    VideoFraming broken = framing();
    broken.distortion.points.removeLast();
    // With a corner missing, the remaining corners come back alone, without edge handles.
    EXPECT_EQ(Pan::handlePoints(broken, T::transform, source, view).size(), 3);
}

TEST(FootagePanGeometry, theKnobWinsOverAHandleInReach)
{
    // At zoom 0.4 the knob lies exactly on the right edge handle.
    EXPECT_EQ(Pan::grab(framing(0.4), T::transform, source, view, {140, 100}), (Pan::Grab{true, std::nullopt}));
    // The crop tool has no knob, so the same press takes the right edge, index 5.
    EXPECT_EQ(Pan::grab(framing(0.4), T::crop, source, view, {140, 100}), (Pan::Grab{false, 5}));
    // This press is about 11 points from the corner at (60, 60) and still takes it; the next is
    // about 28 away and takes nothing.
    EXPECT_EQ(Pan::grab(framing(0.4), T::transform, source, view, {68, 68}), (Pan::Grab{false, 0}));
    EXPECT_EQ(Pan::grab(framing(0.4), T::transform, source, view, {80, 80}), (Pan::Grab{}));
}

// The test compares the rotation, pan and zoom of the expected framing, not its other values.
struct TransformCase {
    const char* name;
    VideoFraming start;
    Point from;
    Point to;
    VideoFraming expected;
};

TEST(FootagePanGeometry, transformDragsRotatePanAndZoomFromTheStart)
{
    // Zoom scales with the distance from the centre: moving from 40 away to 80 away turns 0.4 into
    // 0.8. A clamped handle at 7 is 93 away, so three times that asks for 6 and gets 5. A pan adds
    // the movement divided by the view size, so 0.5 plus 200/200 is cut to 1. A turn that reaches
    // exactly 180 is reported as -180.
    const QList<TransformCase> cases{
        {"quarter turn clockwise", framing(0.4, 0), {140, 100}, {100, 140}, framing(0.4, 90)},
        {"turn past 180 wraps", framing(0.4, 90), {100, 140}, {60, 100}, framing(0.4, -180)},
        {"full width right", framing(1), {100, 100}, {300, 100}, framing(1, 0, 1)},
        {"pan is limited to 1", framing(1, 0, 0.5), {150, 100}, {350, 100}, framing(1, 0, 1)},
        {"half height down", framing(1), {100, 100}, {100, 200}, framing(1, 0, 0, 0.5)},
        {"twice the distance doubles zoom", framing(0.4), {60, 60}, {20, 20}, framing(0.8)},
        {"zoom is limited to 5", framing(2), {7, 7}, {100 - 3 * 93, 100 - 3 * 93}, framing(5)},
        {"a tenth divides zoom by ten", framing(2), {7, 7}, {100 - 9.3, 100 - 9.3}, framing(0.2)},
        {"zoom stays at least 0.1", framing(0.4), {60, 60}, {96, 96}, framing(0.1)},
    };
    for (const TransformCase& c : cases) {
        const std::optional<VideoFraming> result = drag(c.start, T::transform, c.from, c.to);
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_NEAR(result->rotation, c.expected.rotation, 1e-6) << c.name;
        EXPECT_NEAR(result->panX, c.expected.panX, 1e-6) << c.name;
        EXPECT_NEAR(result->panY, c.expected.panY, 1e-6) << c.name;
        EXPECT_NEAR(result->zoom, c.expected.zoom, 1e-6) << c.name;
    }
}

TEST(FootagePanGeometry, cropAndDistortStopAtTheLastValidPlace)
{
    // The left edge handle sits at (7, 100) on a picture filling the view.
    const std::optional<VideoFraming> inside = drag(framing(), T::crop, {7, 100}, {197, 100});
    ASSERT_TRUE(inside.has_value());
    EXPECT_NEAR(inside->crop.left, 0.95, 1e-9);
    EXPECT_EQ(inside->crop.right, 0);
    EXPECT_FALSE(drag(framing(), T::crop, {7, 100}, {207, 100}).has_value());

    // A corner crops two sides at once: 20 points left is 0.1 of the width and 40 points up is 0.2
    // of the height.
    const std::optional<VideoFraming> corner = drag(framing(), T::crop, {193, 193}, {173, 153});
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR(corner->crop.right, 0.1, 1e-9);
    EXPECT_NEAR(corner->crop.bottom, 0.2, 1e-9);
    EXPECT_EQ(corner->crop.left, 0);

    const std::optional<VideoFraming> pulled = drag(framing(), T::distort, {7, 7}, {27, 47});
    ASSERT_TRUE(pulled.has_value());
    EXPECT_NEAR(pulled->distortion.points[0].x, 0.1, 1e-9);
    EXPECT_NEAR(pulled->distortion.points[0].y, 0.2, 1e-9);
    // Moving 250 points puts the corner at 1.25, beyond its neighbour at 1, which would fold the
    // picture over.
    EXPECT_FALSE(drag(framing(), T::distort, {7, 7}, {257, 7}).has_value()) << "past the top-right corner";
}

TEST(FootagePanGeometry, dragsAwayFromHandlesAndOnEmptyViewsChangeNothing)
{
    // A press on no handle gives back the starting framing, which differs from the absent result
    // of an empty view.
    for (T mode : {T::crop, T::distort})
        EXPECT_EQ(drag(framing(), mode, {100, 100}, {150, 130}), framing());
    EXPECT_FALSE(drag(framing(), T::transform, {0, 0}, {10, 10}, Size{0, 200}).has_value());
    EXPECT_FALSE(drag(framing(), T::transform, {0, 0}, {10, 10}, Size{200, 0}).has_value());
}

} // namespace
