/*
 * Exercises the round control that turns, tilts and rolls a 3D title by mouse, keyboard and
 * context menu. The fixture plays the host: the control reads `configuration` through one
 * callback, writes through another that logs the value in `writes`, and reports the start and end
 * of an edit into `editing`. A drag works on a draft that is published at a limited rate and
 * committed on release, so most tests compare the draft, the writes and the true/false pairs. A
 * test that assigns `configuration` itself has to call `reload` for the control to notice. Mouse
 * events carry explicit timestamps, which keeps the rate checks independent of real time.
 */
#include "effects/ui/Creator3DOrientationControl.h"

#include "ui/AppStyle.h"

#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The preview beneath the control: a dark fill that counts the presses reaching it.
class Beneath : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(58, 62, 74));
    }
    // The press is not passed to the base class, which would ignore it and let it travel on to the
    // parent.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Swallows the arrow keys of the whole application, as the editor's key monitor does.
class ArrowKeyMonitor : public QObject {
public:
    int swallowed = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A keystroke can arrive as a ShortcutOverride followed by a KeyPress. Both are swallowed,
        // but just the KeyPress is counted below, so one stroke counts once.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        if (event->type() == QEvent::KeyPress)
            ++swallowed;
        event->accept();
        return true;
    }
};

Creator3DTextConfiguration oriented(double yaw, double pitch, double roll)
{
    // Fields other than the three angles keep their defaults, so whole configurations can be
    // compared with `==`.
    Creator3DTextConfiguration configuration;
    configuration.yaw = yaw;
    configuration.pitch = pitch;
    configuration.roll = roll;
    return configuration;
}

// Reduces a configuration to its orientation, so that a comparison with three plain angles ignores
// the title's other settings.
Creator3DOrientation orientationOf(const Creator3DTextConfiguration& configuration)
{
    return Creator3DOrientation(configuration);
}

// A 104-point control at (48, 28) over a 200 × 160 preview, on a configuration kept here.
class Creator3DOrientationControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        stage.setFixedSize(200, 160);
        // Created before the control, and therefore stacked below it: sibling widgets are drawn in
        // order of creation. The stage owns both.
        beneath = new Beneath(&stage);
        beneath->setGeometry(stage.rect());
        make();
        stage.show();
        stage.activateWindow();
        // Focus and key handling need an active window; without one the focus checks would fail
        // for reasons unrelated to the control.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&stage));
        // The window's only stop of the Tab chain takes the focus as it opens.
        control->clearFocus();
    }

    void make()
    {
        // The first argument pairs the getter with the setter. The setter stores the value as well
        // as logging it, so a later `reload` reads back what the control wrote.
        control = new Creator3DOrientationControl(
            {[this] { return configuration; },
             [this](const Creator3DTextConfiguration& next) {
                 configuration = next;
                 writes.append(next);
             }},
            [this](bool value) { editing.append(value); }, &stage);
        control->setGeometry(48, 28, 104, 104);
        control->show();
    }

    // A pointer event at `at` in the control's coordinates with an event time in milliseconds.
    void send(QEvent::Type type, QPointF at, ulong milliseconds, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move has no button that caused it, but the held button still appears in `buttons`. On
        // release the caller passes `NoButton`, since nothing is held any more.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, control->mapToGlobal(at), button, buttons, Qt::NoModifier);
        // The publishing rate is judged by this time, so tests can place events exactly 1 or 10 ms
        // apart without waiting.
        event.setTimestamp(milliseconds);
        // Delivered straight to the control and handled before the call returns. It skips the
        // window's choice of target, so the test for presses outside the circle clicks on the
        // window instead.
        QApplication::sendEvent(control, &event);
    }
    void press(QPointF at, ulong milliseconds = 1000) { send(QEvent::MouseButtonPress, at, milliseconds); }
    void move(QPointF at, ulong milliseconds) { send(QEvent::MouseMove, at, milliseconds); }
    void release(QPointF at, ulong milliseconds) { send(QEvent::MouseButtonRelease, at, milliseconds, Qt::NoButton); }

    // Asks the accessibility interface afresh on each call, as a screen reader would, so the text
    // reflects the current angles.
    QString accessible(QAccessible::Text kind) const
    {
        return QAccessible::queryAccessibleInterface(control)->text(kind);
    }

    // This and the two lists must stay declared before `stage`. Members are destroyed in reverse
    // order, so the stage and its control go first, and a control that commits a draft while being
    // destroyed still finds these alive.
    Creator3DTextConfiguration configuration;
    QList<Creator3DTextConfiguration> writes;
    QList<bool> editing;
    QWidget stage;
    Beneath* beneath = nullptr;
    Creator3DOrientationControl* control = nullptr;
};

const QPointF centre(52, 52);

} // namespace

TEST_F(Creator3DOrientationControlTest, DescribesItselfAndDrawsTheTitlesAxes)
{
    EXPECT_EQ(control->sizeHint(), QSize(104, 104));
    EXPECT_EQ(control->toolTip(), QStringLiteral("Drag the center to turn and tilt the whole title. Drag the blue "
                                                 "outer ring to roll. Right-click for views and reset."));
    EXPECT_EQ(accessible(QAccessible::Name), QStringLiteral("3D title orientation"));
    EXPECT_EQ(accessible(QAccessible::Help), QStringLiteral("Arrow keys turn and tilt. Bracket keys roll. Hold Shift "
                                                            "for one-degree adjustments. Escape cancels a drag."));
    // These are the default configuration's angles: yaw -18, pitch 8 and roll 0. Many expected
    // values below start from them.
    EXPECT_EQ(accessible(QAccessible::Value), QStringLiteral("Turn -18 degrees, tilt 8 degrees, roll 0 degrees"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->role(), QAccessible::Grouping);

    // Halves round away from zero; a small negative angle reads as 0.
    struct Case {
        Creator3DTextConfiguration configuration;
        QString value;
    };
    const Case cases[] = {
        {oriented(-18.5, 8.49, -0.4), QStringLiteral("Turn -19 degrees, tilt 8 degrees, roll 0 degrees")},
        {oriented(18.5, -8.5, 179.5), QStringLiteral("Turn 19 degrees, tilt -9 degrees, roll 180 degrees")},
    };
    for (const Case& c : cases) {
        control->setConfiguration(c.configuration);
        EXPECT_EQ(accessible(QAccessible::Value), c.value);
    }
    EXPECT_TRUE(writes.isEmpty()) << "showing the host's value writes nothing";
    EXPECT_TRUE(editing.isEmpty());

    control->setConfiguration(Creator3DTextConfiguration());
    saveScreen(stage, QStringLiteral("rest"));
    // The roll handle sits on the ring where the title's X axis points seen from the front: at
    // the right for roll 0, at the top for roll 90.
    const QColor blue = AppStyle::colors().blue;
    // Requires a nearly opaque pixel within 40 levels of the theme's blue in every channel, which
    // tolerates smoothed edges.
    const auto handleAt = [&](QPoint point) {
        const QColor shown = control->grab().toImage().pixelColor(point);
        return shown.alpha() > 200 && std::abs(shown.red() - blue.red()) < 40
               && std::abs(shown.green() - blue.green()) < 40 && std::abs(shown.blue() - blue.blue()) < 40;
    };
    // Just inside the ring, where only the handle's disc reaches.
    EXPECT_TRUE(handleAt({97, 52}));
    control->setConfiguration(oriented(0, 0, 90));
    // The ring's radius is 0.455 × 104, about 47.3 points. This point is 46 above the centre and
    // the earlier one 45 to its right, so both lie slightly within the ring.
    EXPECT_TRUE(handleAt({52, 6}));
    EXPECT_FALSE(handleAt({97, 52}));
}

TEST_F(Creator3DOrientationControlTest, PressesOutsideTheInscribedCircleReachTheViewBeneath)
{
    // Clicks go to the window so that Qt decides which widget receives them. In the control's
    // coordinates the first, (6, 6), is about 65 points from the centre and outside the radius of
    // 52. The second, (52, 2), is 50 points away and inside.
    QWindow* window = stage.windowHandle();
    // The control's corner lies inside its rectangle but outside its circle.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(48 + 6, 28 + 6));
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_TRUE(editing.isEmpty());
    EXPECT_FALSE(control->hasFocus());

    // Just inside the circle the ring takes the press, and the focus.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(48 + 52, 28 + 2));
    EXPECT_EQ(beneath->presses, 1);
    // Even a click without movement opens and closes one edit.
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    EXPECT_TRUE(control->hasFocus());
    EXPECT_TRUE(writes.isEmpty()) << "a click without movement changes nothing";
}

TEST_F(Creator3DOrientationControlTest, OrbitDragPublishesThirtyTimesASecondAndAlwaysTheEnd)
{
    press(centre, 1000);
    ASSERT_TRUE(control->drag().has_value());
    EXPECT_EQ(control->drag()->part, Creator3DOrientationDrag::Part::orbit);
    EXPECT_EQ(editing, QList<bool>{true});
    EXPECT_EQ(control->cursor().shape(), Qt::ClosedHandCursor);

    // 10 points right on a 104-point control turn by 10 × 170 ÷ 208.
    move(centre + QPointF(10, 0), 1010);
    // Published although the press was just 10 ms ago: the interval counts from the previous
    // publication, not from the press. Ten points give about 8.17 degrees, so yaw goes from -18 to
    // about -9.83.
    ASSERT_EQ(writes.size(), 1);
    EXPECT_NEAR(writes[0].yaw, -18 + 10 * 170.0 / 208, 1e-9);
    EXPECT_EQ(writes[0].pitch, 8);

    // Events every 10 ms: the drawing follows each, the project one per 1/30 s.
    QList<double> published;
    for (int i = 1; i <= 20; ++i) {
        // Screen y grows downwards, so `-i` moves the pointer up, which raises the pitch.
        move(centre + QPointF(10 + i, -i), 1010 + 10 * i);
        EXPECT_NEAR(control->draft()->yaw, -18 + (10 + i) * 170.0 / 208, 1e-9);
        EXPECT_NEAR(control->draft()->pitch, 8 + i * 170.0 / 208, 1e-9);
        // `writes` already holds the one from 1010, so it exceeds `published` by more than one
        // exactly when this event caused a new write.
        if (writes.size() > published.size() + 1)
            published.append(1010 + 10 * i);
    }
    // The interval is 33.3 ms. After 1010 the event at 1040 is 30 ms later and too early, so 1050
    // is the next to go out. The same pattern repeats every 40 ms.
    EXPECT_EQ(published, (QList<double>{1050, 1090, 1130, 1170, 1210}));
    EXPECT_EQ(configuration, writes.last());
    saveScreen(stage, QStringLiteral("mid-orbit"));

    // The release commits where the pointer let go, however soon after the last update.
    release(centre + QPointF(40, -30), 1211);
    // One write from the first move, five from the loop and one from the release, which comes 1 ms
    // after the last update and is written regardless of the rate.
    ASSERT_EQ(writes.size(), 7);
    EXPECT_NEAR(writes.last().yaw, -18 + 40 * 170.0 / 208, 1e-9);
    EXPECT_NEAR(writes.last().pitch, 8 + 30 * 170.0 / 208, 1e-9);
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    EXPECT_FALSE(control->drag().has_value());
    EXPECT_FALSE(control->draft().has_value());
    EXPECT_EQ(control->cursor().shape(), Qt::OpenHandCursor);

    // Far beyond the edge yaw and pitch stop at ±85.
    writes.clear();
    press(centre, 2000);
    move(centre + QPointF(900, 900), 2100);
    release(centre + QPointF(900, 900), 2200);
    // The move already published the limited angles, and the release, at the same place, has
    // nothing new to write.
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(orientationOf(writes[0]), Creator3DOrientation(85, -85, 0));
}

TEST_F(Creator3DOrientationControlTest, EventsWithoutATimeReachTheProjectOnlyOnRelease)
{
    // With all times at 0 no interval ever passes, so not even the first move is published. The
    // draft still follows: 20 points bring yaw to about -1.65.
    press(centre, 0);
    for (int i = 1; i <= 5; ++i)
        move(centre + QPointF(4 * i, 0), 0);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_NEAR(control->draft()->yaw, -18 + 20 * 170.0 / 208, 1e-9);
    release(centre + QPointF(20, 0), 0);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_NEAR(writes[0].yaw, -18 + 20 * 170.0 / 208, 1e-9);
}

TEST_F(Creator3DOrientationControlTest, TheRingRollsCounterClockwiseOnScreenAndWraps)
{
    // The radius of the ring's centre line; a press at this distance starts a roll, not an orbit.
    const double ring = 0.455 * 104;
    press(centre + QPointF(ring, 0), 1000);
    ASSERT_EQ(control->drag()->part, Creator3DOrientationDrag::Part::roll);
    // Up from the right is a quarter turn counter-clockwise.
    move(centre + QPointF(ring * std::cos(M_PI / 4), -ring * std::sin(M_PI / 4)), 1100);
    EXPECT_NEAR(configuration.roll, 45, 1e-9);
    // This move comes 10 ms after the published one, so the draft reaches 90 while the host still
    // has 45.
    move(centre + QPointF(0, -ring), 1110);
    EXPECT_NEAR(control->draft()->roll, 90, 1e-9);
    EXPECT_NEAR(configuration.roll, 45, 1e-9) << "held back by the rate";
    saveScreen(stage, QStringLiteral("mid-roll"));
    release(centre + QPointF(0, -ring), 1120);
    EXPECT_NEAR(configuration.roll, 90, 1e-9);
    // Exact equality: a roll must leave yaw and pitch untouched, without even a rounding
    // difference.
    EXPECT_EQ(configuration.yaw, -18);
    EXPECT_EQ(configuration.pitch, 8);

    // From 179 a further 2 degrees counter-clockwise gives -179.
    configuration = oriented(0, 0, 179);
    control->reload();
    writes.clear();
    press(centre + QPointF(ring, 0), 2000);
    const double turn = 2 * M_PI / 180;
    // No move comes between press and release, so the release position alone must update the
    // angle: 179 + 2 = 181, which wraps to -179.
    release(centre + QPointF(ring * std::cos(turn), -ring * std::sin(turn)), 2100);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_NEAR(writes[0].roll, -179, 1e-9);
}

TEST_F(Creator3DOrientationControlTest, EscapeDuringADragRestoresTheStart)
{
    QTest::mousePress(control, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(control->hasFocus());
    // The press came from QTest with a time this test does not set. The large value places the
    // move well after it, so that it is published and Escape has a write to undo.
    move(centre + QPointF(30, 20), 100000);
    ASSERT_EQ(writes.size(), 1);
    QTest::keyClick(control, Qt::Key_Escape);
    // Cancelling is itself a write: the host already received the dragged angles, so the starting
    // configuration has to be sent to replace them.
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes.last(), Creator3DTextConfiguration());
    EXPECT_EQ(configuration, Creator3DTextConfiguration());
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    EXPECT_FALSE(control->drag().has_value());

    // The release that follows belongs to no drag.
    QTest::mouseRelease(control, Qt::LeftButton, {}, (centre + QPointF(30, 20)).toPoint());
    // A second commit here would bring back the angles that Escape has just cancelled.
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(editing.size(), 2);

    // Escape without a drag changes nothing.
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(editing.size(), 2);
}

TEST_F(Creator3DOrientationControlTest, TakingTheControlDownMidDragCommitsTheDraft)
{
    press(centre, 1000);
    // Time 0 keeps the draft from being published, so the write found below can only come from the
    // destructor.
    move(centre + QPointF(0, -12), 0);
    EXPECT_TRUE(writes.isEmpty());
    // Deleting a child removes it from its parent, so the stage will not delete it again.
    // `control` dangles from here on and must not be used.
    delete control;
    ASSERT_EQ(writes.size(), 1);
    // Twelve points up add about 9.81 degrees, so the pitch is about 17.81.
    EXPECT_NEAR(writes[0].pitch, 8 + 12 * 170.0 / 208, 1e-9);
    EXPECT_EQ(editing, (QList<bool>{true, false}));
}

TEST_F(Creator3DOrientationControlTest, KeysStepTheAnglesEachBracketedByEditingCalls)
{
    // `expected` is the result of one key stroke from the default (-18, 8, 0): a step is 5
    // degrees, or 1 with Shift. Right therefore gives -13, and Shift with Right gives -17.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Creator3DOrientation expected;
    };
    const Case cases[] = {
        {Qt::Key_Right, {}, {-13, 8, 0}},
        {Qt::Key_Right, Qt::ShiftModifier, {-17, 8, 0}},
        {Qt::Key_Left, {}, {-23, 8, 0}},
        {Qt::Key_Up, {}, {-18, 13, 0}},
        {Qt::Key_Down, Qt::ShiftModifier, {-18, 7, 0}},
        {Qt::Key_BracketLeft, {}, {-18, 8, -5}},
        {Qt::Key_BracketRight, {}, {-18, 8, 5}},
        {Qt::Key_BracketRight, Qt::ShiftModifier, {-18, 8, 1}},
        // Shift makes braces of the bracket keys on many layouts.
        {Qt::Key_BraceLeft, Qt::ShiftModifier, {-18, 8, -1}},
    };
    // The click gives the control the focus. The edit it logs does not matter, because the lists
    // are cleared for each case.
    QTest::mouseClick(control, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(control->hasFocus());
    for (const Case& c : cases) {
        // Every case starts again from the defaults, so the order of the rows has no influence.
        configuration = Creator3DTextConfiguration();
        control->reload();
        writes.clear();
        editing.clear();
        QTest::keyClick(control, c.key, c.modifiers);
        ASSERT_EQ(writes.size(), 1) << c.key;
        EXPECT_EQ(orientationOf(writes[0]), c.expected) << c.key;
        EXPECT_EQ(editing, (QList<bool>{true, false})) << c.key;
    }

    // At the limit a step changes nothing and writes nothing, though it is still one edit.
    configuration = oriented(85, 8, 0);
    control->reload();
    writes.clear();
    editing.clear();
    QTest::keyClick(control, Qt::Key_Right);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    // Roll goes round.
    configuration = oriented(0, 0, 178);
    control->reload();
    QTest::keyClick(control, Qt::Key_BracketRight);
    ASSERT_EQ(writes.size(), 1);
    // 178 + 5 = 183, which wraps to -177. Whole degrees are exact in a double, so no tolerance is
    // needed.
    EXPECT_EQ(writes[0].roll, -177);

    // Keys with Ctrl or Alt belong to the window.
    writes.clear();
    editing.clear();
    QTest::keyClick(control, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_BracketLeft, Qt::AltModifier);
    // A brace without Shift is ignored as well; it counts as a bracket key only when Shift is
    // reported with it.
    QTest::keyClick(control, Qt::Key_BraceLeft);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(editing.isEmpty());
}

TEST_F(Creator3DOrientationControlTest, TabReachesItAndItsFocusShowsAsARing)
{
    // The button and the control are the two stops in the Tab chain, so Tab moves from one to the
    // other and back again.
    auto* before = new QPushButton(QStringLiteral("Before"), &stage);
    before->setGeometry(0, 0, 40, 24);
    before->show();
    before->setFocus(Qt::TabFocusReason);
    control->setConfiguration(Creator3DTextConfiguration());
    // Taken while the button has the focus and with the same angles as the later picture, so that
    // focus alone can account for a difference.
    const QImage unfocused = control->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus()) << "Tab reaches the control";
    const QImage focused = control->grab().toImage();
    saveScreen(stage, QStringLiteral("focused"));
    // The ring runs round the edge: a point outside the roll ring changes, the centre does not.
    const QPoint edge(52, 2);
    EXPECT_NE(focused.pixelColor(edge), unfocused.pixelColor(edge));
    EXPECT_EQ(focused.pixelColor(centre.toPoint()), unfocused.pixelColor(centre.toPoint()));

    // The arrows then turn the title, and Tab leaves again.
    QTest::keyClick(control, Qt::Key_Right);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(orientationOf(writes[0]), Creator3DOrientation(-13, 8, 0));
    QTest::keyClick(control, Qt::Key_Tab);
    EXPECT_TRUE(before->hasFocus());
}

TEST_F(Creator3DOrientationControlTest, ItsKeysWinOverAnApplicationWideKeyMonitorWhileItHasTheFocus)
{
    ArrowKeyMonitor monitor;
    // Qt runs the most recently installed event filter first. The monitor is installed after the
    // control was built, so a filter that the control had installed in its constructor would see
    // the keys too late.
    qApp->installEventFilter(&monitor);
    QTest::keyClick(control, Qt::Key_Right);
    EXPECT_EQ(monitor.swallowed, 1) << "without the focus the window's keys go on";
    EXPECT_TRUE(writes.isEmpty());

    QTest::mouseClick(control, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(control->hasFocus());
    QTest::keyClick(control, Qt::Key_Right);
    // Still 1: the control handled this key without the monitor seeing it, and the write below
    // shows that the step was made.
    EXPECT_EQ(monitor.swallowed, 1);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].yaw, -13);

    // Once the focus moves on, the monitor has the keys again.
    beneath->setFocusPolicy(Qt::StrongFocus);
    beneath->setFocus();
    QTest::keyClick(beneath, Qt::Key_Right);
    // Having had the focus once must not leave the control holding on to the arrow keys.
    EXPECT_EQ(monitor.swallowed, 2);
    qApp->removeEventFilter(&monitor);
}

TEST_F(Creator3DOrientationControlTest, TheContextMenuOffersPresetViewsAndAReset)
{
    configuration = oriented(12, -20, 40);
    control->reload();
    QContextMenuEvent request(QContextMenuEvent::Mouse, centre.toPoint(), control->mapToGlobal(centre.toPoint()));
    QApplication::sendEvent(control, &request);
    // A QPointer turns null when its menu is destroyed, which is how the test later sees that the
    // old menu is gone.
    QPointer<QMenu> menu = control->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("3D orientation"));
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(titles, (QStringList{"Front", "Left", "Right", "Above", "—", "Reset orientation"}));
    // The first four actions carry their preset number, 0 for Front to 3 for Above, the same
    // numbering that `usePreset` takes.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(menu->actions()[i]->data().toInt(), i);
    saveScreen(*menu, QStringLiteral("menu"));

    menu->actions()[1]->trigger();
    ASSERT_EQ(writes.size(), 1);
    // A view replaces all three angles: the tilt of -20 and the roll of 40 go to 0 along with the
    // new yaw.
    EXPECT_EQ(orientationOf(writes[0]), Creator3DOrientation(-30, 0, 0));
    EXPECT_EQ(editing, (QList<bool>{true, false}));
    menu->close();

    // Each request builds the menu afresh.
    QApplication::sendEvent(control, &request);
    EXPECT_TRUE(menu.isNull());
    ASSERT_NE(control->contextMenu(), nullptr);
    control->contextMenu()->actions().last()->trigger();
    // Reset leads to the straight front view, not to the default configuration's -18 and 8.
    EXPECT_EQ(orientationOf(configuration), Creator3DOrientation(0, 0, 0));
    control->contextMenu()->close();

    // A tag outside 0 ... 3 names no view; "Front" over a front view writes nothing.
    writes.clear();
    editing.clear();
    control->usePreset(4);
    control->usePreset(-1);
    EXPECT_TRUE(editing.isEmpty());
    // The reset above left the title at (0, 0, 0), which is already the front view. The call
    // counts as an edit but has no change to write.
    control->usePreset(0);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(editing, (QList<bool>{true, false}));
}

TEST_F(Creator3DOrientationControlTest, FollowsTheHostsValueWithoutLosingADrag)
{
    configuration = oriented(30, 10, 5);
    control->reload();
    EXPECT_EQ(control->configuration(), configuration);
    EXPECT_EQ(accessible(QAccessible::Value), QStringLiteral("Turn 30 degrees, tilt 10 degrees, roll 5 degrees"));

    press(centre, 1000);
    // Time 0 keeps this move in the draft, so the host's value can change while the drag has not
    // yet been published.
    move(centre + QPointF(8, 0), 0);
    configuration = oriented(0, 0, 0);
    control->reload();
    ASSERT_TRUE(control->draft().has_value());
    // The angle still counts from the 30 at which the drag began and not from the 0 just reloaded:
    // 30 + 6.54 = 36.54.
    EXPECT_NEAR(control->draft()->yaw, 30 + 8 * 170.0 / 208, 1e-9);
    release(centre + QPointF(8, 0), 0);
    // The release replaces the value the host set during the drag, and it does so with a single
    // write.
    EXPECT_NEAR(configuration.yaw, 30 + 8 * 170.0 / 208, 1e-9);
    EXPECT_TRUE(writes.size() == 1);
}
