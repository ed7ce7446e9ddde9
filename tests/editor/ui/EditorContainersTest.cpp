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
