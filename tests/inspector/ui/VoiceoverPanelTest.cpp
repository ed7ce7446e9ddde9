/*
 * Exercises the voiceover panel through its widgets, with fake microphones, in-memory defaults and
 * a temporary folder in place of the real ones. Clicks go to the panel, whose recorder drives a
 * fake capture backend; the tests steer that backend by releasing countdown steps, holding phases
 * open or changing level and duration. Outcomes are read from the widgets, the recorder and the
 * values the panel's callbacks leave in the fixture. Permission, inputs and saved defaults are set
 * before the panel is made, because it shows them as soon as it appears.
 */
#include "inspector/ui/VoiceoverPanel.h"

#include "VoiceoverTestSupport.h"

#include "ui/AppStyle.h"

#include "base/UserDefaults.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace VoiceoverTest;

namespace {

// Tests write this key before make() to give the panel a saved choice, and read it to see what the
// panel stored.
const QString savedKey = QStringLiteral("manager.voiceoverInputUID");

// Owns all that the panel's callbacks and setup point to, so a panel must not outlive the fixture.
// Each test keeps its panel in a local variable, which is destroyed first.
class VoiceoverPanelView : public ::testing::Test {
protected:
    // Builds and shows a panel on the current state of the fakes. Showing matters, since many
    // checks use isVisible(), which is false for children of a hidden window.
    std::unique_ptr<VoiceoverPanel> make()
    {
        VoiceoverPanel::Setup setup;
        setup.outputDirectory = QUrl::fromLocalFile(folder.path());
        setup.onRecording = [this](const QUrl& take) { delivered.append(take); };
        setup.onStart = [this] { ++starts; };
        setup.onStop = [this] { ++stops; };
        setup.defaults = &defaults;
        setup.makeRecorder = microphones.factory();
        auto panel = std::make_unique<VoiceoverPanel>(std::move(setup));
        panel->resize(552, panel->sizeHint().height());
        panel->show();
        return panel;
    }

    static QStringList items(const QComboBox& picker)
    {
        QStringList names;
        for (int index = 0; index < picker.count(); ++index)
            names.append(picker.itemText(index));
        return names;
    }

    // The button beside the countdown toggle that is shown.
    static QPushButton* action(const VoiceoverPanel& panel)
    {
        // Meaningful only while the panel is shown: when it is hidden neither button is visible,
        // and the stop button is returned.
        return panel.recordButton()->isVisible() ? panel.recordButton() : panel.stopButton();
    }

    // Covers more than not recording: preparing, counting down and saving must be over too.
    static bool idle(const VoiceoverPanel& panel) { return !panel.recorder().busy(); }

    // The panel at a sheet's inner width and the height its lines need, grabbed.
    static void grab(VoiceoverPanel& panel, const QString& name)
    {
        // Lines appear and vanish between states and wrapped text needs more height, so the height
        // is computed again for each picture.
        panel.resize(552, panel.layout()->totalHeightForWidth(552));
        saveScreen(panel, name);
    }

    QTemporaryDir folder;
    MemoryUserDefaults defaults;
    Microphones microphones;
    // Takes handed over through onRecording, in order. A take that ends without being handed over
    // leaves this empty.
    QList<QUrl> delivered;
    // Calls of onStart and onStop. Both add up over the whole test, even when it makes several
    // panels.
    int starts = 0;
    int stops = 0;
};

TEST_F(VoiceoverPanelView, ATakeCountsDownShowsItsLevelAndTimeAndReportsTheSavedFile)
{
    auto panel = make();
    EXPECT_EQ(items(*panel->microphonePicker()), (QStringList{"Desk microphone", "Headset"}));
    EXPECT_EQ(panel->microphonePicker()->currentText(), "Headset"); // the system default
    EXPECT_EQ(panel->levelLabel()->text(), "Level");
    EXPECT_EQ(panel->levelLabel()->width(), 50);
    EXPECT_EQ(action(*panel)->text(), "Record voiceover");
    EXPECT_TRUE(panel->recordButton()->isEnabled());
    EXPECT_TRUE(panel->countdownToggle()->isChecked());
    EXPECT_FALSE(panel->preparingLine()->isVisible());
    EXPECT_FALSE(panel->permissionLine()->isVisible());
    EXPECT_FALSE(panel->errorLine()->isVisible());
    EXPECT_FALSE(panel->savedLine()->isVisible());
    grab(*panel, "idle");

    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    EXPECT_EQ(action(*panel)->text(), "Cancel");
    // Each countdown second waits for the test.
    for (const QString& shown : {QStringLiteral("3…"), QStringLiteral("2…"), QStringLiteral("1…")}) {
        // The fake sleep holds the countdown at this text, so the checks below cannot be overtaken
        // by the next second.
        ASSERT_TRUE(waitUntil([&] { return panel->levelLabel()->text() == shown; })) << shown.toStdString();
        EXPECT_EQ(action(*panel)->text(), "Cancel");
        EXPECT_FALSE(panel->microphonePicker()->isEnabled());
        EXPECT_FALSE(panel->refreshButton()->isEnabled());
        EXPECT_FALSE(panel->countdownToggle()->isEnabled());
        if (shown == QStringLiteral("3…"))
            grab(*panel, "countdown");
        // Releases one second. Three passes let the countdown run out, which gives the sleep count
        // of 3 checked below.
        ++microphones.sleep->steps;
    }
    ASSERT_TRUE(waitUntil([&] { return panel->recorder().recording(); }));
    EXPECT_EQ(microphones.sleep->count, 3);
    // onStart has fired once, by the time recording runs; the cancel test shows that it stays
    // silent during the countdown.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(action(*panel)->text(), "Stop recording");
    EXPECT_EQ(panel->levelLabel()->text(), "0s");

    // The level at -12 dB is green; above 0.9 it turns red. The whole seconds count up.
    ASSERT_TRUE(waitUntil([&] { return panel->levelBar()->value() == 800; }));
    EXPECT_EQ(panel->levelBar()->palette().color(QPalette::Highlight), AppStyle::colors().success);
    microphones.backend->last()->levelDecibels = -3;
    // 2.9 seconds must read as 2s: the time is cut to whole seconds, not rounded.
    microphones.backend->last()->duration = 2.9;
    ASSERT_TRUE(waitUntil([&] { return panel->levelLabel()->text() == "2s"; }));
    // Both readings fit (dB + 60) / 60 in thousandths: -12 gives 0.8 and a bar value of 800, -3
    // gives 0.95 and 950, which is past the 0.9 limit for red.
    ASSERT_TRUE(waitUntil([&] { return panel->levelBar()->value() == 950; }));
    EXPECT_EQ(panel->levelBar()->palette().color(QPalette::Highlight), AppStyle::colors().destructive);
    grab(*panel, "recording");

    QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
    // onStop is called within the click, before the file is finished; the take itself is delivered
    // only after saving.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(action(*panel)->text(), "Saving…");
    EXPECT_FALSE(action(*panel)->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(action(*panel)->text(), "Record another take");
    EXPECT_TRUE(panel->savedLine()->isVisible());
    EXPECT_EQ(panel->savedLine()->text(), "Saved locally: " + delivered.first().fileName());
    // The folder holds exactly the delivered file, so no partial or extra take is left beside it.
    EXPECT_EQ(takesIn(folder.path()), QStringList{delivered.first().fileName()});
    // The label and the bar drop the values of the last take once the panel is idle.
    EXPECT_EQ(panel->levelLabel()->text(), "Level");
    EXPECT_EQ(panel->levelBar()->value(), 0);
    EXPECT_TRUE(panel->microphonePicker()->isEnabled());
    grab(*panel, "saved");
}

TEST_F(VoiceoverPanelView, WithoutTheCountdownATakeStartsAtOnce)
{
    auto panel = make();
    QTest::mouseClick(panel->countdownToggle(), Qt::LeftButton);
    EXPECT_FALSE(panel->countdownToggle()->isChecked());
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->recorder().recording(); }));
    // The countdown is skipped altogether, not run with zero length: the fake sleep was never
    // used.
    EXPECT_EQ(microphones.sleep->count, 0);
    EXPECT_EQ(panel->levelLabel()->text(), "0s");
}

TEST_F(VoiceoverPanelView, CancelBeforeTheFileHasBegunReturnsToTheIdlePanelWithNothing)
{
    // The points at which a take can be cancelled before its file begins, in the order a take
    // passes through them.
    enum class Phase { preparing, countingDown, startingFile };
    const struct {
        const char* name;
        Phase phase;
    } cases[] = {{"preparing", Phase::preparing}, {"counting down", Phase::countingDown}, {"starting the file", Phase::startingFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh backend for each case, so that configured and last() hold nothing from the case
        // before.
        microphones.backend = std::make_shared<FakeVoiceoverCaptureBackend>();
        // Each hold stops the take in the phase under test. The countdown needs none, because its
        // sleep waits for steps that this test never releases.
        microphones.backend->holdConfigure = c.phase == Phase::preparing;
        microphones.backend->options.hold = c.phase == Phase::startingFile;
        auto panel = make();
        // Without the countdown the take goes straight on to starting the file.
        if (c.phase == Phase::startingFile)
            QTest::mouseClick(panel->countdownToggle(), Qt::LeftButton);
        QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
        switch (c.phase) {
        case Phase::preparing:
            ASSERT_TRUE(waitUntil([&] { return microphones.backend->configured.size() == 1; }));
            EXPECT_TRUE(panel->preparingLine()->isVisible());
            EXPECT_EQ(panel->preparingLine()->text(), "Preparing microphone…");
            grab(*panel, "preparing");
            break;
        case Phase::countingDown:
            ASSERT_TRUE(waitUntil([&] { return panel->levelLabel()->text() == "3…"; }));
            break;
        case Phase::startingFile:
            // last() is null until a capture exists, so it is tested before its start requests are
            // read.
            ASSERT_TRUE(waitUntil([&] { return microphones.backend->last() && microphones.backend->last()->startRequests == 1; }));
            // The start was requested but not confirmed, so no time is shown yet.
            EXPECT_EQ(panel->levelLabel()->text(), "Level");
            break;
        }
        EXPECT_EQ(action(*panel)->text(), "Cancel");
        QTest::mouseClick(panel->stopButton(), Qt::LeftButton);
        // Lets a held configuration complete after the cancel; that late completion must not bring
        // the take back.
        microphones.backend->holdConfigure = false;
        if (FakeVoiceoverCapture* capture = microphones.backend->last(); capture && c.phase == Phase::startingFile) {
            // The file begins just after the press.
            capture->sendStarted();
            capture->sendFinished();
        }
        // The checks below are about things that must not happen, so pending work gets a chance to
        // run first.
        settle();
        EXPECT_TRUE(idle(*panel));
        EXPECT_EQ(action(*panel)->text(), "Record voiceover");
        EXPECT_FALSE(panel->errorLine()->isVisible());
        EXPECT_FALSE(panel->savedLine()->isVisible());
        EXPECT_TRUE(delivered.isEmpty());
        // Neither counter ever goes down, so a sum of 0 means that no case so far has called
        // either callback.
        EXPECT_EQ(starts + stops, 0);
        // The folder is not checked when the file was already being started. That case comes last,
        // so nothing it leaves can affect the others.
        if (c.phase != Phase::startingFile) {
            EXPECT_TRUE(takesIn(folder.path()).isEmpty());
        }
    }
}

TEST_F(VoiceoverPanelView, PermissionDecidesThePickerTheHintAndTheButton)
{
    // One row per permission state, with what the picker, hint and button show at first. An empty
    // errorAfterRecord means the button is not pressed.
    const struct {
        const char* name;
        VoiceoverAuthorization status;
        bool noInputs;
        QString item;
        bool hint;
        bool recordEnabled;
        std::optional<QString> errorAfterRecord;
    } cases[] = {
        {"not determined, refused", VoiceoverAuthorization::notDetermined, false, "Available after permission", true,
         true, accessOff},
        {"denied", VoiceoverAuthorization::denied, false, "No input found", false, true, accessOff},
        {"authorized without inputs", VoiceoverAuthorization::authorized, true, "No input found", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        microphones.status = c.status;
        // A permission request is answered with a refusal, which is how the undetermined row ends
        // in an error.
        microphones.grant = false;
        // The first two rows do have a microphone, so its absence from the picker comes from the
        // permission and not from missing hardware.
        microphones.inputs = c.noInputs ? QList<VoiceoverInput>{}
                                        : QList<VoiceoverInput>{{QStringLiteral("mic-a"), QStringLiteral("Desk microphone")}};
        // A saved choice must not show through while the inputs cannot be listed.
        defaults.setValue(savedKey, QStringLiteral("mic-a"));
        auto panel = make();
        EXPECT_EQ(items(*panel->microphonePicker()), QStringList{c.item});
        EXPECT_EQ(panel->microphonePicker()->currentText(), c.item) << "shown whatever the saved choice";
        EXPECT_EQ(panel->permissionLine()->isVisible(), c.hint);
        EXPECT_EQ(panel->permissionLine()->text(), "Choose Record voiceover to allow microphone access. Opening the "
                                                   "editor or importing files does not record audio.");
        // With access denied the button stays enabled, because pressing it is what brings up the
        // explanation. It is disabled only when access is granted but there is no input.
        EXPECT_EQ(panel->recordButton()->isEnabled(), c.recordEnabled);
        if (c.hint)
            grab(*panel, "undetermined");
        if (!c.errorAfterRecord)
            continue;
        QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return panel->errorLine()->isVisible(); }));
        EXPECT_EQ(panel->errorLine()->text(), *c.errorAfterRecord);
        EXPECT_EQ(panel->errorLine()->styleSheet(), QStringLiteral("color: %1;").arg(AppStyle::colors().destructive.name()));
        EXPECT_TRUE(panel->errorLine()->textInteractionFlags() & Qt::TextSelectableByMouse);
        // For the undetermined row this is a change: the refusal replaces "Available after
        // permission" and removes the hint.
        EXPECT_EQ(items(*panel->microphonePicker()), QStringList{"No input found"});
        EXPECT_FALSE(panel->permissionLine()->isVisible());
        EXPECT_EQ(action(*panel)->text(), "Record voiceover");
        // A refusal does not lock the panel; the user can press again.
        EXPECT_TRUE(panel->recordButton()->isEnabled());
        grab(*panel, c.status == VoiceoverAuthorization::notDetermined ? "refused" : "denied");
    }
}

TEST_F(VoiceoverPanelView, TheSavedMicrophoneIsSelectedOnShowAndANewChoiceIsSaved)
{
    // Differs from the system default, mic-b, so the selection below can only come from the saved
    // value.
    defaults.setValue(savedKey, QStringLiteral("mic-a"));
    auto panel = make();
    EXPECT_EQ(panel->recorder().selectedInput(), "mic-a");
    EXPECT_EQ(panel->microphonePicker()->currentText(), "Desk microphone");

    panel->microphonePicker()->setFocus();
    // On a closed combo box the down key moves to the next item, here from mic-a to mic-b, as a
    // user's choice would.
    QTest::keyClick(panel->microphonePicker(), Qt::Key_Down);
    EXPECT_EQ(panel->recorder().selectedInput(), "mic-b");
    // The choice is saved at once, without a take being started.
    EXPECT_EQ(defaults.string(savedKey), "mic-b");

    // The refresh button reads the inputs again.
    microphones.inputs.append({QStringLiteral("mic-c"), QStringLiteral("USB interface")});
    QTest::mouseClick(panel->refreshButton(), Qt::LeftButton);
    EXPECT_EQ(items(*panel->microphonePicker()), (QStringList{"Desk microphone", "Headset", "USB interface"}));
    // Reading the inputs again keeps the current choice while the list grows around it.
    EXPECT_EQ(panel->microphonePicker()->currentText(), "Headset");
}

TEST_F(VoiceoverPanelView, ASavedMicrophoneThatIsGoneStaysChosenUntilATakeStarts)
{
    defaults.setValue(savedKey, QStringLiteral("mic-gone"));
    auto panel = make();
    EXPECT_EQ(panel->recorder().selectedInput(), "mic-gone");
    // No listed item matches the saved id, so the picker shows no selection instead of quietly
    // switching to another microphone.
    EXPECT_EQ(panel->microphonePicker()->currentIndex(), -1);
    QTest::mouseClick(panel->countdownToggle(), Qt::LeftButton);
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->recorder().recording(); }));
    EXPECT_EQ(microphones.backend->configured, QStringList{"mic-b"}); // the system default
    EXPECT_EQ(panel->microphonePicker()->currentText(), "Headset");
    // Starting the take settles the choice: the fallback is selected in the picker and overwrites
    // the saved id.
    EXPECT_EQ(defaults.string(savedKey), "mic-b");
}

TEST_F(VoiceoverPanelView, HidingThePanelEndsTheTakeWithoutHandingItOver)
{
    auto panel = make();
    QTest::mouseClick(panel->countdownToggle(), Qt::LeftButton);
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->recorder().recording(); }));
    panel->hide();
    // Hiding stops the take at once, as the stop button would, though the file is still being
    // finished.
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(waitUntil([&] { return idle(*panel); }));
    EXPECT_TRUE(delivered.isEmpty());
    // The take is withheld from the callback but not lost: the recorder still names its file.
    EXPECT_EQ(panel->recorder().lastRecording(), microphones.backend->last()->file_);

    // A take being counted down is dropped.
    panel->show();
    // The same panel is used again with its countdown still off, so this click turns it back on.
    QTest::mouseClick(panel->countdownToggle(), Qt::LeftButton);
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->levelLabel()->text() == "3…"; }));
    panel->hide();
    settle();
    EXPECT_TRUE(idle(*panel));
    // The second take has its own capture, which was never asked to start a file.
    EXPECT_EQ(microphones.backend->last()->startRequests, 0);
    // Still the one start of the first take; the dropped countdown added none.
    EXPECT_EQ(starts, 1);
}

TEST_F(VoiceoverPanelView, ReadsInEachAppearance)
{
    // The function builds a new panel whenever it is called, and sizes it for its wrapped lines
    // before it is handed over.
    saveScreenInEachAppearance([this]() -> std::unique_ptr<QWidget> {
        auto panel = make();
        panel->resize(552, panel->layout()->totalHeightForWidth(552));
        return panel;
    });
}

} // namespace
