/*
 * Drives the voiceover sheet with simulated clicks and key presses and checks the effect on the
 * editor session, the playback controller and the project. A test opens the sheet by setting the
 * session's voice flag, and the window sheets then build it through the factory given in SetUp.
 * Recording runs on a fake capture backend and leaves its files under a temporary folder. A
 * finished take travels from the panel through the session to addAudio, which a test either
 * captures or lets run as an import. The sheets are built on the session and the host widget, so
 * they are destroyed before either.
 */
#include "inspector/ui/VoiceoverSheet.h"

#include "VoiceoverTestSupport.h"

#include "editor/session/EditorSessionFixture.h"
#include "editor/ui/EditorWindowSheets.h"

#include "support/ScreenGrab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace VoiceoverTest;

namespace {

const QUuid musicTrack = TimelineTestProject::uid(40);

// The editor's voiceover sheet on a session over the recording controller, presented by the
// editor window's sheets while voiceVisible is set, with microphones of the fake capture.
class VoiceoverSheetView : public EditorSessionFixture {
protected:
    // One addAudio call, argument for argument, so a test can check the position and track a take
    // was sent with although nothing is imported.
    struct AddedAudio {
        QList<QUrl> urls;
        VideoAudioRole role;
        std::optional<double> position;
        std::optional<MediaImportPreferences> preferences;
        std::optional<QUuid> trackID;
    };

    // Audio 1 and "Music" are audio tracks; "B-roll" is not.
    static VideoDesign project()
    {
        VideoDesign design = initialDesign();
        design.tracks.append(VideoTimelineTrack(TimelineTestProject::uid(41), QStringLiteral("B-roll"), VideoTrackKind::video));
        design.tracks.append(VideoTimelineTrack(musicTrack, QStringLiteral("Music"), VideoTrackKind::audio));
        return design;
    }

    // Tests that loop over cases call this by hand as well, so it has to cope with objects left
    // from an earlier run.
    void SetUp() override
    {
        // The sheets are built on the session and the host, and makeSession replaces the session,
        // so the old sheets go first.
        sheets.reset();
        host.reset();
        VideoTimelineEditorSession::Inputs inputs;
        inputs.outputDirectory = folder.path();
        makeSession(project(), inputs);
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
        EditorWindowSheets::Contents contents;
        // The lambda reads the fixture's session and microphones when a sheet is built, so the
        // fixture must outlive the sheets.
        contents.voiceover = [this](QWidget* parent) -> QWidget* {
            return new VoiceoverSheet(*session, microphones.factory(), parent);
        };
        sheets = std::make_unique<EditorWindowSheets>(*session, host.get(), contents);
        // The flag is read when a recorder is built, so it must be set before a test opens the
        // sheet.
        microphones.stepped = false;
    }

    void TearDown() override
    {
        // The sheets were given the host as a raw pointer and must not outlive it.
        sheets.reset();
        host.reset();
    }

    // Captures what reaches addAudio instead of importing it.
    void captureAddedAudio()
    {
        VideoTimelineEditorSession::ImportRuns runs;
        runs.addAudio = [this](const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position,
                               const std::optional<MediaImportPreferences>& preferences, std::optional<QUuid> trackID) {
            added.append({urls, role, position, preferences, trackID});
        };
        session->setImportRuns(runs);
    }

    // Presents the sheet by way of the session flag instead of building it directly. The result is
    // null when no window appears, so callers assert it before use.
    VoiceoverSheet* open()
    {
        session->setVoiceVisible(true);
        QWidget* window = sheets->shown(QStringLiteral("voice"));
        if (!window)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window->findChild<VoiceoverSheet*>();
    }

    // Null while no voiceover sheet is presented. It dereferences sheets, so it must not be called
    // once that pointer is reset.
    QWidget* window() const { return sheets->shown(QStringLiteral("voice")); }

    static QStringList items(const QComboBox& picker)
    {
        QStringList names;
        for (int index = 0; index < picker.count(); ++index)
            names.append(picker.itemText(index));
        return names;
    }

    // Starts a take without the countdown and waits until it records.
    static void record(VoiceoverSheet& sheet)
    {
        // The toggle is clicked only when it is checked, because a click on an unchecked one would
        // turn the countdown on.
        VoiceoverPanel& panel = *sheet.panel();
        if (panel.countdownToggle()->isChecked())
            QTest::mouseClick(panel.countdownToggle(), Qt::LeftButton);
        QTest::mouseClick(panel.recordButton(), Qt::LeftButton);
        // A failed ASSERT returns from this helper alone; the calling test carries on with a sheet
        // that is not recording.
        ASSERT_TRUE(waitUntil([&] { return panel.recorder().recording(); }));
    }

    // Members are destroyed in reverse order: the sheets before the host, and both before the
    // microphones and the folder that takes are recorded in.
    QTemporaryDir folder;
    Microphones microphones;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<EditorWindowSheets> sheets;
    QList<AddedAudio> added;
};

TEST_F(VoiceoverSheetView, TheSheetNamesThePlayheadAndKeepsItsTrackBetweenOpenings)
{
    controller.setPosition(2.5);
    VoiceoverSheet* sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(window()->width(), 600);
    // The playhead at 2.5 reads as 00:00:02:15: two whole seconds, then half a second as 15
    // frames, which is 30 frames a second.
    EXPECT_EQ(sheet->playheadLine()->text(),
              "Record against the playhead at 00:00:02:15. Use headphones while the video plays.");
    EXPECT_EQ(items(*sheet->trackPicker()), (QStringList{"New voiceover track", "Audio 1", "Music"}));
    EXPECT_EQ(sheet->trackPicker()->currentText(), "New voiceover track");
    EXPECT_EQ(sheet->panel()->recordButton()->text(), "Record voiceover");
    saveScreen(*window(), "open");

    sheet->trackPicker()->setFocus();
    // Two steps down from row 0, "New voiceover track", pass "Audio 1" and land on "Music" in row
    // 2. The choice reaches the session before Done is pressed.
    QTest::keyClick(sheet->trackPicker(), Qt::Key_Down);
    QTest::keyClick(sheet->trackPicker(), Qt::Key_Down);
    EXPECT_EQ(session->voiceTrackID(), musicTrack);

    QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(session->voiceVisible());
    EXPECT_FALSE(window());

    // The old pointer belonged to the sheet that was closed, so it is looked up again. Finding
    // "Music" chosen shows that the choice outlives the picker.
    sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->trackPicker()->currentText(), "Music");
    // A new audio track is offered at once, in project order.
    edit([](VideoDesign& design) {
        design.tracks.insert(2, VideoTimelineTrack(TimelineTestProject::uid(42), QStringLiteral("Dialogue"), VideoTrackKind::audio));
    });
    EXPECT_EQ(items(*sheet->trackPicker()), (QStringList{"New voiceover track", "Audio 1", "Dialogue", "Music"}));
    // "Dialogue" went in ahead of "Music" and moved it from row 2 to row 3, so the picker has to
    // follow the track and not the row number.
    EXPECT_EQ(sheet->trackPicker()->currentText(), "Music");
}

TEST_F(VoiceoverSheetView, ATakePlaysTheVideoAndIsAddedWhereItsPlaybackStarted)
{
    captureAddedAudio();
    session->setVoiceTrackID(VideoTimelineTrack::primaryAudioID);
    controller.setPosition(1.25);
    VoiceoverSheet* sheet = open();
    ASSERT_TRUE(sheet);
    record(*sheet);
    EXPECT_EQ(controller.calls.count("playAll"), 1);
    EXPECT_TRUE(controller.playing());
    EXPECT_DOUBLE_EQ(session->voiceStart(), 1.25);
    saveScreen(*window(), "recording");

    // The take must carry 1.25, where playback began. Moving the playhead first makes any use of
    // the current position show up as 3.0.
    controller.setPosition(3.0); // playback moves on
    QTest::mouseClick(sheet->panel()->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.playing()) << "the take's end pauses";
    EXPECT_TRUE(controller.calls.contains("pause"));
    // The hand-over need not be complete when the click returns, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return !added.isEmpty(); }));
    ASSERT_EQ(added.size(), 1);
    const AddedAudio& take = added.first();
    ASSERT_EQ(take.urls.size(), 1);
    const QFileInfo file(take.urls.first().toLocalFile());
    EXPECT_EQ(file.absolutePath(), QDir(folder.path()).filePath("Recordings/Voiceovers"));
    EXPECT_TRUE(file.fileName().startsWith("Voiceover-") && file.fileName().endsWith(".wav"));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(take.role, VideoAudioRole::voiceover);
    EXPECT_EQ(take.position, 1.25);
    EXPECT_FALSE(take.preferences);
    EXPECT_EQ(take.trackID, VideoTimelineTrack::primaryAudioID);
    EXPECT_FALSE(session->voiceVisible());
    // Gives the window time to close and a second addAudio call time to arrive, so that the next
    // two checks would catch either.
    settle();
    EXPECT_FALSE(window());
    EXPECT_EQ(added.size(), 1);

    // Reopened, the sheet has a new panel with no last take; the track stays chosen.
    sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->panel()->recordButton()->text(), "Record voiceover");
    EXPECT_FALSE(sheet->panel()->savedLine()->isVisible());
    EXPECT_EQ(sheet->trackPicker()->currentText(), "Audio 1");
}

TEST_F(VoiceoverSheetView, LeavingDuringATakePausesAndAddsNothing)
{
    enum class Leave { done, escape, editorGoesAway };
    const struct {
        const char* name;
        Leave leave;
    } cases[] = {{"Done", Leave::done}, {"Escape", Leave::escape}, {"the editor goes away", Leave::editorGoesAway}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once before the test body. Running it again gives each case
        // its own session and sheets.
        SetUp();
        captureAddedAudio();
        VoiceoverSheet* sheet = open();
        ASSERT_TRUE(sheet);
        record(*sheet);
        const QString take = microphones.backend->last()->file_.toLocalFile();
        // record() left "playAll" in the list. With that cleared, the check below can demand one
        // pause and nothing else as the effect of leaving.
        controller.clear();
        switch (c.leave) {
        case Leave::done:
            QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
            break;
        case Leave::escape:
            QTest::keyClick(window(), Qt::Key_Escape);
            break;
        case Leave::editorGoesAway:
            // Destroys the sheets while the take is still running, so here the pause must come
            // from the teardown, with no button or key involved.
            sheets.reset();
            break;
        }
        EXPECT_EQ(controller.calls, QStringList{"pause"});
        EXPECT_FALSE(controller.playing());
        if (c.leave != Leave::editorGoesAway) {
            EXPECT_FALSE(session->voiceVisible());
        }
        settle();
        // window() dereferences sheets, which is null after the editorGoesAway case.
        if (sheets) {
            EXPECT_FALSE(window());
        }
        EXPECT_TRUE(added.isEmpty());
        EXPECT_TRUE(QFile::exists(take)) << "the take stays where it was recorded";
        TearDown();
        // The captured list belongs to the fixture and SetUp does not empty it.
        added.clear();
    }
}

TEST_F(VoiceoverSheetView, CancelWhileTheFileStartsAddsNothingEvenWhenItStartsRightAfter)
{
    captureAddedAudio();
    // With hold set, the test itself sends the started and finished events, which opens a gap
    // between the start request and the recording. record() does not fit here, because it waits
    // until recording has begun.
    microphones.backend->options.hold = true;
    VoiceoverSheet* sheet = open();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->panel()->countdownToggle(), Qt::LeftButton);
    QTest::mouseClick(sheet->panel()->recordButton(), Qt::LeftButton);
    // last() is checked for null before its request count is read, since there may be no capture
    // yet on the first polls.
    ASSERT_TRUE(waitUntil([&] { return microphones.backend->last() && microphones.backend->last()->startRequests == 1; }));
    ASSERT_EQ(sheet->panel()->stopButton()->text(), "Cancel");
    QTest::mouseClick(sheet->panel()->stopButton(), Qt::LeftButton);
    // Both events arrive after the cancel. If they were still acted on, playback would start and
    // the take would be added.
    microphones.backend->last()->sendStarted();
    microphones.backend->last()->sendFinished();
    settle();
    EXPECT_TRUE(added.isEmpty());
    EXPECT_FALSE(controller.calls.contains("playAll"));
    EXPECT_TRUE(session->voiceVisible()) << "the sheet stays open";
    EXPECT_EQ(sheet->panel()->recordButton()->text(), "Record voiceover");
}

// captureAddedAudio is not called here, so the take goes through the session's own import and ends
// up as a clip in the project.
TEST_F(VoiceoverSheetView, ATakeBecomesAVoiceoverClipOnItsTrackOrANewOneWhenThatTrackIsGone)
{
    const struct {
        const char* name;
        bool deleteTrack;
    } cases[] = {{"kept", false}, {"deleted during the take", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        appearAndSettle();
        session->setVoiceTrackID(musicTrack);
        controller.setPosition(0.75);
        VoiceoverSheet* sheet = open();
        ASSERT_TRUE(sheet);
        record(*sheet);
        if (c.deleteTrack) {
            // The picker falls back to its first entry while the session keeps the ID of the
            // missing track. The replacement track is expected only once the take has been added.
            edit([](VideoDesign& design) { design.tracks.removeIf([](const VideoTimelineTrack& t) { return t.id == musicTrack; }); });
            EXPECT_EQ(sheet->trackPicker()->currentText(), "New voiceover track");
            EXPECT_EQ(session->voiceTrackID(), musicTrack) << "the choice itself is kept";
        }
        QTest::mouseClick(sheet->panel()->stopButton(), Qt::LeftButton);
        // Waiting for the clip alone could end while the import is still under way, and the
        // selection and message are checked further down.
        ASSERT_TRUE(waitUntil([&] { return !binding->value().audio.isEmpty() && !session->importing(); }));
        const VideoDesign& design = binding->value();
        ASSERT_EQ(design.audio.size(), 1);
        const VideoAudioClip& clip = design.audio.first();
        EXPECT_EQ(clip.role, VideoAudioRole::voiceover);
        EXPECT_DOUBLE_EQ(clip.position, 0.75);
        // The length comes from the fake's recorded file, about half a second, and has nothing to
        // do with the playhead at 0.75.
        EXPECT_NEAR(clip.duration(), 0.5, 0.01);
        EXPECT_EQ(clip.source.path, microphones.backend->last()->file_.toLocalFile()) << "referenced where it was recorded";
        if (c.deleteTrack) {
            // The replacement track is expected at the end of the track list, which is why last()
            // finds it.
            const VideoTimelineTrack& made = design.tracks.last();
            EXPECT_EQ(made.name, "Voiceover");
            EXPECT_EQ(made.kind, VideoTrackKind::audio);
            EXPECT_EQ(clip.trackID, made.id);
        } else {
            EXPECT_EQ(clip.trackID, musicTrack);
            // An unchanged track count shows that no extra track was made when the chosen one
            // still exists.
            EXPECT_EQ(design.tracks.size(), project().tracks.size());
        }
        EXPECT_EQ(session->selection(), VideoTimelineSelection::audio(clip.id));
        EXPECT_FALSE(session->message());
        settle();
        EXPECT_FALSE(window());
        TearDown();
    }
}

} // namespace
