/*
 * Checks the rules for showing and reading numbers, and drives the settings editor with real
 * clicks and keys. The fixture holds one settings value and binds the editor to it, so a test sets
 * it up, makes the editor, acts on a widget and reads the value back. A change made directly to
 * the settings shows only after refresh(). Each editor test runs in its own window and under a
 * fixed locale.
 */
#include "red/ui/REDSettingsEditor.h"

#include "red/REDSettingsRules.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <limits>
#include <memory>

namespace {

// The binding's two functions read and replace the settings member, and each replacement adds to
// the write count. That lets a test tell an edit that stored nothing from one that stored the same
// value.
class REDSettingsEditorTest : public ::testing::Test {
protected:
    // Pinned so that texts such as "1,600" do not depend on the machine's own locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override
    {
        // The editor goes first, so it never lives under the restored locale.
        editor.reset();
        QLocale::setDefault(QLocale::system());
    }

    // Call it after setting up the settings, so the editor opens with them. A failed ASSERT in
    // here leaves only this function, not the test.
    void make()
    {
        editor = std::make_unique<REDSettingsEditor>(EditorBinding<REDRawSettings>{[this] { return settings; },
                                                                                   [this](const REDRawSettings& s) {
                                                                                       settings = s;
                                                                                       ++writes;
                                                                                   }});
        editor->resize(480, 632); // the room the raw panel gives it
        editor->show();
        // The isVisible() checks need a window that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Joins text and stored code, as in "Low=0", so one list comparison covers the order, the
    // wording and the codes.
    static QStringList items(const QComboBox& box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i) + QStringLiteral("=") + box.itemData(i).toString();
        return texts;
    }

    REDRawSettings settings;
    int writes = 0;
    // Declared last and so destroyed first, before the settings and the counter that its binding
    // refers to.
    std::unique_ptr<REDSettingsEditor> editor;
};

} // namespace

TEST(REDSettingsRules, ReadoutsShowOneDigitInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(REDSettingsRules::readout(-2.5, english), QStringLiteral("-2.5"));
    EXPECT_EQ(REDSettingsRules::readout(-2.5, german), QStringLiteral("-2,5"));
    EXPECT_EQ(REDSettingsRules::readout(8, english), QStringLiteral("8.0"));
    // One digit would turn -0.04 into "-0.0"; the sign has to go.
    EXPECT_EQ(REDSettingsRules::readout(-0.04, english), QStringLiteral("0.0")) << "no negative zero";
    EXPECT_EQ(REDSettingsRules::readout(33.36, german), QStringLiteral("33,4"));
}

// Range checks are not this function's job: 99 and -5 pass as they are. It only rounds to the
// nearest integer and stops at the limits of int, since 1e12 does not fit.
TEST(REDSettingsRules, TypedIntegersPassUnvalidated)
{
    EXPECT_EQ(REDSettingsRules::typedInteger(99), 99);
    EXPECT_EQ(REDSettingsRules::typedInteger(60000), 60000);
    EXPECT_EQ(REDSettingsRules::typedInteger(-5), -5);
    EXPECT_EQ(REDSettingsRules::typedInteger(1600.6), 1601);
    EXPECT_EQ(REDSettingsRules::typedInteger(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(REDSettingsRules::typedInteger(-1e12), std::numeric_limits<int>::min());
}

// The test leaves the camera switch at its default, which is on, while the manual values are
// already set. Hidden rows must not mean lost values.
TEST_F(REDSettingsEditorTest, CameraValuesHideTheManualRowsWithoutClearingThem)
{
    settings.iso = 1600;
    settings.kelvin = 3200;
    settings.tint = 12.5;
    make();
    EXPECT_TRUE(editor->cameraToggle()->isChecked());
    EXPECT_FALSE(editor->manualRow()->isVisible());
    EXPECT_FALSE(editor->tintRow()->isVisible());
    EXPECT_TRUE(editor->exposureSlider()->isVisible());
    EXPECT_TRUE(editor->toneMapPicker()->isVisible());
    EXPECT_TRUE(editor->rollOffPicker()->isVisible());
    saveScreen(*editor, QStringLiteral("camera"));

    QTest::mouseClick(editor->cameraToggle(), Qt::LeftButton);
    EXPECT_FALSE(settings.useCameraWhiteBalance);
    // One click makes exactly one write.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(editor->manualRow()->isVisible());
    EXPECT_TRUE(editor->tintRow()->isVisible());
    EXPECT_EQ(editor->isoField()->text(), QStringLiteral("1,600"));
    EXPECT_EQ(editor->kelvinField()->text(), QStringLiteral("3,200"));
    EXPECT_EQ(editor->tintReadout()->text(), QStringLiteral("12.5"));
    // Checked with the manual rows open, when the most rows have to fit the panel.
    EXPECT_EQ(layoutFaultsAt(*editor, QSize(480, 632)), QStringList());
    saveScreen(*editor, QStringLiteral("manual"));

    QTest::mouseClick(editor->cameraToggle(), Qt::LeftButton);
    EXPECT_TRUE(settings.useCameraWhiteBalance);
    EXPECT_EQ(settings.iso, 1600) << "hiding keeps the manual values";
    EXPECT_EQ(settings.tint, 12.5);
}

TEST_F(REDSettingsEditorTest, TypedIsoAndKelvinReachTheSettingsAsTheyAre)
{
    settings.useCameraWhiteBalance = false;
    make();
    // The member pointer lets the ISO and Kelvin cases share one loop.
    struct Case {
        NumberField* field;
        QString typed;
        int REDRawSettings::*key;
        int stored;
    };
    for (const Case& c : {Case{editor->isoField(), QStringLiteral("99"), &REDRawSettings::iso, 99},
                          Case{editor->isoField(), QStringLiteral("2,500"), &REDRawSettings::iso, 2500},
                          Case{editor->kelvinField(), QStringLiteral("60000"), &REDRawSettings::kelvin, 60000},
                          Case{editor->kelvinField(), QStringLiteral("1700"), &REDRawSettings::kelvin, 1700}}) {
        c.field->setFocus();
        // Selecting everything makes the typed text replace the old value instead of joining it.
        c.field->selectAll();
        QTest::keyClicks(c.field, c.typed);
        // Return commits the entry. "2,500" shows that the group separator is accepted and stored
        // as 2500.
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_EQ(settings.*c.key, c.stored) << c.typed.toStdString();
    }
    // By now the settings hold the last value typed into each field: ISO 2500 and 1700 K.
    EXPECT_THROW(settings.validate(), std::exception) << "out-of-range values are refused only when decoded";

    // Text that is no number is dropped; the field shows the stored value again.
    const int before = writes;
    editor->isoField()->setFocus();
    editor->isoField()->selectAll();
    QTest::keyClicks(editor->isoField(), QStringLiteral("fast"));
    QTest::keyClick(editor->isoField(), Qt::Key_Return);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(editor->isoField()->text(), QStringLiteral("2,500"));
}

TEST_F(REDSettingsEditorTest, ExposureSliderWritesAndReadsInTheLocale)
{
    settings.exposure = -2.5;
    make();
    EXPECT_EQ(editor->exposureReadout()->text(), QStringLiteral("-2.5"));
    EXPECT_EQ(editor->exposureSlider()->minimumValue(), -8);
    EXPECT_EQ(editor->exposureSlider()->maximumValue(), 8);
    EXPECT_EQ(editor->tintSlider()->minimumValue(), -100);
    EXPECT_EQ(editor->tintSlider()->maximumValue(), 100);

    editor->exposureSlider()->setFocus();
    // End moves the slider to its maximum, here 8.
    QTest::keyClick(editor->exposureSlider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(settings.exposure, 8);
    EXPECT_EQ(editor->exposureReadout()->text(), QStringLiteral("8.0"));

    settings.exposure = -2.5;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The settings were changed behind the editor's back, so it has to be told. The same call
    // picks up the new default locale, hence the decimal comma.
    editor->refresh();
    EXPECT_EQ(editor->exposureReadout()->text(), QStringLiteral("-2,5"));
    saveScreen(*editor, QStringLiteral("german"));
}

TEST_F(REDSettingsEditorTest, OutputSpaceDecidesTheNoteTheButtonAndThePickers)
{
    struct Case {
        REDOutputSpace output;
        bool warning;
        bool pickers;
    };
    make();
    for (const Case& c : {Case{REDOutputSpace::rec709, false, true}, Case{REDOutputSpace::srgb, true, true},
                          Case{REDOutputSpace::wideGamutLog, true, false}}) {
        settings.output = c.output;
        editor->refresh();
        // Names the case in failure messages and in the saved screen.
        const QString name = rawValue(c.output);
        EXPECT_EQ(editor->outputWarning()->isVisible(), c.warning) << name.toStdString();
        EXPECT_EQ(editor->rec709Button()->isVisible(), c.warning) << name.toStdString();
        EXPECT_EQ(editor->toneMapRow()->isVisible(), c.pickers) << name.toStdString();
        EXPECT_EQ(editor->rollOffRow()->isVisible(), c.pickers) << name.toStdString();
        EXPECT_EQ(layoutFaultsAt(*editor, QSize(480, 632)), QStringList()) << name.toStdString();
        saveScreen(*editor, name);
    }
    EXPECT_EQ(editor->outputWarning()->text(), QStringLiteral("This video editor currently delivers Rec.709. Convert "
                                                              "the RAW output setting before rendering."));

    // Only the output changes.
    settings.exposure = 1.5;
    // No refresh follows, so the button has to work from the settings as they are at the click,
    // not from what the editor last showed. The output is still the log one from the last round of
    // the loop.
    settings.toneMap = 2;
    const REDRawSettings before = settings;
    QTest::mouseClick(editor->rec709Button(), Qt::LeftButton);
    REDRawSettings expected = before;
    // The expected value is a copy with one field changed; comparing whole structs catches a side
    // effect on any compared field.
    expected.output = REDOutputSpace::rec709;
    EXPECT_EQ(settings, expected);
    EXPECT_FALSE(editor->outputWarning()->isVisible());
    EXPECT_TRUE(editor->toneMapRow()->isVisible());
}

// The codes cannot be guessed from the wording: "None" is 3 for the tone map but 0 for the
// roll-off.
TEST_F(REDSettingsEditorTest, PickersCarryTheIntegerCodes)
{
    settings.toneMap = 7; // kept from a stored project: no item
    make();
    EXPECT_EQ(items(*editor->toneMapPicker()),
              (QStringList{"Low=0", "Medium=1", "High=2", "None=3"}));
    EXPECT_EQ(items(*editor->rollOffPicker()),
              (QStringList{"None=0", "Hard=1", "Medium=2", "Soft=3", "Very soft=4"}));
    // No item carries code 7, so nothing is selected, rather than a wrong item being shown.
    EXPECT_EQ(editor->toneMapPicker()->currentIndex(), -1);
    EXPECT_EQ(editor->rollOffPicker()->currentText(), QStringLiteral("Soft"));

    editor->toneMapPicker()->setFocus();
    // End picks the last item, "None", with code 3; Home below picks the first roll-off item, also
    // "None", with code 0.
    QTest::keyClick(editor->toneMapPicker(), Qt::Key_End);
    EXPECT_EQ(settings.toneMap, 3);
    editor->rollOffPicker()->setFocus();
    QTest::keyClick(editor->rollOffPicker(), Qt::Key_Home);
    EXPECT_EQ(settings.rollOff, 0);
    // Writing the roll-off leaves the tone map chosen before it alone.
    EXPECT_EQ(settings.toneMap, 3);
}
