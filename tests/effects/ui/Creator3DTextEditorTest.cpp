/*
 * Drives a real, shown 3D text editor with synthetic mouse and key input, and compares what it
 * displays with what it stores. The fixture plays the host: the editor reads and writes the
 * fixture's configuration through a binding, and the setters count their calls, so a test can tell
 * a missing write from one that stored the same value. Tests that need the widget call make()
 * first, since the editor pointer is empty before it. An optional second binding supplies a face
 * colour held outside the configuration.
 */
#include "effects/ui/Creator3DTextEditor.h"

#include "effects/ui/Creator3DColorWell.h"
#include "effects/ui/Creator3DOrientationAnglesEditor.h"

#include "support/ScreenGrab.h"

#include "model/Creator3DOrientation.h"
#include "ui/DisclosureGroup.h"
#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

class Creator3DTextEditorTest : public ::testing::Test {
protected:
    // A fixed US locale keeps the expected texts and the typed "12.5" independent of the machine,
    // where a comma might be the decimal sign.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override
    {
        editor.reset();
        QLocale::setDefault(QLocale::system());
    }

    // With separateFace false the optional stays empty and the face colour comes from
    // configuration.frontColor; with true it comes from hostFace. The bindings capture the
    // fixture, so the editor must not outlive it.
    void make(bool separateFace)
    {
        std::optional<EditorBinding<QString>> face;
        if (separateFace)
            face = EditorBinding<QString>{[this] { return hostFace; },
                                          [this](const QString& text) {
                                              hostFace = text;
                                              ++faceWrites;
                                          }};
        editor = std::make_unique<Creator3DTextEditor>(
            EditorBinding<Creator3DTextConfiguration>{[this] { return configuration; },
                                                      [this](const Creator3DTextConfiguration& next) {
                                                          configuration = next;
                                                          ++writes;
                                                      }},
            face);
        editor->resize(300, editor->sizeHint().height());
        editor->show();
        // Focus and clicks need a window that is on screen. On failure ASSERT_TRUE returns from
        // this helper only, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }

    // Replaces the field's whole text and commits it with Return. Without selectAll() the keys
    // could join the old text instead of replacing it.
    void type(NumberField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    Creator3DTextConfiguration configuration;
    QString hostFace = QStringLiteral("#ff8000");
    int writes = 0;
    int faceWrites = 0;
    std::unique_ptr<Creator3DTextEditor> editor;
};

TEST_F(Creator3DTextEditorTest, ShowsTheDefaultsWithBothSectionsCollapsed)
{
    make(false);
    EXPECT_FALSE(editor->orientationSection()->isExpanded());
    EXPECT_FALSE(editor->lightingSection()->isExpanded());
    const struct {
        Creator3DTextEditor::Row row;
        const char* text;
    } cases[] = {
        {Creator3DTextEditor::depth, "20%"},     {Creator3DTextEditor::bevel, "1%"},
        {Creator3DTextEditor::direction, "-35°"}, {Creator3DTextEditor::height, "40°"},
        {Creator3DTextEditor::keyLight, "100%"}, {Creator3DTextEditor::fill, "45%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor->row(c.row).value->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(editor->material()->currentText(), QStringLiteral("Satin"));
    EXPECT_EQ(editor->faceColor()->shown(), QColor(0xF4, 0xEE, 0xE2));
    saveScreen(*editor, QStringLiteral("collapsed"));

    QTest::mouseClick(editor->orientationSection()->header(), Qt::LeftButton);
    QTest::mouseClick(editor->lightingSection()->header(), Qt::LeftButton);
    // Open sections need more height, so the widget takes its new size hint before the screen is
    // saved.
    editor->resize(300, editor->sizeHint().height());
    EXPECT_TRUE(editor->orientationSection()->isExpanded());
    EXPECT_TRUE(editor->lightingSection()->isExpanded());
    // sync() must refresh the values without folding sections the user has opened.
    editor->sync();
    EXPECT_TRUE(editor->lightingSection()->isExpanded());
    saveScreen(*editor, QStringLiteral("expanded"));
    // Opening sections and syncing only change the display, so neither may store anything.
    EXPECT_EQ(writes, 0);
}

TEST_F(Creator3DTextEditorTest, RoundsHalvesAwayFromZero)
{
    // With true the number is a fraction shown as a percentage, otherwise degrees. 0.125 is 12.5
    // percent and rounds to 13; rounding halves to even would give 12 here and 0 for -0.5.
    EXPECT_EQ(Creator3DTextEditor::valueText(0.125, true), QStringLiteral("13%"));
    EXPECT_EQ(Creator3DTextEditor::valueText(-0.5, false), QString::fromUtf8("-1°"));
    EXPECT_EQ(Creator3DTextEditor::valueText(179.4, false), QString::fromUtf8("179°"));
}

TEST_F(Creator3DTextEditorTest, SlidersMaterialAndResetWriteTheConfiguration)
{
    make(false);
    const Creator3DTextEditor::SliderRow& depth = editor->row(Creator3DTextEditor::depth);
    depth.slider->setFocus();
    // End moves the slider to its maximum, so this also pins depth's upper limit at 0.8.
    QTest::keyClick(depth.slider, Qt::Key_End);
    EXPECT_DOUBLE_EQ(configuration.depth, 0.8);
    EXPECT_EQ(depth.value->text(), QStringLiteral("80%"));

    editor->material()->setFocus();
    QTest::keyClick(editor->material(), Qt::Key_Down);
    EXPECT_EQ(configuration.material, Creator3DTextConfiguration::Material::metal);

    // These assignments bypass the editor, so the reset has to store every default, not just undo
    // what was changed through its own controls.
    configuration.frontColor = QStringLiteral("000000");
    configuration.sideColor = QStringLiteral("111111");
    configuration.lightIntensity = 2.5;
    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    EXPECT_EQ(configuration, Creator3DTextConfiguration());
    EXPECT_EQ(configuration.frontColor, QStringLiteral("F4EEE2"));
    EXPECT_EQ(configuration.sideColor, QStringLiteral("6C7FA9"));
    EXPECT_EQ(depth.value->text(), QStringLiteral("20%"));
}

TEST_F(Creator3DTextEditorTest, AHostsFaceColourIsEditedApartAndKeptByReset)
{
    make(true);
    EXPECT_EQ(editor->faceColor()->shown(), QColor(255, 128, 0)); // "#" and lower case read
    // The injected picker answers at once, where a dialog would wait for a user. Its green of 0.5
    // scales to 127.5 and is stored as 128, hex 80, hence "0080FF".
    editor->faceColor()->setPicker([](const QColor&, const QString& title, QWidget*) {
        EXPECT_EQ(title, QStringLiteral("Face"));
        return QColor::fromRgbF(0.0, 0.5, 1.0);
    });
    QTest::mouseClick(editor->faceColor(), Qt::LeftButton);
    EXPECT_EQ(hostFace, QStringLiteral("0080FF"));
    EXPECT_EQ(configuration.frontColor, QStringLiteral("F4EEE2"));

    // An invalid QColor means that no colour was chosen, so nothing may be stored.
    editor->sideColor()->setPicker([](const QColor&, const QString&, QWidget*) { return QColor(); });
    QTest::mouseClick(editor->sideColor(), Qt::LeftButton); // cancelled
    EXPECT_EQ(writes, 0);

    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    // Reset leaves the colour that the host owns, and the one face write is still the picker's.
    EXPECT_EQ(hostFace, QStringLiteral("0080FF"));
    EXPECT_EQ(faceWrites, 1);
}

TEST_F(Creator3DTextEditorTest, AngleFieldsClampIgnoreTextAndPresetsApply)
{
    make(false);
    // The angle fields lie in this section, which starts collapsed; they must be shown to take
    // focus and clicks.
    QTest::mouseClick(editor->orientationSection()->header(), Qt::LeftButton);
    Creator3DOrientationAnglesEditor* angles = editor->anglesEditor();
    using A = Creator3DOrientationAnglesEditor;
    EXPECT_EQ(angles->field(A::turn)->text(), QStringLiteral("-18"));
    EXPECT_EQ(angles->field(A::turn)->accessibleName(), QStringLiteral("3D turn degrees"));

    type(angles->field(A::turn), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(configuration.yaw, 85);
    // Wrapping -200 would give 160, so the result tells the two behaviours apart.
    type(angles->field(A::roll), QStringLiteral("-200"));
    EXPECT_DOUBLE_EQ(configuration.roll, -180); // clamped, not wrapped
    type(angles->field(A::tilt), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(configuration.pitch, 12.5);
    // Counted after the valid edits, so the comparison shows that "abc" causes no write, not even
    // one of the old value.
    const int before = writes;
    type(angles->field(A::tilt), QStringLiteral("abc"));
    EXPECT_EQ(writes, before);
    EXPECT_DOUBLE_EQ(configuration.pitch, 12.5);

    QTest::mouseClick(angles->resetButton(A::tilt), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(configuration.pitch, 0);
    EXPECT_DOUBLE_EQ(configuration.yaw, 85);

    ASSERT_EQ(angles->presetButton(1)->text(), QStringLiteral("Left"));
    QTest::mouseClick(angles->presetButton(1), Qt::LeftButton);
    // Comparing orientations covers all the angles at once: the preset must also replace the typed
    // turn of 85 and roll of -180.
    EXPECT_EQ(Creator3DOrientation(configuration), Creator3DOrientation(-30, 0, 0));

    // The preset left roll at 0, so it needs a new value for the reset to clear.
    configuration.roll = 40;
    QTest::mouseClick(angles->resetOrientationButton(), Qt::LeftButton);
    EXPECT_EQ(Creator3DOrientation(configuration), Creator3DOrientation(0, 0, 0));

    // The binding itself drops values that are not finite.
    A::angleBinding(EditorBinding<Creator3DTextConfiguration>::to(configuration), &Creator3DTextConfiguration::yaw, -85,
                    85)
        .setValue(std::numeric_limits<double>::quiet_NaN());
    // The orientation reset left yaw at 0. Range comparisons with NaN are false, so clamping alone
    // could let it through.
    EXPECT_DOUBLE_EQ(configuration.yaw, 0);
    saveScreen(*editor);
}
