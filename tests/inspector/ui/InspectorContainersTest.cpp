/*
 * Checks the fixed spacing and margins of the popover, the inspector frame and the titled section,
 * and how the frame locks and scrolls. Content is added through stack() or content(), so the tests
 * see the layout that callers fill.
 */
#include "inspector/ui/InspectorFrame.h"
#include "inspector/ui/InspectorSection.h"
#include "inspector/ui/TextStylesPopover.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(InspectorContainers, TextStylesPopoverAndInspectorFrame)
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
    // Twenty rows are far taller than the 200 pixel frame, which gives the scroll bar a range to
    // move in.
    for (int i = 0; i < 20; ++i)
        frame.stack()->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
    frame.show();
    EXPECT_EQ(frame.stack()->spacing(), 17);
    EXPECT_EQ(frame.stack()->contentsMargins(), QMargins(14, 14, 14, 14));
    // Locking the frame disables the controls inside it; the check box was added before the lock
    // and stands for them.
    frame.setLocked(true);
    EXPECT_FALSE(field->isEnabled());
    saveScreen(frame, QStringLiteral("inspector"));

    frame.setLocked(false);
    EXPECT_TRUE(field->isEnabled());
    frame.verticalScrollBar()->setValue(frame.verticalScrollBar()->maximum());
    // Without this, scrollToTop() would pass on a frame that had never scrolled.
    ASSERT_GT(frame.verticalScrollBar()->value(), 0);
    frame.scrollToTop();
    EXPECT_EQ(frame.verticalScrollBar()->value(), 0);
}

TEST(InspectorContainers, SectionTitleAboveItsContent)
{
    QWidget page;
    auto* stack = new QVBoxLayout(&page);
    InspectorSection* section = inspectorSection(QStringLiteral("Position & size"), &page);
    section->content()->addWidget(new QCheckBox(QStringLiteral("Fill the frame")));
    stack->addWidget(section);
    page.resize(280, 120);
    page.show();
    // The section upper-cases the title itself and keeps the ampersand as a visible character
    // rather than a shortcut marker.
    EXPECT_EQ(section->titleLabel()->text(), QStringLiteral("POSITION & SIZE"));
    EXPECT_EQ(section->content()->spacing(), 11);
    EXPECT_EQ(section->content()->contentsMargins().top(), 10);
    EXPECT_EQ(section->titleLabel()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(section->titleLabel()->property("secondary"), true);
    saveScreen(page);
}
