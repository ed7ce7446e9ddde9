/*
 * Checks the dialog in which a box is dragged around the subject of a video frame. The canvas
 * shows the frame scaled to fit and keeps the box in its own points, measured from the top left.
 * The use button turns the box into fractions of the image measured from the lower left and passes
 * it to the callback, which the fixture collects in `chosen`.
 */
#include "reframe/ui/ReframeSubjectPicker.h"

#include "support/ScreenGrab.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage frame(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(60, 70, 90));
    QPainter painter(&image);
    painter.fillRect(QRect(width / 3, height / 4, width / 6, height / 2), QColor(230, 180, 140));
    return image;
}

class ReframeSubjectPickerTest : public ::testing::Test {
protected:
    void open(int width, int height)
    {
        picker = std::make_unique<ReframeSubjectPicker>(frame(width, height),
                                                        [this](const Geometry::Rect& box) { chosen.append(box); });
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }

    // Both points are in canvas coordinates and may lie outside the image. The stop halfway gives
    // the canvas an intermediate position, as a real drag does.
    void drag(QPoint from, QPoint to)
    {
        ReframeSubjectCanvas* canvas = picker->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    std::unique_ptr<ReframeSubjectPicker> picker;
    QList<Geometry::Rect> chosen;
};

} // namespace

TEST_F(ReframeSubjectPickerTest, ShowsTheFrameWithin600By360Points)
{
    open(1920, 1080);
    // The smaller scale wins: 600 / 1920 = 0.3125 against 360 / 1080 = 0.333, so the height
    // becomes 1080 × 0.3125 = 337.5.
    EXPECT_EQ(picker->canvas()->displaySize(), (Geometry::Size{600, 337.5}));
    EXPECT_FALSE(picker->useButton()->isEnabled());
    saveScreen(*picker, "wide");
    open(1080, 1920);
    EXPECT_EQ(picker->canvas()->displaySize(), (Geometry::Size{202.5, 360}));
    saveScreen(*picker, "tall");
}

TEST_F(ReframeSubjectPickerTest, ADragIsHeldInsideTheImageEitherWay)
{
    open(1920, 1080);
    drag({500, 100}, {590, 200});
    const std::optional<Geometry::Rect> inside = picker->canvas()->box();
    drag({590, 200}, {500, 100});
    EXPECT_EQ(picker->canvas()->box(), inside);

    picker->canvas()->setFixedSize(800, 400); // room to drag past the image's edges
    drag({500, 100}, {780, 390});
    // The drag ends at (780, 390) but is held at the image's corner (600, 337.5), which leaves 100
    // by 237.5.
    EXPECT_EQ(picker->canvas()->box(), (Geometry::Rect{{500, 100}, {100, 237.5}}));
}

TEST_F(ReframeSubjectPickerTest, OnlyABoxOf12PointsEachWayCanBeUsed)
{
    open(1920, 1080);
    // 11 points wide is too narrow although the height is enough; the next drag shows that exactly
    // 12 each way will do.
    drag({100, 100}, {111, 140});
    EXPECT_FALSE(picker->useButton()->isEnabled());
    drag({100, 100}, {112, 112});
    EXPECT_TRUE(picker->useButton()->isEnabled());
    drag({100, 100}, {101, 101}); // below the drag distance: the box stays
    EXPECT_TRUE(picker->useButton()->isEnabled());
    saveScreen(*picker, "box");
}

TEST_F(ReframeSubjectPickerTest, UseHandsTheBoxOnceFromTheLowerLeftAndCancelNever)
{
    open(1920, 1088); // shown at 600 × 340
    drag({300, 170}, {-10, -10}); // QTest reads (0, 0) as the widget's centre
    QTest::mouseClick(picker->useButton(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    // The box covers the upper left quarter, so its lower edge is at 1 - 170 / 340 = 0.5 when
    // measured from below.
    EXPECT_EQ(chosen[0], (Geometry::Rect{{0, 0.5}, {0.5, 0.5}}));
    EXPECT_TRUE(picker->isVisible()); // the presenter closes it

    picker->canvas()->setFixedSize(700, 400);
    // Here the start lies outside the image too and is held at (600, 340), so the box is the whole
    // image.
    drag({690, 390}, {-10, -10});
    QTest::mouseClick(picker->useButton(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1], (Geometry::Rect{{0, 0}, {1, 1}}));

    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 2);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->result(), QDialog::Rejected);
}
