/*
 * Squeezes a bar of controls to set widths and checks which of them OverflowRow moves into the
 * menu of its More button. The fixture builds the bar, hands the movable controls to OverflowRow
 * in row order and shows the window. The tests then call fitTo for a width, and entries to fill
 * the menu before they look up an action by its text. Triggering an action must have the same
 * effect as using the control it stands for.
 */
#include "ui/OverflowRow.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A bar of a fixed label and four controls that may move: a toggle, a combo box, a button with a
// menu and a plain button.
class OverflowRowTest : public ::testing::Test {
protected:
    // The controls join the layout first and are then given to OverflowRow in the same order,
    // which is the order the tests expect for the moved controls and the menu entries. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        auto* row = new QHBoxLayout(&bar);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(8);
        row->addWidget(new QLabel(QStringLiteral("Always here"), &bar));
        row->addStretch(1);
        toggle = new QToolButton(&bar);
        toggle->setText(QStringLiteral("Safe areas"));
        toggle->setCheckable(true);
        choice = new QComboBox(&bar);
        choice->setAccessibleName(QStringLiteral("Speed"));
        choice->addItems({QStringLiteral("Slow"), QStringLiteral("Fast")});
        menuButton = new QToolButton(&bar);
        menuButton->setText(QStringLiteral("Audio"));
        auto* menu = new QMenu(menuButton);
        menu->addAction(QStringLiteral("Add music"));
        menuButton->setMenu(menu);
        menuButton->setPopupMode(QToolButton::InstantPopup);
        plain = new QPushButton(QStringLiteral("Rebuild previews"), &bar);
        QObject::connect(plain, &QPushButton::clicked, [this] { ++rebuilds; });
        for (QWidget* control : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(choice),
                                 static_cast<QWidget*>(menuButton), static_cast<QWidget*>(plain)})
            row->addWidget(control);
        overflow = new OverflowRow(bar, *row);
        for (QWidget* control : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(choice),
                                 static_cast<QWidget*>(menuButton), static_cast<QWidget*>(plain)})
            overflow->add(control);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    // Returns the faults that layoutFaultsAt reports for the bar at this width and a height of 40.
    // Several tests ignore the result and call it just to bring the bar to that width.
    QStringList fitTo(int width)
    {
        return layoutFaultsAt(bar, {width, 40});
    }

    // The menu's entries as they would show, filled as on opening.
    QStringList entries()
    {
        QMenu* menu = overflow->moreButton()->menu();
        // Emitting the signal by hand fills the menu without opening it, so no popup has to be
        // closed afterwards.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* action : menu->actions())
            texts.append(action->text());
        return texts;
    }

    // Searches the menu as it was last filled and answers null if no text matches. Call entries()
    // first, and again after a control changes, or the action may show an old state.
    QAction* entry(const QString& text)
    {
        for (QAction* action : overflow->moreButton()->menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // The control pointers below are children of this widget, which deletes them, so the fixture
    // must not.
    QWidget bar;
    QToolButton* toggle = nullptr;
    QComboBox* choice = nullptr;
    QToolButton* menuButton = nullptr;
    QPushButton* plain = nullptr;
    OverflowRow* overflow = nullptr;
    int rebuilds = 0;
};

TEST_F(OverflowRowTest, TrailingControlsMoveIntoMoreAndComeBackInOrder)
{
    EXPECT_EQ(fitTo(900), QStringList());
    EXPECT_TRUE(overflow->moved().isEmpty());
    EXPECT_FALSE(overflow->moreButton()->isVisible());

    // Narrower: the last controls go first, and the bar stays whole.
    const QList<int> widths = {430, 330, 150};
    // The number of moved controls at each width, kept in the order of the shrinking widths.
    QList<qsizetype> counts;
    for (const int width : widths) {
        const QStringList faults = fitTo(width);
        EXPECT_EQ(faults, QStringList()) << width << ": " << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(overflow->moreButton()->isVisible()) << width;
        const QList<QWidget*> moved = overflow->moved();
        counts.append(moved.size());
        ASSERT_FALSE(moved.isEmpty()) << width;
        EXPECT_EQ(moved.last(), plain) << "the last control is the first to move";
        for (QWidget* control : moved)
            EXPECT_FALSE(control->isVisible());
        saveScreen(bar, QString::number(width));
    }
    // The widths fall from 430 to 150, so the counts may stay equal or grow, but must not drop.
    // Counts of 1, 2 and 4 would pass, while 2, 1 and 4 would not.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.last(), 4);
    EXPECT_GE(bar.minimumWidth(), overflow->moreButton()->sizeHint().width()) << "the bar keeps room for More";

    fitTo(900);
    // Widening again has to empty the moved list and hide More, so the row must not stay in its
    // narrow state.
    EXPECT_TRUE(overflow->moved().isEmpty());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(overflow->moreButton()->isVisible());
}

TEST_F(OverflowRowTest, TheMenuStandsForEachMovedControl)
{
    fitTo(150);
    ASSERT_EQ(overflow->moved().size(), 4);
    EXPECT_EQ(entries(), (QStringList{"Safe areas", "Speed", "Audio", "Rebuild previews"}));

    // A toggle's entry shows its state and toggles it.
    QAction* safe = entry(QStringLiteral("Safe areas"));
    ASSERT_TRUE(safe);
    EXPECT_TRUE(safe->isCheckable());
    EXPECT_FALSE(safe->isChecked());
    // Triggering a checkable action flips its check mark, and the toggle on the bar has to follow.
    safe->trigger();
    EXPECT_TRUE(toggle->isChecked());
    // The menu is filled anew and the action looked up again, so the check below reads the new
    // entry rather than the pointer held from before.
    entries();
    EXPECT_TRUE(entry(QStringLiteral("Safe areas"))->isChecked());

    // A combo box's entry offers its choices; choosing one reports it as the user's choice.
    int activated = -1;
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so changing the
    // index alone would leave this at -1.
    QObject::connect(choice, &QComboBox::activated, [&](int index) { activated = index; });
    QMenu* speeds = entry(QStringLiteral("Speed"))->menu();
    ASSERT_TRUE(speeds);
    ASSERT_EQ(speeds->actions().size(), 2);
    // The first item added to an empty combo box becomes current, so "Slow" at index 0 starts out
    // checked.
    EXPECT_TRUE(speeds->actions().at(0)->isChecked());
    speeds->actions().at(1)->trigger();
    EXPECT_EQ(choice->currentIndex(), 1);
    EXPECT_EQ(activated, 1);

    // A button with a menu brings its menu; a plain button is clicked; a disabled one stays so.
    QMenu* audio = entry(QStringLiteral("Audio"))->menu();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->actions().value(0)->text(), QStringLiteral("Add music"));
    entry(QStringLiteral("Rebuild previews"))->trigger();
    EXPECT_EQ(rebuilds, 1);
    plain->setEnabled(false);
    // The button was disabled after the last fill, so the menu must be filled again before its
    // entry can show that.
    entries();
    EXPECT_FALSE(entry(QStringLiteral("Rebuild previews"))->isEnabled());
}

TEST_F(OverflowRowTest, MoreOpensFromTheKeyboard)
{
    fitTo(150);
    QToolButton* more = overflow->moreButton();
    EXPECT_EQ(more->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(more->accessibleName(), QStringLiteral("More"));
    bool opened = false;
    QMenu* menu = more->menu();
    // QToolButton's showMenu returns only once its menu has closed, so a key press that opens it
    // this way would block the test. The queued close runs from the event loop after the menu has
    // opened.
    QObject::connect(menu, &QMenu::aboutToShow, [&] {
        opened = true;
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Down}) {
        // Reset for each key, so that Down cannot pass on the strength of what Return did.
        opened = false;
        QTest::keyClick(more, key);
        EXPECT_TRUE(opened) << key;
    }
}

} // namespace
