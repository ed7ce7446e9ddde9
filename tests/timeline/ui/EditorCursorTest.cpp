/*
 * Checks the mouse cursor for each editor tool and the two images drawn by the program itself.
 * Shapes that the system offers are compared by shape, and drawn ones by size, hot spot and the
 * pixel under it. A separate test covers the blade image with and without its scissors symbol,
 * then saves the images enlarged for viewing.
 */
#include "timeline/ui/EditorCursor.h"

#include "ui/SymbolIcons.h"
#include "support/ScreenGrab.h"

#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(EditorCursorTest, EveryShapeGivesItsCursor)
{
    const std::map<EditorToolCursor, Qt::CursorShape> system{
        {EditorToolCursor::arrow, Qt::ArrowCursor},         {EditorToolCursor::openHand, Qt::OpenHandCursor},
        {EditorToolCursor::closedHand, Qt::ClosedHandCursor}, {EditorToolCursor::copy, Qt::DragCopyCursor},
        {EditorToolCursor::crosshair, Qt::CrossCursor},     {EditorToolCursor::trim, Qt::SizeHorCursor},
        {EditorToolCursor::resizeVertical, Qt::SizeVerCursor},
    };
    struct Drawn {
        QSize size;
        QPoint hotSpot;
    };
    const std::map<EditorToolCursor, Drawn> drawn{
        {EditorToolCursor::blade, {QSize(40, 40), QPoint(8, 8)}},
        {EditorToolCursor::resizeDiagonal, {QSize(24, 24), QPoint(12, 12)}},
    };
    // Going through the full list catches a new shape: if it is in neither map, `drawn.at` throws
    // and the test fails.
    for (const EditorToolCursor shape : editorToolCursors) {
        SCOPED_TRACE(int(shape));
        const QCursor cursor = EditorCursor::native(shape);
        if (const auto found = system.find(shape); found != system.end()) {
            EXPECT_EQ(cursor.shape(), found->second);
            continue;
        }
        const Drawn& expected = drawn.at(shape);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.pixmap().size(), expected.size);
        EXPECT_EQ(cursor.hotSpot(), expected.hotSpot);
        // Drawn once for the process.
        EXPECT_EQ(EditorCursor::native(shape).pixmap().cacheKey(), cursor.pixmap().cacheKey());
        // The hot spot lies on the white middle of a stroke.
        EXPECT_EQ(cursor.pixmap().toImage().pixelColor(expected.hotSpot), QColor(Qt::white));
    }

    QWidget widget;
    editorCursor(&widget, EditorToolCursor::trim);
    EXPECT_EQ(widget.cursor().shape(), Qt::SizeHorCursor);
    // A second call replaces the widget's earlier cursor.
    editorCursor(&widget, EditorToolCursor::blade);
    EXPECT_EQ(widget.cursor().pixmap().size(), QSize(40, 40));
}

// How many pixels of the image's scissors corner are drawn.
int drawnInSymbolCorner(const QPixmap& blade)
{
    const QImage image = blade.toImage();
    int count = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(EditorCursorTest, BladeWithoutTheSymbolIsTheCrosshairAlone)
{
    const QIcon scissors = SymbolIcons::icon(QStringLiteral("scissors"), 26, Qt::white);
    ASSERT_FALSE(scissors.isNull());
    const QPixmap withSymbol = EditorCursor::bladeImage(scissors);
    const QPixmap alone = EditorCursor::bladeImage(QIcon());
    // More than 40 of the 400 pixels proves that a symbol is there without tying the test to its
    // exact outline.
    EXPECT_GT(drawnInSymbolCorner(withSymbol), 40);
    // Without an icon the corner must stay fully transparent, so the count is exactly 0.
    EXPECT_EQ(drawnInSymbolCorner(alone), 0);
    // The centre under the hot spot is drawn in either case, so the cursor still shows where it
    // cuts.
    EXPECT_EQ(alone.toImage().pixelColor(8, 8), QColor(Qt::white));
    // An unknown symbol name gives a null icon, which is the input tried with `QIcon()` above.
    EXPECT_TRUE(SymbolIcons::icon(QStringLiteral("no.such.symbol"), 26, Qt::white).isNull());

    // The drawn cursors at four times their size, on a mid grey.
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.setStyleSheet(QStringLiteral("background: #808080;"));
    auto* row = new QHBoxLayout(&sheet);
    for (const QPixmap& image : {withSymbol, alone, EditorCursor::diagonalImage()}) {
        auto* label = new QLabel;
        // The layout hands each label to the sheet, which deletes it at the end of the test.
        label->setPixmap(image.scaled(image.size() * 4));
        row->addWidget(label);
    }
    saveScreen(sheet);
}

} // namespace
