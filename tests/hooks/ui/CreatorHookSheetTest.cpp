/*
 * Drives the hook sheet with simulated clicks and keys and checks that its widgets agree with the
 * state object behind it. The fixture writes a short movie and two stills to a temporary folder,
 * lays the movie and one still out in a design, and `open()` puts a sheet over that design into a
 * dialog. Tests pass in an apply callback or a scripted transcriber, press Preview, wait with
 * `finish()` until the task has ended, and only then read the result, the error and the buttons.
 * Storage and file panels are answered from queues in the fake `dialogs`, which must be filled
 * before the click that asks.
 */
#include "hooks/ui/CreatorHookSheet.h"
#include "hooks/ui/HookCardPreview.h"
#include "hooks/ui/HookSourceThumbnail.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include "assets/GraphicFonts.h"
#include "import/MediaImportDialogs.h"
#include "model/VideoEditorError.h"
#include "ui/DoubleSlider.h"

#include "base/Cancellation.h"
#include "base/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace {

// Thrown by the apply callback and expected word for word in the error label, which shows that the
// sheet passes the message on unchanged.
const QString changedProject =
    QStringLiteral("The project changed while preparing this hook. Preview it again before applying.");

class CreatorHookSheetTest : public ::testing::Test {
public:
    // Runs once before the first test of the suite, so the bundled fonts are registered before any
    // sheet lays out or paints text.
    static void SetUpTestSuite() { GraphicFonts::registerBundled(); }

    // A fatal assertion here keeps the test body from running, so no test goes on without its
    // folder or stills.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath("Creation"));
        // 120 frames at 30 a second fill the 4 s clip made below. Each frame has the same colour,
        // so the picture does not depend on which frame is taken.
        MediaFixtures::VideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.frames = 120;
        spec.matrix = AVCOL_SPC_BT709;
        spec.range = AVCOL_RANGE_MPEG;
        spec.paint = [](QImage& picture, int) { picture.fill(QColor(150, 120, 100)); };
        MediaFixtures::writeVideo(root.filePath("performance.mp4"), spec);
        QImage still(32, 32, QImage::Format_RGB32);
        still.fill(QColor(20, 200, 40));
        ASSERT_TRUE(still.save(root.filePath("backdrop.png")));
        ASSERT_TRUE(still.save(root.filePath("logo.png")));

        design.destinations = {VideoDestination::tikTok, VideoDestination::instagramReels};
        design.timelineFPS = 30;
        design.previewShortEdge = 360;
        // The movie starts at 1 s and lasts 4 s, so it covers 1 to 5 s of the timeline. The
        // playhead that `open()` passes, 2 s, falls inside it, 1 s after its start.
        VideoClip source(VideoMediaReference(QUrl::fromLocalFile(root.filePath("performance.mp4"))), 4);
        source.trackID = design.tracks.first().id;
        source.position = 1;
        // The still lies on the same track from 6 to 12 s, clear of the movie and of the playhead.
        VideoClip logo(VideoMediaReference(QUrl::fromLocalFile(root.filePath("logo.png"))), 6);
        logo.trackID = design.tracks.first().id;
        logo.position = 6;
        logo.freezeDuration = 6;
        // The still comes first although it starts later, so a sheet that simply took the first
        // clip would fail. The caption test counts on the movie being last in this list.
        design.clips = {logo, source};
    }

    // A sheet in a dialog, as the editor shows it; the playhead at 2 s over the movie clip.
    CreatorHookSheet* open(CreatorHook kind, CreatorHookSheetState::Apply apply = {},
                           std::function<void(CreatorHookSheetState&)> setUp = {})
    {
        // The fixture owns the dialog and the dialog owns the sheet as its Qt parent. The returned
        // pointer therefore stays valid after the dialog closes, until the next `open()` or the
        // end of the test.
        dialog = std::make_unique<QDialog>();
        auto state = std::make_unique<CreatorHookSheetState>(CreatorHookRequest{QUuid::createUuid(), kind, std::nullopt},
                                                             design, std::nullopt, 2, root.filePath("Creation"),
                                                             QStringLiteral("Demo"), std::move(apply));
        // Speech support and languages are replaced while the state is still in hand, before the
        // sheet is built on it. `setUp` runs after them, so a test can override either one.
        state->speechAvailable = [] { return true; };
        state->listLanguages = [] { return QStringList{"de_DE", "en_US"}; };
        if (setUp)
            setUp(*state);
        // The state is moved into the sheet here, so from now on it is reached through
        // `sheet->state()`.
        auto* sheet = new CreatorHookSheet(std::move(state), dialogs, clock, dialog.get());
        // The thumbnail gets a plain 96 by 64 picture instead of a decoded frame, which keeps the
        // sheet tests independent of the movie decoder.
        sheet->thumbnail()->loader = [](QUrl, double, std::optional<REDRawSettings>,
                                        std::stop_token) -> QCoro::Task<QImage> {
            QImage still(96, 64, QImage::Format_RGB32);
            still.fill(QColor(200, 90, 60));
            co_return still;
        };
        dialog->open();
        // The language list arrives after the sheet is made. Waiting for it here lets tests read
        // the language picker and its selection straight away.
        waitUntil([&] { return !sheet->state().loadingLanguages(); }, 5);
        return sheet;
    }

    // Waits up to 60 s for the running task to go away. True means only that it ended, whether by
    // success, failure or cancellation, so callers check the error or the result next.
    static bool finish(CreatorHookSheet& sheet)
    {
        return waitUntil([&] { return !sheet.state().task(); }, 60);
    }

    // Members are destroyed in reverse order, so the dialog, declared last, takes the sheet down
    // first, while the clock, the fake dialogs and the media folder that it works with still
    // exist. Keep `dialog` at the end.
    QTemporaryDir root;
    VideoDesign design;
    FakeMediaImportDialogs dialogs;
    FakeClock clock;
    std::unique_ptr<QDialog> dialog;
};

// The words a stand-in transcription gives; it waits for a stop while `hold` is set.
CreatorHookSheetState::Transcriber standIn(QList<CaptionCue> words, bool hold = false,
                                           std::optional<QString> failure = std::nullopt)
{
    // The values are captured by copy, but a coroutine lambda keeps its captures in the closure
    // and not in the coroutine frame. Whoever holds the returned function must keep it until the
    // task has ended.
    return [=](ClipCaptionSource, QString, QString, LocalClipCaptions::Progress progress,
               std::stop_token stop) -> QCoro::Task<QList<CaptionCue>> {
        // Reported before the first suspension, so the phase text is already there when the click
        // that started the task returns. The cancelling test reads the label without waiting.
        progress(QStringLiteral("Transcribing on this computer\u2026"));
        // Each round gives control back to the event loop for about 5 ms, so the test can go on
        // clicking while the task is held, and a stop is noticed at the next tick.
        while (hold && !stop.stop_requested()) {
            QTimer timer;
            timer.start(5);
            co_await timer;
        }
        // The stop is looked at before the scripted failure and the words, so a cancelled run is
        // not reported as either of them.
        Cancellation::check(stop);
        if (failure)
            throw VideoEditorError(*failure);
        co_return words;
    };
}

// Two cues in time order with a gap of 0.1 s between them. The second holds two words, so the cues
// are not simply one word each.
QList<CaptionCue> spoken()
{
    CaptionCue first;
    first.text = QStringLiteral("tonight");
    first.start = 0.1;
    first.end = 0.5;
    CaptionCue second;
    second.text = QStringLiteral("we dance");
    second.start = 0.6;
    second.end = 1.2;
    return {first, second};
}

} // namespace

// Follows one sheet from missing background to ready, then changes each input in turn. The steps
// build on each other: the start label, for example, is checked first with the playhead and later
// with the clip start.
TEST_F(CreatorHookSheetTest, SettingUpAReplaceBackground)
{
    CreatorHookSheet* sheet = open(CreatorHook::replaceBackground);
    CreatorHookSheetState& state = sheet->state();
    EXPECT_EQ(sheet->size(), QSize(760, 710));

    // The still is not offered; the movie under the playhead is chosen.
    ASSERT_EQ(sheet->clipPicker()->count(), 2);
    // Entry 0 stands for no clip, so real clips start at index 1. The times come from the design:
    // position 1 and length 4 give 1.00 to 5.00 s.
    EXPECT_EQ(sheet->clipPicker()->itemText(0), QStringLiteral("Choose video"));
    EXPECT_EQ(sheet->clipPicker()->itemText(1), QStringLiteral("performance.mp4 \u00B7 1.00\u20135.00 s"));
    EXPECT_EQ(sheet->clipPicker()->currentIndex(), 1);
    // `isVisibleTo(sheet)` tells whether the widget would show along with the sheet, so these
    // checks do not depend on the window really being on screen.
    EXPECT_TRUE(sheet->thumbnail()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->thumbnail()->accessibleName(), QStringLiteral("Selected video: performance.mp4"));
    EXPECT_EQ(sheet->startsLabel()->text(),
              QStringLiteral("Starts at 2.00 s. Ends at this clip\u2019s end if less time remains."));
    EXPECT_EQ(sheet->lengthLabel()->text(), QStringLiteral("3.0 s"));
    EXPECT_EQ(sheet->appliesToLabel()->text(), state.appliesToText());
    // This kind of hook has no language picker at all, so the accessor gives null and not a hidden
    // widget. Big Words does the same with the background button, so code for several kinds must
    // test the pointer.
    EXPECT_EQ(sheet->languagePicker(), nullptr);
    EXPECT_EQ(sheet->backgroundButton()->text(), QStringLiteral("Choose background image or video\u2026"));
    EXPECT_FALSE(sheet->backgroundLabel()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->exampleArt()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->previewImage()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->previewCaption()->text(), QStringLiteral("Example \u00B7 preview with your assets before applying"));
    // No background yet: the requirement replaces the readiness line and blocks both buttons.
    EXPECT_TRUE(sheet->requirementRow()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->requirementLabel()->text(), *state.requirement());
    EXPECT_FALSE(sheet->readinessLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->previewButton()->text(), QStringLiteral("Preview hook"));
    EXPECT_FALSE(sheet->previewButton()->isEnabled());
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->progressRow()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->errorLabel()->isVisibleTo(sheet));
    saveScreen(*sheet, QStringLiteral("noBackground"));

    // A background through the storage choice, then the panel.
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    dialogs.fileAnswers.enqueue({QUrl::fromLocalFile(root.filePath("backdrop.png"))});
    QTest::mouseClick(sheet->backgroundButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.panelRequests.size(), 1);
    EXPECT_EQ(dialogs.panelRequests.first().title, QStringLiteral("Choose hook background"));
    EXPECT_EQ(sheet->backgroundButton()->text(), QStringLiteral("Change background\u2026"));
    EXPECT_TRUE(sheet->backgroundLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->backgroundLabel()->text(), QStringLiteral("backdrop.png"));
    EXPECT_FALSE(sheet->requirementRow()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->readinessLabel()->text(),
              QStringLiteral("Ready to preview with your selected video and background."));
    EXPECT_TRUE(sheet->previewButton()->isEnabled());

    // The headline and "Start at playhead" reach the state.
    QTest::keyClicks(sheet->headlineField(), QStringLiteral("Out now"));
    EXPECT_EQ(state.headline(), QStringLiteral("Out now"));
    EXPECT_TRUE(sheet->clipStartButton()->isVisibleTo(sheet));
    // One click has to change four things together: the state leaves the playhead, the toggle is
    // unchecked, the button hides itself, and the start moves from 2.00 s to the clip's own 1.00
    // s.
    QTest::mouseClick(sheet->clipStartButton(), Qt::LeftButton);
    EXPECT_FALSE(state.usePlayhead());
    EXPECT_FALSE(sheet->playheadToggle()->isChecked());
    EXPECT_FALSE(sheet->clipStartButton()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->startsLabel()->text(),
              QStringLiteral("Starts at 1.00 s. Ends at this clip\u2019s end if less time remains."));
    sheet->playheadToggle()->click();
    EXPECT_TRUE(state.usePlayhead());
    // The length moves in tenths of a second.
    sheet->lengthSlider()->setFocus();
    // End jumps to the longest length, 8.0 s. From the playhead at 2 s only 3 s of the clip
    // remain, yet the state keeps the full 8.0; the start label is what tells the user about the
    // earlier end.
    QTest::keyClick(sheet->lengthSlider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(state.duration(), 8.0);
    EXPECT_EQ(sheet->lengthLabel()->text(), QStringLiteral("8.0 s"));
    // The still arrives through a coroutine, so the screen is saved only once it is there.
    ASSERT_TRUE(waitUntil([&] { return sheet->thumbnail()->image().has_value(); }, 5));
    saveScreen(*sheet, QStringLiteral("ready"));

    // Choosing no clip hides the source row.
    sheet->clipPicker()->setCurrentIndex(0);
    // Qt sends `activated` only when the user picks an entry, not for `setCurrentIndex`. The index
    // is set first and the signal sent by hand, as a real choice would do it.
    emit sheet->clipPicker()->activated(0);
    EXPECT_FALSE(state.clipID().has_value());
    EXPECT_FALSE(sheet->thumbnail()->isVisibleTo(sheet));
}

// Prepares a scene, has it refused once and then accepted. `refuse` is captured by reference, so
// clearing it later changes what the same callback does on the next click.
TEST_F(CreatorHookSheetTest, PreparedSceneIsAppliedAndClosesTheSheet)
{
    QList<CreatorHookResult> handed;
    bool refuse = true;
    CreatorHookSheet* sheet = open(
        CreatorHook::freeze,
        [&](const CreatorHookResult& result) {
            // The result is recorded before the throw, so a refused attempt counts too: one entry
            // after the first click, two after the second.
            handed << result;
            if (refuse)
                throw VideoEditorError(changedProject);
        },
        [&](CreatorHookSheetState& state) {
            // The background is set before the sheet exists, so Preview can be pressed at once
            // without going through the file panel.
            state.setBackground(QUrl::fromLocalFile(root.filePath("backdrop.png")), MediaImportPreferences());
        });
    QTest::mouseClick(sheet->previewButton(), Qt::LeftButton);
    // Apply must stay off while the scene is being prepared. It comes on only after the task has
    // ended with a result.
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    ASSERT_TRUE(finish(*sheet));
    // The streamed message is evaluated only when the assertion fails, which means an error is
    // present, so reading the optional there is sound.
    ASSERT_FALSE(sheet->state().error().has_value()) << sheet->state().error()->toStdString();
    EXPECT_TRUE(sheet->previewImage()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->exampleArt()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->previewImage()->pixmap().isNull());
    // The frame is fitted into the preview area; 265 is the greatest height the picture may take.
    EXPECT_LE(sheet->previewImage()->pixmap().height(), 265);
    EXPECT_EQ(sheet->previewCaption()->text(), QStringLiteral("Preview frame \u00B7 layers and timing stay editable"));
    EXPECT_FALSE(sheet->readinessLabel()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    saveScreen(*sheet, QStringLiteral("prepared"));

    // Refused: the message shows in the warning colour and the sheet stays with its preview.
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(sheet->errorLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->errorLabel()->text(), changedProject);
    EXPECT_TRUE(sheet->previewImage()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    saveScreen(*sheet, QStringLiteral("refused"));

    // Nothing is prepared again between the two clicks: the scene kept after the refusal is handed
    // over a second time, and the dialog closes as accepted.
    refuse = false;
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    EXPECT_EQ(handed.size(), 2);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(sheet->state().applied());
}

// The transcriber holds until it is stopped, so the sheet stays in its preparing state for as long
// as the checks need and cannot finish by itself.
TEST_F(CreatorHookSheetTest, BigWordsPreparingThenCancelled)
{
    CreatorHookSheet* sheet = open(CreatorHook::bigWords, {}, [](CreatorHookSheetState& state) {
        state.transcribe = standIn(spoken(), true);
    });
    CreatorHookSheetState& state = sheet->state();
    // de_DE first, but en_US is listed: it stays.
    ASSERT_EQ(sheet->languagePicker()->count(), 2);
    EXPECT_EQ(sheet->languagePicker()->itemData(0).toString(), QStringLiteral("de_DE"));
    EXPECT_EQ(sheet->languagePicker()->currentData().toString(), QStringLiteral("en_US"));
    EXPECT_EQ(sheet->languagePicker()->itemText(1), CreatorHookSheetState::languageName("en_US"));
    EXPECT_FALSE(sheet->captionsNote()->isVisibleTo(sheet)); // no captions from this clip
    EXPECT_EQ(sheet->backgroundButton(), nullptr);
    EXPECT_EQ(sheet->readinessLabel()->text(), QStringLiteral("Ready to transcribe. Preview the words before applying."));
    // Qt reads a single "&" in button text as a shortcut mark, so the text doubles it. The lookup
    // in the next check uses the form with one sign, as a user reads it.
    EXPECT_EQ(sheet->previewButton()->text(), QStringLiteral("Transcribe && preview")); // shows one "&"
    EXPECT_EQ(buttonNamed(*sheet, QStringLiteral("Transcribe & preview")), sheet->previewButton());
    saveScreen(*sheet, QStringLiteral("settingUp"));

    QTest::mouseClick(sheet->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(state.task());
    // While the task runs, the inputs are locked so that they cannot drift away from the scene
    // being made. Only Cancel remains usable.
    EXPECT_FALSE(sheet->clipPicker()->isEnabled());
    EXPECT_FALSE(sheet->languagePicker()->isEnabled());
    EXPECT_FALSE(sheet->previewButton()->isEnabled());
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_TRUE(sheet->progressRow()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->phaseLabel()->text(), QStringLiteral("Transcribing on this computer\u2026"));
    EXPECT_FALSE(sheet->readinessLabel()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());
    saveScreen(*sheet, QStringLiteral("preparing"));

    // Cancel closes the dialog at once, but the task ends a little later, when the held loop sees
    // the stop. The sheet is only hidden, not deleted, so its state can still be read; `finish()`
    // has to come before the last two checks.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_TRUE(finish(*sheet));
    EXPECT_FALSE(state.result().has_value());
    EXPECT_FALSE(state.error().has_value());
}

// Runs the transcription to its end without holding it, then changes the language to show that
// results are tied to the language they were made with.
TEST_F(CreatorHookSheetTest, BigWordsShowsTheDetectedWords)
{
    CreatorHookSheet* sheet = open(CreatorHook::bigWords, {}, [](CreatorHookSheetState& state) {
        state.transcribe = standIn(spoken());
    });
    EXPECT_FALSE(sheet->wordsGroup()->isVisibleTo(sheet));
    QTest::mouseClick(sheet->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(finish(*sheet));
    ASSERT_FALSE(sheet->state().error().has_value()) << sheet->state().error()->toStdString();
    EXPECT_TRUE(sheet->wordsGroup()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->wordsBox()->toPlainText(), sheet->state().detectedWords());
    EXPECT_TRUE(sheet->wordsBox()->toPlainText().contains(QStringLiteral("tonight")));
    EXPECT_TRUE(sheet->wordsBox()->isReadOnly());
    EXPECT_LE(sheet->wordsBox()->maximumHeight(), 65);
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    saveScreen(*sheet, QStringLiteral("prepared"));

    // Another language clears the words and the preview.
    sheet->languagePicker()->setCurrentIndex(0);
    emit sheet->languagePicker()->activated(0);
    EXPECT_EQ(sheet->state().locale(), QStringLiteral("de_DE"));
    EXPECT_FALSE(sheet->wordsGroup()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->exampleArt()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
}

TEST_F(CreatorHookSheetTest, AFailedPreparationShowsItsMessage)
{
    const QString failure = QStringLiteral("No words were heard in this section.");
    // Captions made from the source clip bring the second note.
    VideoTitle words;
    words.text = QStringLiteral("earlier captions");
    words.isCaption = true;
    // The last clip of the design is the movie, which is also the clip under the playhead. The
    // caption therefore counts as made from the chosen clip and the note appears.
    words.captionSourceID = design.clips.last().id;
    // Must come before `open()`, which hands the design to the state.
    design.titles << words;
    CreatorHookSheet* sheet = open(CreatorHook::bigWords, {}, [&](CreatorHookSheetState& state) {
        // The empty word list is never returned, because the failure is thrown first.
        state.transcribe = standIn({}, false, failure);
    });
    EXPECT_TRUE(sheet->captionsNote()->isVisibleTo(sheet));
    QTest::mouseClick(sheet->previewButton(), Qt::LeftButton);
    ASSERT_TRUE(finish(*sheet));
    EXPECT_TRUE(sheet->errorLabel()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->errorLabel()->text(), failure);
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    // Preview stays usable so that the user can try again, while Apply stays off because there is
    // no scene to hand over.
    EXPECT_TRUE(sheet->previewButton()->isEnabled());
    EXPECT_TRUE(sheet->exampleArt()->isVisibleTo(sheet));
    saveScreen(*sheet, QStringLiteral("failed"));
}
