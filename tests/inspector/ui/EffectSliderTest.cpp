/*
 * Drives an effect slider with key events and checks that the bound value, the number of writes,
 * the field's text and the handle agree afterwards. A test binds a Parameter to a slider, adds it
 * to a SliderWindow and shows the window before sending input, because typing and committing by
 * leaving the field both rely on keyboard focus. The fixture sets the default locale first, since
 * the expected texts depend on its separators. A value changed behind the binding is checked after
 * a call to refresh().
 */
#include "inspector/ui/EffectSlider.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// A value behind a binding that counts its writes.
struct Parameter {
    double value = 0;
    int writes = 0;

    // Both lambdas capture this, so the Parameter must stay at one address for as long as the
    // slider may read or write through the binding.
    EditorBinding<double> binding()
    {
        return {[this] { return value; },
                [this](const double& next) {
                    value = next;
                    ++writes;
                }};
    }
};

// A slider in an active window, with a spare field to move the focus to.
class SliderWindow {
public:
    // Inserts before the last item, the spare field, so sliders stack in the order they are added.
    // With only the spare present count() is 1 and the slider goes to index 0.
    EffectSlider* add(const QString& label, Parameter& parameter, EffectSlider::Range range,
                      EffectSlider::LabelText text = EffectSlider::LabelText::fixed)
    {
        auto* slider = new EffectSlider(label, parameter.binding(), range, text, &window);
        column->insertWidget(column->count() - 1, slider);
        return slider;
    }

    // Returns false when the window does not become active in time; callers assert on the result
    // because the focus changes that follow need an active window. Focus starts in the spare field
    // so that no slider begins as the one being edited.
    bool show()
    {
        window.resize(320, 100);
        window.show();
        window.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&window);
        spare->setFocus();
        return active;
    }

    // Types into the field, replacing its text, and commits with Return or by leaving the field.
    void type(EffectSlider* slider, const QString& text, bool viaReturn = true)
    {
        NumberField* field = slider->field();
        field->setFocus();
        field->selectAll();
        // Empties the field first, so an empty text, for which keyClicks() sends nothing, is still
        // committed as an empty field.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        if (viaReturn)
            QTest::keyClick(field, Qt::Key_Return);
        // Runs after Return too, so a field that committed on Return and again on losing focus
        // would be caught as two writes.
        spare->setFocus();
    }

    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);
    // The initializer uses window and column, so it must stay declared after both: members are
    // initialized in declaration order.
    QLineEdit* spare = [this] {
        auto* field = new QLineEdit(&window);
        column->addWidget(field);
        return field;
    }();
};

class EffectSliderTest : public ::testing::Test {
protected:
    // The default locale is process-wide. TearDown restores the system locale so that neither this
    // one nor one set inside a test carries over.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(EffectSliderTest, TypedNumbersAreHeldToTheRange)
{
    struct Case {
        QString typed;
        bool viaReturn;
        double stored;
        QString shown;
        int writes;
    };
    // The rows run in order on one slider, so each starts from the value the previous one left.
    // Finite numbers are clamped: 5 becomes 1 and -3 becomes 0. Rejected input writes nothing and
    // the field goes back to the 0.5 stored by the fourth row; 1e400 is among the rejected because
    // it exceeds what a double can hold.
    const QList<Case> cases{
        {QStringLiteral("5"), true, 1, QStringLiteral("1"), 1},
        {QStringLiteral("-3"), false, 0, QStringLiteral("0"), 1},
        {QStringLiteral("0.123"), true, 0.123, QStringLiteral("0.12"), 1},
        {QStringLiteral("0.5"), false, 0.5, QStringLiteral("0.5"), 1},
        {QStringLiteral("loud"), true, 0.5, QStringLiteral("0.5"), 0}, // not a number
        {QStringLiteral(""), true, 0.5, QStringLiteral("0.5"), 0},
        {QStringLiteral("inf"), true, 0.5, QStringLiteral("0.5"), 0},
        {QStringLiteral("nan"), true, 0.5, QStringLiteral("0.5"), 0},
        {QStringLiteral("1e400"), true, 0.5, QStringLiteral("0.5"), 0},
    };
    SliderWindow w;
    Parameter mix{0.25};
    EffectSlider* slider = w.add(QStringLiteral("Mix"), mix, {0, 1});
    ASSERT_TRUE(w.show());
    EXPECT_EQ(slider->field()->text(), QStringLiteral("0.25"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        mix.writes = 0;
        w.type(slider, c.typed, c.viaReturn);
        EXPECT_EQ(mix.value, c.stored);
        EXPECT_EQ(mix.writes, c.writes);
        EXPECT_EQ(slider->field()->text(), c.shown);
        // For 0.123 the field shows 0.12 while the handle stands at the full stored value, so
        // display rounding must not leak into either.
        EXPECT_DOUBLE_EQ(slider->slider()->doubleValue(), c.stored);
    }
}

TEST_F(EffectSliderTest, ANonFiniteNumberReachingTheFieldWritesNothing)
{
    SliderWindow w;
    Parameter gain{0.5};
    EffectSlider* slider = w.add(QStringLiteral("Gain"), gain, {0, 2});
    ASSERT_TRUE(w.show());
    for (const double typed : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        // Emitting the signal directly skips the field's own parsing and tests the slider's
        // handling alone. Infinity must be dropped rather than clamped to 2, and NaN compares
        // false with both bounds, so a range check by comparison alone may let it through.
        emit slider->field()->committed(typed);
        EXPECT_EQ(gain.writes, 0) << typed;
        EXPECT_EQ(gain.value, 0.5);
    }
}

TEST_F(EffectSliderTest, LargeRangesShowTheLocalesDigitGrouping)
{
    SliderWindow w;
    Parameter cutoff{6500};
    EffectSlider* slider = w.add(QStringLiteral("Cutoff"), cutoff, {2000, 12000});
    ASSERT_TRUE(w.show());
    EXPECT_EQ(slider->field()->text(), QStringLiteral("6,500"));
    // 1 is below the minimum of 2000, so it is raised to 2000 and then shown with the group
    // separator.
    w.type(slider, QStringLiteral("1"));
    EXPECT_EQ(cutoff.value, 2000);
    EXPECT_EQ(slider->field()->text(), QStringLiteral("2,000"));
    w.type(slider, QStringLiteral("9,250.5"));
    EXPECT_EQ(cutoff.value, 9250.5);
    EXPECT_EQ(slider->field()->text(), QStringLiteral("9,250.5"));

    // Another locale reads and shows its own separators.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // This slider is created after the default locale changed. Ungrouped input is accepted:
    // 7500,25 is stored as 7500.25 and shown as 7.500,25.
    Parameter other{6500};
    EffectSlider* german = w.add(QStringLiteral("Frequenz"), other, {2000, 12000});
    EXPECT_EQ(german->field()->text(), QStringLiteral("6.500"));
    w.type(german, QStringLiteral("7500,25"));
    EXPECT_EQ(other.value, 7500.25);
    EXPECT_EQ(german->field()->text(), QStringLiteral("7.500,25"));
}

TEST_F(EffectSliderTest, TheSliderWritesInsideTheRangeAndTheRowIsLaidOutAsDrawn)
{
    SliderWindow w;
    Parameter amount{0.3};
    const QString label = QStringLiteral("Highlight recovery strength");
    EffectSlider* slider = w.add(label, amount, {-1, 1}, EffectSlider::LabelText::outside);
    Parameter exposure{0};
    EffectSlider* short_ = w.add(QStringLiteral("Exposure"), exposure, {-2, 2});
    Parameter rumble{80};
    const QString fixedLabel = QStringLiteral("Remove low rumble (Hz)");
    EffectSlider* wrapped = w.add(fixedLabel, rumble, {0, 1000});
    ASSERT_TRUE(w.show());

    slider->slider()->setFocus();
    // End and Home jump to the two ends of the range -1 to 1, which shows that the handle's limits
    // are the range given to add().
    QTest::keyClick(slider->slider(), Qt::Key_End);
    EXPECT_EQ(amount.value, 1);
    QTest::keyClick(slider->slider(), Qt::Key_Home);
    EXPECT_EQ(amount.value, -1);
    EXPECT_EQ(slider->field()->text(), QStringLiteral("-1"));
    EXPECT_TRUE(slider->slider()->accessibleName() == label);

    EXPECT_EQ(slider->label()->width(), 100);
    EXPECT_EQ(slider->field()->width(), 62);
    // The cast is unchecked, so the slider's top layout has to remain a QHBoxLayout.
    EXPECT_EQ(static_cast<QHBoxLayout*>(slider->layout())->spacing(), 8);
    // The visible text is shortened in the outside mode, so the tooltip and the accessible names
    // must carry the whole label.
    EXPECT_EQ(slider->label()->toolTip(), label);
    EXPECT_TRUE(slider->label()->text().endsWith(QChar(0x2026))) << "cut at the tail";
    EXPECT_EQ(short_->label()->text(), QStringLiteral("Exposure"));
    // A fixed label keeps its whole text on two lines within the same column.
    EXPECT_EQ(wrapped->label()->text(), fixedLabel);
    EXPECT_EQ(wrapped->label()->width(), 100);
    EXPECT_TRUE(wrapped->label()->wordWrap());
    EXPECT_GE(wrapped->label()->height(), 2 * wrapped->label()->fontMetrics().height());
    EXPECT_EQ(slider->field()->accessibleName(), label + QStringLiteral(" value"));
    EXPECT_EQ(short_->field()->accessibleName(), QStringLiteral("Exposure value"));
    EXPECT_EQ(layoutFaults(w.window), QStringList());
    saveScreen(w.window);

    // The owner changes the value elsewhere.
    exposure.value = 1.5;
    // The assignment bypasses the binding's setter, so the slider is told to read the value again.
    short_->refresh();
    EXPECT_EQ(short_->field()->text(), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(short_->slider()->doubleValue(), 1.5);
}
