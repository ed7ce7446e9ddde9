/*
 * Drives a VideoEditorController through choosing, checking and applying the sound output of its
 * previews. Most cases request an output, script what the fake listing answers through
 * audioOutputs, run a build and then compare the requested UID, the effective UID, the notice and
 * the device of each player. Holding and releasing the listing by hand lets a test change the
 * choice or stop the caller while a lookup is pending. The last test leaves the fake listing
 * behind, lists the outputs of a private PulseAudio server and reads back which sinks its streams
 * use.
 */
#include "EditorControllerFixture.h"

#include "support/AwaitedTask.h"
#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/PulseAudioServer.h"

#include "base/Cancellation.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <stop_token>

namespace {

using AudioOutput = EditorControllerFixture;

const QString folder = QStringLiteral("/creation");
const QString updatePhase = QStringLiteral("Update previews to use the selected sound output.");
const QString disconnected = QStringLiteral(
    "Saved audio output is disconnected. Using system default for playback. Change it in Mixer → Playback output.");
const QString unchecked = QStringLiteral("Sound outputs could not be checked. Using system default for playback.");
// Read from a default CancellationError, so the comparison follows whatever sentence that type
// carries.
const QString cancelled = CancellationError().message();

const PreviewAudioOutput one{QStringLiteral("one"), QStringLiteral("Desk speakers")};
const PreviewAudioOutput two{QStringLiteral("two"), QStringLiteral("Headphones")};

// A resolve of the controller, started at once; `failure` holds the sentence it threw.
struct Resolve {
    // Empty after a resolve that returned normally. It and done are declared before task because
    // members initialise in declaration order and the coroutine may write both while task is still
    // being constructed.
    QString failure;
    bool done = false;
    // run() writes through this, so a Resolve must stay at one address and alive until done is
    // true.
    QCoro::Task<> task;

    Resolve(VideoEditorController& controller, PreviewAudioOutput::Discover discover, std::stop_token stop = {})
        : task(run(controller, std::move(discover), std::move(stop)))
    {
    }

private:
    // discover and stop are taken by value and so live in the coroutine frame across suspensions.
    // The controller is only referenced and has to outlive the resolve.
    QCoro::Task<> run(VideoEditorController& controller, PreviewAudioOutput::Discover discover, std::stop_token stop)
    {
        try {
            co_await controller.resolvePreviewAudioOutput(std::move(discover), std::move(stop));
        } catch (const UserFacingError& error) {
            // A cancellation arrives here too, which is why a test can compare failure with
            // cancelled.
            failure = error.message();
        }
        // Reached after success and after a UserFacingError alike, so waiting on done covers both.
        // Another exception type would leave it false.
        done = true;
    }
};

// An entry of nullopt means that the player uses the system output. Callers compare with three
// equal entries, so the order of the players does not matter.
QList<std::optional<QString>> devices(const VideoPreviewPlayers& players)
{
    QList<std::optional<QString>> result;
    for (const std::shared_ptr<MediaPlayer>& player : players)
        result.append(player->audioOutputDeviceID());
    return result;
}

} // namespace

TEST(PreviewAudioOutputListing, SkipsOutputsWithoutAnIdNamesTheRestAndSortsByNameIgnoringCase)
{
    // Five entries go in and four come out. The one with an empty id is dropped although it has a
    // name; hdmi-2 has no name, so its id stands in and it sorts last, under h.
    const QList<MediaAudioOutput> system{
        {QStringLiteral("speakers"), QStringLiteral("b Speakers")},
        {QString(), QStringLiteral("Nameless")},
        {QStringLiteral("headphones"), QStringLiteral("A Headphones")},
        {QStringLiteral("hdmi-2"), QString()},
        {QStringLiteral("usb"), QStringLiteral("a headphones")},
    };
    // Equal names keep the system's order.
    const QList<PreviewAudioOutput> expected{
        {QStringLiteral("headphones"), QStringLiteral("A Headphones")},
        {QStringLiteral("usb"), QStringLiteral("a headphones")},
        {QStringLiteral("speakers"), QStringLiteral("b Speakers")},
        {QStringLiteral("hdmi-2"), QStringLiteral("hdmi-2")},
    };
    EXPECT_EQ(PreviewAudioOutput::listed(system), expected);
    EXPECT_TRUE(PreviewAudioOutput::listed({}).isEmpty());
}

// A choice is trimmed before it is compared, and blank text becomes nullopt. Just a difference
// that remains after this empties the players, emits the change signal and moves the controller to
// the update phase.
TEST_F(AudioOutput, OnlyAChangedChoiceTearsThePreviewsDown)
{
    const VideoDesign design = project();
    build(design);
    controller->playAll();
    settleSeeks();
    // This copy shares ownership of the players, so they can still be inspected after the
    // controller has dropped them.
    const VideoPreviewPlayers before = controller->players();
    // Both spies are attached after the build, so their counts start at zero and leave out the
    // signals of the build.
    QSignalSpy requests(controller.get(), &VideoEditorController::previewAudioOutputUIDChanged);
    QSignalSpy phases(controller.get(), &VideoEditorController::phaseChanged);

    // Blank means the system output, which is already the choice.
    for (const std::optional<QString>& blank :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(" \n\t ")}) {
        controller->setPreviewAudioOutput(blank);
        EXPECT_FALSE(controller->previewAudioOutputUID());
    }
    EXPECT_EQ(controller->players(), before);
    EXPECT_TRUE(controller->playing());
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(phases.count(), 0);

    // Planted so that the later check for no error shows that a changed choice clears an old one.
    controller->setError(QStringLiteral("An old failure."));
    controller->setPreviewAudioOutput(QStringLiteral("  two\n"));
    EXPECT_EQ(controller->previewAudioOutputUID(), QStringLiteral("two"));
    EXPECT_EQ(requests.count(), 1);
    EXPECT_TRUE(controller->players().isEmpty());
    // Dropping the players from the controller is not enough: each must also have lost its item
    // and stopped, or sound could go on for as long as someone holds the player.
    for (const std::shared_ptr<MediaPlayer>& player : before) {
        EXPECT_FALSE(player->currentItem());
        EXPECT_EQ(player->rate(), 0);
    }
    EXPECT_FALSE(controller->ready());
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->playing());
    EXPECT_FALSE(controller->error());
    EXPECT_EQ(controller->phase(), updatePhase);

    // The same choice again, trimmed or not.
    phases.clear();
    controller->setPreviewAudioOutput(QStringLiteral("two"));
    controller->setPreviewAudioOutput(QStringLiteral("\ttwo "));
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(phases.count(), 0);

    // From "two" to blank is a real change, unlike the blanks at the start, so the count rises
    // from 1 to 2.
    controller->setPreviewAudioOutput(QStringLiteral(" "));
    EXPECT_FALSE(controller->previewAudioOutputUID());
    EXPECT_EQ(requests.count(), 2);
}

TEST_F(AudioOutput, AChangeCancelsARunningBuild)
{
    const VideoDesign design = project();
    build(design);
    const VideoPreviewPlayers before = controller->players();
    // With the planner held, the second build stays in flight and the change lands while the
    // controller is busy.
    planner->hold = true;
    controller->prepare(design, folder);
    ASSERT_TRUE(controller->busy());

    controller->setPreviewAudioOutput(QStringLiteral("two"));
    EXPECT_FALSE(controller->busy());
    EXPECT_TRUE(controller->players().isEmpty());
    // The late plan is delivered now, and the event loop gets turns before and after the players
    // are marked ready. A build that had survived the change would install its players here.
    planner->hold = false;
    planner->release();
    turns(10);
    readyAll();
    turns(10);
    EXPECT_TRUE(controller->players().isEmpty());
    EXPECT_FALSE(controller->ready());
    EXPECT_EQ(controller->phase(), updatePhase);
    EXPECT_FALSE(controller->error());
}

TEST_F(AudioOutput, EveryBuildChecksTheChoiceAndRoutesEveryPlayer)
{
    struct Case {
        const char* name;
        std::optional<QString> requested;
        QList<PreviewAudioOutput> outputs;
        std::optional<QString> failure;
        // Whether the build has to ask for the list. A build on the system output must not, even
        // if the listing would fail, as in the last row.
        bool discovers;
        // This is nullopt both for a chosen system output and for a fallback to it; the notice
        // tells the two apart.
        std::optional<QString> effective;
        std::optional<QString> notice;
    };
    // One after the other on the same controller: each build decides afresh.
    const QList<Case> cases{
        {"the system output is not looked up", std::nullopt, {one, two}, std::nullopt, false, std::nullopt,
         std::nullopt},
        {"a connected output", QStringLiteral("two"), {one, two}, std::nullopt, true, QStringLiteral("two"),
         std::nullopt},
        {"the output is gone", QStringLiteral("two"), {one}, std::nullopt, true, std::nullopt, disconnected},
        {"no output at all", QStringLiteral("two"), {}, std::nullopt, true, std::nullopt, disconnected},
        {"the outputs cannot be listed", QStringLiteral("two"), {one, two}, PreviewAudioOutput::listingFailure(), true,
         std::nullopt, unchecked},
        {"plugged in again", QStringLiteral("two"), {two}, std::nullopt, true, QStringLiteral("two"), std::nullopt},
        {"back to the system output", std::nullopt, {}, PreviewAudioOutput::listingFailure(), false, std::nullopt,
         std::nullopt},
    };
    const VideoDesign design = project();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // From the second row to the sixth the request stays "two", so after the second row this
        // call changes nothing and a new result can come only from the build's own lookup.
        controller->setPreviewAudioOutput(test.requested);
        audioOutputs->outputs = test.outputs;
        audioOutputs->failure = test.failure;
        // The counter runs on across rows, so it is reset to count the lookups of this build
        // alone.
        audioOutputs->calls = 0;
        build(design);
        ASSERT_TRUE(controller->ready());
        EXPECT_EQ(audioOutputs->calls, test.discovers ? 1 : 0);
        EXPECT_EQ(controller->previewAudioOutputUID(), test.requested);
        EXPECT_EQ(controller->effectivePreviewAudioOutputUID(), test.effective);
        EXPECT_EQ(controller->audioOutputNotice(), test.notice);
        ASSERT_EQ(controller->players().size(), 3);
        EXPECT_EQ(devices(controller->players()), QList<std::optional<QString>>(3, test.effective));

        // A resolve of its own brings players that went elsewhere back.
        player(ids(design)[0]).setAudioOutputDeviceID(QStringLiteral("elsewhere"));
        // The three players are sent to an unknown device, to the system output and to "two".
        // Whatever the row expects, at least two of them are wrong before the resolve.
        player(ids(design)[1]).setAudioOutputDeviceID(std::nullopt);
        player(ids(design)[2]).setAudioOutputDeviceID(QStringLiteral("two"));
        Resolve resolve(*controller, audioOutputs->discover());
        ASSERT_TRUE(runUntil([&] { return resolve.done; }));
        EXPECT_TRUE(resolve.failure.isEmpty());
        EXPECT_EQ(devices(controller->players()), QList<std::optional<QString>>(3, test.effective));
        EXPECT_EQ(controller->audioOutputNotice(), test.notice);
    }
}

TEST_F(AudioOutput, APreviewAddedLaterPlaysOnTheOutputInEffect)
{
    VideoDesign design = project();
    const QString shown = ids(design)[2];
    // A hidden profile gets no player in the first build, so its player has to be added by the
    // later design change.
    design.hiddenPreviewProfiles = {shown};
    controller->setPreviewAudioOutput(QStringLiteral("two"));
    audioOutputs->outputs = {one, two};
    build(design);
    design.hiddenPreviewProfiles.clear();
    controller->designChanged(design, folder, false);
    // Players are marked ready while the wait goes on, because the added preview cannot finish
    // loading by itself.
    ASSERT_TRUE(runUntil([&] { return !controller->busy(); }, [&] { readyAll(); }));
    ASSERT_TRUE(controller->players().contains(shown));
    // The choice was not made again after the build, so the new player takes its device from the
    // output already in effect.
    EXPECT_EQ(player(shown).audioOutputDeviceID(), QStringLiteral("two"));
}

TEST_F(AudioOutput, AResolveOvertakenDuringDiscoveryAppliesNothing)
{
    enum class Overtaken { choice, stop, listing };
    const struct {
        const char* name;
        Overtaken by;
    } cases[] = {
        {"the choice changes", Overtaken::choice},
        {"the caller stops", Overtaken::stop},
        {"the listing is cancelled", Overtaken::listing},
    };
    const VideoDesign design = project();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Passing through nullopt makes the next call a real change in each round. The round that
        // stops the caller ends on "two", and setting "two" again would keep its players.
        controller->setPreviewAudioOutput(std::nullopt);
        controller->setPreviewAudioOutput(QStringLiteral("two"));
        audioOutputs->outputs = {one, two};
        // The previous round left the listing held, which would block this build.
        audioOutputs->hold = false;
        build(design);
        const VideoPreviewPlayers players = controller->players();
        ASSERT_EQ(devices(players), QList<std::optional<QString>>(3, QStringLiteral("two")));

        // What the listing would say: the chosen output is gone.
        audioOutputs->outputs = {one};
        audioOutputs->hold = true;
        std::stop_source stop;
        PreviewAudioOutput::Discover discover = audioOutputs->discover();
        if (test.by == Overtaken::listing) {
            // Waits for the held listing before it throws, so the cancellation comes out of
            // discovery itself, with the choice and the stop token untouched.
            discover = [held = discover]() -> QCoro::Task<QList<PreviewAudioOutput>> {
                co_await held();
                throw CancellationError();
            };
        }
        Resolve resolve(*controller, discover, stop.get_token());
        // Gives the resolve a chance to end too early; it must still be waiting for the listing.
        turns(2);
        EXPECT_FALSE(resolve.done);
        if (test.by == Overtaken::choice)
            controller->setPreviewAudioOutput(QStringLiteral("one"));
        if (test.by == Overtaken::stop)
            stop.request_stop();
        audioOutputs->release();
        ASSERT_TRUE(runUntil([&] { return resolve.done; }));
        EXPECT_EQ(resolve.failure, cancelled);
        // The listing reported the chosen output as gone, so a notice here would mean that an
        // overtaken result had been applied.
        EXPECT_FALSE(controller->audioOutputNotice());
        // Checked on the earlier copy, because after a new choice the controller no longer holds
        // these players.
        EXPECT_EQ(devices(players), QList<std::optional<QString>>(3, QStringLiteral("two")));
        // A new choice leaves no output in effect until the next build.
        EXPECT_EQ(controller->effectivePreviewAudioOutputUID(),
                  test.by == Overtaken::choice ? std::nullopt : std::optional<QString>(QStringLiteral("two")));
    }
}

TEST_F(AudioOutput, ABuildWaitingForTheListingEndsQuietlyWhenTheChoiceChanges)
{
    const VideoDesign design = project();
    audioOutputs->outputs = {one, two};
    audioOutputs->hold = true;
    controller->setPreviewAudioOutput(QStringLiteral("two"));
    controller->prepare(design, folder);
    // Waits until the build has really reached the listing; otherwise the change could come before
    // the lookup.
    ASSERT_TRUE(runUntil([&] { return audioOutputs->heldCount() == 1; }));

    controller->setPreviewAudioOutput(QStringLiteral("one"));
    audioOutputs->release();
    turns(10);
    // The lookup comes before planning, so a build that ends there has asked the planner for
    // nothing.
    EXPECT_TRUE(planner->requests.isEmpty());
    EXPECT_FALSE(controller->busy());
    EXPECT_FALSE(controller->error());
    EXPECT_FALSE(controller->audioOutputNotice());
    EXPECT_EQ(controller->phase(), updatePhase);
}

// ---- the computer's own outputs, on a private sound server ----

TEST(PreviewAudioOutputSystem, ListsTheServersOutputsAndPreviewSoundFollowsTheChoice)
{
    PulseAudioServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "no private PulseAudio server";
    const TestTasks::Awaited<QList<PreviewAudioOutput>> listed = TestTasks::await(PreviewAudioOutput::available());
    ASSERT_TRUE(listed.value) << listed.failure.toStdString();
    QStringList ids;
    for (const PreviewAudioOutput& output : *listed.value) {
        ids.append(output.id);
        EXPECT_FALSE(output.name.isEmpty());
    }
    // The steps below switch between sinks called "one" and "two". Without both there is nothing
    // to switch, so the test skips instead of failing.
    if (!ids.contains("one") || !ids.contains("two"))
        GTEST_SKIP() << "this process's sound outputs came from elsewhere: " << ids.join(", ").toStdString();

    QTemporaryDir media;
    const QString tone = media.filePath(QStringLiteral("tone.wav"));
    // At 48000 frames a second, 2 * 48000 frames last two seconds, the length of the range
    // inserted below and of the clip.
    MediaFixtures::writeAudioFile(tone, AudioFileType::wav, 48000, 2, MediaFixtures::tone(2 * 48000, 2));
    const auto planner = std::make_shared<FakePreviewPlanner>();
    planner->plan = [tone](const VideoDesign& design, const VideoOutputProfile& profile) {
        VideoRenderPlan plan = FakePreviewPlanner::defaultPlan(design, profile);
        const auto composition = MediaComposition::create();
        composition->addTrack(MediaTrackKind::audio)
            ->insertTimeRange({{}, MediaTime::fromSeconds(2)}, tone, 0, {});
        plan.composition = composition;
        // The composition holds a single audio track, so there is no picture to compose.
        plan.videoComposition = nullptr;
        return plan;
    };
    VideoEditorSeams seams;
    seams.planner = planner;
    // Held by pointer so that the test can destroy it while the server is still running and see
    // the streams end.
    auto controller = std::make_unique<VideoEditorController>(seams);

    VideoDesign design;
    design.separateDestinations = {VideoDestination::tikTok, VideoDestination::youtubeShorts};
    VideoMediaReference source;
    source.path = tone;
    design.clips = {VideoClip(source, 2)};
    // True only if the build ended and left the controller ready; a build that stops with an error
    // gives false.
    const auto buildOn = [&](const QString& output) {
        controller->setPreviewAudioOutput(output);
        controller->prepare(design, media.path());
        return waitUntil([&] { return !controller->busy(); }) && controller->ready();
    };

    // Only the master preview is heard: one stream, on the chosen output.
    ASSERT_TRUE(buildOn(QStringLiteral("two"))) << controller->error().value_or(QString()).toStdString();
    // The server learns of a stream some time after the controller is ready, so its sinks are
    // polled instead of read once.
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks() == QStringList{"two"}; }, 10))
        << server.streamSinks().join(", ").toStdString();
    ASSERT_TRUE(buildOn(QStringLiteral("one"))) << controller->error().value_or(QString()).toStdString();
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks() == QStringList{"one"}; }, 10))
        << server.streamSinks().join(", ").toStdString();

    ASSERT_TRUE(buildOn(QStringLiteral("unplugged")));
    EXPECT_EQ(controller->audioOutputNotice(), disconnected);
    // Which sink is the system default is not fixed here, so only the number of streams is
    // checked.
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks().size() == 1; }, 10));

    controller.reset();
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks().isEmpty(); }, 10))
        << server.streamSinks().join(", ").toStdString();
}
