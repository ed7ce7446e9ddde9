/*
 * Checks which audio edits reach built previews without a rebuild, and how. updateAudioSwitches
 * swaps mixes, meter source and player volumes in place, or returns false and leaves them alone.
 * updateSourceAudio plans a separate override player, which is heard in place of the previews once
 * it has loaded; until then the master preview stays audible. The tests steer that slower route by
 * holding and releasing the planner, readying items and releasing seeks until switchingSourceAudio
 * turns false, and cancel brings the master preview back. Timeouts and synchronised starts are
 * measured on the fixture's clock.
 */
#include "LivePreviewFixture.h"

namespace {

using LiveAudio = LivePreviewFixture;

const QString folder = QStringLiteral("/creation");
// In the designs used here tracks[1] plays on primaryLane and tracks[2] on musicLane, so an edit
// of tracks[2] shows up at musicLane.
constexpr qint32 primaryLane = LivePreviewFixture::firstAudioTrackID; // "Audio 1"
constexpr qint32 musicLane = primaryLane + 1;                         // "Audio 2", holding the music

// The volume a mix gives a composition track one second in.
float volume(const std::shared_ptr<const MediaAudioMix>& mix, qint32 trackID)
{
    // No mix, or no parameters for the track, counts as 1, the unchanged level. A result of 1
    // therefore does not prove that the mix mentions the track.
    const MediaAudioMixInputParameters* parameters = mix ? mix->parameters(trackID) : nullptr;
    return parameters ? parameters->volume(MediaTime::fromSeconds(1)) : 1;
}

// Returns null for a player without an item; volume() accepts that.
std::shared_ptr<const MediaAudioMix> mixOf(const MediaPlayer& player)
{
    return player.currentItem() ? player.currentItem()->audioMix() : nullptr;
}

// Works on a copy, so the caller's design stays as the built state. Nothing but the channels of
// the first audio clip differs, the one kind of change updateSourceAudio takes.
VideoDesign switched(VideoDesign design, QList<EmbeddedAudioChannel> channels = {EmbeddedAudioChannel{0, 1}})
{
    design.audio[0].sourceChannels = std::move(channels);
    return design;
}

} // namespace

// ---- track switches and the master level ----

TEST_F(LiveAudio, MutingATrackChangesEveryPreviewsMixAndTheMetersAtOnce)
{
    VideoDesign design = twoClips();
    build(design);
    controller->playAll();
    ASSERT_TRUE(controller->meterSource());
    const QUuid meter = controller->meterSource()->id;
    // Taken before the edit to show that only the mix is exchanged: replaced compositions would
    // mean that the previews were rebuilt.
    const auto before = compositions();

    design.tracks[2].muted = true;
    ASSERT_TRUE(controller->updateAudioSwitches(design));
    EXPECT_TRUE(controller->playing());
    for (const QString& id : ids(design)) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(volume(mixOf(player(id)), musicLane), 0);
        EXPECT_EQ(volume(mixOf(player(id)), primaryLane), 1);
    }
    EXPECT_EQ(compositions(), before);
    ASSERT_TRUE(controller->meterSource());
    // A changed mix must come with a new meter source id, while its mix is the very object that
    // the master preview, ids[0], plays.
    EXPECT_NE(controller->meterSource()->id, meter);
    EXPECT_EQ(controller->meterSource()->mix, mixOf(player(ids(design)[0])));

    // Soloing the other track silences the music as well; unmuting and unsoloing restores it.
    design.tracks[2].muted = false;
    design.tracks[1].solo = true;
    ASSERT_TRUE(controller->updateAudioSwitches(design));
    EXPECT_EQ(volume(mixOf(player(ids(design)[2])), musicLane), 0);
    design.tracks[1].solo = false;
    ASSERT_TRUE(controller->updateAudioSwitches(design));
    EXPECT_EQ(volume(mixOf(player(ids(design)[2])), musicLane), 1);
}

// A refused edit must leave no trace. Rows with applied set to false therefore also compare the
// mixes and the meter source with those from before the call.
TEST_F(LiveAudio, OnlyMuteAndSoloGoLive)
{
    VideoDesign active = twoClips();
    // One effect setting is enough to make the master chain active. With it a mute is refused,
    // while a master gain is still applied.
    active.masterAudioEffects.highPassHz = 80;
    struct Case {
        const char* name;
        VideoDesign built;
        // Edits a copy of built, which is then offered to the controller as the new design.
        std::function<void(VideoDesign&)> edit;
        bool applied;
    };
    const QList<Case> cases{
        {"solo with ducking and a voice-over",
         [] {
             VideoDesign design = twoClips();
             design.audio[0].role = VideoAudioRole::voiceover;
             return design;
         }(),
         [](VideoDesign& d) { d.tracks[1].solo = true; }, false},
        {"solo with a voice-over and no ducking",
         [] {
             // This row differs from the one above only in switching ducking off, and that alone
             // turns the refusal of a solo into an acceptance.
             VideoDesign design = twoClips();
             design.audio[0].role = VideoAudioRole::voiceover;
             design.duckMusic = false;
             return design;
         }(),
         [](VideoDesign& d) { d.tracks[1].solo = true; }, true},
        {"track gain", twoClips(), [](VideoDesign& d) { d.tracks[2].gain = 0.5; }, false},
        {"track pan", twoClips(), [](VideoDesign& d) { d.tracks[2].pan = -1; }, false},
        {"master gain with a mute",
         twoClips(),
         [](VideoDesign& d) {
             // A master gain alone and a mute alone both go live in other tests here, but the two
             // in one edit are refused.
             d.masterGain = 0.5;
             d.tracks[2].muted = true;
         },
         false},
        {"mute under an active master chain", active, [](VideoDesign& d) { d.tracks[2].muted = true; }, false},
        {"master gain under an active master chain", active, [](VideoDesign& d) { d.masterGain = 0.5; }, true},
        {"a new track", twoClips(),
         [](VideoDesign& d) { d.tracks.append(VideoTimelineTrack(QUuid::createUuid(), "A3", VideoTrackKind::audio)); },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        build(test.built);
        // Holds the mix objects themselves, so the comparison after a refusal also catches a mix
        // replaced by an equal one.
        QMap<QString, std::shared_ptr<const MediaAudioMix>> mixes;
        for (const QString& id : ids(test.built))
            mixes.insert(id, mixOf(player(id)));
        const std::optional<VideoMeterSource> meter = controller->meterSource();
        VideoDesign design = test.built;
        test.edit(design);
        EXPECT_EQ(controller->updateAudioSwitches(design), test.applied);
        if (test.applied)
            continue;
        for (const QString& id : ids(test.built))
            EXPECT_EQ(mixOf(player(id)), mixes.value(id));
        EXPECT_EQ(controller->meterSource(), meter);
    }
}

TEST_F(LiveAudio, APreviewWithoutAStoredMixRefusesASwitch)
{
    VideoDesign design = twoClips();
    const QString without = ids(design)[2];
    // Only the third preview loses its stored mix; the other two could take the switch.
    planner->plan = [without](const VideoDesign& d, const VideoOutputProfile& profile) {
        VideoRenderPlan plan = livePlan(d, profile);
        if (profile.id() == without)
            plan.previewMix.reset();
        return plan;
    };
    build(design);
    design.tracks[2].muted = true;
    EXPECT_FALSE(controller->updateAudioSwitches(design));
    // One preview without a mix refuses the switch for all. The master preview keeps its music at
    // 1, so no preview is changed before the refusal.
    EXPECT_EQ(volume(mixOf(player(ids(design)[0])), musicLane), 1);
}

TEST_F(LiveAudio, TheMasterLevelIsEveryPlayersVolume)
{
    VideoDesign design = twoClips();
    build(design);
    struct Step {
        double gain;
        bool muted;
        float volume;
    };
    // The gain is limited to the range 0 to 1: 1.7 gives 1 and -0.2 gives 0. Muting gives 0
    // whatever the gain, and lifting the mute brings 0.8 back.
    for (const Step& step : {Step{0.4, false, 0.4f}, Step{1.7, false, 1}, Step{-0.2, false, 0}, Step{0.8, true, 0},
                             Step{0.8, false, 0.8f}}) {
        SCOPED_TRACE(step.gain);
        design.masterGain = step.gain;
        design.masterMuted = step.muted;
        ASSERT_TRUE(controller->updateAudioSwitches(design));
        for (const QString& id : ids(design))
            EXPECT_FLOAT_EQ(player(id).volume(), step.volume);
    }
}

// ---- source-audio override ----

TEST_F(LiveAudio, AChannelSwitchIsHeardThroughTheOverrideWhileThePreviewsAreMuted)
{
    const VideoDesign design = twoClips();
    build(design);
    // A position other than zero shows later that the override is placed where the previews stand
    // and not at its beginning.
    controller->seek(2);
    settleSeeks();
    const QString master = ids(design)[0];
    const QUuid masterMeter = controller->meterSource()->id;
    // Drops the requests of the build, so the one at index 0 below belongs to the switch.
    planner->requests.clear();

    const VideoDesign next = switched(design);
    ASSERT_TRUE(controller->updateSourceAudio(next, folder));
    EXPECT_TRUE(controller->switchingSourceAudio());
    ASSERT_EQ(planner->requests.size(), 1);
    // Only the master profile is planned, without full quality or overlays, since just the sound
    // of the result is used.
    EXPECT_EQ(planner->requests[0].profileID, master);
    EXPECT_FALSE(planner->requests[0].fullQuality);
    EXPECT_FALSE(planner->requests[0].includeOverlays);
    // Until the override is ready, the master preview is heard.
    EXPECT_FALSE(player(master).isMuted());

    // The override loads and seeks before it takes over, so items are readied and seeks released
    // for as long as the wait lasts.
    ASSERT_TRUE(runUntil([&] { return !controller->switchingSourceAudio(); }, [&] {
        readyAll();
        releaseSeeks();
    }));
    EXPECT_EQ(controller->error(), std::nullopt);
    const std::shared_ptr<MediaPlayer> audio = controller->audioOverridePlayer();
    ASSERT_TRUE(audio && audio->currentItem());
    EXPECT_FALSE(audio->isMuted());
    for (const QString& id : ids(design))
        EXPECT_TRUE(player(id).isMuted()) << id.toStdString();
    const MediaComposition& heard = *audio->currentItem()->composition();
    EXPECT_TRUE(heard.tracks(MediaTrackKind::video).isEmpty());
    // Both tracks keep the ids they have in the previews, so a later mute or solo can address them
    // in the override as well.
    ASSERT_EQ(heard.tracks(MediaTrackKind::audio).size(), 2);
    EXPECT_NE(heard.track(primaryLane), nullptr);
    EXPECT_NE(heard.track(musicLane), nullptr);
    EXPECT_EQ(heard.duration(), MediaTime::fromSeconds(next.duration()));
    // Paused where the previews stand.
    const auto& fake = static_cast<const FakeMediaPlayer&>(*audio);
    // A single seek with zero tolerance on both sides puts the paused override at exactly 2 s.
    ASSERT_EQ(fake.seeks().size(), 1);
    EXPECT_EQ(fake.seeks()[0].time, MediaTime::fromSeconds(2));
    EXPECT_EQ(fake.seeks()[0].toleranceBefore, MediaTime{});
    EXPECT_EQ(fake.seeks()[0].toleranceAfter, MediaTime{});
    EXPECT_EQ(fake.rate(), 0);
    ASSERT_TRUE(controller->meterSource());
    EXPECT_NE(controller->meterSource()->id, masterMeter);
    // Maps the id of an audio clip to the channels now heard for it.
    EXPECT_EQ(controller->appliedSourceAudio(),
              (QMap<QUuid, QList<EmbeddedAudioChannel>>{{next.audio[0].id, {EmbeddedAudioChannel{0, 1}}}}));

    // Later edits compare with the switched project.
    EXPECT_FALSE(controller->updateSourceAudio(next, folder));

    // A stop that no rebuild follows lets the master preview be heard again.
    controller->cancel();
    EXPECT_EQ(controller->audioOverridePlayer(), nullptr);
    // The local pointer keeps the player alive after the controller has let it go, so this shows
    // that its item was removed too.
    EXPECT_EQ(audio->currentItem(), nullptr);
    EXPECT_FALSE(player(master).isMuted());
    // The other previews stay muted: lifting the mute on all of them would play the same sound
    // several times over.
    EXPECT_TRUE(player(ids(design)[1]).isMuted());
    ASSERT_TRUE(controller->meterSource());
    EXPECT_EQ(controller->meterSource()->id, masterMeter);
}

TEST_F(LiveAudio, OnlyAChangeOfSourceChannelsAlonePreparesAnOverride)
{
    VideoDesign unplaced = twoClips();
    // With both destination lists empty there is no output, and so no master preview to plan the
    // override from.
    unplaced.separateDestinations.clear();
    unplaced.destinations.clear();
    struct Case {
        const char* name;
        VideoDesign built;
        std::function<VideoDesign(const VideoDesign&)> edit;
    };
    const QList<Case> cases{
        {"channels and gain", twoClips(),
         [](const VideoDesign& d) {
             VideoDesign next = switched(d);
             next.audio[0].gain = 0.5;
             return next;
         }},
        {"no change", twoClips(), [](const VideoDesign& d) { return d; }},
        {"no audio clips", project(), [](const VideoDesign& d) { return d; }},
        {"another audio clip", twoClips(),
         [](const VideoDesign& d) {
             VideoDesign next = switched(d);
             // The copy gets an id of its own below, so it counts as an added clip and the edit is
             // more than a change of channels.
             next.audio.append(next.audio[0]);
             next.audio.last().id = QUuid::createUuid();
             return next;
         }},
        {"no outputs", unplaced, [](const VideoDesign& d) { return switched(d); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        build(test.built);
        // The build has made requests too; after clearing them, an empty list proves that a
        // refused edit plans nothing.
        planner->requests.clear();
        EXPECT_FALSE(controller->updateSourceAudio(test.edit(test.built), folder));
        EXPECT_FALSE(controller->switchingSourceAudio());
        EXPECT_TRUE(planner->requests.isEmpty());
    }
}

TEST_F(LiveAudio, OfTwoQuickSwitchesOnlyTheSecondIsInstalled)
{
    const VideoDesign design = twoClips();
    build(design);
    // Remembers how many players exist after the build, so any beyond that number were made for an
    // override.
    const qsizetype players = made.size();
    planner->hold = true;
    ASSERT_TRUE(controller->updateSourceAudio(switched(design, {EmbeddedAudioChannel{0, 0}}), folder));
    const VideoDesign second = switched(design, {EmbeddedAudioChannel{1, 0}});
    ASSERT_TRUE(controller->updateSourceAudio(second, folder));
    // The first request is still held at the planner when the second arrives, so its plan will
    // come back although it is out of date.
    EXPECT_EQ(planner->heldCount(), 2);
    // Attached after switching began, so it counts just the return to false: 0 while the second
    // switch loads, 1 at the end.
    QSignalSpy switching(controller.get(), &VideoEditorController::switchingSourceAudioChanged);

    planner->hold = false;
    planner->release();
    ASSERT_TRUE(runUntil([&] { return made.size() > players; }));
    turns(5);
    // The override player exists, but its item has not been readied. The end of the first switch
    // must not report the whole switch as finished.
    EXPECT_TRUE(controller->switchingSourceAudio());
    EXPECT_EQ(switching.count(), 0);
    ASSERT_TRUE(runUntil([&] { return !controller->switchingSourceAudio(); }, [&] {
        readyAll();
        releaseSeeks();
    }));
    // One player for two switches: the outdated plan is dropped before a player is made for it.
    EXPECT_EQ(made.size(), players + 1);
    EXPECT_EQ(switching.count(), 1);
    EXPECT_EQ(controller->error(), std::nullopt);
    EXPECT_EQ(controller->appliedSourceAudio().value(design.audio[0].id),
              (QList<EmbeddedAudioChannel>{EmbeddedAudioChannel{1, 0}}));
}

TEST_F(LiveAudio, ASilentProjectGetsAnEmptyOverride)
{
    const VideoDesign design = twoClips();
    build(design);
    // The plan of the switch has nothing to hear.
    planner->plan = FakePreviewPlanner::defaultPlan;
    ASSERT_TRUE(controller->updateSourceAudio(switched(design, {}), folder));
    // No items are readied during this wait, because a plan without sound leaves nothing to load.
    ASSERT_TRUE(runUntil([&] { return !controller->switchingSourceAudio(); }));
    const std::shared_ptr<MediaPlayer> audio = controller->audioOverridePlayer();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->currentItem(), nullptr);
    // The previews are muted even though the override has no item; otherwise the old sound would
    // go on in a project that is now silent.
    for (const QString& id : ids(design))
        EXPECT_TRUE(player(id).isMuted());
    ASSERT_TRUE(controller->meterSource());
    // With no sound to measure in an override item, the meters use the source the planner names
    // for the master profile.
    EXPECT_EQ(controller->meterSource()->id, FakePreviewPlanner::meterID(ids(design)[0]));
    EXPECT_EQ(controller->appliedSourceAudio().value(design.audio[0].id), QList<EmbeddedAudioChannel>{});
}

TEST_F(LiveAudio, ASwitchThatFailsKeepsTheAudioAndMarksThePreviewsStale)
{
    struct Case {
        const char* name;
        std::optional<MediaPlayerItem::Status> status; // none: never ready
        QString itemError;
        QString plannerError;
        QString message;
    };
    const QList<Case> cases{
        {"still loading after 20 s", std::nullopt, {}, {},
         QStringLiteral("Source audio is still loading. Check the playback output.")},
        {"failed without a reason", MediaPlayerItem::Status::failed, {}, {},
         QStringLiteral("Source audio could not load.")},
        {"failed with a reason", MediaPlayerItem::Status::failed, QStringLiteral("The sound file is damaged."), {},
         QStringLiteral("The sound file is damaged.")},
        {"plan failed", std::nullopt, {}, QStringLiteral("That file is not a movie."),
         QStringLiteral("That file is not a movie.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const VideoDesign design = twoClips();
        planner->failures.clear();
        build(design);
        // The row before left its message on the controller; clearing it ties the message checked
        // below to this row.
        controller->setError(std::nullopt);
        const QString master = ids(design)[0];
        const std::optional<VideoMeterSource> meter = controller->meterSource();
        const qsizetype players = made.size();
        // Added after the build, so the build succeeds and only the planning of the switch fails.
        // The master is the profile to fail, as the override is planned from it.
        if (!test.plannerError.isEmpty())
            planner->failures.insert(master, test.plannerError);
        const double started = clock->now();

        ASSERT_TRUE(controller->updateSourceAudio(switched(design), folder));
        ASSERT_TRUE(runUntil([&] { return !controller->switchingSourceAudio(); }, [&] {
            // The fixture keeps weak references, so lock() can give null. The last player is the
            // override only once the count has grown past the built ones.
            const auto loading = made.size() > players ? made.last().lock() : nullptr;
            if (loading && test.status)
                loading->setItemStatus(*test.status, test.itemError);
        }));
        EXPECT_EQ(controller->error(), test.message);
        // Only the row with neither a status nor a planner error runs into the time limit; the
        // others fail as soon as their error arrives.
        if (!test.status && test.plannerError.isEmpty()) {
            EXPECT_GE(clock->now() - started, 20);
        }
        // The previous audio plays on.
        EXPECT_EQ(controller->audioOverridePlayer(), nullptr);
        EXPECT_FALSE(player(master).isMuted());
        EXPECT_EQ(controller->meterSource(), meter);
        // The failed player may already be gone. If something still holds it, its item must have
        // been removed.
        if (const auto loaded = made.size() > players ? made.last().lock() : nullptr) {
            EXPECT_EQ(loaded->currentItem(), nullptr);
        }
        // The project holds channels that are not heard: the next build brings them.
        EXPECT_FALSE(controller->ready());
        EXPECT_EQ(controller->phase(), QStringLiteral("Update previews to see your edits."));
    }
}

TEST_F(LiveAudio, TheOverrideJoinsRunningPreviewsWhereTheyWillBe)
{
    struct Case {
        const char* name;
        double position;
        float rate;
        double start;
    };
    // The start is the position plus the rate times the 0.04 s lead, capped at the duration of 10.
    // At double speed 3 + 2 * 0.04 gives 3.08; near the end 9.9 + 4 * 0.04 would be 10.06 and
    // becomes 10.
    const QList<Case> cases{
        {"normal speed", 3, 1, 3.04},
        {"double speed", 3, 2, 3.08},
        {"near the end", 9.9, 4, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const VideoDesign design = twoClips(10);
        build(design);
        controller->seek(test.position);
        settleSeeks();
        controller->playAll(test.rate);
        ASSERT_TRUE(controller->updateSourceAudio(switched(design), folder));
        ASSERT_TRUE(runUntil([&] { return !controller->switchingSourceAudio(); }, [&] {
            readyAll();
            releaseSeeks();
        }));
        const auto& audio = static_cast<const FakeMediaPlayer&>(*controller->audioOverridePlayer());
        // One call sets rate, item time and host time together, so the override starts in step and
        // needs no later correction.
        ASSERT_EQ(audio.rateCalls().size(), 1);
        const FakeMediaPlayer::RateCall& start = audio.rateCalls()[0];
        EXPECT_EQ(start.rate, test.rate);
        ASSERT_TRUE(start.itemTime);
        EXPECT_EQ(*start.itemTime, MediaTime::fromSeconds(test.start));
        ASSERT_TRUE(start.hostTime);
        // The host time lies 0.04 s ahead, the same lead that is added to the item time. Both name
        // one moment, at which the running previews reach that position.
        EXPECT_DOUBLE_EQ(*start.hostTime, clock->now() + 0.04);
        // Stops playback and drops the override, so the next row starts again from paused
        // previews.
        controller->pause(false);
        controller->cancel();
    }
}

TEST_F(LiveAudio, MuteAndSoloReachTheOverrideAndItsMeters)
{
    VideoDesign design = twoClips();
    build(design);
    planner->hold = true;
    design = switched(design);
    ASSERT_TRUE(controller->updateSourceAudio(design, folder));
    // Muted while the switch is prepared.
    design.tracks[2].muted = true;
    // The override is being planned from the design without the mute, so the mute has to be
    // remembered and applied when the override is installed.
    ASSERT_TRUE(controller->updateAudioSwitches(design));
    planner->hold = false;
    planner->release();
    ASSERT_TRUE(runUntil([&] { return !controller->switchingSourceAudio(); }, [&] {
        readyAll();
        releaseSeeks();
    }));
    const std::shared_ptr<MediaPlayer> audio = controller->audioOverridePlayer();
    ASSERT_TRUE(audio);
    EXPECT_EQ(volume(mixOf(*audio), musicLane), 0);
    EXPECT_EQ(volume(mixOf(*audio), primaryLane), 1);

    const QUuid meter = controller->meterSource()->id;
    design.tracks[2].muted = false;
    design.tracks[1].muted = true;
    ASSERT_TRUE(controller->updateAudioSwitches(design));
    // Music comes back and the primary lane goes silent in one update, which shows that the
    // override's mix is worked out anew from the current switches.
    EXPECT_EQ(volume(mixOf(*audio), musicLane), 1);
    EXPECT_EQ(volume(mixOf(*audio), primaryLane), 0);
    EXPECT_NE(controller->meterSource()->id, meter);
    // While the override is heard, the meters must follow its mix and not that of the muted master
    // preview.
    EXPECT_EQ(controller->meterSource()->mix, mixOf(*audio));
    // The master level reaches the override too.
    design.masterGain = 0.5;
    ASSERT_TRUE(controller->updateAudioSwitches(design));
    EXPECT_FLOAT_EQ(audio->volume(), 0.5);
}

TEST_F(LiveAudio, CancelEndsAPreparationSilently)
{
    struct Case {
        const char* name;
        bool planned; // cancelled while the player loads, else while planning
    };
    for (const Case& test : {Case{"planning", false}, Case{"loading", true}}) {
        SCOPED_TRACE(test.name);
        const VideoDesign design = twoClips();
        build(design);
        const qsizetype players = made.size();
        // Held only for the planning row; in the other row the plan passes at once and the cancel
        // meets a player that is loading.
        planner->hold = !test.planned;
        ASSERT_TRUE(controller->updateSourceAudio(switched(design), folder));
        if (test.planned) {
            ASSERT_TRUE(runUntil([&] { return made.size() > players; }));
        }
        controller->cancel();
        // The flag falls within the call to cancel, before the event loop runs again.
        EXPECT_FALSE(controller->switchingSourceAudio());
        // Lets everything the preparation was waiting for arrive late: the plan, the ready items
        // and the seeks. None of it may bring the override back or raise an error.
        planner->hold = false;
        planner->release();
        turns(10);
        readyAll();
        releaseSeeks();
        turns(10);
        EXPECT_EQ(controller->error(), std::nullopt);
        EXPECT_EQ(controller->audioOverridePlayer(), nullptr);
        EXPECT_FALSE(controller->switchingSourceAudio());
        EXPECT_FALSE(player(ids(design)[0]).isMuted());
        // In the planning row no player should have been made, so this is normally null there; a
        // loading player that still exists must have lost its item.
        if (const auto loaded = made.size() > players ? made.last().lock() : nullptr) {
            EXPECT_EQ(loaded->currentItem(), nullptr);
        }
    }
}
