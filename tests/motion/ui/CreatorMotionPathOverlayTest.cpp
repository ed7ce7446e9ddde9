/*
 * Tests the overlay that draws a motion path over a preview and lets its keys be clicked and
 * dragged. Mouse events go to the host window and not to the overlay, so Qt itself decides which
 * widget gets them, and a press off the handles can be seen to reach the layer below. A click ends
 * in a selection, while a drag ends in a series of changes with the last one marked as finished.
 * The overlay reports these and leaves its stored keys alone, so the tests compare signals with
 * the model.
 */
#include "motion/ui/CreatorMotionPathOverlay.h"

#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Stands for the preview's tap layer: counts the presses that reach it.
class TapLayer : public QWidget {
public:
    using QWidget::QWidget;
    // In the layer's own coordinates, which equal the host's because it fills the host from the
    // top left corner.
    QList<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses.append(event->position().toPoint()); }
};

// One recorded changed signal, in the order of arrival. A finished of false marks a step during
// the drag, true the end of it.
struct Change {
    int index;
    CreatorMotionPose pose;
    bool finished;
};

// A 320 × 180 preview: a dark tap layer with the overlay laid over it. The overlay is made first and
// raised over the later tap layer, as a host that builds its preview afterwards would do.
class CreatorMotionPathOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed size makes the numbers easy to trace: 0.1 of the frame is 32 points across and
        // 18 down.
        host.setFixedSize(320, 180);
        overlay = new CreatorMotionPathOverlay(&host);
        tap = new TapLayer(&host);
        tap->setGeometry(0, 0, 320, 180);
        tap->setAutoFillBackground(true);
        QPalette dark = tap->palette();
        dark.setColor(QPalette::Window, QColor(34, 38, 46));
        tap->setPalette(dark);
        overlay->setGeometry(0, 0, 320, 180);
        overlay->raise();
        // Around the centre: keys at (-0.3, 0.2), (-0.1, -0.2), (0.1, 0.1), (0.3, -0.25) of the frame.
        overlay->setOrigin({0.5, 0.5});
        // With the origin at (160, 90), the handles stand at (64, 126), (128, 54), (192, 108) and
        // (256, 45). These are whole points, so rounding them for the mouse loses nothing.
        overlay->setKeys({{0, -0.3, 0.2, 1, 0}, {0.25, -0.1, -0.2, 1.2, 10}, {0.5, 0.1, 0.1, 1, 0},
                          {1, 0.3, -0.25, 1, 0}});
        // This is the fraction of key 2, so key 1 is not the active one until a test drags it.
        overlay->setActiveFraction(0.5);
        QObject::connect(overlay, &CreatorMotionPathOverlay::select, [this](int i) { selected.append(i); });
        QObject::connect(overlay, &CreatorMotionPathOverlay::changed,
                         [this](int i, const CreatorMotionPose& p, bool finished) {
                             changes.append({i, p, finished});
                         });
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // The point of key i in the host, which the overlay covers one to one.
    QPoint at(int i) const { return overlay->model().point(i).toPoint(); }

    QWidget host;
    // The host owns both child widgets and deletes them, so these pointers need no cleanup.
    CreatorMotionPathOverlay* overlay = nullptr;
    TapLayer* tap = nullptr;
    QList<int> selected;
    QList<Change> changes;
};

// The second press moves by (1, 1), about 1.4 points, and must still select key 3 without
// reporting a change.
TEST_F(CreatorMotionPathOverlayTest, AClickOnAHandleSelectsItsKey)
{
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at(1));
    // A movement under 2 points is still a click.
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, at(3));
    QTest::mouseMove(host.windowHandle(), at(3) + QPoint(1, 1));
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, at(3) + QPoint(1, 1));

    EXPECT_EQ(selected, (QList<int>{1, 3}));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(tap->presses.isEmpty());
    saveScreen(host);
}

TEST_F(CreatorMotionPathOverlayTest, DraggingAHandleMovesItsKey)
{
    // Taken once before the press, because the model's point follows the draft during a drag and a
    // later reading would add the movement twice.
    const QPoint start = at(1);
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, start);
    QTest::mouseMove(host.windowHandle(), start + QPoint(16, 9));
    QTest::mouseMove(host.windowHandle(), start + QPoint(32, 36));
    // The handle follows the draft, drawn active, while the stored key stays.
    EXPECT_EQ(overlay->model().point(1), QPointF(start + QPoint(32, 36)));
    EXPECT_TRUE(overlay->model().isActive(1));
    // The model still holds the old key, so storing the new pose is left to whoever listens to the
    // signal.
    EXPECT_EQ(overlay->model().keys()[1].x, -0.1);
    saveScreen(host, QStringLiteral("dragging"));
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, start + QPoint(32, 36));

    // 32 of 320 points is 0.1 of the width, 36 of 180 is 0.2 of the height; scale and rotation stay.
    ASSERT_EQ(changes.size(), 3);
    // Each step is measured from the stored key and not from the step before. The first move gives
    // -0.1 + 16/320 = -0.05 and -0.2 + 9/180 = -0.15. The release repeats the last pose with
    // finished set.
    const QList<Change> expected{{1, {-0.05, -0.15, 1.2, 10}, false},
                                 {1, {0, 0, 1.2, 10}, false},
                                 {1, {0, 0, 1.2, 10}, true}};
    for (qsizetype i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].index, expected[i].index);
        EXPECT_NEAR(changes[i].pose.x, expected[i].pose.x, 1e-12);
        EXPECT_NEAR(changes[i].pose.y, expected[i].pose.y, 1e-12);
        EXPECT_EQ(changes[i].pose.scale, expected[i].pose.scale);
        EXPECT_EQ(changes[i].pose.rotation, expected[i].pose.rotation);
        EXPECT_EQ(changes[i].finished, expected[i].finished);
    }
    // A drag is no click, so it must not select the key as well.
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_FALSE(overlay->model().dragging());
}

TEST_F(CreatorMotionPathOverlayTest, PressesOffTheHandlesReachTheWidgetBelow)
{
    // The middle between (64, 126) and (128, 54) is (96, 90), on the line but well away from both
    // handles.
    const QPoint onTheLine = (at(0) + at(1)) / 2;
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, onTheLine);
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 170));
    // Read while the keys exist, since the point of a removed key can no longer be asked for. The
    // same spot belongs to the layer below once the path is empty.
    const QPoint firstKey = at(0);
    overlay->setKeys({});
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, firstKey);

    EXPECT_EQ(tap->presses, (QList<QPoint>{onTheLine, QPoint(10, 170), firstKey}));
    EXPECT_TRUE(selected.isEmpty());
    saveScreen(host, QStringLiteral("empty"));
}

TEST_F(CreatorMotionPathOverlayTest, HidingTheOverlayEndsTheDragAndTakesTheLineAway)
{
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, at(1));
    QTest::mouseMove(host.windowHandle(), at(1) + QPoint(10, 0));
    // Hiding takes the place of the release: the listener still gets a finished change, so an edit
    // it began is not left open. The real release comes later, when no drag is running.
    overlay->hide();
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_TRUE(changes.last().finished);
    EXPECT_FALSE(overlay->model().dragging());
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, at(1) + QPoint(10, 0));

    const QImage shown = host.grab().toImage();
    // The layer below is one flat colour over the whole host, so one pixel that differs from the
    // corner would be a leftover of the path. The loops stop at the first such pixel.
    const QRgb background = shown.pixel(0, 0);
    bool plain = true;
    for (int y = 0; y < shown.height() && plain; ++y) {
        for (int x = 0; x < shown.width() && plain; ++x)
            plain = shown.pixel(x, y) == background;
    }
    EXPECT_TRUE(plain);
}

TEST_F(CreatorMotionPathOverlayTest, AHandleNamesItsKeyInItsHelp)
{
    // Keys count from 0 and the help text from 1, so index 2 reads as point 3. The event carries
    // the place both in the overlay and on the screen.
    QHelpEvent help(QEvent::ToolTip, at(2), overlay->mapToGlobal(at(2)));
    QApplication::sendEvent(overlay, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Motion point 3 · click to inspect, drag to move"));

    // Each handle is an accessible child named after its key.
    QAccessibleInterface* path = QAccessible::queryAccessibleInterface(overlay);
    ASSERT_TRUE(path);
    ASSERT_EQ(path->childCount(), 4);
    QAccessibleInterface* third = path->child(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->text(QAccessible::Name), QStringLiteral("Motion point 3"));
    EXPECT_EQ(path->indexOfChild(third), 2);
    // childAt takes screen coordinates, so the point is mapped first. It must answer the same
    // interface as child(2), not a second one for the same key.
    EXPECT_EQ(path->childAt(overlay->mapToGlobal(at(2)).x(), overlay->mapToGlobal(at(2)).y()), third);
    overlay->setKeys({});
    EXPECT_EQ(path->childCount(), 0);
    // The interface is used after its key has gone, as an assistive tool may do, so it has to stay
    // callable and report itself as invalid.
    EXPECT_FALSE(third->isValid());
}

} // namespace
