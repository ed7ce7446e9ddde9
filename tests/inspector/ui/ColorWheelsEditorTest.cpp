/*
 * Drives the colour wheel editor and its parts through real widget events and checks both what
 * they display and what they write. A test puts a known grade behind a recording binding, builds
 * the view on it, usually shows it in a window, then sends mouse, key, menu or accessibility
 * input. The recorded writes tell how many edits an action made and in which order, while the
 * current value tells that unrelated fields kept theirs. Assigning the value directly skips the
 * binding, so tests that do this after building a view must make the view read it again.
 */
#include "inspector/ui/ColorWheelsEditor.h"
#include "inspector/ui/ColorWheelsEditorFactory.h"
#include "inspector/ui/EffectPopover.h"
#include "inspector/ui/EffectSlider.h"
#include "inspector/ui/TonalAdjustmentBoard.h"
#include "inspector/ui/WheelControl.h"

#include "../ColorGradeFixtures.h"
#include "../RecordedValue.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

using Section = ColorControlSection;
using Range = VideoTonalRange;

// The slot's grade behind a binding that records every write.
using Grade = RecordedValue<VideoColorWheels>;
// One wheel of a grade behind a binding that records every write.
using Wheel = RecordedValue<VideoColorWheel>;

// The arguments of wheel() are x, y, exposure and saturation. The four ranges hold different
// values, and their exposures and saturations all differ from the neutral 0 and 1, so an edit that
// hits the wrong range or a reset that skips one shows up in a comparison. White balance,
// brightness, black point and tint keep their defaults.
VideoColorWheels marked()
{
    VideoColorWheels grade;
    grade.master = wheel(0.1, 0.2, 0.3, 1.4);
    grade.shadows = wheel(-0.2, 0.1, 1.0, 0.85);
    grade.midtones = wheel(0.3, -0.3, -0.5, 0.999);
    grade.highlights = wheel(0, 0.4, 0.25, 0.6);
    grade.contrast = 1.2;
    grade.temperature = 0.3;
    grade.mix = 0.5;
    return grade;
}

// Mouse events carrying the held buttons, in the widget's own coordinates.
void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // Qt wants the button that caused the event and the buttons held after it as separate
    // arguments: a press passes left and left, a move none and left, a release left and none. The
    // event goes straight to the widget with no hit test, so positions outside its rectangle
    // arrive too, and its handler has run by the time this returns.
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Plays a whole left-button gesture: a press, one move per point, then a release at the last
// point. With no points the release lands where the press did, which makes the call a plain click
// at an exact position.
void drag(QWidget* widget, QPointF from, const QList<QPointF>& through)
{
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (QPointF point : through)
        send(widget, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), Qt::LeftButton, Qt::NoButton);
}

// Asks the accessibility interface rather than the widget, so a test sees the text a screen reader
// would be given, which can differ from the text painted on screen.
QString accessible(QWidget* widget, QAccessible::Text kind)
{
    return QAccessible::queryAccessibleInterface(widget)->text(kind);
}

// Runs a named accessibility action such as increase or decrease. A failed ASSERT returns from
// this helper alone and the calling test goes on, and it compiles here because the function
// returns void.
void accessibleAction(QWidget* widget, const QString& name)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(name);
}

// A plain window hosting the view, with a spare field to move the focus to.
class Host {
public:
    // The default members below are built before this body runs, so the window already has its
    // layout and spare field when it is resized.
    explicit Host(int width = 380, int height = 900) { window.resize(width, height); }

    // Inserts at index 0, so a later view lands above an earlier one and the spare field stays
    // below them. The layout hands the view to the window, which deletes it when the host goes out
    // of scope. Returning the argument with its own type lets a test create and place a view in
    // one expression.
    template <typename View>
    View* place(View* view)
    {
        column->insertWidget(0, view);
        return view;
    }

    // Returns whether the window became active. Keyboard focus needs an active window, so tests
    // assert the result before typing. Focus starts on the spare field, away from the view under
    // test.
    bool show()
    {
        window.show();
        window.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&window);
        spare->setFocus();
        return active;
    }

    // Replaces the field's text as a user would: select, delete, type, press Return, then leave
    // the field. Return and the loss of focus can both end an edit, so tests that expect a single
    // write also check that the second does not write again.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        spare->setFocus();
    }

    // The order of these members matters, because they are initialised in declaration order: the
    // layout needs the window, and the spare field needs both.
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    QLineEdit* spare = [this] {
        auto* field = new QLineEdit(&window);
        column->addWidget(field);
        column->addStretch(1);
        return field;
    }();
};

// Opens the wheel's context menu at its centre and chooses the item.
void choose(TintWheel* wheel, const QString& item)
{
    // The circle sits at the widget's top left, so its centre is (radius, radius) even where the
    // widget is wider than the circle: (44, 44) for a radius of 44.
    const QPoint centre(int(wheel->radius()), int(wheel->radius()));
    QContextMenuEvent request(QContextMenuEvent::Mouse, centre, wheel->mapToGlobal(centre));
    QApplication::sendEvent(wheel, &request);
    QMenu* menu = wheel->menu();
    // The menu has to open without blocking: the event is delivered synchronously, so a menu
    // running its own event loop would keep this line from being reached while it is open.
    ASSERT_TRUE(menu->isVisible());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == item)
            chosen = action;
    ASSERT_NE(chosen, nullptr) << item.toStdString();
    // Clicking the item's rectangle, rather than triggering the action, also takes the menu's own
    // mouse handling along, and that is what closes it for the check below.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    EXPECT_FALSE(menu->isVisible());
}

// Pins the default locale, which is shared by the whole process, so that numbers use a decimal
// point on any machine. It is set before a test body builds its widgets, and the system locale is
// put back afterwards for other tests.
class ColorWheelsEditorTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

// ---- tonal board ----

TEST_F(ColorWheelsEditorTest, BoardBarsFollowDragsAndStopAtTheEnds)
{
    // Both sections run the same gesture because they share one geometry and differ in the
    // mapping: a level from -1 to 1 becomes exposure = 2 × level, or saturation = 1 + level.
    for (Section section : {Section::exposure, Section::saturation}) {
        SCOPED_TRACE(rawValue(section).toStdString());
        Host host;
        Grade grade{marked()};
        auto* board = host.place(new TonalAdjustmentBoard(grade.binding(), section));
        ASSERT_TRUE(host.show());
        TonalLevelBar* bar = board->bar(Range::highlights);
        EXPECT_EQ(bar->height(), 180);
        const double middle = bar->width() * 0.5;

        // Pressed at the zero line, dragged past the top, then past the bottom: one grade per change.
        drag(bar, {middle, 90}, {{middle, 51}, {middle, -60}, {middle, 400}});
        // The press and the three moves write once each; the release, at the position of the last
        // move, adds nothing.
        ASSERT_EQ(grade.writes.size(), 4);
        const bool exposure = section == Section::exposure;
        auto field = [exposure](const VideoColorWheels& g) {
            return exposure ? g.highlights.exposure : g.highlights.saturation;
        };
        // The bar is 180 high with its zero line at 90. The move to y = 51 is 39 pixels up and
        // gives level 0.5, that is 1 stop or a saturation of 1.5, so a full level takes 78 pixels.
        // The points at -60 and 400 lie beyond that travel and are held at levels 1 and -1.
        EXPECT_DOUBLE_EQ(field(grade.writes[0]), exposure ? 0 : 1);
        EXPECT_DOUBLE_EQ(field(grade.writes[1]), exposure ? 1 : 1.5);
        EXPECT_DOUBLE_EQ(field(grade.writes[2]), 2);
        EXPECT_DOUBLE_EQ(field(grade.writes[3]), exposure ? -2 : 0);
        EXPECT_EQ(board->field(Range::highlights)->text(), exposure ? QStringLiteral("-2") : QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(bar->level(), -1);

        // Past the top shows 2 stops or 200 %.
        drag(bar, {middle, -5}, {});
        EXPECT_EQ(board->field(Range::highlights)->text(), exposure ? QStringLiteral("2") : QStringLiteral("200"));

        // Nothing but the dragged field changed.
        VideoColorWheels expected = marked();
        (exposure ? expected.highlights.exposure : expected.highlights.saturation) = 2;
        // The last press left the highlights at level 1, which is 2 in either unit: 2 stops, or a
        // saturation of 2 shown as 200.
        EXPECT_EQ(grade.value, expected);
    }
}

// Levels are exposure divided by 2, so 1.0 on the shadows reads 0.5 and -0.5 on the midtones reads
// -0.25. The double-click lands at y = 30, well above the zero line, so ending at 0 shows that the
// reset wins over the position under the pointer.
TEST_F(ColorWheelsEditorTest, BoardThumbsShowLevelsAndADoubleClickResetsOneRange)
{
    Host host;
    Grade grade{marked()};
    auto* board = host.place(new TonalAdjustmentBoard(grade.binding(), Section::exposure));
    ASSERT_TRUE(host.show());
    // Exposure 1.0 on Shadows: level 0.5, half way from the zero line to the top end.
    EXPECT_DOUBLE_EQ(board->bar(Range::shadows)->level(), 0.5);
    EXPECT_DOUBLE_EQ(board->level(Range::shadows), 0.5);
    EXPECT_DOUBLE_EQ(board->bar(Range::midtones)->level(), -0.25);

    TonalLevelBar* bar = board->bar(Range::shadows);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 30));
    VideoColorWheels expected = marked();
    expected.shadows.exposure = 0;
    EXPECT_EQ(grade.value, expected);
    EXPECT_DOUBLE_EQ(bar->level(), 0);
    EXPECT_EQ(board->field(Range::shadows)->text(), QStringLiteral("0"));
    saveScreen(host.window);
}

// The board resets range by range, which gives four writes, unlike the editor's reset of
// everything, which is a single one. Just the section's own field goes neutral, to 0 for exposure
// or 1 for saturation; the other field, the tint and the rest of the grade stay as marked() set
// them.
TEST_F(ColorWheelsEditorTest, BoardResetWritesEachRangeAndKeepsTheOtherField)
{
    for (Section section : {Section::exposure, Section::saturation}) {
        SCOPED_TRACE(rawValue(section).toStdString());
        Host host;
        Grade grade{marked()};
        auto* board = host.place(new TonalAdjustmentBoard(grade.binding(), section));
        ASSERT_TRUE(host.show());
        const bool exposure = section == Section::exposure;
        EXPECT_EQ(board->resetButton()->text(),
                  exposure ? QStringLiteral("Reset exposure") : QStringLiteral("Reset saturation"));
        EXPECT_EQ(board->helpLabel()->text(),
                  exposure ? QStringLiteral("Drag up to brighten or down to darken. Values are exposure stops.")
                           : QStringLiteral("Drag up for more color or down for less. 100% is unchanged."));
        QTest::mouseClick(board->resetButton(), Qt::LeftButton);
        EXPECT_EQ(grade.writes.size(), 4);
        VideoColorWheels expected = marked();
        for (Range range : allCases<Range>())
            (exposure ? expected[range].exposure : expected[range].saturation) = exposure ? 0 : 1;
        EXPECT_EQ(grade.value, expected);
    }
}

// Typed saturation is a percentage and is divided by 100 before it is stored, while exposure is
// stored as typed. Values are held to the ends: 250 becomes 2.0 and shows 200, and 3 stops becomes
// 2. Text that is not a finite number writes nothing, and the field goes back to the stored 0.25.
TEST_F(ColorWheelsEditorTest, BoardFieldsClampTypedNumbersAndNameThemselves)
{
    struct Case {
        Section section;
        QString typed;
        double stored;
        QString shown;
        int writes;
    };
    const QList<Case> cases{
        {Section::saturation, QStringLiteral("250"), 2.0, QStringLiteral("200"), 1},
        {Section::saturation, QStringLiteral("-5"), 0, QStringLiteral("0"), 1},
        {Section::saturation, QStringLiteral("42.5"), 0.425, QStringLiteral("42.5"), 1},
        {Section::exposure, QStringLiteral("3"), 2, QStringLiteral("2"), 1},
        {Section::exposure, QStringLiteral("-0.75"), -0.75, QStringLiteral("-0.75"), 1},
        {Section::exposure, QStringLiteral("nan"), 0.25, QStringLiteral("0.25"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Host host;
        Grade grade{marked()};
        auto* board = host.place(new TonalAdjustmentBoard(grade.binding(), c.section));
        ASSERT_TRUE(host.show());
        NumberField* field = board->field(Range::highlights);
        host.type(field, c.typed);
        const VideoColorWheel& highlights = grade.value.highlights;
        EXPECT_DOUBLE_EQ(c.section == Section::exposure ? highlights.exposure : highlights.saturation, c.stored);
        // The text is read after Return and the loss of focus, so it must already be the stored
        // value formatted again, not what was typed.
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(grade.writes.size(), c.writes);
        // last() needs a non-empty list, and the "nan" case leaves it empty. The check itself
        // confirms that a typed number leaves the tint's x alone.
        if (c.writes) {
            EXPECT_EQ(grade.writes.last().highlights.x, marked().highlights.x);
        }
    }

    Host host;
    Grade grade{marked()};
    auto* exposure = host.place(new TonalAdjustmentBoard(grade.binding(), Section::exposure));
    auto* saturation = host.place(new TonalAdjustmentBoard(grade.binding(), Section::saturation));
    ASSERT_TRUE(host.show());
    // A non-finite number reaching the field writes nothing.
    for (double typed : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        emit exposure->field(Range::master)->committed(typed);
    // The signal was emitted directly, past the field's own text parsing, so this covers the
    // board's handling of the number. Infinity is dropped like NaN and is not held to the 2-stop
    // end.
    EXPECT_TRUE(grade.writes.isEmpty());

    NumberField* midtones = exposure->field(Range::midtones);
    EXPECT_EQ(midtones->objectName(), QStringLiteral("color.midtones.exposure.value"));
    EXPECT_EQ(midtones->accessibleName(), QStringLiteral("exposure in stops"));
    EXPECT_EQ(midtones->placeholderText(), QStringLiteral("exposure stops"));
    EXPECT_EQ(saturation->field(Range::master)->objectName(), QStringLiteral("color.master.saturation.value"));
    EXPECT_EQ(saturation->field(Range::master)->accessibleName(), QStringLiteral("saturation in percent"));
    EXPECT_EQ(saturation->field(Range::master)->placeholderText(), QStringLiteral("saturation percent"));
    EXPECT_GE(midtones->width(), 32);
    EXPECT_LE(midtones->width(), 50);
    // 0.999: the field shows 99.9, accessibility reads 99 percent.
    EXPECT_EQ(saturation->field(Range::midtones)->text(), QStringLiteral("99.9"));
    EXPECT_EQ(accessible(saturation->bar(Range::midtones), QAccessible::Value), QStringLiteral("99 percent"));
}

// One accessibility step moves a bar by 0.05 of its level. Exposure spans 2 stops per level, so it
// goes from 0.5 to 0.6, while saturation goes from 0.85 to 0.80. Spoken exposure carries a sign
// and two decimals, whereas the field next to it drops trailing zeros.
TEST_F(ColorWheelsEditorTest, BoardBarsSpeakTheirLevelsAndStepByAccessibilityActions)
{
    Host host;
    Grade grade{marked()};
    // Set before the boards are built, so they start from it, and set on the value itself, so it
    // does not count among the writes checked below.
    grade.value.shadows.exposure = 0.5;
    auto* exposure = host.place(new TonalAdjustmentBoard(grade.binding(), Section::exposure));
    auto* saturation = host.place(new TonalAdjustmentBoard(grade.binding(), Section::saturation));
    ASSERT_TRUE(host.show());
    TonalLevelBar* shadows = exposure->bar(Range::shadows);
    EXPECT_EQ(accessible(shadows, QAccessible::Name), QStringLiteral("Shadows exposure"));
    EXPECT_EQ(accessible(shadows, QAccessible::Value), QStringLiteral("+0.50 stops"));
    EXPECT_EQ(accessible(saturation->bar(Range::shadows), QAccessible::Name), QStringLiteral("Shadows saturation"));
    EXPECT_EQ(accessible(saturation->bar(Range::shadows), QAccessible::Value), QStringLiteral("85 percent"));

    accessibleAction(shadows, QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(grade.value.shadows.exposure, 0.6, 1e-12);
    accessibleAction(saturation->bar(Range::shadows), QAccessibleActionInterface::decreaseAction());
    EXPECT_NEAR(grade.value.shadows.saturation, 0.80, 1e-12);
    EXPECT_EQ(grade.writes.size(), 2);
    EXPECT_EQ(accessible(shadows, QAccessible::Value), QStringLiteral("+0.60 stops"));
    EXPECT_EQ(exposure->field(Range::shadows)->text(), QStringLiteral("0.6"));
    EXPECT_EQ(saturation->field(Range::shadows)->text(), QStringLiteral("80"));

    // At the top end a step stays there.
    grade.value.master.exposure = 2;
    // The value was changed without going through the binding, so the board must be told to read
    // it again before the step is taken from the top end.
    exposure->refresh();
    accessibleAction(exposure->bar(Range::master), QAccessibleActionInterface::increaseAction());
    EXPECT_DOUBLE_EQ(grade.value.master.exposure, 2);
}

// ---- wheel control ----

TEST_F(ColorWheelsEditorTest, WheelDragsMoveThePuckAndStayOnTheRim)
{
    Host host(200, 260);
    Wheel shadows{wheel(0, 0, 0.4, 1.2)};
    auto* control = host.place(new WheelControl(QStringLiteral("Shadows"), shadows.binding()));
    ASSERT_TRUE(host.show());
    TintWheel* tint = control->tintWheel();
    EXPECT_EQ(tint->height(), 88);
    ASSERT_GE(tint->width(), 88);
    EXPECT_DOUBLE_EQ(tint->radius(), 44);

    // Pressed at the centre, moved to (+0.5, +0.5), then far outside toward the lower left.
    drag(tint, {44, 44}, {{44 + 19.5, 44 - 19.5}, {44 - 600, 44 + 600}});
    // The press counts as a write even though it lands on the centre, where the puck already is.
    ASSERT_EQ(shadows.writes.size(), 3);
    EXPECT_DOUBLE_EQ(shadows.writes[0].x, 0);
    EXPECT_DOUBLE_EQ(shadows.writes[1].x, 0.5);
    EXPECT_DOUBLE_EQ(shadows.writes[1].y, 0.5);
    // The puck travels 39 pixels for a radius of 44, so an offset of 19.5 is 0.5, and y grows
    // upward, against widget coordinates. The last point is about 15 times too far out on both
    // axes; its direction is kept and its length cut to 1, which leaves -√0.5 on both axes.
    EXPECT_NEAR(shadows.value.x, -std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(shadows.value.y, -std::sqrt(0.5), 1e-9);
    EXPECT_EQ(shadows.value.exposure, 0.4);
    // Exact comparison is right here: a drag carries exposure and saturation over and does no
    // arithmetic on them.
    EXPECT_EQ(shadows.value.saturation, 1.2);

    // A press outside the circle, in the square's corner or beside the square, starts nothing.
    drag(tint, {2, 2}, {{44, 44}});
    drag(tint, {tint->width() - 2.0, 44}, {{44, 44}});
    // From (2, 2) the centre is about 59 pixels away, more than the radius of 44. The later move
    // to the centre must not count either, because a drag has to begin inside the circle.
    EXPECT_EQ(shadows.writes.size(), 3);
    saveScreen(host.window);
}

// With 60 pixels of width the radius falls to 30 and the puck's travel to 25, both from the 44 and
// 39 of a full-size wheel, so the 5-pixel margin at the rim stays the same.
TEST_F(ColorWheelsEditorTest, ANarrowWheelShrinksToTheWidth)
{
    Host host(200, 260);
    Wheel global;
    auto* control = new WheelControl(QStringLiteral("Global"), global.binding());
    auto* narrow = new QWidget;
    auto* row = new QHBoxLayout(narrow);
    row->setContentsMargins(0, 0, 0, 0);
    // The fixed width keeps the layouts from growing the control to the host's 200 pixels, and the
    // stretch after it takes up the remaining space.
    control->setFixedWidth(60);
    row->addWidget(control);
    row->addStretch(1);
    host.place(narrow);
    ASSERT_TRUE(host.show());
    TintWheel* tint = control->tintWheel();
    ASSERT_EQ(tint->width(), 60);
    EXPECT_DOUBLE_EQ(tint->radius(), 30);
    // k = 25: a point 12.5 right of the centre is half strength.
    drag(tint, {42.5, 30}, {});
    EXPECT_DOUBLE_EQ(global.value.x, 0.5);
    EXPECT_DOUBLE_EQ(global.value.y, 0);
    saveScreen(host.window);
}

// Follows the tint as a strength and a hue angle. "More tint" and "Less tint" change the strength
// by 0.1 and the rotations turn the hue by 15°, left lowering the angle and right raising it: from
// (0.1, 0), left gives 0.1 × (cos 15°, -sin 15°) = (0.0966, -0.0259).
TEST_F(ColorWheelsEditorTest, WheelContextMenuAndDoubleClickEditTheTint)
{
    Host host(200, 260);
    Wheel midtones{wheel(0, 0, -0.6, 0.7)};
    auto* control = host.place(new WheelControl(QStringLiteral("Midtones"), midtones.binding()));
    ASSERT_TRUE(host.show());
    TintWheel* tint = control->tintWheel();
    QStringList items;
    for (QAction* action : tint->menu()->actions())
        items.append(action->text());
    EXPECT_EQ(items, (QStringList{"Center tint", "More tint", "Less tint", "Rotate tint left", "Rotate tint right"}));

    choose(tint, QStringLiteral("More tint"));
    EXPECT_NEAR(midtones.value.x, 0.1, 1e-12);
    EXPECT_NEAR(midtones.value.y, 0, 1e-12);
    choose(tint, QStringLiteral("Rotate tint left"));
    EXPECT_NEAR(midtones.value.x, 0.0966, 5e-5);
    EXPECT_NEAR(midtones.value.y, -0.0259, 5e-5);
    choose(tint, QStringLiteral("Center tint"));
    // A centred puck has no hue to turn, yet the rotation still has an effect: it starts from
    // strength 0.1 at angle 0 and gives (0.0966, 0.0259). "Less tint" then takes that 0.1 away
    // again.
    choose(tint, QStringLiteral("Rotate tint right"));
    EXPECT_NEAR(midtones.value.x, 0.0966, 5e-5);
    EXPECT_NEAR(midtones.value.y, 0.0259, 5e-5);
    choose(tint, QStringLiteral("Less tint"));
    EXPECT_NEAR(midtones.value.x, 0, 1e-12);
    EXPECT_NEAR(midtones.value.y, 0, 1e-12);
    for (int i = 0; i < 12; ++i)
        choose(tint, QStringLiteral("More tint"));
    // Twelve steps of 0.1 would make 1.2, so the strength is held at the rim. The length is
    // compared rather than x and y, because the hue left over after shrinking to almost zero
    // depends on rounding.
    EXPECT_NEAR(std::hypot(midtones.value.x, midtones.value.y), 1, 1e-12);
    EXPECT_EQ(midtones.value.exposure, -0.6);
    EXPECT_EQ(midtones.value.saturation, 0.7);

    // "Center tint" and a double-click each write x = 0, then y = 0, keeping exposure and saturation.
    for (const bool viaMenu : {true, false}) {
        SCOPED_TRACE(viaMenu ? "menu" : "double-click");
        // Assigned past the binding, so the control is refreshed before the action, and the write
        // log is emptied to leave just what the action adds.
        midtones.value = wheel(0.3, -0.4, -0.6, 0.7);
        control->refresh();
        midtones.writes.clear();
        if (viaMenu)
            choose(tint, QStringLiteral("Center tint"));
        else
            QTest::mouseDClick(tint, Qt::LeftButton, {}, QPoint(30, 40));
        // Counted from the end, because the press inside a double-click may move the puck before
        // the reset. The double-click aims off centre at (30, 40), where such a press would give y
        // of about 0.1; at the centre's own height y could be 0 too early and hide the order of
        // the two writes.
        ASSERT_GE(midtones.writes.size(), 2);
        const VideoColorWheel first = midtones.writes[midtones.writes.size() - 2];
        EXPECT_EQ(first.x, 0);
        EXPECT_NE(first.y, 0);
        EXPECT_EQ(midtones.value, wheel(0, 0, -0.6, 0.7));
    }
}

// The readouts round: 0.26 shows as +0.3 and 1.006 as 101%. Spoken percentages are cut off
// instead, so the two can differ for the same value. End and Home take a slider to its limits,
// here 2 stops and a saturation of 0.
TEST_F(ColorWheelsEditorTest, WheelHeaderResetSlidersReadoutsAndAccessibility)
{
    Host host(200, 260);
    Wheel shadows{wheel(0.3, 0.4, 0.26, 1.006)};
    auto* control = host.place(new WheelControl(QStringLiteral("Shadows"), shadows.binding()));
    ASSERT_TRUE(host.show());
    EXPECT_EQ(control->exposureReadout()->text(), QStringLiteral("+0.3"));
    EXPECT_EQ(control->saturationReadout()->text(), QStringLiteral("101%"));
    EXPECT_EQ(control->exposureReadout()->width(), 28);
    EXPECT_EQ(control->saturationReadout()->width(), 31);
    EXPECT_EQ(control->exposureSlider()->accessibleName(), QStringLiteral("Shadows exposure"));
    EXPECT_EQ(control->saturationSlider()->accessibleName(), QStringLiteral("Shadows saturation"));
    EXPECT_EQ(control->exposureSlider()->minimumValue(), -2);
    EXPECT_EQ(control->saturationSlider()->maximumValue(), 2);

    TintWheel* tint = control->tintWheel();
    EXPECT_EQ(accessible(tint, QAccessible::Name), QStringLiteral("Shadows color tint"));
    // hypot(0.3, 0.4) × 100, truncated.
    EXPECT_EQ(accessible(tint, QAccessible::Value),
              QString::number(int(std::hypot(0.3, 0.4) * 100)) + QStringLiteral(" percent tint"));
    EXPECT_EQ(accessible(tint, QAccessible::Help),
              QStringLiteral("Use the tint strength and hue controls from the context menu for keyboard editing."));
    saveScreen(host.window);

    // The light slider writes the exposure and nothing else.
    control->exposureSlider()->setFocus();
    QTest::keyClick(control->exposureSlider(), Qt::Key_End);
    EXPECT_EQ(shadows.value, wheel(0.3, 0.4, 2, 1.006));
    EXPECT_EQ(control->exposureReadout()->text(), QStringLiteral("+2.0"));
    control->saturationSlider()->setFocus();
    QTest::keyClick(control->saturationSlider(), Qt::Key_Home);
    EXPECT_EQ(shadows.value, wheel(0.3, 0.4, 2, 0));
    EXPECT_EQ(control->saturationReadout()->text(), QStringLiteral("0%"));

    QToolButton* reset = control->resetButton();
    EXPECT_EQ(reset->accessibleName(), QStringLiteral("Reset shadows"));
    EXPECT_EQ(reset->toolTip(), QStringLiteral("Reset shadows"));
    shadows.writes.clear();
    QTest::mouseClick(reset, Qt::LeftButton);
    // The header's reset replaces the whole wheel at once, tint included, so it is one write,
    // unlike centring the tint, which writes x and y separately.
    EXPECT_EQ(shadows.writes.size(), 1);
    EXPECT_EQ(shadows.value, VideoColorWheel());
    EXPECT_EQ(control->exposureReadout()->text(), QStringLiteral("+0.0"));
    EXPECT_EQ(control->saturationReadout()->text(), QStringLiteral("100%"));
}

// ---- editor ----

TEST_F(ColorWheelsEditorTest, EditorSlidersEditTheirFieldsWithinTheirRanges)
{
    // Pairs a slider's label and limits with the grade field it edits. The accessor returns a
    // reference into the grade it is given, so the test can use it to build the expected grade.
    struct Row {
        QString label;
        double lower, upper;
        std::function<double&(VideoColorWheels&)> field;
    };
    const QList<Row> rows{
        {QStringLiteral("Exposure · stops"), -2, 2, [](VideoColorWheels& g) -> double& { return g.master.exposure; }},
        {QStringLiteral("Contrast"), 0.5, 1.5, [](VideoColorWheels& g) -> double& { return g.contrast; }},
        {QStringLiteral("Saturation"), 0, 2, [](VideoColorWheels& g) -> double& { return g.master.saturation; }},
        {QStringLiteral("Brightness"), -1, 1, [](VideoColorWheels& g) -> double& { return g.brightness; }},
        {QStringLiteral("Black point"), -1, 1, [](VideoColorWheels& g) -> double& { return g.blackPoint; }},
        {QStringLiteral("Shadows · stops"), -2, 2, [](VideoColorWheels& g) -> double& { return g.shadows.exposure; }},
        {QStringLiteral("Midtones · stops"), -2, 2, [](VideoColorWheels& g) -> double& { return g.midtones.exposure; }},
        {QStringLiteral("Highlights · stops"), -2, 2,
         [](VideoColorWheels& g) -> double& { return g.highlights.exposure; }},
        {QStringLiteral("Temperature · cool / warm"), -1, 1,
         [](VideoColorWheels& g) -> double& { return g.temperature; }},
        {QStringLiteral("Tint · magenta / green"), -1, 1, [](VideoColorWheels& g) -> double& { return g.tint; }},
        {QStringLiteral("Correction mix"), 0, 1, [](VideoColorWheels& g) -> double& { return g.mix; }},
    };
    Host host(380, 1100);
    Grade grade{marked()};
    auto* editor = host.place(new ColorWheelsEditor(grade.binding(), {}, false));
    ASSERT_TRUE(host.show());
    // Both groups start closed, and a field that is hidden cannot take the keyboard focus that
    // typing needs.
    editor->lightGroup()->setExpanded(true);
    editor->setBalanceExpanded(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        EffectSlider* slider = editor->slider(row.label);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->slider()->minimumValue(), row.lower);
        EXPECT_EQ(slider->slider()->maximumValue(), row.upper);
        // Typing past the top stores the upper end, in one write of the whole grade.
        grade.writes.clear();
        // The rows share one grade and their edits pile up, so a row is compared with the grade
        // just before it, not with marked(). The typed 9 lies above the highest limit in the
        // table, which is 2.
        const VideoColorWheels before = grade.value;
        host.type(slider->field(), QStringLiteral("9"));
        ASSERT_EQ(grade.writes.size(), 1);
        VideoColorWheels expected = before;
        row.field(expected) = row.upper;
        EXPECT_EQ(grade.value, expected);
    }
}

// Several controls edit the same number, and a write from one must show in the others with no
// refresh call from the host. Typing -1 on the shadows slider puts the bar at level -0.5, and
// dragging the bar to y = 51 puts the slider at 1.
TEST_F(ColorWheelsEditorTest, EditorControlsOfOneFieldShowEachOthersChanges)
{
    Host host(380, 1100);
    Grade grade{marked()};
    auto* editor = host.place(new ColorWheelsEditor(grade.binding(), {}, false));
    ASSERT_TRUE(host.show());
    EXPECT_FALSE(editor->lightGroup()->isExpanded());
    EXPECT_FALSE(editor->balanceExpanded());
    EXPECT_EQ(editor->section(), Section::color);
    editor->lightGroup()->setExpanded(true);

    // "Shadows · stops" moves the exposure board's Shadows bar, and the reverse.
    editor->setSection(Section::exposure);
    TonalAdjustmentBoard* board = editor->board(Section::exposure);
    ASSERT_TRUE(board->isVisible());
    EffectSlider* shadows = editor->slider(QStringLiteral("Shadows · stops"));
    host.type(shadows->field(), QStringLiteral("-1"));
    EXPECT_EQ(grade.writes.size(), 1);
    EXPECT_DOUBLE_EQ(board->bar(Range::shadows)->level(), -0.5);
    EXPECT_EQ(board->field(Range::shadows)->text(), QStringLiteral("-1"));
    TonalLevelBar* bar = board->bar(Range::shadows);
    drag(bar, {bar->width() / 2.0, 51}, {});
    EXPECT_DOUBLE_EQ(grade.value.shadows.exposure, 1);
    EXPECT_EQ(shadows->field()->text(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(shadows->slider()->doubleValue(), 1);

    // The Global wheel's light slider and the top "Exposure · stops" edit the master wheel.
    editor->setSection(Section::color);
    host.type(editor->slider(QStringLiteral("Exposure · stops"))->field(), QStringLiteral("0.74"));
    EXPECT_EQ(editor->wheelControl(Range::master)->exposureReadout()->text(), QStringLiteral("+0.7"));
    // A wheel edit reaches the binding as one grade.
    grade.writes.clear();
    choose(editor->wheelControl(Range::highlights)->tintWheel(), QStringLiteral("Less tint"));
    ASSERT_EQ(grade.writes.size(), 1);
    // Starts from the result, puts the original highlights back and copies in the new x and y, so
    // the comparison covers the highlights' exposure and saturation. The tint itself goes from (0,
    // 0.4) to (0, 0.3), one step of strength along the same hue.
    VideoColorWheels expected = grade.value;
    EXPECT_NEAR(grade.value.highlights.x, 0, 1e-12);
    EXPECT_NEAR(grade.value.highlights.y, 0.3, 1e-12);
    expected.highlights = marked().highlights;
    expected.highlights.x = grade.value.highlights.x;
    expected.highlights.y = grade.value.highlights.y;
    EXPECT_EQ(grade.value, expected);
}

// Switching sections shows one page and hides the others, and is a matter of view alone: after the
// clicks the binding has seen no write at all.
TEST_F(ColorWheelsEditorTest, EditorSectionsSwitchWithoutChangingTheGrade)
{
    Host host(380, 1100);
    Grade grade{marked()};
    auto* editor = host.place(new ColorWheelsEditor(grade.binding(), {}, false));
    ASSERT_TRUE(host.show());
    QStringList segments;
    for (Section section : allCases<Section>())
        segments.append(editor->sectionButton(section)->text());
    EXPECT_EQ(segments, (QStringList{"Color", "Saturation", "Exposure"}));
    EXPECT_TRUE(editor->wheelsPage()->isVisible());
    EXPECT_FALSE(editor->board(Section::saturation)->isVisible());

    QTest::mouseClick(editor->sectionButton(Section::exposure), Qt::LeftButton);
    EXPECT_EQ(editor->section(), Section::exposure);
    EXPECT_FALSE(editor->wheelsPage()->isVisible());
    EXPECT_TRUE(editor->board(Section::exposure)->isVisible());
    QTest::mouseClick(editor->sectionButton(Section::color), Qt::LeftButton);
    EXPECT_EQ(editor->section(), Section::color);
    EXPECT_TRUE(editor->wheelsPage()->isVisible());
    EXPECT_FALSE(editor->board(Section::exposure)->isVisible());
    EXPECT_TRUE(grade.writes.isEmpty());
    EXPECT_EQ(grade.value, marked());

    const QStringList titles = [&] {
        QStringList list;
        for (Range range : allCases<Range>())
            list.append(editor->wheelControl(range)->title());
        return list;
    }();
    EXPECT_EQ(titles, (QStringList{"Global", "Shadows", "Midtones", "Highlights"}));
    // Global and Shadows side by side, Midtones and Highlights below.
    const auto at = [&](Range range) { return editor->wheelControl(range)->geometry(); };
    EXPECT_EQ(at(Range::master).top(), at(Range::shadows).top());
    EXPECT_LT(at(Range::master).left(), at(Range::shadows).left());
    EXPECT_GT(at(Range::midtones).top(), at(Range::master).bottom());
    EXPECT_EQ(at(Range::midtones).left(), at(Range::master).left());

    // The hint must be visible, whereas the heading just has to exist. Both flags gather over the
    // labels found anywhere below the editor, whatever their order.
    bool note = false, heading = false;
    for (QLabel* label : editor->findChildren<QLabel*>()) {
        note = note
            || (label->isVisible()
                && label->text() == QStringLiteral("Drag toward a color. Double-click to reset the tint."));
        heading = heading || label->text() == QStringLiteral("ADJUSTMENTS");
    }
    EXPECT_TRUE(note);
    EXPECT_TRUE(heading);
}

TEST_F(ColorWheelsEditorTest, WithoutAnActionTheAutomaticRowIsMissing)
{
    Host host(380, 1100);
    Grade grade{marked()};
    // A gain other than 1 would normally bring up the reset button, so its absence here comes from
    // the missing action and not from neutral gains.
    grade.value.whiteBalance.red = 1.2;
    auto* editor = host.place(new ColorWheelsEditor(grade.binding(), {}, false));
    ASSERT_TRUE(host.show());
    EXPECT_EQ(editor->autoBalanceButton(), nullptr);
    EXPECT_EQ(editor->balanceResetButton(), nullptr);
    // Searches the actual children as well, since a null from the accessors would not show that
    // the buttons were never built.
    for (QAbstractButton* button : editor->findChildren<QAbstractButton*>()) {
        EXPECT_NE(button->text(), QStringLiteral("Auto white balance"));
        EXPECT_NE(button->accessibleName(), QStringLiteral("Reset automatic white balance"));
    }
    editor->balanceGroup()->header()->click();
    EXPECT_TRUE(editor->balanceExpanded());
    EXPECT_TRUE(editor->slider(QStringLiteral("Temperature · cool / warm"))->isVisible());
    EXPECT_TRUE(editor->slider(QStringLiteral("Tint · magenta / green"))->isVisible());
}

TEST_F(ColorWheelsEditorTest, AutomaticWhiteBalanceRunsAndItsResetClearsOnlyTheGains)
{
    Host host(380, 1100);
    Grade grade{marked()};
    int requests = 0;
    // Declared ahead of the callback, which captures the variable by reference and uses it while
    // it is still null at construction. This works because the callback runs on a click, after the
    // variable has been assigned.
    ColorWheelsEditor* editor = nullptr;
    // The host's analysis: it reports running, then writes new gains and reports done.
    auto analyse = [&] {
        ++requests;
        editor->setIsAnalyzing(true);
    };
    editor = host.place(new ColorWheelsEditor(grade.binding(), analyse, false));
    ASSERT_TRUE(host.show());
    QPushButton* automatic = editor->autoBalanceButton();
    QToolButton* reset = editor->balanceResetButton();
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->text(), QStringLiteral("Auto white balance"));
    EXPECT_TRUE(automatic->isEnabled());
    EXPECT_FALSE(reset->isVisible()) << "gains of exactly 1";
    EXPECT_EQ(reset->toolTip(), QStringLiteral("Reset automatic white balance"));

    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(automatic->text(), QStringLiteral("Analyzing frame…"));
    EXPECT_FALSE(automatic->isEnabled());
    // A second click while the analysis runs must not start another one: the button is disabled,
    // so the count stays at 1.
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_EQ(requests, 1);

    // The gains are written past the binding, and ending the analysis is what makes the editor
    // look at the grade again and show the reset button.
    grade.value.whiteBalance = {1.1, 1, 0.9};
    editor->setIsAnalyzing(false);
    EXPECT_EQ(automatic->text(), QStringLiteral("Auto white balance"));
    EXPECT_TRUE(automatic->isEnabled());
    EXPECT_TRUE(reset->isVisible());
    saveScreen(host.window, QStringLiteral("balance"));

    // While analysing the reset stays usable.
    editor->setIsAnalyzing(true);
    EXPECT_TRUE(reset->isVisible());
    EXPECT_TRUE(reset->isEnabled());
    grade.writes.clear();
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_EQ(grade.writes.size(), 1);
    // marked() has neutral gains, so it is exactly the grade expected after the reset. Its
    // temperature of 0.3 survives, since that manual setting is separate from the automatic gains.
    VideoColorWheels expected = marked();
    EXPECT_EQ(grade.value, expected);
    EXPECT_FALSE(reset->isVisible());

    // Built while an analysis runs.
    Grade other{marked()};
    auto* running = host.place(new ColorWheelsEditor(
        other.binding(), [] {}, true));
    EXPECT_EQ(running->autoBalanceButton()->text(), QStringLiteral("Analyzing frame…"));
    EXPECT_FALSE(running->autoBalanceButton()->isEnabled());
}

// The editor's reset replaces the entire grade in one write. Neutral is not zero throughout: the
// mix goes from 0.5 to 1, the saturation to 100% and the white balance gains to 1, which also
// hides their reset button.
TEST_F(ColorWheelsEditorTest, ResetAllRestoresTheNeutralGradeInOneWrite)
{
    Host host(380, 1100);
    Grade grade{marked()};
    grade.value.whiteBalance = {1.3, 0.8, 1.1};
    grade.value.blackPoint = 0.2;
    auto* editor = host.place(new ColorWheelsEditor(
        grade.binding(), [] {}, false));
    ASSERT_TRUE(host.show());
    QPushButton* resetAll = editor->resetAllButton();
    EXPECT_EQ(resetAll->text(), QStringLiteral("Reset all color adjustments"));
    QTest::mouseClick(resetAll, Qt::LeftButton);
    ASSERT_EQ(grade.writes.size(), 1);
    EXPECT_EQ(grade.value, VideoColorWheels());
    EXPECT_EQ(grade.value.mix, 1);
    EXPECT_FALSE(grade.value.whiteBalance.isActive());
    EXPECT_EQ(editor->slider(QStringLiteral("Correction mix"))->field()->text(), QStringLiteral("1"));
    EXPECT_FALSE(editor->balanceResetButton()->isVisible());
    EXPECT_EQ(editor->wheelControl(Range::master)->saturationReadout()->text(), QStringLiteral("100%"));
}

// Storing the function in the factory type checks at compile time that their signatures agree. The
// parent is declared after the grade and so is destroyed first, taking the editor with it while
// the binding's target still exists.
TEST_F(ColorWheelsEditorTest, TheFactoryBuildsTheEditor)
{
    Grade grade{marked()};
    const ColorWheelsEditorFactory factory = makeColorWheelsEditor;
    QWidget parent;
    QWidget* view = factory(
        grade.binding(), [] {}, true, &parent);
    auto* editor = qobject_cast<ColorWheelsEditor*>(view);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parent(), &parent);
    EXPECT_TRUE(editor->isAnalyzing());
    EXPECT_NE(editor->autoBalanceButton(), nullptr);
}

TEST_F(ColorWheelsEditorTest, EachSectionIsLaidOutWholeAndGrabbed)
{
    // As the rack shows it: in the scrolling container of a 380 × 660 panel, and at its minimum width.
    for (Section section : allCases<Section>()) {
        for (const int width : {380, EffectPopover::minimumWidth}) {
            SCOPED_TRACE(testing::Message() << rawValue(section).toStdString() << " at " << width);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            auto* popover = new EffectPopover(660);
            column->addWidget(popover);
            Grade grade{marked()};
            // A gain other than 1 makes the white balance reset button appear, and opening both
            // groups below adds their rows, so the layout is checked with more of its content
            // showing.
            grade.value.whiteBalance.blue = 1.2;
            auto* editor = new ColorWheelsEditor(
                grade.binding(), [] {}, false);
            popover->column()->addWidget(editor);
            editor->setSection(section);
            editor->lightGroup()->setExpanded(true);
            editor->setBalanceExpanded(true);
            window.show();
            // Compared with an empty list so that a failure prints the faults found. The editor
            // gets a check of its own below, because inside a scrolling container it can be larger
            // than the part the window shows.
            EXPECT_EQ(layoutFaultsAt(window, QSize(width, 660)), QStringList());
            EXPECT_EQ(layoutFaults(*editor), QStringList());
            // One picture per section is enough, so the narrow width is checked for layout but not
            // saved.
            if (width == 380)
                saveScreen(*editor, rawValue(section).toLower());
        }
    }
}

// Makes pictures and checks no values. The callback builds a fresh window when called and hands
// over its ownership, while the grade stays outside, captured by reference, and outlives those
// windows.
TEST_F(ColorWheelsEditorTest, TheWheelsInEachAppearance)
{
    Grade grade{marked()};
    saveScreenInEachAppearance([&grade] {
        auto window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(new ColorWheelsEditor(
            grade.binding(), [] {}, false));
        window->resize(380, 900);
        return window;
    });
}
