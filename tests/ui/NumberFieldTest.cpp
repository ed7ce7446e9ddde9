/*
 * Drives NumberField and DoubleSlider with key events and counts their signals with QSignalSpy.
 * The tests first set a value from code, which must leave the count alone, and then act as the
 * user, which must raise it. The first number test also depends on the default locale, which
 * LocaleScope changes for one turn of the loop at a time.
 */
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the body under a locale and puts the default back.
struct LocaleScope {
    // A default-constructed QLocale is a copy of the current default. Members are initialised
    // before the constructor body runs, so this holds the old default, not the new one.
    QLocale previous;
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous); }
};

} // namespace

TEST(NumberField, ShowsAndReadsNumbersInTheUsersLocale)
{
    struct Case {
        QLocale locale;
        double value;
        QString shown;
        QString typed;
        double read;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 2, "2.00", "1.5", 1.5},
        {QLocale(QLocale::German, QLocale::Germany), 2.5, "2,50", "1,25", 1.25},
        // A point still reads where the locale writes a comma.
        {QLocale(QLocale::German, QLocale::Germany), 0, "0,00", "3.5", 3.5},
        {QLocale(QLocale::English, QLocale::UnitedStates), -1.234, "-1.23", "-7", -7},
    };
    for (const Case& c : cases) {
        // Declared before the field, so the field is built, used and destroyed under the case's
        // locale, and the old default returns after that.
        const LocaleScope scope(c.locale);
        NumberField field(2);
        QSignalSpy committed(&field, &NumberField::committed);
        field.setValue(c.value);
        EXPECT_EQ(field.text(), c.shown);
        EXPECT_EQ(committed.count(), 0);
        field.show();
        field.setFocus();
        // With the text selected, the typed characters replace the value shown; otherwise they
        // would join what setValue wrote, such as "2.00".
        field.selectAll();
        QTest::keyClicks(&field, c.typed);
        EXPECT_EQ(committed.count(), 0);
        QTest::keyClick(&field, Qt::Key_Return);
        // This has to stop the test on failure, because front() on an empty spy is not valid.
        ASSERT_EQ(committed.count(), 1) << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(committed.front().front().toDouble(), c.read) << c.typed.toStdString();
    }
}

TEST(NumberField, TextThatIsNoNumberCommitsNaNAndFocusOutCommitsOnlyEdits)
{
    NumberField field(2);
    QWidget other;
    field.show();
    QSignalSpy committed(&field, &NumberField::committed);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, "abc");
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_TRUE(std::isnan(committed.front().front().toDouble()));

    // Leaving without typing commits nothing; leaving after typing commits once.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The event goes straight to the field, so the check does not depend on the window system
    // making a window active.
    QApplication::sendEvent(&field, &out);
    EXPECT_EQ(committed.count(), 1);
    QTest::keyClicks(&field, "4");
    QApplication::sendEvent(&field, &out);
    EXPECT_EQ(committed.count(), 2);
}

TEST(DoubleSlider, MapsTheRangeAndReportsOnlyUserMoves)
{
    DoubleSlider slider(1, 3);
    QSignalSpy moved(&slider, &DoubleSlider::moved);
    slider.setDoubleValue(2);
    // 2 lies halfway between 1 and 3, so it maps to half of the integer steps.
    EXPECT_EQ(slider.value(), DoubleSlider::steps / 2);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 2);
    slider.setDoubleValue(10); // clamped
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 3);
    // NaN compares false with both bounds, so it needs a rule of its own: the slider goes to its
    // lower bound, 1.
    slider.setDoubleValue(std::nan(""));
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 1);
    EXPECT_EQ(moved.count(), 0);

    slider.resize(200, 24);
    slider.show();
    slider.setFocus();
    // The NaN left the slider at 1, so End is a real change up to 3, and Home is then a real
    // change back to 1.
    QTest::keyClick(&slider, Qt::Key_End);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_DOUBLE_EQ(moved.back().front().toDouble(), 3);
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(moved.back().front().toDouble(), 1);
}
