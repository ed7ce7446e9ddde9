/*
 * Checks which output profiles get a preview player and how a build moves from planning, through
 * loading and start seeks, to publishing the players in one step. The tests drive one controller
 * through fakes from the fixture, so plans, item status and seeks finish only when a test lets
 * them. Work is asynchronous: a test starts it with prepare() or build(), turns the event loop,
 * then reads phase, error, players and position. Later tests rebuild, hide profiles or fail items
 * to pin what survives from the build before. The last fixture uses the real planner instead of
 * the fake.
 */
#include "EditorControllerFixture.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

using Build = EditorControllerFixture;

// The phase expected after a build in which no source was missing; several tests compare against
// the exact text.
const QString linkedReady = QStringLiteral("Linked previews ready · only one preview plays audio.");

} // namespace

// Pins how three filters combine. A focused profile replaces the list and may lie outside the
// workspace; hiding beats the workspace, and it beats the focus only when a workspace is set.
TEST_F(Build, PreviewProfilesFollowTheFocusTheWorkspaceAndHiddenProfiles)
{
    VideoDesign design = project();
    const QList<QString> all = ids(design);
    ASSERT_EQ(all.size(), 3);
    const QString a = all[0], b = all[1], c = all[2];
    // An absent workspace means no restriction, which differs from a set that matches nothing: the
    // first builds every visible profile, the second builds none.
    struct Case {
        const char* name;
        std::optional<QString> focused;
        std::optional<QSet<QString>> workspace;
        QSet<QString> hidden;
        QList<QString> expected;
    };
    // Two rows differ only in the workspace: with b focused and hidden, no workspace gives {b},
    // while the workspace {a, b} gives an empty list.
    const QList<Case> cases{
        {"every profile", std::nullopt, std::nullopt, {}, {a, b, c}},
        {"hidden profiles are left out", std::nullopt, std::nullopt, {b}, {a, c}},
        {"the workspace restricts", std::nullopt, QSet<QString>{a, c}, {}, {a, c}},
        {"hidden ones stay out of the workspace", std::nullopt, QSet<QString>{a, b}, {b}, {a}},
        {"a workspace matching none builds none", std::nullopt, QSet<QString>{QStringLiteral("other")}, {}, {}},
        {"a hidden focused profile without a workspace is built", b, std::nullopt, {b}, {b}},
        {"a hidden focused profile with a workspace is not", b, QSet<QString>{a, b}, {b}, {}},
        {"the focused profile need not be in the workspace", b, QSet<QString>{a}, {}, {b}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Focus and workspace live in the controller and outlast a call, so each row sets both,
        // even to nothing. The hidden set travels with the design.
        controller->setFocusedPreviewID(test.focused);
        controller->setWorkspacePreviewIDs(test.workspace);
        design.hiddenPreviewProfiles = test.hidden;
        QList<QString> built;
        for (const VideoOutputProfile& profile : controller->previewProfiles(design))
            built.append(profile.id());
        // Lists are compared, not sets, so the order of the project's profiles counts too.
        EXPECT_EQ(built, test.expected);
    }
}

// The first profile here means the first visible one. With ids[0] hidden, the reference preview
// falls to ids[1].
TEST_F(Build, TheGuidedReferencePreviewKeepsOnlyTheFirstProfile)
{
    VideoDesign design = project();
    design.hiddenPreviewProfiles = {ids(design)[0]};
    controller->setGuidedReferencePreview(true);
    // The design's guided canvas only changes the flag on the profile; the reduction to one
    // profile comes from the controller's setting and holds either way.
    for (const bool guided : {true, false}) {
        design.guidedCanvas = guided;
        const QList<VideoOutputProfile> profiles = controller->previewProfiles(design);
        ASSERT_EQ(profiles.size(), 1);
        EXPECT_EQ(profiles[0].id(), ids(design)[1]);
        EXPECT_EQ(profiles[0].guidedCanvasPreview, guided);
    }
    // With everything hidden there is no fallback to a hidden profile: the list is empty.
    design.hiddenPreviewProfiles = idSet(design);
    EXPECT_TRUE(controller->previewProfiles(design).isEmpty());
}

TEST_F(Build, OverlaysAreCompositedWhenAskedOrForAGuidedCanvasWithoutItsReference)
{
    struct Case {
        bool render, guided, reference, expected;
    };
    // The rows follow render || (guided && !reference). For example false, true, false gives true,
    // because the guided canvas has no reference preview, and false, true, true gives false.
    const QList<Case> cases{
        {true, false, false, true},  {true, true, true, true},    {false, false, false, false},
        {false, true, false, true},  {false, true, true, false},  {false, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.render << test.guided << test.reference);
        controller->setRenderOverlaysInPreview(test.render);
        controller->setGuidedReferencePreview(test.reference);
        VideoDesign design = project();
        design.guidedCanvas = test.guided;
        EXPECT_EQ(controller->compositesOverlays(design), test.expected);
    }
}

TEST_F(Build, PlayersArePublishedTogetherOnceReadyAndAtThePlayhead)
{
    const VideoDesign design = project(30);
    // The spy is in place before prepare(), so an early or partial publication would be counted as
    // well.
    QSignalSpy published(controller.get(), &VideoEditorController::playersChanged);
    QList<QString> phases;
    QList<double> progress;
    const QObject listening; // ends the connections before the lists go
    QObject::connect(controller.get(), &VideoEditorController::phaseChanged, &listening,
                     [&] { phases.append(controller->phase()); });
    QObject::connect(controller.get(), &VideoEditorController::progressChanged, &listening,
                     [&] { progress.append(controller->progress()); });
    // Set before prepare(), because the plan requests checked at the end must carry
    // includeOverlays as false.
    controller->setRenderOverlaysInPreview(false);

    controller->prepare(design, QStringLiteral("/creation"));
    EXPECT_TRUE(controller->busy());
    EXPECT_FALSE(controller->ready());
    ASSERT_TRUE(runUntil([&] { return alive().size() == 3; }));
    // Extra turns give a premature publication the chance to happen before the empty map is
    // checked.
    turns(3);
    // Made, but not shown until every item is ready.
    EXPECT_TRUE(controller->players().isEmpty());
    EXPECT_EQ(controller->phase(), QStringLiteral("Loading native preview playback…"));
    for (const auto& player : alive()) {
        EXPECT_TRUE(player->isMuted());
        EXPECT_TRUE(player->seeks().isEmpty());
    }
    // Start seeks wait for this: until the items are ready, the players were seen to have no seeks
    // at all.
    readyAll();
    // The start seeks run one player after another, each exact.
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] { releaseSeeks(); }));
    for (const auto& player : alive()) {
        ASSERT_FALSE(player->seeks().isEmpty());
        EXPECT_EQ(player->seeks()[0].time, MediaTime{0});
        // Zero tolerance on both sides asks for the exact time, so the linked previews start on
        // the same moment.
        EXPECT_EQ(player->seeks()[0].toleranceBefore, MediaTime{0});
        EXPECT_EQ(player->seeks()[0].toleranceAfter, MediaTime{0});
    }
    // One signal for three players: listeners never see a partly filled map.
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(QSet<QString>(controller->players().keyBegin(), controller->players().keyEnd()),
              idSet(design));
    EXPECT_TRUE(controller->ready());
    EXPECT_EQ(controller->duration(), 30);
    EXPECT_EQ(controller->phase(), linkedReady);
    // prepare() ends any earlier run first, and that shows as a canceled phase even when nothing
    // was running.
    EXPECT_EQ(phases.first(), QStringLiteral("Canceled."));
    EXPECT_EQ(phases[1], QStringLiteral("Preparing linked previews…"));
    // Progress counts finished profiles, so three profiles give thirds. The values are compared
    // exactly, as the same divisions.
    EXPECT_EQ(progress, (QList<double>{1.0 / 3, 2.0 / 3, 1.0}));
    ASSERT_EQ(planner->requests.size(), 3);
    for (const FakePreviewPlanner::Request& request : planner->requests) {
        EXPECT_FALSE(request.fullQuality);
        EXPECT_FALSE(request.includeOverlays);
    }
}

// The match is on the file extension without regard to case. The last row has a file merely named
// r3d, with no extension, and keeps the general text.
TEST_F(Build, TheRawPreparingTextFollowsTheClipExtensionInAnyCase)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("/media/A001.R3D"), QStringLiteral("Preparing RED previews with your RAW settings…")},
        {QStringLiteral("/media/a001.r3d"), QStringLiteral("Preparing RED previews with your RAW settings…")},
        {QStringLiteral("/media/a001.R3d"), QStringLiteral("Preparing RED previews with your RAW settings…")},
        {QStringLiteral("/media/a001.mov"), QStringLiteral("Preparing linked previews…")},
        {QStringLiteral("/media/r3d"), QStringLiteral("Preparing linked previews…")},
    };
    for (const auto& [path, phase] : cases) {
        SCOPED_TRACE(path.toStdString());
        VideoDesign design = project();
        VideoMediaReference raw;
        raw.path = path;
        // The RAW clip is added behind the project's own footage, so one such clip is enough to
        // change the text.
        design.clips.append(VideoClip(raw, 2));
        // Holding the planner keeps the build in its first phase while the text is read.
        planner->hold = true;
        controller->prepare(design, QStringLiteral("/creation"));
        EXPECT_EQ(controller->phase(), phase);
        controller->cancel();
        // Released only after the cancel, so the held request ends as abandoned work and cannot
        // carry over into the next row.
        planner->release();
        turns(3);
    }
}

TEST_F(Build, MissingMediaIsReportedWhenTheBuildFinishes)
{
    // An offline source is no error: the build still becomes ready, and only the final phase tells
    // the user about the gap.
    planner->offline = {QStringLiteral("/media/gone.mov")};
    build(project());
    EXPECT_TRUE(controller->ready());
    EXPECT_EQ(controller->phase(),
              QStringLiteral("Previewing available media · missing sources are skipped. Relink before export."));
}

TEST_F(Build, AProjectWithEveryProfileHiddenRemovesTheOldPlayers)
{
    VideoDesign design = project(30);
    build(design);
    // These shared pointers keep the old players alive after the controller drops them, so their
    // final state can be examined.
    const auto old = alive();
    design.hiddenPreviewProfiles = idSet(design);
    planner->requests.clear();
    build(design);
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_TRUE(controller->players().isEmpty());
    EXPECT_TRUE(controller->ready());
    EXPECT_FALSE(controller->busy());
    // The duration comes from the design here, since no player is left that could supply one.
    EXPECT_EQ(controller->duration(), design.duration());
    EXPECT_EQ(controller->phase(), QStringLiteral("Previews hidden. Outputs are still selected for export."));
    for (const auto& player : old) {
        EXPECT_EQ(player->rate(), 0);
        EXPECT_FALSE(player->currentItem());
    }
}

// The playhead survives a rebuild but is limited to the new duration: 40 in a project of 30
// becomes 30.
TEST_F(Build, ARebuildOfAShorterProjectStartsAtItsEnd)
{
    build(project(60));
    controller->seek(40);
    settleSeeks();
    ASSERT_EQ(controller->position(), 40);
    // Forgets the players of the first build, so that alive() below counts only the new ones.
    made.clear();
    build(project(30));
    ASSERT_EQ(alive().size(), 3);
    for (const auto& player : alive())
        EXPECT_EQ(player->seeks().first().time, MediaTime::fromSeconds(30));
    EXPECT_EQ(controller->position(), 30);
    for (const QString& id : controller->players().keys())
        EXPECT_EQ(controller->previewTime(id), 30.0);
}

// A run replaced while its items are still loading must publish nothing, and its players must be
// stopped and stripped of their items.
TEST_F(Build, ASecondPrepareSilencesTheFirstAndReleasesItsPlayers)
{
    const VideoDesign first = project(10);
    controller->prepare(first, QStringLiteral("/creation"));
    ASSERT_TRUE(runUntil([&] { return alive().size() == 3; }));
    const auto superseded = alive();
    std::vector<std::weak_ptr<FakeMediaPlayer>> watched(superseded.begin(), superseded.end());
    // Created after the first prepare(), whose players were still waiting; the single signal
    // expected below belongs to the second build.
    QSignalSpy published(controller.get(), &VideoEditorController::playersChanged);

    made.clear();
    const VideoDesign second = project(20);
    build(second);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(controller->duration(), 20);
    EXPECT_EQ(controller->phase(), linkedReady);
    for (const auto& player : superseded) {
        EXPECT_FALSE(controller->players().values().contains(player));
        EXPECT_EQ(player->rate(), 0);
        EXPECT_FALSE(player->currentItem());
    }
    for (const auto& player : controller->players())
        EXPECT_TRUE(alive().contains(std::static_pointer_cast<FakeMediaPlayer>(player)));
}

TEST_F(Build, AFailedPlanKeepsThePreviousPlayers)
{
    const VideoDesign design = project();
    build(design);
    const VideoPreviewPlayers before = controller->players();
    // Only the second plan fails, so the run has already made a player for the first profile when
    // it stops.
    planner->failures.insert(ids(design)[1], QStringLiteral("The clip could not be read."));
    controller->prepare(design, QStringLiteral("/creation"));
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] { readyAll(); }));
    EXPECT_EQ(controller->error(), QStringLiteral("The clip could not be read."));
    EXPECT_EQ(controller->phase(), QStringLiteral("Preview unavailable."));
    // The old players stay on show, yet ready() turns false because they no longer stand for a
    // successful build.
    EXPECT_FALSE(controller->ready());
    EXPECT_EQ(controller->players(), before);
    // The one player the failed run made is let go.
    EXPECT_EQ(alive().size(), 3);
}

TEST_F(Build, ItemsThatNeverBecomeReadyFailAfterTwentySeconds)
{
    const VideoDesign design = project();
    const double start = clock->now();
    controller->prepare(design, QStringLiteral("/creation"));
    // Nothing marks the items ready here, so the time limit is the only way for the build to end.
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }));
    EXPECT_EQ(controller->error(), QStringLiteral("Preview playback is still loading. Try a different device in "
                                                  "Audio mixer → Preview output, then update previews again."));
    EXPECT_EQ(controller->phase(), QStringLiteral("Preview unavailable."));
    EXPECT_GE(clock->now() - start, 20);
    // The small margin above 20 allows for the step between two checks of the limit.
    EXPECT_LT(clock->now() - start, 20.2);
    EXPECT_TRUE(controller->players().isEmpty());
    EXPECT_TRUE(alive().isEmpty());
}

TEST_F(Build, AnItemFailingWhileTheBuildWaitsEndsItWithItsMessage)
{
    // An item may fail without giving a reason; the empty message is then replaced by a general
    // sentence.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("The decoder gave up."), QStringLiteral("The decoder gave up.")},
        {QString(), QStringLiteral("A preview could not be played.")},
    };
    for (const auto& [reported, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        made.clear();
        controller->prepare(project(), QStringLiteral("/creation"));
        ASSERT_TRUE(runUntil([&] { return alive().size() == 3; }));
        // One failing item of three ends the whole build at once, without waiting for the others
        // or for the time limit.
        alive()[0]->setItemStatus(MediaPlayerItem::Status::failed, reported);
        ASSERT_TRUE(runUntil([&] { return !controller->busy(); }));
        EXPECT_EQ(controller->error(), shown);
        EXPECT_EQ(controller->phase(), QStringLiteral("Preview unavailable."));
        EXPECT_FALSE(controller->ready());
    }
}

TEST_F(Build, AnItemFailingAfterTheBuildPausesThePreviews)
{
    const VideoDesign design = project();
    build(design);
    controller->playAll();
    ASSERT_TRUE(controller->playing());
    // The failing item belongs to a follower, not the master, and still stops all linked playback.
    player(ids(design)[2]).setItemStatus(MediaPlayerItem::Status::failed, QStringLiteral("The file went away."));
    turns(2);
    EXPECT_EQ(controller->error(), QStringLiteral("The file went away."));
    EXPECT_FALSE(controller->playing());
    EXPECT_FALSE(controller->ready());
    EXPECT_EQ(controller->phase(), QStringLiteral("Preview unavailable."));
    // Unlike playback, the published players are kept: the failure does not clear the map.
    EXPECT_EQ(controller->players().size(), 3);
}

// The master is the first visible profile. With ids[0] hidden that is ids[1], and the rest are
// muted.
TEST_F(Build, OnlyTheMasterIsHeard)
{
    VideoDesign design = project();
    design.hiddenPreviewProfiles = {ids(design)[0]};
    build(design);
    ASSERT_EQ(controller->players().size(), 2);
    EXPECT_FALSE(player(ids(design)[1]).isMuted());
    EXPECT_TRUE(player(ids(design)[2]).isMuted());
}

TEST_F(Build, TheMasterLevelIsTheClampedGainOrSilenceWhenMuted)
{
    struct Case {
        double gain;
        bool muted;
        float volume;
    };
    // Finite gains are limited to 0 through 1. Values that are not finite fall back to 1, so
    // negative infinity gives full level rather than silence. Muting wins over the gain: 0.8 muted
    // gives 0.
    const QList<Case> cases{
        {0.5, false, 0.5f},
        {1.7, false, 1},
        {-0.2, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 1},
        {std::numeric_limits<double>::infinity(), false, 1},
        {-std::numeric_limits<double>::infinity(), false, 1},
        {0.8, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.gain << " muted " << test.muted);
        VideoDesign design = project();
        design.masterGain = test.gain;
        design.masterMuted = test.muted;
        build(design);
        // Every player gets the master's level, followers included; what keeps followers silent is
        // their separate mute flag.
        for (const auto& player : controller->players())
            EXPECT_EQ(player->volume(), test.volume);
    }
}

// Sources are compared by id, so a new object for the same source does not disturb whoever listens
// to the meters.
TEST_F(Build, TheMeterSourceIsRepublishedOnlyForAnotherSource)
{
    VideoDesign design = project();
    QSignalSpy meters(controller.get(), &VideoEditorController::meterSourceChanged);
    build(design);
    ASSERT_TRUE(controller->meterSource());
    EXPECT_EQ(controller->meterSource()->id, FakePreviewPlanner::meterID(ids(design)[0]));
    EXPECT_EQ(meters.count(), 1);

    // A rebuild gives sources with the same ids: nothing is published.
    build(design);
    EXPECT_EQ(meters.count(), 1);
    // Hiding a follower keeps the master.
    design.hiddenPreviewProfiles = {ids(design)[2]};
    controller->designChanged(design, QStringLiteral("/creation"), false);
    EXPECT_EQ(meters.count(), 1);
    // Hiding the master moves the meters to the next preview.
    design.hiddenPreviewProfiles = {ids(design)[0], ids(design)[2]};
    controller->designChanged(design, QStringLiteral("/creation"), false);
    EXPECT_EQ(meters.count(), 2);
    EXPECT_EQ(controller->meterSource()->id, FakePreviewPlanner::meterID(ids(design)[1]));
    EXPECT_FALSE(player(ids(design)[1]).isMuted());
}

TEST_F(Build, TheEndOfTheMastersItemPausesAtTheEnd)
{
    const VideoDesign design = project(30);
    build(design);
    controller->seek(10);
    settleSeeks();
    controller->playAll();
    // A follower reaching its end first changes nothing; only the master decides when playback is
    // over.
    player(ids(design)[1]).finishItem();
    turns(2);
    EXPECT_TRUE(controller->playing());
    EXPECT_EQ(controller->position(), 10);

    player(ids(design)[0]).finishItem();
    EXPECT_TRUE(controller->playing()); // handled on the next turn
    turns(2);
    EXPECT_FALSE(controller->playing());
    // The position is set to the project's end, not left at the last known 10.
    EXPECT_EQ(controller->position(), 30);
}

TEST_F(Build, ReportsOfAReplacedPlayerChangeNothing)
{
    const VideoDesign design = project();
    build(design);
    // Holding the item lets the test send signals from it after the rebuild has replaced its
    // player.
    const std::shared_ptr<MediaPlayerItem> replacedItem = player(ids(design)[0]).currentItem();
    build(design);
    ASSERT_TRUE(controller->ready());
    replacedItem->reportStatus(MediaPlayerItem::Status::failed, QStringLiteral("Old news."));
    emit replacedItem->ended();
    turns(3);
    EXPECT_FALSE(controller->error());
    EXPECT_TRUE(controller->ready());
    EXPECT_EQ(controller->phase(), linkedReady);
}

TEST_F(Build, PreviewTimeIsNoneWithoutAPlayer)
{
    const VideoDesign design = project();
    EXPECT_FALSE(controller->previewTime(ids(design)[0]));
    build(design);
    // A player at the start reports 0.0, which must stay distinct from having no time at all.
    EXPECT_EQ(controller->previewTime(ids(design)[0]), 0.0);
    EXPECT_FALSE(controller->previewTime(QStringLiteral("elsewhere")));
}

TEST_F(Build, AProjectWithoutContentBuildsNoPreview)
{
    // Destinations chosen, no footage yet.
    VideoDesign empty = project();
    empty.clips.clear();
    // Confirms that profiles exist, so what stops the build is the missing footage and not a lack
    // of outputs.
    ASSERT_FALSE(empty.profiles().isEmpty());
    controller->prepare(empty, QStringLiteral("/creation"));
    turns(5);
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->ready());
    // Missing footage is a normal state: the phase gives a hint and the error stays unset.
    EXPECT_EQ(controller->error(), std::nullopt);
    EXPECT_EQ(controller->phase(), QStringLiteral("Add footage, then build your previews."));
    EXPECT_TRUE(controller->players().isEmpty());

    // The last clip removed: the earlier previews go with it.
    build(project());
    ASSERT_EQ(controller->players().size(), 3);
    const auto old = alive();
    planner->requests.clear();
    controller->prepare(empty, QStringLiteral("/creation"));
    turns(5);
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_TRUE(controller->players().isEmpty());
    EXPECT_EQ(controller->duration(), 0);
    EXPECT_FALSE(controller->meterSource().has_value());
    EXPECT_EQ(controller->phase(), QStringLiteral("Add footage, then build your previews."));
    for (const auto& player : old)
        EXPECT_FALSE(player->currentItem());
}

// The real planner: an empty project asks it nothing, a wrong setting still fails the build.
class BuildWithRenderer : public EditorControllerFixture {
protected:
    // Replaces the controller that the base fixture made.
    BuildWithRenderer() { controller = std::make_unique<VideoEditorController>(fakeSeams(false)); }
};

TEST_F(BuildWithRenderer, OnlyATrulyWrongSettingShowsTheSentence)
{
    VideoDesign design = project();
    design.clips.clear();
    controller->prepare(design, QStringLiteral("/creation"));
    // The real planner works on a pool thread: waited for by time, not by turns of the loop.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller->busy(); }, 60000));
    EXPECT_EQ(controller->error(), std::nullopt);
    EXPECT_EQ(controller->phase(), QStringLiteral("Add footage, then build your previews."));

    // A title counts as content even without clips, so this build gets past the empty check and
    // reaches the planner, which rejects the brightness of 5.
    design.titles = {VideoTitle()};
    design.brightness = 5;
    controller->prepare(design, QStringLiteral("/creation"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller->busy(); }, 60000));
    EXPECT_EQ(controller->error(), QStringLiteral("Check the timeline and color settings."));
    EXPECT_EQ(controller->phase(), QStringLiteral("Preview unavailable."));
}
