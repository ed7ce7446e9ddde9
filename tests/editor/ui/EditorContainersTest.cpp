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

TEST(EditorContainers, TextStylesPopoverAndInspectorFrame)
{
    TextStylesPopover popover;
    popover.stack()->addWidget(new QLabel(QStringLiteral("Text Styles")));
    popover.stack()->addWidget(new QLabel(QStringLiteral("Bold caption")));
    popover.show();
    EXPECT_EQ(popover.width(), 480);
    EXPECT_EQ(popover.stack()->spacing(), 12);
    EXPECT_EQ(popover.stack()->contentsMargins(), QMargins(16, 16, 16, 16));
    saveScreen(popover, QStringLiteral("popover"));

    InspectorFrame frame;
    frame.resize(300, 200);
    auto* field = new QCheckBox(QStringLiteral("Fill"));
    frame.stack()->addWidget(new QLabel(QStringLiteral("Graphic")));
    frame.stack()->addWidget(field);
    frame.show();
    EXPECT_EQ(frame.stack()->spacing(), 17);
    EXPECT_EQ(frame.stack()->contentsMargins(), QMargins(14, 14, 14, 14));
    frame.setLocked(true);
    EXPECT_FALSE(field->isEnabled());
    saveScreen(frame, QStringLiteral("inspector"));
}
