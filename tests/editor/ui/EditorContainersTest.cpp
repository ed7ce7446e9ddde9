/*
 * Checks the destination sheet by its measures, its lock and the cover it lays over its parent
 * window. The cover is counted among the window's direct children. It has to come and go as the
 * sheet is shown, hidden and deleted.
 */
#include "editor/ui/EditorContainers.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(EditorContainers, DestinationSheetKeepsItsSizeAndLocks)
{
    DestinationSheet sheet;
    sheet.stack()->addWidget(new QLabel(QStringLiteral("Where will you post?")));
    auto* row = new QCheckBox(QStringLiteral("YouTube"));
    sheet.stack()->addWidget(row);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(640, 620));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.stack()->spacing(), 20);
    EXPECT_EQ(row->geometry().left(), 24);
    sheet.setLocked(true);
    EXPECT_FALSE(row->isEnabled());
    sheet.setLocked(false);
    EXPECT_TRUE(row->isEnabled());
    saveScreen(sheet);
}

namespace {

// The widgets lying in the window itself (the sheet is a window of its own).
QList<QWidget*> coversOf(QWidget& window)
{
    QList<QWidget*> result;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            result.append(child);
    }
    return result;
}

} // namespace

TEST(EditorContainers, DestinationSheetDimsTheWindowBehindItWhileItShows)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    auto* sheet = new DestinationSheet(&window);
    sheet->show();
    ASSERT_EQ(coversOf(window).size(), 1);
    EXPECT_EQ(coversOf(window).first()->geometry(), window.rect());
    EXPECT_TRUE(coversOf(window).first()->testAttribute(Qt::WA_TransparentForMouseEvents));
    sheet->hide();
    // coversOf() does not look at visibility, so a cover that was merely hidden would still count.
    // The event loop does not run in between either, so the cover has to leave the window within
    // hide() itself.
    EXPECT_TRUE(coversOf(window).isEmpty());
    sheet->show();
    EXPECT_EQ(coversOf(window).size(), 1);
    // Deleted while shown, with no hide() first.
    delete sheet;
    EXPECT_TRUE(coversOf(window).isEmpty());
}
