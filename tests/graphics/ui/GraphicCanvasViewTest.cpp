/*
 * Drives a shown canvas widget with synthetic mouse and key events and checks which layer a press
 * picks, what a drag reports and what is painted. The fixture puts four rectangles on a 400 × 400
 * canvas and records the two callbacks in lists, which the tests compare with the canvas's own
 * state. Layouts are fractions of the canvas with x and y at the layer's centre, so 0.1 is 40
 * pixels here. A drag is a press, moves and a release in that order, and its result reaches the
 * host at the release.
 */
#include "graphics/ui/GraphicCanvasView.h"

#include "support/ScreenGrab.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Moved {
    QUuid id;
    GraphicLayout placement;
};

// Leaves the id as GraphicLayer sets it. The tests tell layers apart by id, so default-made layers
// must not share one.
GraphicLayer shape(const GraphicLayout& placement, quint32 color, bool visible = true)
{
    GraphicLayer layer;
    layer.kind = GraphicLayerKind::rectangle;
    layer.layout = placement;
    layer.color = GraphicColor::fromHex(color);
    layer.visible = visible;
    return layer;
}

class GraphicCanvasViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.onSelect = [this](const std::optional<QUuid>& id) { selections.append(id); };
        canvas.onMove = [this](const QUuid& id, const GraphicLayout& placement) { moves.append({id, placement}); };
        design = GraphicDesign::blank();
        design.background = GraphicColor::fromHex(0x202020);
        // Later entries lie on top. Back spans 100 to 260 pixels and front 160 to 280, so a press
        // at (200, 200) is inside both and has to find front.
        design.layers = {back, front, hidden, turned};
        canvas.setDesign(design);
        canvas.resize(400, 400);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }

    void press(QPoint at) { QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, at); }
    void move(QPoint to) { QTest::mouseMove(&canvas, to); }
    void release(QPoint at) { QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at); }

    GraphicLayout placementOf(const GraphicDesign& in, const QUuid& id, GraphicFormat format)
    {
        for (const GraphicLayer& layer : in.layers)
            if (layer.id == id)
                return layer.placement(format);
        ADD_FAILURE() << "no layer " << id.toString().toStdString();
        return {};
    }

    // Back and front overlap around (200, 200); the hidden layer covers the top-left quarter;
    // the turned one sits at the bottom right.
    GraphicLayer back = shape({0.45, 0.45, 0.4, 0.4, 0}, 0x3366CC);
    GraphicLayer front = shape({0.55, 0.55, 0.3, 0.3, 0}, 0xCC6633);
    GraphicLayer hidden = shape({0.2, 0.2, 0.4, 0.4, 0}, 0xFFFFFF, false);
    // Half a side is 40 pixels, so after the turn by 45° the corners lie about 56.6 pixels from
    // the centre (320, 320), straight up, down, left and right.
    GraphicLayer turned = shape({0.8, 0.8, 0.2, 0.2, 45}, 0x33CC66);
    GraphicDesign design;
    GraphicCanvasView canvas;
    QList<std::optional<QUuid>> selections;
    QList<Moved> moves;
};

TEST_F(GraphicCanvasViewTest, APressSelectsTheTopMostVisibleLayerAndAClickMovesNothing)
{
    canvas.setSelected(back.id);
    struct Case {
        const char* name;
        QPoint at;
        std::optional<QUuid> hit;
    };
    // (288, 288) is 32 pixels off the turned centre both ways; 32 + 32 = 64 is more than 56.6, so
    // it misses the turned shape although the upright box starts at 280.
    const Case cases[] = {
        {"the front layer over the selected back one", {200, 200}, front.id},
        {"the back layer under the hidden one", {110, 110}, back.id},
        {"only the hidden layer", {20, 20}, std::nullopt},
        {"a corner of the turned layer's upright box", {288, 288}, std::nullopt},
        {"the turned layer's tip, outside its upright box", {320 + 38, 320}, turned.id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selections.clear();
        press(c.at);
        release(c.at);
        // Exactly one callback per click, also when nothing is hit: the host then gets an empty
        // id.
        EXPECT_EQ(selections, QList<std::optional<QUuid>>{c.hit});
        EXPECT_EQ(canvas.selected(), c.hit);
        EXPECT_FALSE(canvas.isDragging());
    }
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(canvas.design(), design);
}

TEST_F(GraphicCanvasViewTest, ADragReportsOneMoveForTheSizeOnScreenAndIgnoresTheHostMeanwhile)
{
    design.format = GraphicFormat::vertical;
    canvas.setDesign(design);
    const GraphicDesign older = design;
    press({220, 220});
    ASSERT_TRUE(canvas.isDragging());
    move({270, 230});
    // The offset counts from the press, not from the last move: 100 / 400 = 0.25 across and 20 /
    // 400 = 0.05 down. Adding up both moves' distances from the press would give 0.375 across.
    move({320, 240});
    EXPECT_TRUE(moves.isEmpty());
    // A redraw by the host with the design from before the drag does not snap the layer back.
    canvas.setDesign(older);
    const GraphicLayout during = placementOf(canvas.design(), front.id, GraphicFormat::vertical);
    EXPECT_DOUBLE_EQ(during.x, 0.55 + 0.25);
    EXPECT_DOUBLE_EQ(during.y, 0.55 + 0.05);
    // The drag happened in the vertical format, so the square placement must still be the layer's
    // base layout.
    EXPECT_EQ(placementOf(canvas.design(), front.id, GraphicFormat::square), front.layout);
    saveScreen(canvas, QStringLiteral("dragging"));
    release({320, 240});

    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.first().id, front.id);
    EXPECT_EQ(moves.first().placement, during);
    EXPECT_EQ(moves.first().placement.width, front.layout.width);
    EXPECT_FALSE(canvas.isDragging());
    // The first update after the release shows the host's design again.
    canvas.setDesign(older);
    EXPECT_EQ(canvas.design(), older);
}

TEST_F(GraphicCanvasViewTest, ADraggedCentreStopsHalfACanvasOutside)
{
    press({200, 200});
    // Unlimited, the centre would go to 0.55 + 2800 / 400 = 7.55 across and 0.55 - 3200 / 400 =
    // -7.45 down; the limits are 1.5 and -0.5.
    move({3000, -3000});
    release({3000, -3000});
    ASSERT_EQ(moves.size(), 1);
    EXPECT_DOUBLE_EQ(moves.first().placement.x, 1.5);
    EXPECT_DOUBLE_EQ(moves.first().placement.y, -0.5);

    // A press on empty canvas clears the selection and drags nothing.
    moves.clear();
    press({20, 20});
    move({100, 100});
    release({100, 100});
    EXPECT_EQ(canvas.selected(), std::nullopt);
    EXPECT_TRUE(moves.isEmpty());
}

TEST_F(GraphicCanvasViewTest, TheSelectedLayerGetsADashedUprightOutlineAndAHiddenOneNone)
{
    // Counts near-purple pixels in one row, `to` excluded. The tolerance of 30 per channel allows
    // for blending at the edges. Image pixels are taken as widget coordinates, which holds at a
    // device pixel ratio of 1.
    const auto purpleRun = [](const QImage& image, int y, int from, int to) {
        int purple = 0;
        for (int x = from; x < to; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - 175) < 30 && qAbs(pixel.green() - 82) < 30 && qAbs(pixel.blue() - 222) < 30)
                ++purple;
        }
        return purple;
    };
    canvas.setSelected(turned.id);
    const QImage image = canvas.grab().toImage();
    saveScreen(canvas, QStringLiteral("turned"));
    // The unrotated box's top edge runs from x 280 to 360 at y 280; dashes leave gaps.
    const int dashes = purpleRun(image, 280, 282, 358);
    // Of the 76 pixels looked at, a solid line would colour nearly all and a missing one none;
    // both bounds together prove dashes.
    EXPECT_GT(dashes, 20);
    EXPECT_LT(dashes, 70);
    EXPECT_EQ(purpleRun(image, 200, 0, 400), 0);

    canvas.setSelected(hidden.id);
    const QImage none = canvas.grab().toImage();
    // Row 80 would cross the left side of the hidden layer's box, and row 0 runs along its top
    // edge.
    EXPECT_EQ(purpleRun(none, 80, 0, 160), 0);
    EXPECT_EQ(purpleRun(none, 0, 0, 160), 0);
}

TEST_F(GraphicCanvasViewTest, TheKeyboardFocusShowsAsARingAndTheArrowsMoveNothing)
{
    EXPECT_TRUE(canvas.focusPolicy() & Qt::TabFocus);
    canvas.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
    // The window must be active before focus can be set, and the comparison picture needs the
    // canvas without focus.
    canvas.clearFocus();
    const QImage unfocused = canvas.grab().toImage();
    canvas.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(canvas.hasFocus());
    const QImage focused = canvas.grab().toImage();
    saveScreen(canvas, QStringLiteral("focused"));
    EXPECT_NE(focused.pixelColor(1, 200), unfocused.pixelColor(1, 200)) << "the ring runs inside the edge";
    EXPECT_EQ(focused.pixelColor(200, 200), unfocused.pixelColor(200, 200));

    canvas.setSelected(front.id);
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(&canvas, key);
    EXPECT_TRUE(moves.isEmpty());
    // Also shows that setSelected() from the host does not come back through onSelect.
    EXPECT_TRUE(selections.isEmpty());
}

} // namespace
