/*
 * Drags the rotation knob and the resize boundary in a graphics view and checks the angles and
 * growth they report. The fixture maps scene points one to one to viewport pixels, so the expected
 * numbers can be read straight from the coordinates. Handles are given their geometry together
 * with a change and an end callback, and the tests collect both in lists or counts. Drags are sent
 * to the viewport, while hover tests move the pointer through the window handle, so that enter and
 * leave are worked out along the normal route.
 */
#include "viewer/ui/OverlayHandles.h"

#include "ui/CreatorHelp.h"
#include "timeline/ui/EditorCursor.h"
#include "viewer/OverlayHandleGeometry.h"

#include "support/ScreenGrab.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

QPoint toQPoint(Geometry::Point p)
{
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
}

// A 400 × 400 scene shown one to one, so viewport points are scene points, with a dark picture
// and a turned overlay standing in for the preview.
class OverlayHandlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.setSceneRect(0, 0, 400, 400);
        scene.addRect(0, 0, 400, 400, Qt::NoPen, QColor(40, 44, 52))->setZValue(-2);
        // A frame, a scroll bar or centring would shift the scene inside the view, and the points
        // used by the tests would then miss the handles.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setRenderHint(QPainter::Antialiasing);
        view.setFixedSize(400, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Goes by way of the midpoint, so the handle sees movement in steps and change reports come
    // before the end.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), (from + to) / 2);
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    }

    // Declared before the view that shows it, so it is built first and destroyed last.
    QGraphicsScene scene;
    QGraphicsView view{&scene};
};

struct KnobCase {
    QPoint target;
    double angle;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as KnobCase.
// Failed cases are then named by their target.
void PrintTo(const KnobCase& c, std::ostream* os)
{
    *os << "to (" << c.target.x() << ", " << c.target.y() << ")";
}

class KnobDragTest : public OverlayHandlesTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobDragTest, ReportsThePointersAngleFromTheCentre)
{
    QList<double> changes;
    QList<double> ends;
    // The scene takes ownership of the handle and outlives the two lists its callbacks refer to,
    // so the drag has to be finished before the test body returns.
    auto* handle = new OverlayRotationHandle({{200, 200}, 80, 0, [&](double a) { changes.append(a); },
                                              [&](double a) { ends.append(a); }});
    scene.addItem(handle);

    // At angle 0 the knob sits 80 above the centre, at (200, 120).
    drag({200, 120}, GetParam().target);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_DOUBLE_EQ(changes.last(), GetParam().angle);
    EXPECT_EQ(ends, QList<double>{GetParam().angle});
    EXPECT_FALSE(handle->dragging());
}

// Angles run clockwise from straight up. 80 to the right is 90, and equally far left and up is
// -45. Straight below could be 180 or -180 and is reported as -180. On the centre there is no
// direction, and 0 is expected.
INSTANTIATE_TEST_SUITE_P(Targets, KnobDragTest,
                         ::testing::Values(KnobCase{{200, 280}, -180}, // straight below: -180
                                           KnobCase{{200, 200}, 0},    // onto the centre
                                           KnobCase{{280, 200}, 90}, KnobCase{{120, 120}, -45}));

TEST_F(OverlayHandlesTest, KnobFollowsTheAngleHoversWithHelpAndIgnoresAClick)
{
    int reports = 0;
    auto* handle = new OverlayRotationHandle({{200, 200}, 80, 0, [&](double) { ++reports; }, [&](double) { ++reports; }});
    scene.addItem(handle);
    // Changes one field of a copy and hands it back, so the centre, radius and callbacks stay as
    // they were.
    auto value = handle->value();
    value.angle = 90;
    handle->setValue(value);
    EXPECT_EQ(handle->knob()->scenePos(), QPointF(280, 200));
    // The spoke covers the last 20 of the radius of 80: at 90 degrees it runs from x = 260 to the
    // knob at 280.
    EXPECT_EQ(handle->spoke()->line(), QLineF(260, 200, 280, 200));
    EXPECT_EQ(OverlayRotationHandle::accessibleName(), "Rotate selected overlay");

    // A press and release without moving a point is no drag.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, {280, 200});
    EXPECT_EQ(reports, 0);

    // Starts away from the knob, so that the next move really enters it. (284, 203) is 5 from the
    // knob's centre, which shows that its area reaches beyond the middle.
    QTest::mouseMove(view.windowHandle(), {40, 40});
    QTest::mouseMove(view.windowHandle(), {284, 203});
    EXPECT_TRUE(handle->hovering());
    const CreatorSectionHint* help = CreatorSectionHint::of(view.viewport(), true);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "Drag to rotate · reset in the inspector");
    saveScreen(view);

    QTest::mouseMove(view.windowHandle(), {200, 300});
    EXPECT_FALSE(handle->hovering());
    // The hint object stays on the viewport after the pointer leaves; its text is what must be
    // cleared.
    EXPECT_TRUE(help->text().isEmpty());
}

class BoundaryTest : public OverlayHandlesTest {
protected:
    // Builds a boundary centred on (200, 200) whose callbacks fill the two lists. The outline is
    // drawn around its own origin and then moved, so it turns about the same centre. It takes no
    // mouse buttons and lies below, so it cannot catch a press meant for a handle.
    OverlayResizeBoundary* add(Geometry::Size extent, double angle, bool cornersOnly)
    {
        auto* boundary = new OverlayResizeBoundary({{200, 200}, extent, angle, cornersOnly, true,
                                                    [this](Geometry::Size s) { changes.append(s); },
                                                    [this](Geometry::Size s) { ends.append(s); },
                                                    OverlayHandleGeometry::boundaryAnchors()});
        scene.addItem(boundary);
        // The item's outline, so a grab shows where the clear handles sit.
        auto* outline = scene.addRect(-extent.width / 2, -extent.height / 2, extent.width, extent.height,
                                      QPen(QColor(255, 255, 255, 150), 1), Qt::NoBrush);
        outline->setPos(200, 200);
        outline->setRotation(angle);
        outline->setAcceptedMouseButtons(Qt::NoButton);
        outline->setZValue(-1);
        return boundary;
    }

    // Both lists hold growth since the press, not sizes: an item 160 wide pulled 20 wider gives
    // 20, not 180.
    QList<Geometry::Size> changes;
    QList<Geometry::Size> ends;
};

TEST_F(BoundaryTest, TurnedItemReportsGrowthInItsOwnAxes)
{
    auto* boundary = add({160, 80}, 90, false);
    // The right edge of an item turned a quarter clockwise lies below the centre.
    const QPointF right = boundary->handle(1)->scenePos();
    // Half the width, 80 to the right, becomes 80 downwards after a quarter turn: (200, 200 + 80).
    EXPECT_EQ(right, QPointF(200, 280));

    // Pulling 20 down the screen follows the turned item's own width, so the growth is 20 in width
    // and 0 in height.
    drag(right.toPoint(), right.toPoint() + QPoint(0, 20));
    ASSERT_EQ(ends.size(), 1);
    EXPECT_NEAR(ends[0].width, 20, 1e-9);
    EXPECT_NEAR(ends[0].height, 0, 1e-9);
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(boundary->accessibleName(), "Resize graphic at boundary");
}

TEST_F(BoundaryTest, CornerHandleGrowsBothAxesAndShowsItsCue)
{
    auto* boundary = add({160, 80}, 0, true);
    // Handles keep their anchor number as index when the edges are left out, so the corners are
    // still 4 to 7 and asking for edge 0 gives null.
    EXPECT_EQ(boundary->handleAnchors(), (QList<int>{4, 5, 6, 7}));
    EXPECT_EQ(boundary->handle(0), nullptr);
    EXPECT_EQ(boundary->accessibleName(), "Resize text from corner");
    EXPECT_EQ(boundary->handle(6)->cursor().shape(), EditorCursor::native(EditorToolCursor::resizeDiagonal).shape());

    QTest::mouseMove(view.windowHandle(), {40, 40});
    // The bottom right corner: half of 160 by 80 added to the centre gives (280, 240), which is
    // anchor 6.
    QTest::mouseMove(view.windowHandle(), toQPoint({280, 240}));
    EXPECT_EQ(boundary->hovered(), 6);
    saveScreen(view);

    // The axes grow independently: 10 across and 15 down are reported as they are, without keeping
    // the proportions of 160 to 80.
    drag({280, 240}, {290, 255});
    ASSERT_EQ(ends.size(), 1);
    EXPECT_NEAR(ends[0].width, 10, 1e-9);
    EXPECT_NEAR(ends[0].height, 15, 1e-9);
}

TEST_F(BoundaryTest, ThinItemKeepsOnePointEdgeStripsWithTheirPointers)
{
    auto* boundary = add({200, 6}, 0, false);
    EXPECT_EQ(boundary->handleAnchors().size(), 8);
    auto* left = static_cast<QGraphicsRectItem*>(boundary->handle(0));
    // At a height of 6 there is hardly any edge left between the corners, so the strip's length is
    // held at 1 rather than falling to zero or below. It stays 10 wide and keeps the pointer of
    // its edge.
    EXPECT_EQ(left->rect().size(), QSizeF(10, 1));
    EXPECT_EQ(left->cursor().shape(), EditorCursor::native(EditorToolCursor::trim).shape());
    EXPECT_EQ(boundary->handle(2)->cursor().shape(), EditorCursor::native(EditorToolCursor::resizeVertical).shape());
}

} // namespace
