/*
 * Checks the mixer workspace: the order of its channels, moving them by drop or by menu, opening a
 * channel in the inspector, and the level meters. Moves are checked twice, in the order the mixer
 * shows and in the order the project stores, because video channels are shown in reverse. Level
 * readings combine an analysis of generated WAV files with the current playback state and design.
 * That analysis finishes through the event loop, so tests wait for it and let leftovers settle
 * before they end.
 */
#include "RecordingSessionFixture.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include "render/meters/VideoMixerMeters.h"

#include "platform/media/MediaComposition.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>

using namespace TimelineTestProject;

namespace {

// Spelled out here rather than taken from the session, so the tests can build damaged payloads by
// hand and notice if the accepted text changes.
const QString prefix = QStringLiteral("vellumtide-mixer-track:");

// The number gives both the id and the name, so uid(12) in an expectation is the track named T12.
VideoTimelineTrack track(int n, VideoTrackKind kind)
{
    return VideoTimelineTrack(uid(n), QStringLiteral("T%1").arg(n), kind);
}

QList<QUuid> ids(const QList<VideoTimelineTrack>& tracks)
{
    QList<QUuid> result;
    for (const VideoTimelineTrack& t : tracks)
        result.append(t.id);
    return result;
}

// Keeps the project order but says nothing about the places in between; a test that cares about
// those has to compare the kinds slot by slot.
QList<QUuid> idsOfKind(const VideoDesign& design, VideoTrackKind kind)
{
    QList<QUuid> result;
    for (const VideoTimelineTrack& t : design.tracks)
        if (t.kind == kind)
            result.append(t.id);
    return result;
}

// Lets queued analysis ends run, so that no run is left waiting when the test ends.
void settle()
{
    // The condition looks at the clock alone, so events keep being handled for about 300 ms
    // whatever arrives, and the result of the wait is of no interest.
    const QDeadlineTimer until(300);
    waitUntil([&] { return until.hasExpired(); });
}

} // namespace

// Audio tracks 11, 12, 13 (A, B, C) and video tracks 21, 22, 23 (V1, V2, V3), interleaved in the
// project's order.
class EditorMixerWorkspace : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        VideoDesign design = initialDesign();
        // Positions matter to the tests that mute or solo by index: tracks[1] is A and tracks[3]
        // is B.
        design.tracks = {track(21, VideoTrackKind::video), track(11, VideoTrackKind::audio),
                         track(22, VideoTrackKind::video), track(12, VideoTrackKind::audio),
                         track(13, VideoTrackKind::audio), track(23, VideoTrackKind::video)};
        start(design);
    }

    // A meter source whose master and per-track sound come from WAV files: the master and A play
    // 0.8 for the first half second and 0.2 after it, B plays 0.4 throughout; 2 s long.
    VideoMeterSource meterSource()
    {
        // At 48000 frames a second, 24000 frames last 0.5 s and 72000 last 1.5 s, together 2 s. In
        // the quiet part the right side is 0.1 against 0.2 on the left, so swapped sides would be
        // noticed.
        std::vector<float> stepped = MediaFixtures::constant(24000, {0.8f, 0.8f});
        const std::vector<float> soft = MediaFixtures::constant(72000, {0.2f, 0.1f});
        stepped.insert(stepped.end(), soft.begin(), soft.end());
        const QString steppedPath = folder.filePath(QStringLiteral("stepped.wav"));
        MediaFixtures::writeAudioFile(steppedPath, AudioFileType::wav, 48000, 2, stepped);
        const QString steadyPath = folder.filePath(QStringLiteral("steady.wav"));
        MediaFixtures::writeAudioFile(steadyPath, AudioFileType::wav, 48000, 2,
                                      MediaFixtures::constant(96000, {0.4f, 0.4f}));
        // Each call lays a whole file on a new track from 0 to 2 s, so two calls on one
        // composition give two tracks that sound together.
        const auto add = [](MediaComposition& composition, const QString& path) {
            composition.addTrack(MediaTrackKind::audio)
                ->insertTimeRange({MediaTime::fromSeconds(0), MediaTime::fromSeconds(2)}, path, 0,
                                  MediaTime::fromSeconds(0));
        };
        auto master = MediaComposition::create();
        add(*master, steppedPath);
        auto channels = MediaComposition::create();
        add(*channels, steppedPath);
        add(*channels, steadyPath);
        // The ids are expected in the order the tracks were added: lanes[0] is the stepped file
        // and becomes A, lanes[1] the steady one and becomes B. Adding them the other way round
        // would swap the levels of A and B. C gets no lane, which one test relies on.
        const QList<qint32> lanes = channels->trackIDs(MediaTrackKind::audio);
        VideoAudioLanes byTrack;
        byTrack.insert(lanes[0], {uid(11), VideoTrackKind::audio});
        byTrack.insert(lanes[1], {uid(12), VideoTrackKind::audio});
        return VideoMeterSource(master, nullptr, channels, {}, byTrack, 2);
    }

    // Shows the workspace on a loaded analysis of meterSource().
    void loadMeters()
    {
        // The source has to be in place before the analysis is followed, because following without
        // one starts no run and shows a hint instead.
        controller.setMeterSource(meterSource());
        session->followMeterAnalysis(true);
        // A failed ASSERT leaves this helper but not the test that called it, which is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitUntil([&] { return session->mixerMeters().analysis().has_value(); }));
        EXPECT_FALSE(session->mixerMeters().notice());
    }

    // The compositions refer to the WAV files by path and the directory is deleted with this
    // object. It is a member so that the files outlive meterSource() and stay readable while the
    // analysis runs.
    QTemporaryDir folder;
};

TEST_F(EditorMixerWorkspace, AudioChannelsKeepTheProjectOrderAndVideoChannelsRunLastFirst)
{
    EXPECT_EQ(session->mixerPage(), QStringLiteral("Audio"));
    EXPECT_EQ(ids(session->mixerTracks()), (QList<QUuid>{uid(11), uid(12), uid(13)}));
    session->setMixerPage(QStringLiteral("Video"));
    // The project holds 21, 22, 23, so the last video track is the leftmost channel.
    EXPECT_EQ(ids(session->mixerTracks()), (QList<QUuid>{uid(23), uid(22), uid(21)}));

    edit([](VideoDesign& d) { d.tracks = {track(21, VideoTrackKind::video)}; });
    EXPECT_EQ(ids(session->mixerTracks()), QList<QUuid>{uid(21)});
    session->setMixerPage(QStringLiteral("Audio"));
    EXPECT_TRUE(session->mixerTracks().isEmpty()) << "no audio track: only the master strip";
}

TEST_F(EditorMixerWorkspace, ADropMovesTheChannelAndItsTimelineTrackInOneWrite)
{
    // The dragged channel takes the target's place. Moving right it lands behind the target (A
    // onto C gives B, C, A), moving left in front of it (C onto A gives C, A, B).
    const struct {
        const char* name;
        QString page;
        int dragged;
        int target;
        QList<QUuid> audio;
        QList<QUuid> video; // in project order
    } cases[] = {
        {"A onto C", "Audio", 11, 13, {uid(12), uid(13), uid(11)}, {uid(21), uid(22), uid(23)}},
        {"C onto A", "Audio", 13, 11, {uid(13), uid(11), uid(12)}, {uid(21), uid(22), uid(23)}},
        // Channels V3, V2, V1: V3 onto V1 gives V2, V1, V3, so the project holds V3, V1, V2.
        {"V3 onto V1", "Video", 23, 21, {uid(11), uid(12), uid(13)}, {uid(23), uid(21), uid(22)}},
    };
    const VideoDesign original = binding->value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the same order. The write count is zeroed after this
        // restore, so that the drop alone is counted.
        binding->write(original);
        session->setMixerPage(c.page);
        writes = 0;
        EXPECT_TRUE(session->dropMixerTrack(VideoTimelineEditorSession::mixerTrackPayload(uid(c.dragged)), uid(c.target)));
        EXPECT_EQ(writes, 1);
        // Moved tracks are dealt back into the slots of their own kind. After A onto C the full
        // project reads 21, 12, 22, 13, 11, 23: the video tracks have not shifted.
        EXPECT_EQ(idsOfKind(binding->value(), VideoTrackKind::audio), c.audio);
        EXPECT_EQ(idsOfKind(binding->value(), VideoTrackKind::video), c.video);
        // The tracks of the other kind keep their places in the project.
        for (qsizetype i = 0; i < original.tracks.size(); ++i)
            EXPECT_EQ(binding->value().tracks[i].kind, original.tracks[i].kind);
    }
    // Either case of the id is taken.
    binding->write(original);
    session->setMixerPage(QStringLiteral("Audio"));
    EXPECT_TRUE(session->dropMixerTrack(prefix + uid(11).toString(QUuid::WithoutBraces).toLower(), uid(13)));
    EXPECT_EQ(idsOfKind(binding->value(), VideoTrackKind::audio), (QList<QUuid>{uid(12), uid(13), uid(11)}));
}

TEST_F(EditorMixerWorkspace, ADropThatNamesNoTrackOfTheKindChangesNothing)
{
    // A well-formed id, which would be accepted behind the prefix. Every text case below spoils
    // one thing about it or leaves it out; the full id has 36 characters, so left(35) drops just
    // the last.
    const QString a = uid(11).toString(QUuid::WithoutBraces).toUpper();
    const struct {
        const char* name;
        std::optional<QString> text;
    } cases[] = {
        {"no text", std::nullopt},
        {"plain text", QStringLiteral("Audio 2")},
        {"the id alone", a},
        {"not a UUID", prefix + QStringLiteral("not-a-track")},
        {"braces", prefix + QStringLiteral("{") + a + QStringLiteral("}")},
        {"cut short", prefix + a.left(35)},
        {"trailing text", prefix + a + QStringLiteral(" ")},
        {"a video track", VideoTimelineEditorSession::mixerTrackPayload(uid(21))},
        {"no such track", VideoTimelineEditorSession::mixerTrackPayload(uid(99))},
        {"onto itself", VideoTimelineEditorSession::mixerTrackPayload(uid(13))},
    };
    // One comparison after the loop is enough, since the write count must still be zero after all
    // the cases together.
    const VideoDesign before = binding->value();
    for (const auto& c : cases) {
        EXPECT_FALSE(session->dropMixerTrack(c.text, uid(13))) << c.name;
    }
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(binding->value(), before);
}

TEST_F(EditorMixerWorkspace, MenuMovesStepOneChannelAndStopAtTheEnds)
{
    // The step counts in shown channels: −1 is one to the left, 1 one to the right.
    EXPECT_FALSE(session->canMoveMixerChannel(uid(11), -1)) << "left on the first";
    EXPECT_TRUE(session->canMoveMixerChannel(uid(11), 1));
    EXPECT_TRUE(session->canMoveMixerChannel(uid(13), -1));
    EXPECT_FALSE(session->canMoveMixerChannel(uid(13), 1)) << "right on the last";
    EXPECT_FALSE(session->canMoveMixerChannel(uid(21), 1)) << "not a channel of this page";

    EXPECT_TRUE(session->moveMixerChannel(uid(11), 1));
    EXPECT_EQ(ids(session->mixerTracks()), (QList<QUuid>{uid(12), uid(11), uid(13)}));
    EXPECT_EQ(writes, 1);
    // C is still last after the previous move, so this one is refused, and the write count stays
    // at 1.
    EXPECT_FALSE(session->moveMixerChannel(uid(13), 1));
    EXPECT_EQ(writes, 1);

    // Video channels run last first: "left" moves towards the project's last video track.
    session->setMixerPage(QStringLiteral("Video"));
    // Shown as 23, 22, 21, the channels become 22, 23, 21. Stored in reverse, that is 21, 23, 22,
    // so a step to the left raises the track's place in the project.
    EXPECT_TRUE(session->moveMixerChannel(uid(22), -1));
    EXPECT_EQ(ids(session->mixerTracks()), (QList<QUuid>{uid(22), uid(23), uid(21)}));
    EXPECT_EQ(idsOfKind(binding->value(), VideoTrackKind::video), (QList<QUuid>{uid(21), uid(23), uid(22)}));

    edit([](VideoDesign& d) { d.tracks = {track(21, VideoTrackKind::video)}; });
    EXPECT_FALSE(session->canMoveMixerChannel(uid(21), -1));
    EXPECT_FALSE(session->canMoveMixerChannel(uid(21), 1)) << "one channel: neither";
}

TEST_F(EditorMixerWorkspace, InspectingAChannelSelectsItsTrackForTheInspector)
{
    const VideoDesign before = binding->value();
    // Fills each piece of state that inspecting might touch and hides the inspector. It runs
    // before both inspections, so that the second does not start from what the first one cleared.
    const auto select = [&] {
        session->setSelection(VideoTimelineSelection::video(uid(1)));
        session->setTimelineSelection({VideoTimelineSelection::video(uid(1))});
        session->setOverlayTrackID(QStringLiteral("graphics"));
        session->setSelectedTrackKeys({QStringLiteral("OTHER")});
        session->setInspectorVisible(false);
    };
    select();
    session->inspectAudioChannel(uid(12));
    // Track keys are text, the id in upper case without braces, so the same id in another spelling
    // would not be equal.
    EXPECT_EQ(session->selectedTrackKeys(), QSet<QString>{uid(12).toString(QUuid::WithoutBraces).toUpper()});
    EXPECT_FALSE(session->selection());
    EXPECT_TRUE(session->timelineSelection().isEmpty());
    EXPECT_FALSE(session->overlayTrackID());
    EXPECT_EQ(session->selectedTrackID(), uid(12));
    EXPECT_TRUE(session->inspectorVisible());

    select();
    // The single selection is dropped although the timeline selection still holds clip 1; after a
    // video channel is inspected the two therefore differ.
    session->inspectVideoChannel(uid(22));
    EXPECT_FALSE(session->selection());
    EXPECT_EQ(session->selectedTrackID(), uid(22));
    EXPECT_TRUE(session->inspectorVisible());
    EXPECT_EQ(session->selectedTrackKeys(), QSet<QString>{QStringLiteral("OTHER")}) << "left as they are";
    EXPECT_EQ(session->timelineSelection().size(), 1);
    EXPECT_EQ(session->overlayTrackID(), QStringLiteral("graphics"));
    EXPECT_EQ(binding->value(), before) << "no project data changes";
}

TEST_F(EditorMixerWorkspace, MetersMoveOnlyInForwardPlaybackWhileNotBusy)
{
    ASSERT_NO_FATAL_FAILURE(loadMeters());
    // One second lies in the quiet part, where A and the master both read 0.2 left and 0.1 right.
    controller.setPosition(1.0);
    const struct {
        const char* name;
        float rate;
        bool busy;
        bool moving;
    } cases[] = {
        {"paused", 0, false, false},
        {"forward", 1, false, true},
        {"fast forward", 2, false, true},
        {"reverse shuttle", -1, false, false},
        {"forward while busy", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the rate and the busy flag are set in each case, so none depends on what the one
        // before left behind.
        controller.setPlayback(c.rate);
        controller.setBusy(c.busy);
        EXPECT_EQ(session->metersLive(), c.moving);
        const VideoStereoPeak a = session->meterLevels(uid(11), 0);
        const VideoStereoPeak master = session->meterLevels(std::nullopt, 0);
        if (c.moving) {
            EXPECT_NEAR(a.left, 0.2, 1e-6);
            EXPECT_NEAR(a.right, 0.1, 1e-6);
            EXPECT_NEAR(master.left, 0.2, 1e-6);
        } else {
            // At rest the reading is the empty peak itself, not a small number, so it is compared
            // exactly and without a tolerance.
            EXPECT_EQ(a, VideoStereoPeak{});
            EXPECT_EQ(master, VideoStereoPeak{});
        }
    }
    settle();
}

TEST_F(EditorMixerWorkspace, MutedOrOutSoloedTracksStaySilentAndTheMasterFollowsItsGain)
{
    ASSERT_NO_FATAL_FAILURE(loadMeters());
    controller.setPosition(1.0);
    controller.setPlayback(1);
    EXPECT_NEAR(session->meterLevels(uid(12), 0).left, 0.4, 1e-6);
    EXPECT_EQ(session->meterLevels(uid(13), 0), VideoStereoPeak{}) << "a track the analysis does not hold";

    // No new analysis is requested after any of these edits, so mute, solo and gain have to take
    // effect when the levels are read.
    edit([](VideoDesign& d) { d.tracks[1].muted = true; });
    EXPECT_EQ(session->meterLevels(uid(11), 0), VideoStereoPeak{}) << "muted";
    EXPECT_NEAR(session->meterLevels(uid(12), 0).left, 0.4, 1e-6);
    edit([](VideoDesign& d) {
        d.tracks[1].muted = false;
        d.tracks[3].solo = true; // B
    });
    EXPECT_EQ(session->meterLevels(uid(11), 0), VideoStereoPeak{}) << "silenced by B's solo";
    EXPECT_NEAR(session->meterLevels(uid(12), 0).left, 0.4, 1e-6);
    // Channel levels are as analysed; only the master is scaled.
    edit([](VideoDesign& d) {
        d.tracks[3].solo = false;
        d.masterGain = 0.5;
    });
    // The master's 0.2 times 0.5 gives 0.1, while A stays at 0.2. With the gain at 2 the factor
    // used is 1, so the master reads 0.2 and not 0.4.
    EXPECT_NEAR(session->meterLevels(std::nullopt, 0).left, 0.1, 1e-6);
    EXPECT_NEAR(session->meterLevels(uid(11), 0).left, 0.2, 1e-6);
    edit([](VideoDesign& d) { d.masterGain = 2; });
    EXPECT_NEAR(session->meterLevels(std::nullopt, 0).left, 0.2, 1e-6) << "the gain is limited to 1";
    // The gain is still 2 here, so the mute has to win over it.
    edit([](VideoDesign& d) { d.masterMuted = true; });
    EXPECT_EQ(session->meterLevels(std::nullopt, 0), VideoStereoPeak{});
    settle();
}

TEST_F(EditorMixerWorkspace, AHeldPeakCoversTheCurrentBinAndTheTwentyBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(loadMeters());
    controller.setPlayback(1);
    // The loud part fills bins 0 … 9 (before 0.5 s).
    const struct {
        // A bin lasts 0.05 s, so holding for 1 s reaches 20 bins back. At 1.45 s that still
        // touches bin 9, the last loud one; at 1.55 s it starts at bin 11 and finds quiet sound
        // alone. At 0.2 s there are fewer than 20 earlier bins, and the reading has to cope with
        // the short history.
        double time;
        float held;
    } cases[] = {{0.2, 0.8f}, {1.45, 0.8f} /* bins 9 … 29 */, {1.55, 0.2f} /* bins 11 … 31 */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        controller.setPosition(c.time);
        EXPECT_NEAR(session->meterLevels(uid(11), 1.0).left, c.held, 1e-6);
        EXPECT_NEAR(session->meterLevels(std::nullopt, 1.0).left, c.held, 1e-6);
    }
    // The playhead is still at 1.55 s from the last case; with a hold of 0 the earlier bins do not
    // count.
    EXPECT_NEAR(session->meterLevels(uid(11), 0).left, 0.2, 1e-6) << "the current level alone";
    settle();
}

TEST_F(EditorMixerWorkspace, TheAnalysisIsKeyedByTheMeterSourceOnTheAudioPage)
{
    // Without a source there is no key, and following the analysis then gives a hint rather than a
    // run.
    EXPECT_EQ(session->meterAnalysisKey(), std::nullopt);
    session->followMeterAnalysis(true);
    EXPECT_EQ(session->mixerMeters().notice(), QStringLiteral("Prepare playback to show levels"));

    // Kept for the whole test: handing the same object in again later brings back the same key.
    const VideoMeterSource source = meterSource();
    controller.setMeterSource(source);
    EXPECT_EQ(session->meterAnalysisKey(), source.id);
    session->setMixerPage(QStringLiteral("Video"));
    EXPECT_EQ(session->meterAnalysisKey(), std::nullopt) << "none off the Audio page";
    session->setMixerPage(QStringLiteral("Audio"));

    QStringList notices;
    // Connected after the first hint was shown, so the list starts with the change away from it.
    // "-" stands for no notice.
    QObject::connect(&session->mixerMeters(), &VideoMixerMeters::noticeChanged, session.get(),
                     [&] { notices.append(session->mixerMeters().notice().value_or(QStringLiteral("-"))); });
    session->followMeterAnalysis(true);
    ASSERT_TRUE(waitUntil([&] { return session->mixerMeters().analysis().has_value(); }));
    // The hint goes, the run announces itself, and the notice goes again once the levels are
    // there.
    EXPECT_EQ(notices, (QStringList{"-", "Preparing audio meters…", "-"}));

    // The same key does not start again; the Video page stops the run and keeps the analysis.
    notices.clear();
    session->followMeterAnalysis(true);
    session->setMixerPage(QStringLiteral("Video"));
    session->followMeterAnalysis(true);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(session->mixerMeters().analysis());

    // A new source while a run is under way: the old run's result is dropped.
    session->setMixerPage(QStringLiteral("Audio"));
    // The Video page had let go of the key, so coming back starts a fresh run although the source
    // is the same and an analysis is still held.
    session->followMeterAnalysis(true);
    EXPECT_EQ(session->mixerMeters().notice(), QStringLiteral("Preparing audio meters…"));
    // A composition without tracks and with a length of 0, whose analysis fails. Its failure
    // notice shows that the newer run has ended; the settling after it gives the older one time to
    // publish, if it were going to.
    const VideoMeterSource broken(MediaComposition::create(), nullptr, nullptr, {}, {}, 0);
    controller.setMeterSource(broken);
    session->followMeterAnalysis(true);
    ASSERT_TRUE(waitUntil([&] {
        return session->mixerMeters().notice().value_or(QString()).startsWith(QStringLiteral("Levels unavailable: "));
    }));
    settle();
    EXPECT_FALSE(session->mixerMeters().analysis()) << "the superseded run published nothing";

    // Hiding stops the run: a stopped load publishes nothing.
    controller.setMeterSource(source);
    // No events are handled between showing and hiding, so the run is stopped before any result
    // can be delivered. Stopping leaves its notice as it stands.
    session->followMeterAnalysis(true);
    session->followMeterAnalysis(false);
    settle();
    EXPECT_EQ(session->mixerMeters().notice(), QStringLiteral("Preparing audio meters…"));
    EXPECT_FALSE(session->mixerMeters().analysis());
    // Shown again, it starts over for the same key.
    session->followMeterAnalysis(true);
    ASSERT_TRUE(waitUntil([&] { return session->mixerMeters().analysis().has_value(); }));
}
