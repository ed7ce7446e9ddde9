#include "support/LayoutFaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A row of a label and a button squeezed into less room than they need, and a window around it.
class LayoutFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        // The window may be made smaller than the row needs.
        row->setSizeConstraint(QLayout::SetNoConstraint);
        label = new QLabel(QStringLiteral("VIEWERS"), &window);
        button = new QPushButton(QStringLiteral("Rebuild previews"), &window);
        row->addWidget(label);
        row->addWidget(button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
};

bool mentions(const QStringList& faults, const QString& what)
{
    return std::any_of(faults.cbegin(), faults.cend(), [&](const QString& fault) { return fault.contains(what); });
}

TEST_F(LayoutFaultsTest, ARoomyRowHasNone)
{
    EXPECT_EQ(layoutFaultsAt(window, {500, 40}), QStringList());
}

TEST_F(LayoutFaultsTest, NamesOverlapsCutTextAndElidedFixedText)
{
    // Too narrow for what it holds: the row cuts its texts.
    const QStringList squeezed = layoutFaultsAt(window, {60, 40});
    EXPECT_TRUE(mentions(squeezed, QStringLiteral("\"VIEWERS\""))) << squeezed.join('\n').toStdString();
    EXPECT_TRUE(mentions(squeezed, QStringLiteral("\"Rebuild previews\"")));

    // A control of fixed width keeps it: it runs under its neighbour, past the window's edge.
    label->setFixedWidth(200);
    const QStringList fixed = layoutFaultsAt(window, {150, 40});
    EXPECT_TRUE(mentions(fixed, QStringLiteral("overlaps"))) << fixed.join('\n').toStdString();
    EXPECT_TRUE(mentions(fixed, QStringLiteral("is cut off")));
    label->setMinimumWidth(0);
    label->setMaximumWidth(QWIDGETSIZE_MAX);

    // A fixed label that code shortened, with the whole text as its tip, counts as cut...
    layoutFaultsAt(window, {500, 40});
    label->setText(QStringLiteral("9:1…"));
    label->setToolTip(QStringLiteral("9:16  TikTok"));
    EXPECT_TRUE(mentions(layoutFaults(window), QStringLiteral("shows \"9:1…\" of \"9:16  TikTok\"")));
    // ...unless it shows outside text, which may elide.
    label->setProperty("outsideText", true);
    EXPECT_EQ(layoutFaults(window), QStringList());
    // A command ending in an ellipsis is whole.
    label->setProperty("outsideText", QVariant());
    label->setToolTip({});
    label->setText(QStringLiteral("Import footage…"));
    EXPECT_EQ(layoutFaults(window), QStringList());
}

TEST_F(LayoutFaultsTest, OverlaysPlacedByHandAreNotSiblingsOfTheRow)
{
    auto* overlay = new QWidget(&window);
    overlay->setGeometry(0, 0, 500, 40);
    overlay->show();
    EXPECT_EQ(layoutFaultsAt(window, {500, 40}), QStringList());
}

TEST(LayoutFaults, ContentHiddenPastAScrollAreaWithoutABar)
{
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    auto* area = new QScrollArea(&holder);
    auto* wide = new QWidget;
    wide->setFixedSize(900, 30);
    area->setWidget(wide);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(area);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    EXPECT_TRUE(mentions(layoutFaultsAt(holder, {300, 120}), QStringLiteral("sideways with no scroll bar")));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EXPECT_EQ(layoutFaultsAt(holder, {300, 120}), QStringList());
}

} // namespace
