/*
 * Moves a pointer over a lanes widget inside a scroll area and checks where the blade guide draws
 * its line and label. Pointer events travel from the scroll area to the lanes, which pass the
 * position on to the guide lying over them. The tests read back the guide's line, label rectangle
 * and label text, and set its scale and snap mode directly. The guide must let clicks through, so
 * the lanes also record the presses they get.
 */
#include "timeline/ui/TimelineBladeGuideView.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lanes as the timeline lays them: the guide over them, fed with the pointer's moves and leaving.
class Lanes : public QWidget {
public:
    Lanes()
    {
        // Without tracking, Qt sends moves only while a button is held, and the guide would not
        // follow a bare pointer.
        setMouseTracking(true);
        guide = new TimelineBladeGuideView(this);
    }

    TimelineBladeGuideView* guide;
    QList<QPoint> presses;

protected:
    // The guide covers the lanes exactly, so a point has the same coordinates in both widgets.
    void resizeEvent(QResizeEvent*) override { guide->setGeometry(rect()); }
    void mouseMoveEvent(QMouseEvent* event) override { guide->showAt(guide->mapFrom(this, event->position())); }
    void leaveEvent(QEvent*) override { guide->hideGuide(); }
    void mousePressEvent(QMouseEvent* event) override { presses.append(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override {}
};

// Lanes 2000 × 120 in a scroll area whose viewport is 300 points wide.
class TimelineBladeGuideViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lanes = new Lanes;
        lanes->setFixedSize(2000, 120);
        area.setWidget(lanes);
        area.resize(300, 120);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    // The pointer over the lanes at x (lanes coordinates), as the user moves it.
    void moveTo(double x)
    {
        // The move goes to the scroll area, so x is mapped through the scroll offset: scrolled by
        // 500, lanes x 795 is area x 295.
        QTest::mouseMove(&area, lanes->mapTo(&area, QPoint(int(x), 60)));
    }

    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(lanes, &event);
    }

    // The area takes ownership of the lanes in setWidget, hence the plain pointer below.
    QScrollArea area;
    Lanes* lanes = nullptr;
};

TEST_F(TimelineBladeGuideViewTest, FollowsThePointerAndHidesWhenItLeaves)
{
    TimelineBladeGuideView& guide = *lanes->guide;
    EXPECT_EQ(guide.accessibleName(), QStringLiteral("Blade cut guide"));
    EXPECT_TRUE(guide.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(guide.guideShown());

    moveTo(105);
    ASSERT_TRUE(guide.guideShown());
    // At the default scale, x 105 reads 2.5 s, which at 30 fps is 2 seconds and 15 frames. The
    // label starts 6 points right of the line.
    EXPECT_EQ(guide.lineRect(), QRectF(105, 0, 1, 120));
    EXPECT_EQ(guide.labelRect(), QRectF(111, 0, 80, 18));
    EXPECT_EQ(guide.labelText(), QStringLiteral("00:02:15"));
    saveScreen(area);

    // A click on the guide reaches the lanes below it.
    const QPoint point(105, 60);
    // childAt skips widgets that are transparent for mouse events, so it finds the lanes and not
    // the guide on top.
    QWidget* under = area.childAt(point);
    ASSERT_EQ(under, lanes);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&area, point));
    EXPECT_EQ(lanes->presses, QList<QPoint>{QPoint(105, 60)});

    leave();
    EXPECT_FALSE(guide.guideShown());
}

TEST_F(TimelineBladeGuideViewTest, StandsAtTheBeatGridTime)
{
    TimelineBladeGuideView& guide = *lanes->guide;
    guide.snap.mode = TimelineSnapMode::beat;
    guide.pixelsPerSecond = 40;
    // 120 bpm: lines every half second; 2.3 s goes to 2.5 s.
    moveTo(92);
    EXPECT_EQ(guide.lineRect().x(), 100);
    EXPECT_EQ(guide.labelText(), QStringLiteral("00:02:15"));
}

TEST_F(TimelineBladeGuideViewTest, LabelStaysInTheVisiblePart)
{
    TimelineBladeGuideView& guide = *lanes->guide;
    guide.pixelsPerSecond = 30;
    area.horizontalScrollBar()->setValue(500);
    ASSERT_EQ(guide.visibleRegion().boundingRect(), QRect(500, 0, 300, 120));

    moveTo(795);
    EXPECT_EQ(guide.lineRect().x(), 795);
    // The visible part is 500 to 800. A label at 801 would run out of it, so it stops at 800 - 6 -
    // 80 = 714.
    EXPECT_EQ(guide.labelRect(), QRectF(714, 0, 80, 18));
    saveScreen(area);
    moveTo(600);
    EXPECT_EQ(guide.labelRect().x(), 606);
    // 62.5 s at 30 fps.
    guide.showAt(QPointF(1875, 60));
    EXPECT_EQ(guide.labelText(), QStringLiteral("01:02:15"));
    EXPECT_EQ(guide.labelRect().x(), 714);
    guide.showAt(QPointF(300, 60));
    // Left of the visible part the label is held at its edge, 500, and not at 306.
    EXPECT_EQ(guide.labelRect().x(), 500);
}

} // namespace
