#include "timeline/ui/TimelineHandView.h"

#include "support/ScreenGrab.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lanes `documentWidth` wide under the hand surface, in a scroll area whose viewport is 300 × 200.
class TimelineHandViewTest : public ::testing::Test {
protected:
    void open(int documentWidth, int start)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* lanes = new QWidget;
        lanes->setFixedSize(documentWidth, 600);
        hand = new TimelineHandView(lanes);
        hand->setGeometry(lanes->rect());
        area.setWidget(lanes);
        area.resize(300, 200);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.horizontalScrollBar()->setValue(start);
        area.verticalScrollBar()->setValue(50);
    }

    int scrolledX() const { return area.horizontalScrollBar()->value(); }
    int scrolledY() const { return area.verticalScrollBar()->value(); }

    // The pointer at a point of the window, over the hand surface, which holds the pointer while
    // the button is down.
    QPoint onHand(const QPoint& inWindow) const { return hand->mapFrom(&area, inWindow); }

    // A drag by the pointer, in window coordinates, from the middle of the viewport.
    void drag(const QList<QPoint>& offsets)
    {
        const QPoint from(150, 100);
        ASSERT_EQ(area.childAt(from), hand);
        QTest::mousePress(hand, Qt::LeftButton, {}, onHand(from));
        EXPECT_TRUE(hand->dragging());
        EXPECT_EQ(hand->cursor().shape(), Qt::ClosedHandCursor);
        for (const QPoint& offset : offsets)
            QTest::mouseMove(hand, onHand(from + offset));
        QTest::mouseRelease(hand, Qt::LeftButton, {}, onHand(from + offsets.last()));
        EXPECT_FALSE(hand->dragging());
        EXPECT_EQ(hand->cursor().shape(), Qt::OpenHandCursor);
    }

    QScrollArea area;
    TimelineHandView* hand = nullptr;
};

TEST_F(TimelineHandViewTest, ContentFollowsThePointerSideways)
{
    open(1000, 100);
    drag({QPoint(-30, 40), QPoint(-80, -70)});
    EXPECT_EQ(scrolledX(), 180);
    EXPECT_EQ(scrolledY(), 50);
    drag({QPoint(60, 0)});
    EXPECT_EQ(scrolledX(), 120);
    saveScreen(area);
}

struct LimitRow {
    int documentWidth;
    int start;
    int pointerDx;
    int expected;
};

void PrintTo(const LimitRow& row, std::ostream* out)
{
    *out << "document " << row.documentWidth << " from " << row.start << " by " << row.pointerDx;
}

class TimelineHandLimitTest : public TimelineHandViewTest, public ::testing::WithParamInterface<LimitRow> {};

TEST_P(TimelineHandLimitTest, StopsAtTheEnds)
{
    open(GetParam().documentWidth, GetParam().start);
    drag({QPoint(GetParam().pointerDx / 2, 0), QPoint(GetParam().pointerDx, 0)});
    EXPECT_EQ(scrolledX(), GetParam().expected);
    EXPECT_EQ(scrolledY(), 50);
}

INSTANTIATE_TEST_SUITE_P(Drags, TimelineHandLimitTest,
                         ::testing::Values(LimitRow{1000, 100, 400, 0},    // past the start
                                           LimitRow{1000, 600, -400, 700}, // past the end: the last 300 points
                                           LimitRow{200, 0, -100, 0},      // narrower than the viewport
                                           LimitRow{200, 0, 100, 0}));

} // namespace
