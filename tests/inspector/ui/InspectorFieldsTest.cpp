/*
 * Exercises the inspector's controls as their users do and checks the value behind each binding
 * together with the text shown. Some controls are bound to a local double; others read and write
 * the design of the recording session that the fixture starts, where edit() changes the design
 * from outside and binding gives its current value. Controls pick up outside changes on refresh().
 * Tests that type or use keys need the window to be active first, which show() reports.
 */
#include "inspector/ui/InspectorFields.h"

#include "editor/session/RecordingSessionFixture.h"

#include "support/ScreenGrab.h"

#include "ui/DoubleSlider.h"
#include "ui/NumberField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace TimelineTestProject;

namespace {

// A column of controls in an active window, with a spare field to move the focus to.
class ControlWindow {
public:
    // The spare field goes in first, so that add() can place every control above it.
    ControlWindow()
    {
        window.resize(300, 80);
        stack = new QVBoxLayout(&window);
        spare = new QLineEdit(&window);
        stack->addWidget(spare);
    }

    // Returns the control under its own type, so that a test can go on to call its accessors.
    // Inserting it into the layout also makes it a child of the window, which then owns it.
    template <typename Control>
    Control* add(Control* control)
    {
        stack->insertWidget(stack->count() - 1, control);
        return control;
    }

    // Focus ends in the spare field, because a field that is being typed in does not take new
    // values on refresh().
    bool show()
    {
        window.show();
        window.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&window);
        spare->setFocus();
        return active;
    }

    // Types into the field, replacing its text; `commit` is Return or leaving the field.
    void enter(NumberField* field, const QString& text, bool viaReturn)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        // After Return the focus stays in the field, so the text checked next is what the field
        // shows while it still has focus.
        if (viaReturn)
            QTest::keyClick(field, Qt::Key_Return);
        else
            spare->setFocus();
    }

    QWidget window;
    QVBoxLayout* stack;
    QLineEdit* spare;
};

// One clip with ID 1 and one graphic with ID 6; the tests address them as uid(1) and uid(6).
VideoDesign fieldDesign()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4)};
    design.graphics = {graphic(6, 0, 2)};
    return design;
}

} // namespace

class InspectorFieldsTest : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        // The expected texts use a point as decimal separator, so the locale is set before any
        // field is created.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        start(fieldDesign());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(InspectorFieldsTest, PositionFieldHoldsItsInputToMinusOneToOne)
{
    ControlWindow w;
    double pan = 0.25;
    InspectorPositionField* field = w.add(InspectorFields::positionField(QStringLiteral("Horizontal"), bindTo(pan)));
    ASSERT_TRUE(w.show());
    EXPECT_EQ(field->field()->text(), QStringLiteral("0.25"));
    EXPECT_EQ(field->field()->width(), 72);
    EXPECT_EQ(field->field()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    struct Case {
        QString typed;
        bool viaReturn;
        double stored;
        QString shown;
    };
    // The rows share one field and run in order. Numbers outside the range go to the nearest end,
    // so 1.7 is stored as 1; the last two rows are refused and leave the 0.5 from the third. The
    // text always has two decimals, unlike that of the seconds field.
    const QList<Case> cases{
        {QStringLiteral("1.7"), true, 1.0, QStringLiteral("1.00")},
        {QStringLiteral("-3"), false, -1.0, QStringLiteral("-1.00")},
        {QStringLiteral("0.5"), false, 0.5, QStringLiteral("0.50")},
        {QStringLiteral("left"), true, 0.5, QStringLiteral("0.50")}, // does not parse
        {QStringLiteral("inf"), true, 0.5, QStringLiteral("0.50")},  // not finite
    };
    for (const Case& c : cases) {
        w.enter(field->field(), c.typed, c.viaReturn);
        EXPECT_EQ(pan, c.stored) << c.typed.toStdString();
        EXPECT_EQ(field->field()->text(), c.shown) << c.typed.toStdString();
    }
    saveScreen(w.window);
}

TEST_F(InspectorFieldsTest, SecondsFieldRaisesNegativeTimesToZero)
{
    ControlWindow w;
    // Shown rounded to two decimals, 2.26. Trailing zeros are dropped, so later values read 0, 2.5
    // and 2.
    double start = 2.257;
    InspectorSecondsField* field = w.add(InspectorFields::numeric(QStringLiteral("Start"), bindTo(start)));
    ASSERT_TRUE(w.show());
    EXPECT_EQ(field->field()->text(), QStringLiteral("2.26"));
    EXPECT_EQ(field->unit()->text(), QStringLiteral("s"));
    EXPECT_EQ(field->unit()->width(), 18);
    w.enter(field->field(), QStringLiteral("-2"), true);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(field->field()->text(), QStringLiteral("0"));
    w.enter(field->field(), QStringLiteral("2.5"), false);
    EXPECT_EQ(start, 2.5);
    EXPECT_EQ(field->field()->text(), QStringLiteral("2.5"));
    start = 2;
    // The previous entry was committed by leaving the field, so it is no longer being edited and
    // takes the new value.
    field->refresh();
    EXPECT_EQ(field->field()->text(), QStringLiteral("2"));
    saveScreen(w.window);
}

TEST_F(InspectorFieldsTest, FieldsReadTheDesignAgainButNotWhileTyping)
{
    ControlWindow w;
    InspectorSecondsField* field =
        w.add(InspectorFields::numeric(QStringLiteral("Start"), session->video(uid(1), &VideoClip::position)));
    ASSERT_TRUE(w.show());
    edit([](VideoDesign& d) { d.clips[0].position = 1.5; });
    field->refresh();
    EXPECT_EQ(field->field()->text(), QStringLiteral("1.5"));

    field->field()->setFocus();
    // Removes the 5 from 1.5, and the 7 then makes it 1.7, not yet committed.
    QTest::keyClick(field->field(), Qt::Key_Backspace);
    QTest::keyClicks(field->field(), QStringLiteral("7"));
    // The design moves to 2 while the text is unfinished. The refresh must not overwrite the
    // typing, and Return then stores 1.7 over the 2.
    edit([](VideoDesign& d) { d.clips[0].position = 2; });
    field->refresh();
    EXPECT_EQ(field->field()->text(), QStringLiteral("1.7"));
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EQ(binding->value().clips[0].position, 1.7);
    EXPECT_EQ(field->field()->text(), QStringLiteral("1.7"));
}

TEST_F(InspectorFieldsTest, AdjustableShowsTwoDecimalsAndWritesEveryMove)
{
    ControlWindow w;
    InspectorAdjustable* opacity = w.add(InspectorFields::adjustable(
        QStringLiteral("Opacity"), session->video(uid(1), &VideoClip::opacity), 0, 1));
    ASSERT_TRUE(w.show());
    EXPECT_EQ(opacity->readout()->text(), QStringLiteral("1.00"));
    edit([](VideoDesign& d) { d.clips[0].opacity = 0.5; });
    opacity->refresh();
    EXPECT_EQ(opacity->readout()->text(), QStringLiteral("0.50"));

    // A drag: each move is one design change, and the readout follows.
    DoubleSlider* slider = opacity->slider();
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, y));
    // Reset after the press, so that a write caused by the press is not counted. A slider that
    // wrote only once, on release, would fail the check for at least two.
    writes = 0;
    for (const int x : {slider->width() / 3, slider->width() / 5, 0}) {
        // QTest::mouseMove() takes no button, so the event is built by hand: no button changed,
        // but the left one is held, which makes it a drag. The last position, x = 0, is the low
        // end and gives opacity 0.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, y));
    EXPECT_GE(writes, 2);
    EXPECT_EQ(binding->value().clips[0].opacity, 0);
    EXPECT_EQ(opacity->readout()->text(), QStringLiteral("0.00"));
    saveScreen(w.window);
}

TEST_F(InspectorFieldsTest, GainControlReadsDecibels)
{
    ControlWindow w;
    double gain = 0;
    InspectorGainControl* control = w.add(InspectorFields::gainControl(QStringLiteral("Volume"), bindTo(gain)));
    ASSERT_TRUE(w.show());
    EXPECT_EQ(control->slider()->maximumValue(), 3);
    // The bound value is a linear gain shown as 20 · log10(gain): 2 gives 6.02, shown as +6.0, and
    // 3 gives 9.54, shown as +9.5. Zero has no finite logarithm and shows minus infinity, written
    // with the typographic minus sign, while -6.0 uses a plain hyphen.
    for (const auto& [level, text] : {std::pair{0.0, QStringLiteral("\u2212\u221E dB")},
                                      std::pair{2.0, QStringLiteral("+6.0 dB")},
                                      std::pair{0.5, QStringLiteral("-6.0 dB")},
                                      std::pair{3.0, QStringLiteral("+9.5 dB")}}) {
        gain = level;
        control->refresh();
        EXPECT_EQ(control->readout()->text(), text);
    }
    // Keys move the handle to the ends of 0 … 3.
    control->slider()->setFocus();
    // The loop left the gain at 3, so Home has to move the handle all the way and write 0.
    QTest::keyClick(control->slider(), Qt::Key_Home);
    EXPECT_EQ(gain, 0);
    EXPECT_EQ(control->readout()->text(), QStringLiteral("\u2212\u221E dB"));
    QTest::keyClick(control->slider(), Qt::Key_End);
    EXPECT_EQ(gain, 3);
    saveScreen(w.window);
}

TEST_F(InspectorFieldsTest, OutputSelectorChoosesOnlyTheProfile)
{
    edit([](VideoDesign& d) { d.destinations.append(VideoDestination::youtube); });
    ControlWindow w;
    InspectorOutputSelector* selector = w.add(InspectorFields::outputSelector(*session));
    ASSERT_TRUE(w.show());
    const QList<VideoOutputProfile> profiles = binding->value().profiles();
    // Asserted rather than expected, because profiles[1] is read further down.
    ASSERT_EQ(profiles.size(), 2);
    QComboBox* picker = selector->picker();
    ASSERT_EQ(picker->count(), 2);
    // The picker lists one entry per profile, not per destination: three destinations share 9:16,
    // and the added one stands alone in 16:9 with the singular wording.
    EXPECT_EQ(picker->itemText(0), QStringLiteral("9:16 · 3 destinations"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("16:9 · 1 destination"));
    EXPECT_EQ(picker->currentIndex(), int(profiles.indexOf(*session->profile())));
    EXPECT_EQ(picker->toolTip(), session->profile()->label());

    // A copy to compare with afterwards: choosing an output changes the session's profile and must
    // leave the design as it was.
    const VideoDesign before = binding->value();
    picker->setFocus();
    // Moves the selection one entry down, from the first profile to the second, without opening
    // the list.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(session->profileID(), profiles[1].id());
    EXPECT_EQ(binding->value(), before);
    selector->refresh();
    EXPECT_EQ(picker->currentIndex(), 1);
    EXPECT_EQ(picker->toolTip(), profiles[1].label());
    saveScreen(w.window);

    // No outputs: no selection and the prompt as help.
    edit([](VideoDesign& d) { d.destinations.clear(); });
    selector->refresh();
    EXPECT_EQ(picker->count(), 0);
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(picker->toolTip(), QStringLiteral("Select the output to adjust"));
}

TEST_F(InspectorFieldsTest, DeleteButtonRemovesTheSelectedOverlay)
{
    ControlWindow w;
    InspectorDeleteOverlayButton* remove = w.add(InspectorFields::deleteOverlayButton(*session));
    ASSERT_TRUE(w.show());
    EXPECT_EQ(remove->button()->text(), QStringLiteral("Delete overlay"));
    session->setRegionSelection(VideoTimelineSelection::graphic(uid(6)));
    // While the session is exporting, the click must leave the graphic in place even though it is
    // selected.
    session->setExporting(true);
    QTest::mouseClick(remove->button(), Qt::LeftButton);
    EXPECT_EQ(binding->value().graphics.size(), 1);
    session->setExporting(false);
    saveScreen(w.window);
    QTest::mouseClick(remove->button(), Qt::LeftButton);
    EXPECT_TRUE(binding->value().graphics.isEmpty());
    // The selection pointed at the graphic just deleted, so it has to be cleared along with it.
    EXPECT_EQ(session->selection(), std::nullopt);

    // Edits in an unlinked output are that destination's own.
    edit([](VideoDesign& d) { d.setFormatLinked(false, VideoDestination::youtubeShorts); });
    // The profile is looked up in the design after the unlinking edit, since that edit can change
    // which profile serves the destination. The button's title then names the destination.
    session->setProfileID(binding->value().servingProfileIDs().value(VideoDestination::youtubeShorts));
    remove->refresh();
    EXPECT_EQ(remove->button()->text(), QStringLiteral("Delete from YouTube Shorts"));
    QApplication::processEvents(); // the layout takes the longer title
    EXPECT_GE(remove->button()->width(), remove->button()->sizeHint().width());
    saveScreen(w.window, QStringLiteral("destination"));
}
