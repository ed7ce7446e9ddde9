/*
 * Tests NumberField, DoubleSlider and AccessibleValue inside shown windows, where focus, wheel,
 * mouse and keyboard act together. The field tests use FieldWindow, whose second field takes the
 * focus away so that leaving can be tested. The slider tests tell changes made by code, which must
 * stay silent, from the user's moves, which must be reported. The fixture sets a fixed locale for
 * each test, since the expected texts depend on it.
 */
#include "ui/AccessibleValue.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with the field and a second field to move the focus to.
class FieldWindow {
public:
    // A constructor cannot use the ASSERT macros, so it stores whether the window became active,
    // and each test asserts ready before going on. The focus starts in the other field, so that
    // focusing the number field is a real change.
    FieldWindow()
    {
        auto* stack = new QVBoxLayout(&window);
        field = new NumberField(&window);
        other = new QLineEdit(&window);
        stack->addWidget(field);
        stack->addWidget(other);
        window.show();
        window.activateWindow();
        ready = QTest::qWaitForWindowActive(&window);
        other->setFocus();
    }

    // Focuses the field, replaces its text by typing, and keeps the focus there.
    void type(const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // Deletes the selection by a key press, so an empty text also counts as an edit; keyClicks
        // with an empty string would send nothing at all.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    QWidget window;
    NumberField* field = nullptr;
    QLineEdit* other = nullptr;
    bool ready = false;
};

class SharedControls : public ::testing::Test {
protected:
    // Makes the decimal sign a point on every machine, as the expected texts such as "1.00"
    // require.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(SharedControls, NumberFieldCommitsOnReturnAndOnLeavingTheField)
{
    FieldWindow w;
    ASSERT_TRUE(w.ready);
    // Asks for exactly two digits, so -1 shows as "-1.00". The tests that leave this out expect
    // "2.5" and "9".
    w.field->setFractionDigits(2, 2);
    w.field->setValue(-1);
    EXPECT_EQ(w.field->text(), QStringLiteral("-1.00"));
    QSignalSpy commits(w.field, &NumberField::committed);
    // The owner answers a commit with the value it kept.
    QObject::connect(w.field, &NumberField::committed, w.field, [&w](double v) { w.field->setValue(std::min(v, 1.0)); });

    // The signal carries the typed 1.7, the owner answers with min(1.7, 1.0), and the field must
    // then show "1.00" although it still has the focus.
    w.type(QStringLiteral("1.7"));
    QTest::keyClick(w.field, Qt::Key_Return);
    ASSERT_EQ(commits.count(), 1);
    // takeFirst also removes the entry, so the next check counts from zero again.
    EXPECT_EQ(commits.takeFirst().first().toDouble(), 1.7);
    EXPECT_EQ(w.field->text(), QStringLiteral("1.00"));

    w.type(QStringLiteral("0.25"));
    // Moving the focus has to commit just as Return does. 0.25 is below the owner's limit, so it
    // comes back unchanged.
    w.other->setFocus();
    ASSERT_EQ(commits.count(), 1);
    EXPECT_EQ(commits.takeFirst().first().toDouble(), 0.25);
    EXPECT_EQ(w.field->text(), QStringLiteral("0.25"));

    // Leaving a field that was not edited commits nothing.
    w.field->setFocus();
    w.other->setFocus();
    EXPECT_EQ(commits.count(), 0);
    saveScreen(w.window);
}

TEST_F(SharedControls, NumberFieldTextThatDoesNotParseKeepsTheValue)
{
    FieldWindow w;
    ASSERT_TRUE(w.ready);
    w.field->setValue(2.5);
    QSignalSpy commits(w.field, &NumberField::committed);
    // Letters, an empty text and a number with two points. The field puts 2.5 back by itself after
    // each, as nothing here calls setValue again.
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1.2.3")}) {
        w.type(text);
        QTest::keyClick(w.field, Qt::Key_Return);
        EXPECT_EQ(w.field->text(), QStringLiteral("2.5")) << text.toStdString();
    }
    EXPECT_EQ(commits.count(), 0);
}

TEST_F(SharedControls, NumberFieldNotRewrittenWhileTheUserTypes)
{
    FieldWindow w;
    ASSERT_TRUE(w.ready);
    w.field->setValue(2);
    w.type(QStringLiteral("3.4"));
    // The value changes at once but the text waits, so value() and text() may disagree while an
    // edit is open.
    w.field->setValue(9); // an outside change while typing
    EXPECT_EQ(w.field->text(), QStringLiteral("3.4"));
    EXPECT_EQ(w.field->value(), 9);
    QTest::keyClick(w.field, Qt::Key_Escape);
    w.other->setFocus(); // committed 3.4, but the owner kept 9
    // No owner is connected in this test, so the field itself has to return to the value it holds
    // when the focus leaves.
    EXPECT_EQ(w.field->text(), QStringLiteral("9"));
}

TEST_F(SharedControls, TheWheelOverASliderScrollsItsPageUntilTheSliderHasFocus)
{
    QScrollArea area;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* slider = new DoubleSlider(page);
    slider->setRange(0, 1);
    column->addWidget(slider);
    // Makes the page far taller than the 200 pixel area, so there is really something to scroll.
    column->addSpacing(2000);
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.resize(320, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The middle of the range leaves room in both directions, so a wheel turn that is taken must
    // change the value.
    slider->setValue(0.5);
    QSignalSpy moves(slider, &DoubleSlider::moved);
    // Whether the slider took the turn; a turn it leaves goes on to the page (a sent event stops at
    // its receiver, so the test reads the answer rather than the scroll).
    const auto wheel = [&] {
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user.
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &event);
        return event.isAccepted();
    };
    area.setFocus(); // the window's first focus went to the slider
    ASSERT_FALSE(slider->hasFocus());
    // Without the focus the slider must leave the event unaccepted and keep its value, so that
    // scrolling the page does not change a setting in passing.
    EXPECT_FALSE(wheel());
    EXPECT_EQ(moves.count(), 0);
    slider->setFocus();
    EXPECT_TRUE(wheel());
    EXPECT_EQ(moves.count(), 1);

    // Outside a scrolling page the wheel moves it as ever.
    QWidget plain;
    // The slider now belongs to the plain window, which has no scroll area above it and will
    // delete it.
    slider->setParent(&plain);
    plain.show();
    // Takes the focus off the slider again, so the accepted turn below cannot be explained by
    // focus.
    area.setFocus();
    EXPECT_TRUE(wheel());
    EXPECT_EQ(moves.count(), 2);
}

TEST_F(SharedControls, DoubleSliderReportsOnlyTheUsersMoves)
{
    QWidget window;
    auto* slider = new DoubleSlider(&window);
    slider->setRange(0, 3);
    slider->resize(300, 24);
    window.resize(320, 40);
    window.show();
    QSignalSpy moves(slider, &DoubleSlider::moved);
    slider->setValue(1.5);
    // 1.5 is the middle of 0 to 3, and so half of the steps.
    EXPECT_EQ(slider->value(), DoubleSlider::steps / 2);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.5);
    slider->setValue(9); // held within the range
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 3);
    EXPECT_EQ(moves.count(), 0);
    // The ends read exactly as the bounds: 0.05 + 0.9 alone gives 0.9500000000000001.
    slider->setRange(0.05, 0.95);
    slider->setValue(0.95);
    // An exact comparison on purpose: EXPECT_DOUBLE_EQ would let the small rounding error through.
    EXPECT_EQ(slider->doubleValue(), 0.95);
    slider->setValue(0.05);
    EXPECT_EQ(slider->doubleValue(), 0.05);
    slider->setRange(0, 3);

    // A drag from the handle to the left end: presses, moves, releases.
    QSignalSpy pressed(slider, &QSlider::sliderPressed);
    QSignalSpy released(slider, &QSlider::sliderReleased);
    slider->setValue(1.5);
    // With the value at 1.5 the handle sits in the middle, so pressing there takes hold of the
    // handle and not the groove.
    const QPoint centre(slider->width() / 2, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(slider->isSliderDown());
    // While held, outside values leave the handle alone.
    slider->setValue(0.2);
    // A change from outside during a drag would pull the handle from under the pointer, so 0.2 is
    // not taken.
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 1.5);
    // A move event names no button as its cause, but lists the left one as still held, which makes
    // it a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(0, centre.y()), slider->mapToGlobal(QPointF(0, centre.y())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &drag);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, centre.y()));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);
    ASSERT_GT(moves.count(), 0);
    // The test asks only for a move to the left, not for an exact value at the end of the drag.
    EXPECT_LT(moves.last().first().toDouble(), 1.5);

    moves.clear();
    slider->setFocus();
    // The drag left the value below 1.5, so there is room for a step to the right, and one key
    // press must give one report.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(SharedControls, AccessibleValueReadsAndSteps)
{
    QWidget window;
    auto* control = new QWidget(&window);
    double level = 0.5;
    // The functions hold level by reference, so it must live as long as they can be called. The
    // first one is asked on reading, which is how the later check sees the stepped value.
    AccessibleValue::attach(control, {[&level] { return QString::number(level, 'f', 2); },
                                      QStringLiteral("Tint strength"), [&level] { level += 0.1; },
                                      [&level] { level -= 0.1; }});
    window.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("0.50"));
    EXPECT_EQ(face->text(QAccessible::Help), QStringLiteral("Tint strength"));
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    // Two steps up and one down: 0.5 + 0.1 + 0.1 - 0.1 gives 0.60.
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("0.60"));
    ASSERT_NE(AccessibleValue::of(control), nullptr);
    delete control;
    // The description goes with its widget.
    EXPECT_EQ(AccessibleValue::of(control), nullptr);
}
