/*
 * Sends made-up enter and leave events to help regions and checks which region speaks, when its
 * bubble shows and what becomes of the tooltips. The fixture puts two kinds of text in one active
 * window: creatorHelp on a control, and editorHint on the window and its cards. A test turns the
 * switch on through the user defaults, enters regions, ends the rest with finishRest() instead of
 * waiting, and reads the bubble's label. The bubble and the standard defaults are shared by the
 * whole process, so the fixture replaces the defaults and leaves its regions around each test.
 */
#include "ui/CreatorHelp.h"
#include "ui/CreatorHelpBubble.h"
#include "base/SectionHelpSetting.h"
#include "base/UserDefaults.h"

#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Goes through the stored setting, not through the help code. The tests read tooltips and bubble
// right after it, so the help has to follow a change at once.
void setSectionHelp(bool on)
{
    UserDefaults::standard().setValue(SectionHelpSetting::key, on);
}

// The pointer entering or leaving a widget, as the window system reports it.
void enter(QWidget* widget)
{
    // The event goes to this widget alone and Qt does not pass it on to the parent, so a test
    // enters the section and the control separately, as a real pointer would.
    QEnterEvent event(QPointF(1, 1), widget->mapTo(widget->window(), QPointF(1, 1)), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A section (400 × 300) holding a control with its own tip and two equal cards, in an active window.
class CreatorHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the hints are installed, so they start from an empty store, in which the
        // switch counts as off.
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        window.resize(400, 300);
        auto* column = new QVBoxLayout(&window);
        control = new QPushButton(QStringLiteral("Add effect"));
        column->addWidget(control);
        cardA = new QLabel(QStringLiteral("A"));
        cardB = new QLabel(QStringLiteral("B"));
        // Equal sizes make the areas tie, which the test of equal areas needs.
        cardA->setFixedSize(120, 60);
        cardB->setFixedSize(120, 60);
        column->addWidget(cardA);
        column->addWidget(cardB);
        editorHint(&window, QStringLiteral("The timeline holds your clips."));
        creatorHelp(control, QStringLiteral("Add a video effect"));
        editorHint(cardA, QStringLiteral("Card A"));
        editorHint(cardB, QStringLiteral("Card B"));
        window.show();
        window.activateWindow();
        // Regions in an inactive window stay silent, so without activation the tests would prove
        // nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        // Takes the pointer out of each region, entered or not, so that none is still current for
        // the next test. A test that deletes a card sets its pointer to null, and the check below
        // skips it.
        for (QWidget* each : {static_cast<QWidget*>(&window), static_cast<QWidget*>(control), static_cast<QWidget*>(cardA),
                              static_cast<QWidget*>(cardB)}) {
            if (each)
                leave(each);
        }
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    }

    // Empty while the bubble is hidden, so a text left in the reused panel is not mistaken for one
    // on show.
    QString bubbleText() const
    {
        if (!CreatorHelpBubble::isShown())
            return {};
        const QLabel* label = CreatorHelpBubble::panel()->findChild<QLabel*>();
        return label ? label->text() : QString();
    }

    // The window owns the control and the cards through its layout; the pointers only refer to
    // them.
    QWidget window;
    QPushButton* control = nullptr;
    QLabel* cardA = nullptr;
    QLabel* cardB = nullptr;
};

TEST_F(CreatorHelpTest, WithTheSwitchOffTipsAreTooltipsAndSectionsSayNothing)
{
    EXPECT_EQ(control->toolTip(), QStringLiteral("Add a video effect"));
    EXPECT_TRUE(window.toolTip().isEmpty());
    enter(&window);
    enter(control);
    EXPECT_FALSE(CreatorHelpBubble::isPending());
    EXPECT_EQ(CreatorHelpBubble::current(), nullptr);

    // Clicks still reach the control under the region.
    int clicks = 0;
    QObject::connect(control, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(control, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CreatorHelpTest, WithTheSwitchOnTheInnermostRegionSpeaksAfterARest)
{
    setSectionHelp(true);
    // The bubble now carries this text, and a tooltip left in place would say it a second time.
    EXPECT_TRUE(control->toolTip().isEmpty());

    enter(&window);
    ASSERT_TRUE(CreatorHelpBubble::isPending());
    EXPECT_FALSE(CreatorHelpBubble::isShown());
    // Moving on to the control before the rest ends: only the control will speak.
    enter(control);
    // The second argument is true for a text set by creatorHelp and false for one set by
    // editorHint.
    EXPECT_EQ(CreatorHelpBubble::current(), CreatorSectionHint::of(control, true));
    ASSERT_TRUE(CreatorHelpBubble::finishRest());
    EXPECT_EQ(bubbleText(), QStringLiteral("Add a video effect"));
    const QWidget* panel = CreatorHelpBubble::panel();
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::ToolTip));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(panel->findChild<QLabel*>()->geometry().topLeft(), QPoint(10, 8));
    // The label is inset by 10 on the left and right, so 300 - 20 = 280, and by 8 above and below,
    // hence the 16 in the height.
    EXPECT_EQ(panel->findChild<QLabel*>()->width(), 280);
    EXPECT_EQ(panel->height(), panel->findChild<QLabel*>()->height() + 16);
    EXPECT_EQ(&window, QApplication::activeWindow()); // the bubble takes no activation
    saveScreen(*CreatorHelpBubble::panel());

    // Back in the section alone: its explanation returns after another rest.
    leave(control);
    EXPECT_FALSE(CreatorHelpBubble::isShown());
    // The section was never left, so leaving the control is enough to start its rest; it needs no
    // new enter event.
    ASSERT_TRUE(CreatorHelpBubble::finishRest());
    EXPECT_EQ(bubbleText(), QStringLiteral("The timeline holds your clips."));
    EXPECT_EQ(CreatorHelpBubble::panel(), panel); // one bubble, reused

    // Staying within the same region leaves the shown bubble alone.
    enter(&window);
    EXPECT_FALSE(CreatorHelpBubble::isPending());
    EXPECT_TRUE(CreatorHelpBubble::isShown());

    leave(&window);
    EXPECT_FALSE(CreatorHelpBubble::isShown());
    EXPECT_FALSE(CreatorHelpBubble::isPending());
}

TEST_F(CreatorHelpTest, AmongEqualAreasTheFirstEnteredKeepsItsPlace)
{
    setSectionHelp(true);
    enter(cardB);
    enter(cardA);
    // Both cards cover 120 × 60. B wins by being entered first, although A comes first in the
    // layout.
    EXPECT_EQ(CreatorHelpBubble::current(), CreatorSectionHint::of(cardB, false));
    leave(cardB);
    EXPECT_EQ(CreatorHelpBubble::current(), CreatorSectionHint::of(cardA, false));
    leave(cardA);
}

TEST_F(CreatorHelpTest, TurningTheSwitchOffHidesTheBubbleAndRestoresTooltips)
{
    setSectionHelp(true);
    enter(&window);
    ASSERT_TRUE(CreatorHelpBubble::finishRest());
    ASSERT_TRUE(CreatorHelpBubble::isShown());
    setSectionHelp(false);
    EXPECT_FALSE(CreatorHelpBubble::isShown());
    // The pointer is still in the window, so it is the switch alone that clears the current
    // region.
    EXPECT_EQ(CreatorHelpBubble::current(), nullptr);
    EXPECT_EQ(control->toolTip(), QStringLiteral("Add a video effect"));
}

TEST_F(CreatorHelpTest, ARegionFreedOrInAnInactiveWindowNeverSpeaks)
{
    setSectionHelp(true);
    enter(cardA);
    ASSERT_TRUE(CreatorHelpBubble::isPending());
    // Deleted in the middle of its rest: the pending rest has to end with the widget, or it would
    // speak for one that is gone.
    delete cardA;
    cardA = nullptr;
    EXPECT_EQ(CreatorHelpBubble::current(), nullptr);
    EXPECT_FALSE(CreatorHelpBubble::finishRest());
    EXPECT_FALSE(CreatorHelpBubble::isShown());

    QWidget other;
    editorHint(&other, QStringLiteral("Elsewhere"));
    other.show(); // not activated: the first window stays the active one
    // Showing a window may activate it on some platforms, and then the silence checked below would
    // mean something else.
    ASSERT_NE(QApplication::activeWindow(), &other);
    enter(&other);
    EXPECT_EQ(CreatorHelpBubble::current(), nullptr);
    EXPECT_FALSE(CreatorHelpBubble::isPending());
    leave(&other);
}

TEST_F(CreatorHelpTest, EmptyTextsGiveNoTooltipAndNoBubble)
{
    setSectionHelp(true);
    // Replaces the text given in SetUp; an empty one starts no rest.
    editorHint(&window, QString());
    enter(&window);
    EXPECT_FALSE(CreatorHelpBubble::isPending());
    setSectionHelp(false);
    creatorHelp(control, QString());
    EXPECT_TRUE(control->toolTip().isEmpty());
}

struct PlacementCase {
    const char* name;
    QPoint pointer;
    QPoint expected;
};

TEST(CreatorHelpBubblePlacementTest, SitsRightOfAndBelowThePointerInsideTheVisibleArea)
{
    const QRect visible(0, 25, 1920, 1055); // a top bar of 25; bottom edge at 1080
    const QSize bubble(300, 60);
    // In open space the bubble sits 12 right of and 16 below the pointer: (500, 400) gives (512,
    // 416). Otherwise it is held 4 inside the visible area: from x = 1800 it would start at 1812
    // and end at 2112, so it moves back to 1616, and from x = -30 it would start at -18, so it
    // moves to 4.
    const PlacementCase cases[] = {
        {"open space", {500, 400}, {512, 416}},
        {"near the right edge", {1800, 400}, {1920 - 300 - 4, 416}},
        {"near the bottom", {500, 1060}, {512, 1080 - 60 - 4}},
        {"past the left edge", {-30, 400}, {4, 416}},
        {"bottom right corner", {1919, 1079}, {1616, 1016}},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(CreatorHelpBubble::placement(c.pointer, bubble, visible), c.expected) << c.name;
}

} // namespace
