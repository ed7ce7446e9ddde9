/*
 * Runs a GuidedEditorSession between a design binding and a recording controller, then checks the
 * design that results and the calls the controller logged. The fixture's base supplies the
 * binding, the controller and the list of exported files; the session is handed these and does the
 * deciding: when to build, export or play, and how an edit changes the design. Adding audio is the
 * asynchronous part, so those tests write media files and wait for the importing flag to clear
 * before they look at the result.
 */
#include "GuidedFixtures.h"

#include "guided/GuidedEditorSession.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/PoolHold.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Fixture : GuidedRecordingHost {
    // The session is made in the body because its arguments come from the base, which is complete
    // by then. As a member of the derived struct it is also destroyed before the binding it works
    // on.
    explicit Fixture(VideoDesign initial = blankDesign()) : GuidedRecordingHost(std::move(initial))
    {
        session = std::make_unique<GuidedEditorSession>(binding, QStringLiteral("/work/creation"), exportRecorder(),
                                                        controllerMaker());
    }
    std::unique_ptr<GuidedEditorSession> session;
};

} // namespace

// Follows one showing of the view: appear hands the controller the whole current design, each
// write passes the new design on, and disappear cancels whatever is running.
TEST(GuidedEditorSession, ConfiguresOnAppearFollowsChangesAndCancelsOnDisappear)
{
    Fixture f;
    f.session->appear();
    ASSERT_EQ(f.controller->calls, QStringList{"configure"});
    EXPECT_EQ(f.controller->configured.first(), f.binding.value());

    VideoDesign next = f.binding.value();
    next.brightness = 0.2;
    f.session->writeDesign(next);
    EXPECT_EQ(f.controller->calls.last(), "designChanged");
    EXPECT_EQ(f.controller->changed.last().brightness, 0.2);

    // A running import stopped by closing: its id is replaced, the task stopped and the flag cleared,
    // so that the view shown again is not left disabled.
    std::stop_source stop;
    // Copies of a stop source share one stop state, so the local one reports the request made
    // through the session.
    f.session->setImportTask(stop);
    f.session->setImporting(true);
    // Remembered so that the change of id can be seen. A late result carries the old id, and
    // comparing ids is how it can be told from a current one.
    const QUuid run = f.session->importID();
    f.session->disappear();
    EXPECT_EQ(f.controller->calls.last(), "cancel");
    EXPECT_NE(f.session->importID(), run);
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_FALSE(f.session->importTask());
    EXPECT_FALSE(f.session->importing());
}

// Building and exporting share one condition: at least one output, at least one clip, no busy
// controller and no import under way. The title uses the singular for exactly one, so zero takes
// the plural.
TEST(GuidedEditorSession, ExportTitleAndTheRulesForBuildingAndExporting)
{
    EXPECT_EQ(GuidedEditorSession::exportTitle(0), "Export 0 outputs");
    EXPECT_EQ(GuidedEditorSession::exportTitle(1), "Export 1 output");
    EXPECT_EQ(GuidedEditorSession::exportTitle(3), "Export 3 outputs");

    struct Case {
        const char* name;
        QList<VideoDestination> destinations;
        bool clips;
        bool busy;
        bool importing;
        bool allowed;
    };
    // Each refused case differs from "ready" in a single value, so a failure points at the one
    // rule that broke.
    const QList<Case> cases{
        {"ready", {VideoDestination::tikTok}, true, false, false, true},
        {"no output", {}, true, false, false, false},
        {"no clips", {VideoDestination::tikTok}, false, false, false, false},
        {"busy", {VideoDestination::tikTok}, true, true, false, false},
        {"importing", {VideoDestination::tikTok}, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDesign design = blankDesign(c.destinations);
        if (c.clips)
            design.clips = {guidedClip(4)};
        Fixture f(design);
        // The controller's state is set after the fixture is built and read when asked, so
        // canBuild has to look at it anew each time.
        f.controller->m_busy = c.busy;
        f.session->setImporting(c.importing);
        EXPECT_EQ(f.session->canBuild(), c.allowed);
        // Both actions are called even where canBuild is false: the session has to refuse by
        // itself and not rely on a disabled button.
        f.session->updatePreviews();
        f.session->exportOutputs();
        EXPECT_EQ(f.controller->count("prepare"), c.allowed ? 1 : 0);
        EXPECT_EQ(f.controller->count("exportDesign"), c.allowed ? 1 : 0);
    }

    // These three destinations have settings that differ, so each gets an output of its own.
    // Destinations with equal settings would share one, as TikTok and Instagram Reels do in
    // MosaicAndTransportHelpers.
    VideoDesign design = blankDesign({VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::facebookFeed});
    design.clips = {guidedClip(4)};
    Fixture f(design);
    EXPECT_EQ(f.session->exportTitle(), "Export 3 outputs");
    f.session->updatePreviews();
    EXPECT_EQ(f.controller->preparedDirectories, QStringList{"/work/creation"});
    f.session->exportOutputs();
    ASSERT_EQ(f.controller->exports.size(), 1);
    const RecordingEditorController::Export& run = f.controller->exports.first();
    EXPECT_EQ(run.design, design);
    EXPECT_EQ(run.directory, "/work/creation");
    // No export directory and no new version are what a plain export passes on; the creation's own
    // directory goes along separately.
    EXPECT_EQ(run.exportDirectory, std::nullopt);
    EXPECT_FALSE(run.saveNewVersion);
    // Calls the callback by hand, as a finished export would, to show that the file's URL reaches
    // the recorder given to the session.
    run.onExport(QUrl::fromLocalFile("/work/creation/out.mp4"));
    EXPECT_EQ(f.exported, QList<QUrl>{QUrl::fromLocalFile("/work/creation/out.mp4")});
}

// The two lookups treat an unknown id differently: the profile falls back to the first output,
// while a clip id that matches nothing gives no index at all.
TEST(GuidedEditorSession, CurrentProfileFallsBackToTheFirstAndSelectionsYieldIndices)
{
    VideoDesign design = blankDesign({VideoDestination::tikTok, VideoDestination::youtube});
    design.clips = {guidedClip(2), guidedClip(3)};
    Fixture f(design);
    const QList<VideoOutputProfile> profiles = design.profiles();
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(f.session->profile()->id(), profiles[0].id());
    f.session->setProfileID(profiles[1].id());
    EXPECT_EQ(f.session->profile()->id(), profiles[1].id());
    // The chosen output vanishes: the first is current again, the stored id stays.
    f.session->setDestinationEnabled(VideoDestination::youtube, false);
    EXPECT_EQ(f.session->profile()->id(), profiles[0].id());
    // Keeping the stored id means that the earlier choice applies again if its output comes back.
    // Only with no output left is there no profile.
    EXPECT_EQ(f.session->profileID(), profiles[1].id());
    f.session->setDestinationEnabled(VideoDestination::tikTok, false);
    EXPECT_EQ(f.session->profile(), std::nullopt);

    EXPECT_EQ(f.session->clipIndex(), std::nullopt);
    f.session->setSelectedClipID(design.clips[1].id);
    EXPECT_EQ(f.session->clipIndex(), 1);
    // A fresh id stands for a selected clip that is no longer in the design.
    f.session->setSelectedClipID(QUuid::createUuid());
    EXPECT_EQ(f.session->clipIndex(), std::nullopt);
}

TEST(GuidedEditorSession, MosaicAndTransportHelpers)
{
    // Twelve points separate neighbouring tiles, so five tiles lose 4 × 12 = 48. The 130.4 left
    // for each is below the minimum, so 180 is used.
    EXPECT_EQ(GuidedEditorSession::tileWidth(700, 5), 180); // (700 − 48) / 5 = 130.4
    EXPECT_EQ(GuidedEditorSession::tileWidth(700, 1), 700);
    // One gap for two tiles: (700 − 12) / 2 = 344.
    EXPECT_EQ(GuidedEditorSession::tileWidth(700, 2), 344);
    // A count of zero is treated like one, which avoids a division by zero and gives the full
    // width.
    EXPECT_EQ(GuidedEditorSession::tileWidth(700, 0), 700);
    // Portrait inside a wide area is bounded by the height, landscape in a tall one by the width.
    EXPECT_EQ(GuidedEditorSession::fittedPreviewSize(300, 400, 9.0 / 16), QSizeF(225, 400));
    // At full height the preview would be 400 × 16/9, about 711 wide, so the width decides: 300 ×
    // 9/16 = 168.75. In the portrait case above, 400 × 9/16 = 225 fits within 300.
    EXPECT_EQ(GuidedEditorSession::fittedPreviewSize(300, 400, 16.0 / 9), QSizeF(300, 168.75));
    // An area can be negative for a moment during layout once margins are taken off; the result is
    // then an empty size and not a negative one.
    EXPECT_EQ(GuidedEditorSession::fittedPreviewSize(-5, 400, 1), QSizeF(0, 0));

    EXPECT_EQ(GuidedEditorSession::timeText(3.2, 12), "3.2 / 12.0s");
    // An empty timeline still gets a maximum above zero, so the transport's range does not
    // collapse to a single point.
    EXPECT_EQ(GuidedEditorSession::transportMaximum(0), 0.1);
    EXPECT_EQ(GuidedEditorSession::transportMaximum(12), 12);

    // Both destinations have the same settings, so they are served by one output, and its text
    // names both.
    VideoDesign design = blankDesign({VideoDestination::tikTok, VideoDestination::instagramReels});
    const VideoOutputProfile profile = design.profiles().first();
    EXPECT_EQ(GuidedEditorSession::detailText(profile), "1080 × 1920 · 30 fps · High");
    EXPECT_EQ(GuidedEditorSession::destinationText(profile), "TikTok · Instagram Reels");
    // The override gives TikTok an output of its own. Its 720 is the short edge, so landscape
    // makes the width 720 × 16/9 = 1280.
    design.overrides.insert("TikTok", {VideoAspect::landscape, 720, 24, VideoQuality::standard});
    EXPECT_EQ(GuidedEditorSession::detailText(design.profiles().first()), "1280 × 720 · 24 fps · Standard");
}

TEST(GuidedEditorSession, PlaysOnlyWhenReadyWithPlayersAndShowsTheErrorBeforeTheMessage)
{
    Fixture f;
    struct Case {
        bool ready;
        bool players;
        bool busy;
        bool play;
    };
    // The first row allows playing, and each of the others changes one value from it.
    for (const Case& c : QList<Case>{{true, true, false, true}, {false, true, false, false},
                                     {true, false, false, false}, {true, true, true, false}}) {
        f.controller->m_ready = c.ready;
        f.controller->m_busy = c.busy;
        f.controller->m_players.clear();
        // The player itself may be null, since only whether the map has an entry counts.
        if (c.players)
            f.controller->m_players.insert("a", nullptr);
        EXPECT_EQ(f.session->canPlay(), c.play);
        // The fixture is shared by all the cases, so the log is emptied first; otherwise the
        // toggle from the first case would be counted in the later ones, which expect none.
        f.controller->clear();
        f.session->togglePlay();
        EXPECT_EQ(f.controller->count("toggle"), c.play ? 1 : 0);
    }
    // The last case left the controller busy, so a state in which it is ready is restored before
    // seeking.
    f.controller->m_ready = true;
    f.controller->m_busy = false;
    f.session->seek(2.5);
    EXPECT_EQ(f.controller->seeks, QList<double>{2.5});

    EXPECT_EQ(f.session->status(), std::nullopt);
    f.session->setMessage("Relinked.");
    EXPECT_EQ(f.session->status(), "Relinked.");
    // The message set above is still there, so this shows that an error takes precedence over it.
    f.controller->setError("Preview failed.");
    EXPECT_EQ(f.session->status(), "Preview failed.");
}

TEST(GuidedEditorSession, HidingAPreviewTogglesItsIDAndPreviewQualityWritesTheShortEdge)
{
    Fixture f;
    const QString id = f.binding.value().profiles().first().id();
    f.session->toggleHidden(id);
    EXPECT_TRUE(f.binding.value().hiddenPreviewProfiles.contains(id));
    f.session->toggleHidden(id);
    EXPECT_FALSE(f.binding.value().hiddenPreviewProfiles.contains(id));
    f.session->setPreviewShortEdge(720);
    EXPECT_EQ(f.binding.value().previewShortEdge, 720);
    // While the controller is busy both writes are ignored: the short edge stays at 720 and the
    // set of hidden previews stays empty.
    f.controller->m_busy = true;
    f.session->setPreviewShortEdge(360);
    f.session->toggleHidden(id);
    EXPECT_EQ(f.binding.value().previewShortEdge, 720);
    EXPECT_TRUE(f.binding.value().hiddenPreviewProfiles.isEmpty());
}

TEST(GuidedEditorSession, DestinationSwitchesAppendOnceAndRemoveEveryOccurrence)
{
    VideoDesign design = blankDesign({VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::tikTok});
    design.overrides.insert("TikTok", {VideoAspect::square, 720, 24, VideoQuality::standard});
    Fixture f(design);
    int writes = 0;
    // Counts change signals, which tells a write that was skipped from one that left the design
    // looking the same.
    QObject::connect(&f.binding, &VideoDesignBinding::changed, [&] { ++writes; });
    // YouTube is already on, so switching it on again writes nothing and adds no second entry.
    f.session->setDestinationEnabled(VideoDestination::youtube, true);
    EXPECT_EQ(writes, 0);
    // A new destination goes to the end. The repeated TikTok already in the list is left as it is.
    f.session->setDestinationEnabled(VideoDestination::snapchat, true);
    EXPECT_EQ(f.binding.value().destinations,
              (QList<VideoDestination>{VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::tikTok,
                                       VideoDestination::snapchat}));
    // Switching off removes both TikTok entries, since one left behind would keep the destination
    // on.
    f.session->setDestinationEnabled(VideoDestination::tikTok, false);
    EXPECT_EQ(f.binding.value().destinations,
              (QList<VideoDestination>{VideoDestination::youtube, VideoDestination::snapchat}));
    // The override outlives its destination, so switching TikTok back on below finds the square
    // shape again instead of the default.
    EXPECT_TRUE(f.binding.value().overrides.contains("TikTok"));
    f.session->setDestinationEnabled(VideoDestination::tikTok, true);
    EXPECT_EQ(f.session->setting(VideoDestination::tikTok, &VideoProfileSettings::aspect).value(), VideoAspect::square);
}

// Framings and title placements are stored under the id of the output they belong to, and that id
// depends on the settings. A new frame rate gives a new id, so without a copy under the new one
// the user's work would seem to vanish.
TEST(GuidedEditorSession, SettingChangesCarryFramingsAndPlacementsBetweenTheServingOutputs)
{
    VideoFraming old(false, 0.2, 0.8, 1.5, 0, 0, 0);
    // Differs from the other framing in each of its first four values, so the two cannot be
    // mistaken for each other in the checks below.
    VideoFraming kept(true, 0.9, 0.1, 1, 0, 0, 0);
    VideoTextLayout layout{0.3, 0.6, 0.5, 10};

    struct Case {
        const char* name;
        QList<VideoDestination> destinations;
        QSet<VideoDestination> separate;
        VideoDestination edited;
    };
    // Plain outputs are named by their settings key; the shared vertical one and separate ones add
    // their variant, under which the framings are stored too.
    const QList<Case> cases{
        {"plain", {VideoDestination::tikTok}, {}, VideoDestination::tikTok},
        {"shared vertical", {VideoDestination::sharedVertical}, {}, VideoDestination::sharedVertical},
        {"separate", {VideoDestination::tikTok, VideoDestination::instagramReels}, {VideoDestination::instagramReels},
         VideoDestination::instagramReels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDesign design = blankDesign(c.destinations);
        design.separateDestinations = c.separate;
        const QString from = design.servingProfileIDs().value(c.edited);
        VideoDesign after = design;
        // Works out the expected id from a copy of the design. The override has to match the
        // default settings in all but the frame rate, or the id would differ from the one the
        // session arrives at.
        after.overrides.insert(rawValue(c.edited), {VideoAspect::portrait, 1080, 60, VideoQuality::high});
        const QString to = after.servingProfileIDs().value(c.edited);
        // With equal ids the checks on copying below would pass without anything having been
        // copied.
        ASSERT_NE(from, to);
        if (c.edited != VideoDestination::tikTok) {
            EXPECT_NE(to, after.settings(c.edited).key());
        }

        // The three clips cover the possible cases: one to copy, one whose framing under the new
        // id has to survive, and one with nothing to copy, which must not gain an entry.
        VideoClip framed = guidedClip(3);
        framed.frames.insert(from, old);
        VideoClip alreadyFramed = guidedClip(3);
        alreadyFramed.frames.insert(from, old);
        alreadyFramed.frames.insert(to, kept);
        VideoClip unframed = guidedClip(3);
        VideoTitle title;
        title.layouts.insert(from, layout);
        design.clips = {framed, alreadyFramed, unframed};
        design.titles = {title};
        Fixture f(design);

        // The setting is named by a pointer to member, and the returned handle reads or writes
        // that one field for the destination.
        f.session->setting(c.edited, &VideoProfileSettings::fps).setValue(60);
        const VideoDesign& result = f.binding.value();
        EXPECT_EQ(result.settings(c.edited).fps, 60);
        EXPECT_EQ(result.clips[0].frames.value(to), old);
        // The entry under the old id stays as well, so going back to the earlier frame rate finds
        // the framing again.
        EXPECT_EQ(result.clips[0].frames.value(from), old);
        EXPECT_EQ(result.clips[1].frames.value(to), kept);
        EXPECT_TRUE(result.clips[2].frames.isEmpty());
        EXPECT_EQ(result.titles[0].layouts.value(to), layout);
        EXPECT_EQ(result.titles[0].layouts.value(from), layout);
    }

    // A change of shape copies nothing.
    VideoDesign design = blankDesign({VideoDestination::tikTok});
    const QString from = design.profiles().first().id();
    VideoClip framed = guidedClip(3);
    framed.frames.insert(from, old);
    design.clips = {framed};
    Fixture f(design);
    f.session->setting(VideoDestination::tikTok, &VideoProfileSettings::aspect).setValue(VideoAspect::feed);
    EXPECT_EQ(f.binding.value().clips[0].frames.keys(), QStringList{from});
    EXPECT_EQ(f.binding.value().settings(VideoDestination::tikTok).aspect, VideoAspect::feed);
}

// The reset is three separate writes, and observers see each step between them: brightness first,
// then contrast, then saturation. Neutral is 0 for brightness but 1 for the other two.
TEST(GuidedEditorSession, ResetColorWritesTheNeutralValuesInOrder)
{
    VideoDesign design = blankDesign();
    design.brightness = 0.3;
    design.contrast = 1.7;
    design.saturation = 0.2;
    Fixture f(design);
    QList<std::tuple<double, double, double>> writes;
    // Records all three values at each change, so the list shows the order of the writes and not
    // just the final state.
    QObject::connect(&f.binding, &VideoDesignBinding::changed, [&] {
        writes.append({f.binding.value().brightness, f.binding.value().contrast, f.binding.value().saturation});
    });
    f.session->resetColor();
    EXPECT_EQ(writes, (QList<std::tuple<double, double, double>>{{0, 1.7, 0.2}, {0, 1, 0.2}, {0, 1, 1}}));
    // Already neutral: the same values again change nothing.
    f.session->resetColor();
    EXPECT_EQ(writes.size(), 3);
}

TEST(GuidedEditorSession, AVoiceoverTakeBecomesAnAudioClipAtThePlayheadReadAfterPlaybackStarts)
{
    QTemporaryDir folder;
    const QString take = folder.filePath("take.wav");
    // The take lasts one second, which the clip's outPoint is compared with at the end.
    MediaFixtures::writeAudioFile(take, AudioFileType::wav, 48000, 1, MediaFixtures::tone(48000, 1));
    Fixture f;
    // A decoy: a session that read the playhead before starting playback would store 1 and not
    // 3.2.
    f.controller->setPosition(1);
    // The controller moves its playhead as playback starts, as a pending seek to 0 would.
    QObject::connect(f.controller, &VideoEditorControllerInterface::playingChanged, [&] {
        // Pausing changes the playing state too, so the check keeps the playhead from being moved
        // when playback stops.
        if (f.controller->playing())
            f.controller->setPosition(3.2);
    });
    EXPECT_EQ(f.session->recordingsDirectory(), "/work/creation/Recordings");
    f.session->setShowVoice(true);
    // Starts playback first and reads the playhead afterwards, so the start is taken from the
    // moved position.
    f.session->voiceoverStarted();
    EXPECT_EQ(f.session->voiceStart(), 3.2);
    f.session->voiceoverStopped();
    // Only the last two entries matter here, since earlier calls are not part of the recording.
    EXPECT_EQ(f.controller->calls.mid(f.controller->calls.size() - 2), (QStringList{"playAll", "pause"}));
    EXPECT_EQ(GuidedEditorSession::voiceoverNote(3.2),
              "Playback begins at 3.2 seconds when recording starts. Use headphones to keep playback out of the "
              "microphone.");

    // The recording panel closes at once, but the clip is added only after the file has been
    // measured in the background, so importing stays on until then.
    f.session->voiceoverRecorded(QUrl::fromLocalFile(take));
    EXPECT_FALSE(f.session->showVoice());
    EXPECT_TRUE(f.session->importing());
    ASSERT_TRUE(waitUntil([&] { return !f.session->importing(); }));
    ASSERT_EQ(f.binding.value().audio.size(), 1);
    const VideoAudioClip& clip = f.binding.value().audio.first();
    EXPECT_EQ(clip.role, VideoAudioRole::voiceover);
    // The clip lies where playback began, not at the playhead's position when the recording ended.
    EXPECT_EQ(clip.position, 3.2);
    EXPECT_NEAR(clip.outPoint, 1, 0.01);
    EXPECT_EQ(f.session->selectedAudioID(), clip.id);
    EXPECT_EQ(f.session->message(), std::nullopt);
}

TEST(GuidedEditorSession, AddingAudioReportsFailuresAndDropsRunsSupersededByClosing)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath("broken.wav");
    {
        // The inner scope closes the file, so its bytes are on disk before the session tries to
        // read it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not audio at all");
    }
    Fixture f;
    f.session->addAudio(QUrl::fromLocalFile(folder.filePath("missing.wav")), VideoAudioRole::music, 0);
    ASSERT_TRUE(waitUntil([&] { return !f.session->importing(); }));
    EXPECT_EQ(f.session->message(), "Choose a local media file.");
    // Cleared so that the next check cannot be satisfied by the message from the missing file.
    f.session->setMessage(std::nullopt);
    f.session->addAudio(QUrl::fromLocalFile(broken), VideoAudioRole::music, 0);
    ASSERT_TRUE(waitUntil([&] { return !f.session->importing(); }));
    // Only the presence of a message is checked for unreadable content, while the missing file
    // above has a fixed wording.
    EXPECT_TRUE(f.session->message().has_value());
    EXPECT_TRUE(f.binding.value().audio.isEmpty());

    const QString song = folder.filePath("song.wav");
    MediaFixtures::writeAudioFile(song, AudioFileType::wav, 48000, 1, MediaFixtures::tone(48000, 1));
    // A message already in place makes both outcomes of the abandoned run visible: a success would
    // add a clip, and a failure would replace this text.
    f.session->setMessage("Earlier.");
    {
        const PoolHold hold; // the measurement cannot end before the session closes
        f.session->addAudio(QUrl::fromLocalFile(song), VideoAudioRole::music, 0);
        // Closing replaces the import id while the measurement is still held back, so when the
        // hold ends with this scope the result belongs to a run that no longer counts.
        f.session->disappear();
        EXPECT_FALSE(f.session->importing());
    }
    // Let the measurement finish: nothing lands.
    waitUntil([] { return false; }, 0.5);
    EXPECT_TRUE(f.binding.value().audio.isEmpty());
    EXPECT_EQ(f.session->message(), "Earlier.");
}
