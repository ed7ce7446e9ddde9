/*
 * Checks the arithmetic behind the design canvas: sizing it, finding the layer under a point,
 * outlining the selection and dragging. Layer placements are fractions of the canvas with x and y
 * at the centre of the box, so each test picks bounds that turn them into whole points. The last
 * test covers the binding that holds a design and signals its changes.
 */
#include "graphics/GraphicCanvasGeometry.h"
#include "graphics/GraphicDesignBinding.h"

#include <gtest/gtest.h>

namespace {

using Geometry::Point;
using Geometry::Size;

// A rectangle layer with the shared placement only, so it sits in the same relative place in all
// formats until a test calls setPlacement.
GraphicLayer layerAt(const GraphicLayout& placement, bool visible = true)
{
    GraphicLayer layer;
    layer.kind = GraphicLayerKind::rectangle;
    layer.layout = placement;
    layer.visible = visible;
    return layer;
}

// Starts from the blank design, so the given layers are the only ones; the last in the list lies
// on top.
GraphicDesign designOf(const QList<GraphicLayer>& layers, GraphicFormat format = GraphicFormat::square)
{
    GraphicDesign design = GraphicDesign::blank();
    design.format = format;
    design.layers = layers;
    return design;
}

} // namespace

TEST(GraphicCanvasGeometry, TheCanvasKeepsItsAspectInsideTheMargin)
{
    struct Case {
        GraphicFormat format;
        Size offered;
        Size expected;
    };
    // The expected sizes leave 32 points of margin in each direction. 800 x 600 leaves 768 x 568:
    // a square takes 568, a 9:16 canvas is 568 * 1080 / 1920 = 319.5 wide, and a 16:9 one is
    // limited by its width, 768 * 9 / 16 = 432.
    const Case cases[] = {
        {GraphicFormat::square, {800, 600}, {568, 568}},
        {GraphicFormat::vertical, {800, 600}, {319.5, 568}},
        {GraphicFormat::horizontal, {800, 600}, {768, 432}},
        {GraphicFormat::classic, {400, 800}, {368, 276}},
        // Room for no more than the margin: the smaller side is 1 point, the aspect stays.
        {GraphicFormat::square, {0, 0}, {1, 1}},
        {GraphicFormat::vertical, {20, 10}, {1, 1920.0 / 1080.0}},
        {GraphicFormat::horizontal, {-5, 30}, {1920.0 / 1080.0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.format).toStdString() + " in " + std::to_string(c.offered.width) + " x " +
                     std::to_string(c.offered.height));
        const Size canvas = GraphicCanvasGeometry::canvasSize(c.offered, c.format);
        EXPECT_NEAR(canvas.width, c.expected.width, 1e-9);
        EXPECT_NEAR(canvas.height, c.expected.height, 1e-9);
        EXPECT_GE(canvas.width, 1);
        EXPECT_GE(canvas.height, 1);
    }
}

TEST(GraphicCanvasGeometry, TheTopMostVisibleLayerUnderThePointIsHit)
{
    // On 400 x 400 the back box spans 80 to 320 and the front one 160 to 320 on both axes; the
    // hidden layer covers everything, and still must not catch a click.
    const GraphicLayer back = layerAt({0.5, 0.5, 0.6, 0.6, 0});
    const GraphicLayer front = layerAt({0.6, 0.6, 0.4, 0.4, 0});
    const GraphicLayer hiddenFront = layerAt({0.5, 0.5, 1, 1, 0}, false);
    const GraphicDesign design = designOf({back, front, hiddenFront});
    const Size bounds{400, 400};
    struct Case {
        const char* name;
        Point point;
        std::optional<QUuid> hit;
    };
    // Boxes are half open: x = 320 is the right edge of both visible layers and hits neither.
    const Case cases[] = {
        {"where both overlap the later one wins", {240, 240}, front.id},
        {"only the back layer", {110, 110}, back.id},
        {"only under the hidden layer", {10, 10}, std::nullopt},
        {"the right edge belongs to the next pixel", {320, 240}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GraphicCanvasGeometry::hitLayer(design, bounds, c.point), c.hit);
    }
    EXPECT_EQ(GraphicCanvasGeometry::hitLayer(designOf({}), bounds, {200, 200}), std::nullopt);
}

TEST(GraphicCanvasGeometry, HitTestingFollowsRotationAndTheFormatsOwnPlacement)
{
    // A 160-point square turned by 45 degrees about the canvas centre: a diamond whose tips lie
    // 113 points from the centre, its flat sides 80.
    GraphicLayer turned = layerAt({0.5, 0.5, 0.4, 0.4, 45});
    // The points follow from the diamond: (308, 200) is 108 from the centre, inside the 113-point
    // tip, and (316, 200) is 116, outside it. (128, 128) is 102 away across a flat side that ends
    // at 80.
    const Size bounds{400, 400};
    const GraphicDesign design = designOf({turned});
    EXPECT_TRUE(GraphicCanvasGeometry::hitLayer(design, bounds, {200, 200}));
    EXPECT_FALSE(GraphicCanvasGeometry::hitLayer(design, bounds, {128, 128})) << "a corner of the upright box";
    EXPECT_TRUE(GraphicCanvasGeometry::hitLayer(design, bounds, {308, 200})) << "near the right tip";
    EXPECT_TRUE(GraphicCanvasGeometry::hitLayer(design, bounds, {200, 92})) << "near the top tip";
    EXPECT_FALSE(GraphicCanvasGeometry::hitLayer(design, bounds, {316, 200})) << "past the tip";

    // The vertical canvas uses its own placement; the square one keeps the shared placement.
    turned.layout.rotation = 0;
    // On 100 x 100 this box spans 15 to 25, so the middle misses in the vertical format, while the
    // shared box, 30 to 70, still catches it in the square one.
    turned.setPlacement({0.2, 0.2, 0.1, 0.1, 0}, GraphicFormat::vertical);
    EXPECT_FALSE(GraphicCanvasGeometry::hitLayer(designOf({turned}, GraphicFormat::vertical), {100, 100}, {50, 50}));
    EXPECT_TRUE(GraphicCanvasGeometry::hitLayer(designOf({turned}, GraphicFormat::vertical), {100, 100}, {20, 20}));
    EXPECT_TRUE(GraphicCanvasGeometry::hitLayer(designOf({turned}, GraphicFormat::square), {100, 100}, {50, 50}));
}

TEST(GraphicCanvasGeometry, TheOutlineIsTheUprightBoxOfAVisibleSelectedLayer)
{
    // On 400 x 200 the centre is (200, 50) and the size 200 x 40, which puts the corner at (100,
    // 30). The 30 degrees of rotation don't enter the rectangle.
    const GraphicLayer turned = layerAt({0.5, 0.25, 0.5, 0.2, 30});
    const GraphicLayer hidden = layerAt({0.5, 0.5, 0.2, 0.2, 0}, false);
    const GraphicDesign design = designOf({turned, hidden}, GraphicFormat::horizontal);
    const Size bounds{400, 200};
    const std::optional<Geometry::Rect> outline = GraphicCanvasGeometry::selectionOutline(design, turned.id, bounds);
    ASSERT_TRUE(outline);
    EXPECT_EQ(*outline, (Geometry::Rect{{100, 30}, {200, 40}}));
    EXPECT_EQ(GraphicCanvasGeometry::selectionOutline(design, hidden.id, bounds), std::nullopt);
    // An id that no layer has gives no outline, just like a hidden layer or no selection.
    EXPECT_EQ(GraphicCanvasGeometry::selectionOutline(design, QUuid::createUuid(), bounds), std::nullopt);
    EXPECT_EQ(GraphicCanvasGeometry::selectionOutline(design, std::nullopt, bounds), std::nullopt);
}

TEST(GraphicCanvasGeometry, ADragMovesTheCentreByItsShareOfTheCanvasWithinLimits)
{
    const GraphicLayout initial{0.5, 0.5, 0.3, 0.2, 12};
    struct Case {
        const char* name;
        Point pointer;
        Size bounds;
        double x;
        double y;
    };
    // Drags start at (100, 50). A pointer at x = 200 has moved 100 / 400 = 0.25, so the centre
    // goes from 0.5 to 0.75. Reaching 5000 would give 12.75, which is held at 1.5; the lower limit
    // is -0.5 on both axes.
    const Case cases[] = {
        {"100 points across 400", {200, 50}, {400, 100}, 0.75, 0.5},
        {"25 points down 100", {100, 75}, {400, 100}, 0.5, 0.75},
        {"far past the right edge", {5000, 50}, {400, 100}, 1.5, 0.5},
        {"far past the top-left corner", {-5000, -5000}, {400, 100}, -0.5, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GraphicLayout> moved = GraphicCanvasGeometry::dragged(initial, {100, 50}, c.pointer, c.bounds);
        ASSERT_TRUE(moved);
        EXPECT_DOUBLE_EQ(moved->x, c.x);
        EXPECT_DOUBLE_EQ(moved->y, c.y);
        EXPECT_EQ(moved->width, initial.width);
        EXPECT_EQ(moved->height, initial.height);
        EXPECT_EQ(moved->rotation, initial.rotation);
    }
    // A canvas without width or height has no share to divide by, so there is no new layout.
    EXPECT_EQ(GraphicCanvasGeometry::dragged(initial, {0, 0}, {10, 10}, {0, 100}), std::nullopt);
    EXPECT_EQ(GraphicCanvasGeometry::dragged(initial, {0, 0}, {10, 10}, {100, 0}), std::nullopt);
}

TEST(GraphicDesignBinding, SignalsOnlyARealChange)
{
    GraphicDesignBinding binding;
    int changes = 0;
    QObject::connect(&binding, &GraphicDesignBinding::changed, [&] { ++changes; });
    // Comparing with a second blank design works because it has no layers; a starter would differ
    // through its new layer ids.
    EXPECT_EQ(binding.value(), GraphicDesign::blank());
    GraphicDesign design = binding.value();
    binding.write(design);
    EXPECT_EQ(changes, 0);
    design.format = GraphicFormat::vertical;
    binding.write(design);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(binding.value().format, GraphicFormat::vertical);
    // Writing the value that is already held stays silent the second time too, so the count
    // remains 1.
    binding.write(design);
    EXPECT_EQ(changes, 1);
}
