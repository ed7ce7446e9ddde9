/*
 * Checks where titles and graphics stand in a preview while they are moved, resized, turned or
 * recorded. Positions are fractions of the preview and drags are points, so the helpers divide by
 * the preview's size and hold the result within limits. A pose being recorded takes the place of
 * the item's own movement path. Rendering is kept apart from placement: the render inputs drop
 * position, turn and path, so they stay equal while an item merely moves, and rasterPlacement puts
 * a raster in its place.
 */
#include "viewer/PreviewGraphicGeometry.h"
#include "viewer/PreviewItemGeometry.h"
#include "viewer/PreviewTitleGeometry.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace I = PreviewItemGeometry;
namespace T = PreviewTitleGeometry;
namespace G = PreviewGraphicGeometry;
using S = Geometry::Size;

void expectPose(const CreatorMotionPose& actual, const CreatorMotionPose& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.scale, expected.scale, 1e-9);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-9);
}

// Both keys hold the same pose, x 0.2, y 0.1, scale 2 and 30°, so the tests don't depend on how
// values between keys are worked out.
const QList<TitleMotionKeyframe> path{{0, 0.2, 0.1, 2, 30}, {1, 0.2, 0.1, 2, 30}};

} // namespace

TEST(PreviewItemGeometry, PlainMovesStayInsideThePreview)
{
    struct Case {
        Geometry::Point center;
        S translation;
        S size;
        Geometry::Point moved;
    };
    // The translation is divided by the preview's size and added: 0.5 − 50 / 400 = 0.375 and 0.5 +
    // 30 / 300 = 0.6. The sum is held to 0…1.
    for (const Case& c : {Case{{0.9, 0.2}, {100, 0}, {400, 300}, {1, 0.2}}, // not 1.15
                          Case{{0.5, 0.5}, {-50, 30}, {400, 300}, {0.375, 0.6}},
                          Case{{0.1, 0.1}, {-100, -100}, {400, 300}, {0, 0}},
                          Case{{0.5, 0.5}, {0.25, 0.25}, {0, 0}, {0.75, 0.75}}}) { // an empty preview counts as 1
        const Geometry::Point moved = I::movedCenter(c.center, c.translation, c.size);
        EXPECT_NEAR(moved.x, c.moved.x, 1e-9);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-9);
    }
}

// The last argument of recordedResize is the shortest side its formula uses: with 8, a 2 × 2 box
// counts as 8 × 8, so growing 8 across gives 1 + 2 × 64 / 128 = 2.
TEST(PreviewItemGeometry, RecordedMovesAndResizesStayWithinTheLimits)
{
    // The first move adds 100 / 400 to x and takes 60 / 300 off y. Unlike plain moves, the result
    // may leave the preview, up to 2 either way.
    const CreatorMotionPose origin{1.5, -1.5, 2, 45};
    expectPose(I::recordedMove(origin, {100, -60}, {400, 300}), {1.75, -1.7, 2, 45});
    expectPose(I::recordedMove(origin, {1000, -1000}, {400, 300}), {2, -2, 2, 45});

    // A 100 × 50 box at scale 2 is 200 × 100: growing 100 across doubles it.
    expectPose(I::recordedResize(origin, {100, 0}, {100, 50}, 15), {1.5, -1.5, 2 * (1 + 2 * 100 * 200.0 / 50000), 45});
    // The factor is 1 + 2 × (growth · box) / |box|², with the box taken at its shown size. In the
    // case above that is 1 + 2 × 20000 / 50000 = 1.8, so 2 becomes 3.6. Long drags stop at 5 and
    // 0.1.
    expectPose(I::recordedResize(origin, {1e5, 0}, {100, 50}, 15), {1.5, -1.5, 5, 45});
    expectPose(I::recordedResize(origin, {-1e5, 0}, {100, 50}, 15), {1.5, -1.5, 0.1, 45});
    // The floor applies to a side smaller than it.
    expectPose(I::recordedResize({0, 0, 1, 0}, {8, 0}, {2, 2}, 8), {0, 0, 2, 0});
}

TEST(PreviewItemGeometry, ShownAngleAndRecordingPose)
{
    // With the first argument true, a live angle replaces the 10; the last argument is added
    // either way: 30 + 5 = 35, else 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(I::shownAngle(true, 30, 10, 5), 35);
    EXPECT_DOUBLE_EQ(I::shownAngle(false, 30, 10, 5), 15); // the knob turns only the selection
    EXPECT_DOUBLE_EQ(I::shownAngle(true, std::nullopt, 10, 5), 15);

    const CreatorMotionPose published{0.1, 0.2, 1.5, 10};
    // An empty function leaves the published pose as it is; otherwise the function's result is
    // used whole.
    expectPose(I::recordingPose(published, {}), published);
    expectPose(I::recordingPose(published, [](const CreatorMotionPose& p) { return CreatorMotionPose{p.x * 2, 0, 1, 0}; }),
               {0.2, 0, 1, 0});
}

TEST(PreviewItemGeometry, RasterTurnsAndScalesAboutItsUnitPointThenMoves)
{
    // Scaling comes before the turn. In the other order the point 10 to the right would be
    // stretched by 3 instead of 2 and land at y = 75, not 65.
    const QTransform placement = I::rasterPlacement({200, 100}, {0.5, 0.5}, 2, 3, 90, {10, -5});
    const QPointF fixed = placement.map(QPointF(100, 50));
    EXPECT_NEAR(fixed.x(), 110, 1e-9);
    EXPECT_NEAR(fixed.y(), 45, 1e-9);
    // 10 right of the point: scaled to 20, turned clockwise to below it.
    const QPointF right = placement.map(QPointF(110, 50));
    EXPECT_NEAR(right.x(), 110, 1e-9);
    EXPECT_NEAR(right.y(), 65, 1e-9);
    // 10 below: scaled to 30, turned to its left.
    const QPointF below = placement.map(QPointF(100, 60));
    EXPECT_NEAR(below.x(), 80, 1e-9);
    EXPECT_NEAR(below.y(), 45, 1e-9);
}

TEST(PreviewTitleGeometry, RecordingPoseReplacesTheTitlesOwnPath)
{
    VideoTitle title;
    title.motionPath = path;
    const CaptionPresentation own = T::presentation(title, 1, std::nullopt);
    EXPECT_NEAR(own.x, 0.2, 1e-9);
    EXPECT_NEAR(own.scale, 2, 1e-9);

    // The recorded pose replaces the path's pose instead of adding to it: x is −0.1, not 0.1.
    const CaptionPresentation recorded = T::presentation(title, 1, CreatorMotionPose{-0.1, 0.3, 1.5, -20});
    EXPECT_NEAR(recorded.x, -0.1, 1e-9);
    EXPECT_NEAR(recorded.y, 0.3, 1e-9);
    EXPECT_NEAR(recorded.scale, 1.5, 1e-9);
    EXPECT_NEAR(recorded.rotation, -20, 1e-9);
}

TEST(PreviewTitleGeometry, BoundsFollowTheLayoutBeforeTheRaster)
{
    CaptionPresentation p;
    p.x = 0.05;
    // The bounds shift by the difference between the two layouts plus the pose: (0.6 − 0.5 + 0.05)
    // × 400 = 60 to the right and (0.5 − 0.3) × 300 = 60 up. The default strip starts from x 40, y
    // 150.
    const VideoTextLayout layout{0.6, 0.3, 0.8, 0};
    const VideoTextLayout rasterLayout{0.5, 0.5, 0.8, 0};
    // No raster measured yet: the default strip, shifted.
    const Geometry::Rect strip = T::bounds(std::nullopt, {400, 300}, layout, rasterLayout, p);
    EXPECT_NEAR(strip.origin.x, 40 + 400 * 0.15, 1e-9);
    EXPECT_NEAR(strip.origin.y, 150 - 300 * 0.2, 1e-9);
    EXPECT_EQ(strip.size, (S{320, 30}));
    const Geometry::Rect measured{{100, 120}, {200, 60}};
    const Geometry::Rect shifted = T::bounds(measured, {400, 300}, layout, rasterLayout, p);
    EXPECT_NEAR(shifted.origin.x, 160, 1e-9);
    EXPECT_NEAR(shifted.origin.y, 60, 1e-9);
    EXPECT_EQ(shifted.size, measured.size);

    EXPECT_EQ(T::center(measured, {5, -5}), (Geometry::Point{205, 145}));
    // The size is scaled first and then held to at least 15 a side, so 10 × 2 stays 20.
    EXPECT_EQ(T::frameSize({{0, 0}, {10, 40}}, 2), (S{20, 80}));
    EXPECT_EQ(T::frameSize({{0, 0}, {5, 4}}, 1), (S{15, 15}));
}

TEST(PreviewTitleGeometry, CornerDragsKeepTheFontWithinLimits)
{
    // A 200 × 50 text: s = 1 + 2 × dx × 200 / 42500.
    const Geometry::Rect bounds{{0, 0}, {200, 50}};
    struct Case {
        double dx;
        double fontSize;
        double committed;
    };
    // 42500 is 200² + 50². A drag of 106.25 gives s = 2, so 100 becomes 200; 212.5 gives 3, but
    // the size stops at 240. −97.75 gives 0.08, and the resulting 8 rises to the minimum of 12.
    for (const Case& c : {Case{106.25, 100, 200}, Case{212.5, 100, 240}, // toward 300
                          Case{-97.75, 100, 12},                          // toward 8
                          Case{0, 100, 100}, Case{1e5, 0.5, 120}}) {     // 0.5 counts as 1: at most 240 ×
        EXPECT_NEAR(T::fontScale({c.dx, 0}, bounds, c.fontSize) * c.fontSize, c.committed, 1e-9) << c.dx;
    }
    // This 12 is a factor, not a size: the minimum of 12 is divided by a font size that counts as
    // 1.
    EXPECT_NEAR(T::fontScale({-1000, 0}, bounds, 0.5), 12, 1e-9);

    EXPECT_DOUBLE_EQ(T::editorPointSize(72, {1080, 1920}), 72);
    EXPECT_DOUBLE_EQ(T::editorPointSize(72, {100, 200}), 10);
}

TEST(PreviewTitleGeometry, RenderInputIgnoresPlacementButNotContent)
{
    VideoTitle title;
    title.layouts.insert(QStringLiteral("shared"), {0.1, 0.1, 0.5, 12});
    const VideoTextLayout layout{0.3, 0.7, 0.6, 25};
    const auto input = [&](const VideoTitle& t, const QString& text, const VideoTextLayout& l,
                           std::optional<VideoVisualEffects> effects) {
        return PreviewTitleRenderInput::make(t, text, 1, effects, l, {400, 300}, 2, true);
    };
    const PreviewTitleRenderInput base = input(title, QStringLiteral("Hello"), layout, std::nullopt);
    // Position and turn are set to neutral values, while the width of 0.6 stays and takes part in
    // the comparison below.
    EXPECT_EQ(base.layout, (VideoTextLayout{0.5, 0.5, 0.6, 0}));
    EXPECT_EQ(base.item.text, QStringLiteral("Hello"));
    // If the stored layouts stayed in, moving the title would change the input although its
    // content is the same.
    EXPECT_TRUE(base.item.layouts.isEmpty());
    EXPECT_EQ(base.pixelSize(), (S{800, 600}));
    EXPECT_EQ(input(title, QStringLiteral("Hello"), {0.9, 0.1, 0.6, -40}, std::nullopt), base);

    VideoVisualEffects effects;
    effects.blur = 3;
    EXPECT_NE(input(title, QStringLiteral("Hello!"), layout, std::nullopt), base);
    EXPECT_NE(input(title, QStringLiteral("Hello"), {0.3, 0.7, 0.5, 25}, std::nullopt), base);
    EXPECT_NE(input(title, QStringLiteral("Hello"), layout, effects), base);
    PreviewTitleRenderInput small;
    small.size = {10.2, 3};
    small.scale = 2;
    // Pixels are rounded up: 10.2 × 2 = 20.4 gives 21.
    EXPECT_EQ(small.pixelSize(), (S{21, 6}));
}

TEST(PreviewGraphicGeometry, PoseFollowsThePathOnlyWhileMovementIsOn)
{
    VideoGraphic graphic;
    graphic.motionPath = path;
    // motionEnabled has three states: unset and true follow the path, false gives the resting
    // pose. A recorded pose wins even then.
    expectPose(G::pose(graphic, 1, std::nullopt), {0.2, 0.1, 2, 30});
    graphic.motionEnabled = true;
    expectPose(G::pose(graphic, 1, std::nullopt), {0.2, 0.1, 2, 30});
    graphic.motionEnabled = false;
    expectPose(G::pose(graphic, 1, std::nullopt), {});
    expectPose(G::pose(graphic, 1, CreatorMotionPose{0.3, 0, 1, 0}), {0.3, 0, 1, 0});
    expectPose(G::pose(VideoGraphic(), 1, std::nullopt), {});
}

TEST(PreviewGraphicGeometry, ShownPlacementAndItsFloor)
{
    const VideoGraphicLayout layout{0.25, 0.5, 0.006, 0.5, 0};
    const CreatorMotionPose pose{0.1, -0.1, 2, 0};
    // Layout and pose are added as fractions, the drag in points: 0.35 × 500 + 3 = 178 and 0.4 ×
    // 400 + 4 = 164.
    EXPECT_EQ(G::center({500, 400}, layout, pose, {3, 4}), (Geometry::Point{500 * 0.35 + 3, 400 * 0.4 + 4}));
    // 3 points wide is shown 8 wide.
    EXPECT_EQ(G::extent({500, 400}, layout, {}, {}), (S{8, 200}));
    // At scale 2 the growth of 10 adds 20 to the doubled 3, giving 26, and −20 takes 40 off 400.
    // The floor of 8 comes after the growth; starting from 8 would give 36.
    EXPECT_EQ(G::extent({500, 400}, layout, pose, {10, -20}), (S{26, 360}));
    // The given size over the layout's own: 40 / (0.04 × 500) = 2 and 100 / (0.5 × 400) = 0.5.
    EXPECT_EQ(G::rasterScale({40, 100}, {500, 400}, {0.5, 0.5, 0.04, 0.5, 0}), (S{2, 0.5}));
}

TEST(PreviewGraphicGeometry, ResizesStayWithinTwoPercentAndTheWholePreview)
{
    const VideoGraphicLayout layout{0.5, 0.5, 0.5, 0.5, 15};
    struct Case {
        S delta;
        double width;
        double height;
    };
    // A drag counts twice, as the centre stays put and both sides move: 0.5 + 2 × 10 / 500 = 0.54,
    // and 0.5 + 2 × 10 / 400 = 0.55.
    for (const Case& c : {Case{{10, 0}, 0.54, 0.5}, Case{{-200, -200}, 0.02, 0.02}, Case{{400, 300}, 1, 1},
                          Case{{-5, 10}, 0.48, 0.55}}) {
        const VideoGraphicLayout next = G::resized(layout, c.delta, {500, 400});
        EXPECT_NEAR(next.width, c.width, 1e-9);
        EXPECT_NEAR(next.height, c.height, 1e-9);
        EXPECT_EQ(next.rotation, 15);
        EXPECT_EQ(next.x, 0.5);
    }
}

TEST(PreviewGraphicGeometry, RenderInputKeepsGIFTimeOnTheThirtiethGrid)
{
    EXPECT_DOUBLE_EQ(G::gifSeconds(0.25), 8.0 / 30); // 7.5 frames: halves away from zero
    EXPECT_DOUBLE_EQ(G::gifSeconds(-0.25), -8.0 / 30);
    EXPECT_DOUBLE_EQ(G::gifSeconds(1.01), 30.0 / 30);

    VideoGraphic gif;
    gif.kind = VideoGraphicKind::image;
    gif.source = VideoMediaReference();
    // The extension is in capitals, which must still count as a GIF.
    gif.source->path = QStringLiteral("/media/Loop.GIF");
    gif.motionPath = path;
    gif.layouts.insert(QStringLiteral("shared"), {});
    const VideoGraphicLayout layout{0.2, 0.3, 0.4, 0.6, 30};
    const auto input = [&](const VideoGraphic& g, double seconds, const VideoGraphicLayout& l) {
        return PreviewGraphicRenderInput::make(g, seconds, std::nullopt, l, {500, 400}, 1, true);
    };
    const PreviewGraphicRenderInput at = input(gif, 1.01, layout);
    EXPECT_DOUBLE_EQ(at.seconds, 1);
    EXPECT_EQ(at.layout, (VideoGraphicLayout{0.5, 0.5, 0.4, 0.6, 0}));
    EXPECT_FALSE(at.item.motionPath.has_value());
    EXPECT_EQ(at.item.motionEnabled, false);
    EXPECT_TRUE(at.item.layouts.isEmpty());
    // 1.012 × 30 = 30.36 rounds to frame 30, as 1.01 does; 1.03 × 30 = 30.9 rounds to 31 and makes
    // a different input.
    EXPECT_EQ(input(gif, 1.012, {0.9, 0.9, 0.4, 0.6, -10}), at);
    EXPECT_NE(input(gif, 1.03, layout), at);
    EXPECT_NE(input(gif, 1.01, {0.2, 0.3, 0.41, 0.6, 30}), at);

    VideoGraphic still = gif;
    still.source->path = QStringLiteral("/media/still.png");
    // A still picture keeps its seconds at 0, so the passing of time leaves its input unchanged.
    EXPECT_EQ(input(still, 1.01, layout).seconds, 0);
    EXPECT_EQ(input(still, 1.01, layout), input(still, 7, layout));
}

TEST(PreviewGraphicGeometry, AccessibleNameUsesTheFileElseTheKind)
{
    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::ellipse;
    EXPECT_EQ(G::accessibleName(graphic), QStringLiteral("Move ellipse graphic"));
    graphic.kind = VideoGraphicKind::image;
    graphic.source = VideoMediaReference();
    // The %1 in the file name must come through untouched; a further QString::arg on the finished
    // text would replace it.
    graphic.source->path = QStringLiteral("/media/logo 50%1.png");
    EXPECT_EQ(G::accessibleName(graphic), QStringLiteral("Move logo 50%1.png graphic"));
}
