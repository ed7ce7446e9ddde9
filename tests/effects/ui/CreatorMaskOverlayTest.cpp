/*
 * Checks the mask outline editor laid over a preview by sending it mouse and key events and
 * watching what it publishes. The fixture plays the host: a published mask goes back to the
 * overlay through setConfiguration(), while drawing and editing changes are logged in order. A
 * tile beneath the overlay counts presses, which shows whether the overlay took a click or let it
 * through. Mask points are fractions of the source picture, and at() turns them into the preview
 * pixels that the events need.
 */
#include "effects/ui/CreatorMaskOverlay.h"

#include "support/ScreenGrab.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The source picture lies at (40, 20) with a size of 240 × 200 inside the 320 × 240 preview.
const Geometry::Rect picture{{40, 20}, {240, 200}};

// The preview tile beneath the overlay: paints a stand-in picture and counts the presses it receives.
class Tile : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(24, 24, 28));
        QLinearGradient gradient(picture.origin.x, picture.origin.y, picture.maxX(), picture.maxY());
        gradient.setColorAt(0, QColor(92, 112, 140));
        gradient.setColorAt(1, QColor(150, 120, 90));
        painter.fillRect(QRectF(picture.origin.x, picture.origin.y, picture.size.width, picture.size.height), gradient);
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Maps a fraction of the picture to the nearest preview pixel: (0.8, 0.15) gives 40 + 240 × 0.8 =
// 232 and 20 + 200 × 0.15 = 50.
QPoint at(CreatorMaskPoint source)
{
    return QPoint(int(std::lround(picture.origin.x + picture.size.width * source.x)),
                  int(std::lround(picture.origin.y + picture.size.height * source.y)));
}

class CreatorMaskOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        preview.setFixedSize(320, 240);
        // Siblings stack in creation order, so the overlay created next lies above the tile. The
        // preview owns both.
        tile = new Tile(&preview);
        tile->setGeometry(preview.rect());
        overlay = new CreatorMaskOverlay(&preview);
        overlay->setGeometry(preview.rect());
        // The call before places the widget over the whole preview; this overload tells it where
        // the picture lies inside.
        overlay->setGeometry(CreatorMaskGeometry(picture));
        overlay->setConfiguration(CreatorMaskConfiguration());
        // Connected after the initial mask is set, so the lists hold only what a test causes.
        QObject::connect(overlay, &CreatorMaskOverlay::changed, [this](const auto& value) {
            published.append(value);
            overlay->setConfiguration(value); // as the host's binding does
        });
        QObject::connect(overlay, &CreatorMaskOverlay::drawingChanged, [this](bool value) { drawing.append(value); });
        QObject::connect(overlay, &CreatorMaskOverlay::editingChanged, [this](bool value) { editing.append(value); });
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }

    QWidget preview;
    Tile* tile = nullptr;
    CreatorMaskOverlay* overlay = nullptr;
    QList<std::optional<CreatorMaskConfiguration>> published;
    QList<bool> drawing;
    QList<bool> editing;
};

TEST_F(CreatorMaskOverlayTest, DrawsATriangleByClicksAndClosesItOnTheFirstPoint)
{
    overlay->setDrawing(true);
    EXPECT_EQ(overlay->cursor().shape(), Qt::CrossCursor);
    const QList<QPoint> clicks{at({0.15, 0.2}), at({0.85, 0.3}), at({0.45, 0.9})};
    for (const QPoint& click : clicks)
        QTest::mouseClick(overlay, Qt::LeftButton, {}, click);
    QTest::mouseMove(overlay, at({0.2, 0.5}));
    // The hover point is in overlay pixels, here (88, 120), not in picture fractions, and it does
    // not count as a point of the draft.
    EXPECT_EQ(overlay->editing().hover(), (Geometry::Point{double(at({0.2, 0.5}).x()), double(at({0.2, 0.5}).y())}));
    EXPECT_EQ(overlay->editing().draft().size(), 3);
    // The previous mask stays until the outline is closed.
    EXPECT_TRUE(published.isEmpty());
    EXPECT_EQ(tile->presses, 0);
    saveScreen(preview, "drawing");

    // This lands 5 pixels from the first point (4 across, 3 down), near enough to close the
    // outline without adding a fourth point.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, clicks.first() + QPoint(4, 3));
    ASSERT_EQ(published.size(), 1);
    ASSERT_EQ(published.first()->points.size(), 3);
    // Clicks fall on whole pixels, and one pixel is 1/240 of the picture's width, about 0.004, so
    // the comparison allows 0.01.
    EXPECT_NEAR(published.first()->points[1].x, 0.85, 0.01);
    // Only the end of drawing is reported; the start came from outside through setDrawing(true)
    // and is not echoed.
    EXPECT_EQ(drawing, QList<bool>{false});
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    EXPECT_FALSE(overlay->isDrawing());
    EXPECT_NE(overlay->cursor().shape(), Qt::CrossCursor);
    saveScreen(preview, "closed");
}

TEST_F(CreatorMaskOverlayTest, DragsAVertexEscapeRestoresItDeleteRemovesTheSelectedOne)
{
    const CreatorMaskConfiguration original = *overlay->configuration();
    const QPoint vertex = at({0.8, 0.15});
    QTest::mousePress(overlay, Qt::LeftButton, {}, vertex);
    // Key presses go to the widget with focus, so the press must take it for Escape and Delete to
    // work.
    EXPECT_EQ(preview.focusWidget(), overlay);
    // The vertex is asked to go from (0.8, 0.15) to about (0.883, 0.3).
    QTest::mouseMove(overlay, vertex + QPoint(20, 30));
    ASSERT_TRUE(overlay->editing().dragValue());
    EXPECT_NE(overlay->editing().dragValue(), original);
    saveScreen(preview, "dragging");

    QTest::keyClick(overlay, Qt::Key_Escape);
    // Escape publishes the mask from before the drag, so the host's copy is put right as well as
    // the overlay's.
    ASSERT_FALSE(published.isEmpty());
    EXPECT_EQ(published.last(), original);
    EXPECT_EQ(overlay->configuration(), original);
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    const qsizetype count = published.size();
    // The button is still down after Escape, and letting it go must not commit the cancelled drag.
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, vertex + QPoint(20, 30));
    EXPECT_EQ(published.size(), count);

    // A click selects the vertex; Delete removes it, and beeps on the three that remain.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, vertex);
    // Index 1 is the top right corner of the default four-point rectangle.
    EXPECT_EQ(overlay->editing().selected(), 1);
    saveScreen(preview, "selected");
    QTest::keyClick(overlay, Qt::Key_Delete);
    ASSERT_EQ(overlay->configuration()->points.size(), 3);
    EXPECT_FALSE(overlay->configuration()->points.contains(CreatorMaskPoint{0.8, 0.15}));
    // Three points are the fewest an outline keeps, so Backspace on another vertex changes
    // nothing.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at({0.8, 0.85}));
    QTest::keyClick(overlay, Qt::Key_Backspace);
    EXPECT_EQ(overlay->configuration()->points.size(), 3);
    EXPECT_EQ(tile->presses, 0);
}

TEST_F(CreatorMaskOverlayTest, AltClickOnAnEdgeAddsAVertex)
{
    // The help names the gesture the overlay answers to.
    for (const QString& help : {overlay->toolTip(), overlay->accessibleDescription()})
        EXPECT_TRUE(help.contains(QStringLiteral("Alt-click an edge to add a vertex."))) << help.toStdString();
    // The click is 3 pixels below the middle of the bottom edge, so the edge has to be caught from
    // nearby and not only exactly.
    QTest::mouseClick(overlay, Qt::LeftButton, Qt::AltModifier, at({0.5, 0.85}) + QPoint(0, 3));
    ASSERT_EQ(overlay->configuration()->points.size(), 5);
    // The bottom edge joins vertices 2 and 3; the new point goes between them, takes index 3 and
    // becomes the selected one.
    EXPECT_EQ(overlay->editing().selected(), 3);
    EXPECT_EQ(tile->presses, 0);
}

TEST_F(CreatorMaskOverlayTest, ClicksOffTheOutlineReachTheTileBelow)
{
    // Through the window, so that the press goes to whichever widget lies under it.
    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, at({0.5, 0.5}));
    // The click before was inside the outline and this one is outside the picture. Neither is near
    // an edge or vertex, so the tile gets both.
    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(tile->presses, 2);
    EXPECT_TRUE(editing.isEmpty());
    // A click on a vertex is the overlay's: a drag that ends where it began.
    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, at({0.2, 0.85}));
    EXPECT_EQ(tile->presses, 2);
    EXPECT_EQ(editing, (QList<bool>{true, false}));

    // A person mask has no outline to catch clicks; while drawing every click is the overlay's.
    overlay->setConfiguration(CreatorMaskConfiguration(CreatorMaskConfiguration::Mode::person));
    // The same pixel was a vertex of the drawn mask a moment ago and belonged to the overlay.
    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, at({0.2, 0.85}));
    EXPECT_EQ(tile->presses, 3);
    overlay->setDrawing(true);
    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, at({0.5, 0.5}));
    EXPECT_EQ(tile->presses, 3);
    // The press that the tile did not get became the first point of the draft.
    EXPECT_EQ(overlay->editing().draft().size(), 1);

    // The host lets every click through during playback; the overlay's own changes keep that.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setDrawing(false);
    overlay->setConfiguration(CreatorMaskConfiguration());
    QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {}, at({0.2, 0.85}));
    // Even a click on a vertex goes through, although a drawn mask has just been set again.
    EXPECT_EQ(tile->presses, 4);
}

TEST_F(CreatorMaskOverlayTest, SwitchedOffMaskIsDashedAndTearingDownStopsDrawing)
{
    CreatorMaskConfiguration off;
    off.enabled = false;
    off.points = {{0.1, 0.1}, {0.9, 0.2}, {0.7, 0.9}, {0.3, 0.7}, {0.15, 0.5}};
    overlay->setConfiguration(off);
    // A mask that is switched off still has an outline to show, so it keeps its accessible name.
    EXPECT_EQ(overlay->accessibleName(), "Drawn mask outline");
    saveScreen(preview, "switched-off");

    overlay->setDrawing(true);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, at({0.5, 0.5}));
    // Deleting a child removes it from its parent, so the preview will not delete it again. The
    // draft of one point is dropped unpublished, yet the host still hears that drawing has ended.
    delete overlay;
    EXPECT_EQ(drawing, QList<bool>{false});
    EXPECT_TRUE(published.isEmpty());
}

} // namespace
