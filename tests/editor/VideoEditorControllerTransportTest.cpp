/*
 * Checks how the controller plays, seeks, scrubs, shuttles and reverses several preview players as
 * one. Fake players record their seeks and rate calls and hold a seek open until a test releases
 * it, and a settable clock gives the time, so a test can look at the controller between a request
 * and its completion. The first output's player is the master, whose reports move the playhead;
 * the others follow and are pulled back when they drift. Several tests count the seeks, act, and
 * then compare only those added since. `settleSeeks` ends what is in flight before the next step.
 */
#include "EditorControllerFixture.h"

#include <cmath>
#include <limits>

namespace {

class Transport : public EditorControllerFixture {
protected:
    // The project lasts 30 seconds, and the expected limits rest on that length, such as a seek to
    // 45 ending at 30.
    void SetUp() override
    {
        design = project(30);
        build(design);
        master = ids(design)[0];
        followers = {ids(design)[1], ids(design)[2]};
    }

    // Every seek target of the player after the build's, in seconds.
    QList<double> targetsAfter(const QString& profileID, qsizetype from) const
    {
        // `from` is a count taken with seekCount before the action, so the seeks of the build and
        // of earlier steps stay out of the result.
        QList<double> result;
        const auto seeks = seeksOf(profileID);
        for (qsizetype i = from; i < seeks.size(); ++i)
            result.append(seeks[i].time.seconds());
        return result;
    }
    qsizetype seekCount(const QString& profileID) const { return seeksOf(profileID).size(); }
    // Moves every player's time as if it played for `seconds`; the master reports.
    void play(double seconds)
    {
        // Each player moves by its own rate: 0.5 seconds at rate 2 add 1 second, and a paused
        // player stays where it is.
        for (const auto& player : controller->players()) {
            auto& fake = static_cast<FakeMediaPlayer&>(*player);
            fake.setCurrentTime(MediaTime::fromSeconds(fake.currentTime().seconds() + seconds * fake.rate()));
        }
        // The master reports after every player has its new time. The followers do not report
        // here, so the controller still knows them by the times they reported earlier.
        player(master).reportTime();
    }

    VideoDesign design;
    QString master;
    QList<QString> followers;
};

// Seek tolerances: none for a precise frame, and 1/15 s to either side while dragging.
const MediaTime exact{0};
const MediaTime loose = MediaTime::fromSeconds(1.0 / 15);

} // namespace

TEST_F(Transport, PlayStartsEveryPlayerAtOneHostInstantAhead)
{
    clock->set(500);
    controller->playAll(1.5f);
    EXPECT_TRUE(controller->playing());
    EXPECT_EQ(controller->playbackRate(), 1.5f);
    // All players get the same host time, 0.08 s after the clock's 500, and no item time, so they
    // start together from where each one stands.
    for (const auto& player : controller->players()) {
        const auto calls = static_cast<FakeMediaPlayer&>(*player).rateCalls();
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().rate, 1.5f);
        EXPECT_FALSE(calls.last().itemTime);
        EXPECT_EQ(calls.last().hostTime, 500.08);
    }
}

TEST_F(Transport, PlayNearTheEndStartsFromZeroAfterThatSeek)
{
    // Only 0.03 s of the 30 are left, which already counts as the end.
    controller->seek(29.97);
    settleSeeks();
    const qsizetype before = seekCount(master);
    const qsizetype rates = player(master).rateCalls().size();
    controller->playAll(2);
    EXPECT_EQ(controller->position(), 0);
    EXPECT_EQ(targetsAfter(master, before), QList<double>{0});
    // No rate call yet: the start waits until the seek to 0 is done.
    EXPECT_EQ(player(master).rateCalls().size(), rates);
    EXPECT_FALSE(controller->playing());
    settleSeeks();
    EXPECT_TRUE(controller->playing());
    EXPECT_EQ(player(master).rate(), 2);
}

TEST_F(Transport, ADeferredStartIsCancelledByPauseOrToggle)
{
    for (const bool useToggle : {false, true}) {
        SCOPED_TRACE(useToggle ? "toggle" : "pause");
        // The seek stays in flight, so playAll can only leave a start waiting. A toggle at that
        // point has to take the waiting start back and not begin another.
        controller->seek(10);
        controller->playAll();
        EXPECT_FALSE(controller->playing());
        if (useToggle)
            controller->toggle();
        else
            controller->pause(true);
        settleSeeks();
        EXPECT_FALSE(controller->playing());
        for (const auto& player : controller->players())
            EXPECT_EQ(player->rate(), 0);
    }
    controller->toggle();
    EXPECT_TRUE(controller->playing());
    controller->toggle();
    EXPECT_FALSE(controller->playing());
}

TEST_F(Transport, PlayWithoutReadyPreviewsStartsNothing)
{
    controller->designChanged(project(40), QStringLiteral("/creation"), false);
    // Makes sure that the changed design really left the previews unready; otherwise the calls
    // below would prove nothing.
    ASSERT_FALSE(controller->ready());
    controller->playAll();
    EXPECT_FALSE(controller->playing());
    controller->shuttle(1);
    controller->shuttle(-1);
    EXPECT_FALSE(controller->playing());
}

TEST_F(Transport, SeeksAreClampedAndTimesThatAreNotFiniteIgnored)
{
    struct Case {
        double time;
        double position;
        bool seeks;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The order matters: the last three cases expect the 12.5 that the third one leaves behind.
    const QList<Case> cases{{-1, 0, true}, {45, 30, true}, {12.5, 12.5, true},
                            {nan, 12.5, false}, {infinity, 12.5, false}, {-infinity, 12.5, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.time);
        const qsizetype before = seekCount(master);
        controller->seek(test.time);
        EXPECT_EQ(controller->position(), test.position);
        // A time out of range is sought at its clamped value, so -1 seeks to 0, while a time that
        // is not finite adds no seek at all.
        EXPECT_EQ(targetsAfter(master, before), test.seeks ? QList<double>{test.position} : QList<double>{});
        settleSeeks();
    }
}

TEST_F(Transport, RequestsDuringASeekCollapseIntoTheNewest)
{
    // Counted on the master but used for every output below, which works because all players have
    // had equally many seeks so far.
    const qsizetype before = seekCount(master);
    // The first seek goes out at once. The others arrive while it is in flight and each replaces
    // the one waiting, so 2 and 3 never reach a player.
    controller->seek(1);
    controller->seek(2);
    controller->seek(3);
    controller->seek(4);
    settleSeeks();
    for (const QString& id : ids(design)) {
        EXPECT_EQ(targetsAfter(id, before), (QList<double>{1, 4}));
        EXPECT_EQ(seeksOf(id).last().toleranceBefore, exact);
        EXPECT_EQ(controller->previewTime(id), 4.0);
    }
    EXPECT_EQ(controller->position(), 4);
}

TEST_F(Transport, AnInterruptedCompletionCountsButRecordsNoTime)
{
    controller->seek(5);
    controller->playAll();
    // `false` reports the seek as not finished, so this follower keeps its recorded time of 0
    // while the master's becomes 5.
    player(followers[0]).releaseSeek(false);
    settleSeeks();
    EXPECT_EQ(controller->previewTime(followers[0]), 0.0);
    EXPECT_EQ(controller->previewTime(master), 5.0);
    // The seek counted as done: the deferred start ran.
    EXPECT_TRUE(controller->playing());
}

TEST_F(Transport, ScrubbingSeeksLooselyAndEndsWithExactSeeks)
{
    const qsizetype before = seekCount(master);
    controller->scrub(1, false);
    controller->scrub(2, false);
    controller->scrub(3, false);
    EXPECT_EQ(seeksOf(master).last().toleranceBefore, loose);
    EXPECT_EQ(seeksOf(master).last().toleranceAfter, loose);
    releaseSeeks();
    turns(2);
    // The newest drag position, still loose.
    EXPECT_EQ(targetsAfter(master, before), (QList<double>{1, 3}));
    EXPECT_EQ(seeksOf(master).last().toleranceBefore, loose);
    // 40 lies past the end and becomes 30. Ending the drag leads to two seeks there, both exact,
    // so it cannot end on an approximate frame.
    controller->scrub(40, true);
    settleSeeks();
    const QList<double> targets = targetsAfter(master, before);
    EXPECT_EQ(targets, (QList<double>{1, 3, 30, 30}));
    // Skips the seeks from before the drag and its two loose ones.
    for (const auto& seek : seeksOf(master).mid(before + 2)) {
        EXPECT_EQ(seek.toleranceBefore, exact);
        EXPECT_EQ(seek.toleranceAfter, exact);
    }
    // Nothing loose is left over.
    controller->seek(7);
    EXPECT_EQ(seeksOf(master).last().toleranceBefore, exact);
    settleSeeks();
}

TEST_F(Transport, ScrubbingPausesPlayback)
{
    controller->playAll();
    controller->scrub(4, false);
    EXPECT_FALSE(controller->playing());
    EXPECT_EQ(player(master).rate(), 0);
    controller->scrub(4, true);
    settleSeeks();
}

TEST_F(Transport, TheMasterDrivesThePlayhead)
{
    controller->playAll();
    QSignalSpy moved(controller.get(), &VideoEditorController::positionChanged);
    play(0.5);
    EXPECT_EQ(controller->position(), 0.5);
    // Within 0.0001 s nothing is published.
    player(master).setCurrentTime(MediaTime{30003});
    player(master).reportTime();
    EXPECT_EQ(controller->position(), 0.5);
    // Only the move to 0.5 was signalled; the report almost equal to it added nothing.
    EXPECT_EQ(moved.count(), 1);
    // A follower's report never moves it.
    player(followers[0]).setCurrentTime(MediaTime::fromSeconds(3));
    player(followers[0]).reportTime();
    EXPECT_EQ(controller->position(), 0.5);
    EXPECT_EQ(controller->previewTime(followers[0]), 3.0);
}

TEST_F(Transport, FollowersThatDriftArePulledBackOnEveryFifthReport)
{
    struct Case {
        double offset;
        bool resought;
    };
    for (const Case& test : QList<Case>{{0.25, true}, {-0.25, true}, {0.15, false}}) {
        SCOPED_TRACE(test.offset);
        controller->pause(false);
        controller->seek(2);
        settleSeeks();
        controller->playAll();
        const qsizetype masterSeeks = seekCount(master);
        const qsizetype followerSeeks = seekCount(followers[0]);
        // These four reports take the playhead from 2 to 2.4 and must not correct anyone.
        for (int report = 0; report < 4; ++report)
            play(0.1);
        auto& follower = player(followers[0]);
        // Aims at the fifth report, when the master is 0.1 further on. With an offset of 0.25 the
        // follower reports 2.4 + 0.1 + 0.25 = 2.75 and the master then reaches 2.5. The follower
        // does not report again in between, so 2.75 is the time that gets compared, and it is 0.25
        // off.
        follower.setCurrentTime(MediaTime::fromSeconds(controller->position() + 0.1 + test.offset));
        follower.reportTime();
        EXPECT_EQ(seekCount(followers[0]), followerSeeks);
        play(0.1); // the fifth
        EXPECT_EQ(seekCount(master), masterSeeks);
        // A difference of 0.15 s is let pass, so the limit lies between 0.15 and 0.25 s.
        if (!test.resought) {
            EXPECT_EQ(seekCount(followers[0]), followerSeeks);
            continue;
        }
        ASSERT_EQ(seekCount(followers[0]), followerSeeks + 1);
        const auto seek = seeksOf(followers[0]).last();
        EXPECT_NEAR(seek.time.seconds(), controller->position(), 1e-4);
        // The correction may land 0.03 s to either side, closer than a drag's 1/15 s but not
        // exact.
        EXPECT_EQ(seek.toleranceBefore, MediaTime::fromSeconds(0.03));
        EXPECT_EQ(seek.toleranceAfter, MediaTime::fromSeconds(0.03));
        // Its reports are ignored until that seek is done, then the target is its time.
        follower.setCurrentTime(MediaTime::fromSeconds(9));
        follower.reportTime();
        EXPECT_NE(controller->previewTime(followers[0]), 9.0);
        follower.releaseSeek();
        turns(2);
        EXPECT_NEAR(*controller->previewTime(followers[0]), seek.time.seconds(), 1e-4);
        // The correction moves the follower's time and leaves its rate alone, so it goes on
        // playing.
        EXPECT_EQ(follower.rate(), 1);
    }
}

TEST_F(Transport, NoDriftOrPlayheadWhileSeekingPausedOrReversing)
{
    struct Case {
        const char* name;
        std::function<void()> enter;
    };
    const QList<Case> cases{
        {"seeking", [&] {
             controller->playAll();
             controller->seek(6); // left in flight
         }},
        {"paused", [&] { controller->pause(false); }},
        {"reversing", [&] { controller->shuttle(-1); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        controller->pause(false);
        controller->seek(5);
        settleSeeks();
        test.enter();
        // Read after entering the state, because a seek has by then moved the playhead already,
        // here to 6.
        const double position = controller->position();
        const qsizetype followerSeeks = seekCount(followers[0]);
        player(followers[0]).setCurrentTime(MediaTime::fromSeconds(20));
        player(followers[0]).reportTime();
        // Ten reports reach the fifth-report check twice, and a follower at 20 is far off, so a
        // correction would show up if one were made.
        for (int report = 0; report < 10; ++report) {
            player(master).setCurrentTime(MediaTime::fromSeconds(position + 1 + report));
            player(master).reportTime();
        }
        EXPECT_EQ(controller->position(), position);
        EXPECT_EQ(seekCount(followers[0]), followerSeeks);
        controller->pause(false);
        settleSeeks();
    }
}

TEST_F(Transport, ShuttleDoublesUpToFourAndTurningBackStartsAtOne)
{
    QList<float> rates;
    for (int press = 0; press < 4; ++press) {
        controller->shuttle(1);
        rates.append(controller->playbackRate());
        EXPECT_EQ(player(master).rate(), controller->playbackRate());
    }
    EXPECT_EQ(rates, (QList<float>{1, 2, 4, 4}));
    // Turning round drops the speed: after 4 forward, one press back gives -1 and not -4.
    controller->shuttle(-1);
    EXPECT_EQ(controller->playbackRate(), -1);
    EXPECT_TRUE(controller->playing());
    controller->shuttle(-1);
    EXPECT_EQ(controller->playbackRate(), -2);
    // Forward again at 1×, once the reverse step's seek is done.
    controller->shuttle(1);
    settleSeeks();
    EXPECT_TRUE(controller->playing());
    EXPECT_EQ(controller->playbackRate(), 1);
    EXPECT_EQ(player(master).rate(), 1);
    controller->pause(false);
}

TEST_F(Transport, ReverseFromZeroWrapsToTheEndAndStepsBackToZero)
{
    ASSERT_EQ(controller->position(), 0);
    QList<double> positions;
    // The context object of the connection. It is declared after `positions` and so destroyed
    // first, which cuts the connection before the list goes away.
    const QObject listening;
    QObject::connect(controller.get(), &VideoEditorController::positionChanged, &listening,
                     [&] { positions.append(controller->position()); });
    clock->set(100);
    controller->shuttle(-1);
    EXPECT_EQ(controller->position(), 30);
    EXPECT_EQ(controller->playbackRate(), -1);
    EXPECT_TRUE(controller->playing());
    // Each step follows the clock, 1/30 s at a time; the players stay paused.
    for (int step = 0; step < 5; ++step) {
        releaseSeeks();
        turns(1);
    }
    // The first entry is the jump to 30, and each later one is 1/30 lower: about 29.967, then
    // 29.933.
    ASSERT_GE(positions.size(), 4);
    EXPECT_EQ(positions[0], 30);
    for (qsizetype i = 1; i < positions.size(); ++i)
        EXPECT_NEAR(positions[i - 1] - positions[i], 1.0 / 30, 1e-9);
    for (const auto& player : controller->players())
        EXPECT_EQ(player->rate(), 0);
    ASSERT_TRUE(runUntil([&] { return !controller->playing(); }, [&] { releaseSeeks(); }));
    EXPECT_EQ(controller->position(), 0);
    EXPECT_EQ(controller->playbackRate(), 0);
    // At speed 1 the 30 seconds back take 30 seconds of the clock, give or take one step.
    EXPECT_NEAR(clock->now() - 100, 30, 1.0 / 30 + 1e-9);
    settleSeeks();
    EXPECT_EQ(seeksOf(master).last().time, MediaTime{0});
}

TEST_F(Transport, PlaybackOverlaysLastUntilTheRedrawAfterPause)
{
    // Set before the build, so the previews come without overlays and playback has to show them
    // itself.
    controller->setRenderOverlaysInPreview(false);
    build(design);
    controller->playAll();
    EXPECT_TRUE(controller->nativePlaybackOverlays());
    play(0.5);
    const qsizetype before = seekCount(master);
    controller->pause(true);
    // pause(true) seeks to the playhead, and the live overlays stay until that seek is done.
    // Dropping them sooner would leave a moment without any.
    EXPECT_TRUE(controller->nativePlaybackOverlays());
    EXPECT_EQ(targetsAfter(master, before), QList<double>{0.5});
    settleSeeks();
    EXPECT_FALSE(controller->nativePlaybackOverlays());

    // With overlays drawn into the previews, or during a live take, nothing is drawn live.
    controller->setInteractiveOverlayPlayback(true);
    controller->playAll();
    EXPECT_FALSE(controller->nativePlaybackOverlays());
    controller->pause(false);
}
