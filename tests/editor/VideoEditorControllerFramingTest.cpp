/*
 * Checks the framing preview session, in which the controller takes one frame per output at the
 * playhead and redraws them as stills while the framing is edited. A session runs from
 * beginFramingPreview() through updateFramingPreview() calls to finishFramingPreview(), cancel()
 * or a seek. The fixture holds the design, the listener's id and what the listener heard. Two
 * kinds of time are in play: rendering takes real time, so tests wait or sleep for it, while the
 * pauses of a finish are measured on the fixture's clock.
 */
#include "EditorFrameFixture.h"

#include <QUuid>

namespace {

class Framing : public EditorFrameFixture {
protected:
    // The controller outlives `heard`.
    ~Framing() override { controller->removeFramingListener(listener); }

    // Records every value the listeners receive.
    void listen()
    {
        controller->setFramingListener(listener, [this](const VideoEditorController::FramingImages& images) {
            heard.append(images);
        });
    }
    // Begins a session over warmed previews (no decoding needed) at 12 s.
    void beginWarm()
    {
        design = frameProject();
        buildAt(design, 12);
        for (const QString& id : ids(design))
            ASSERT_TRUE(warm(id, 12, Qt::darkCyan));
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(controller->beginFramingPreview());
    }
    // The design with the clip zoomed in every output.
    VideoDesign zoomed(double zoom) const
    {
        // Works on a copy, so the member design stays what the previews were built from.
        VideoDesign changed = design;
        VideoFraming framing;
        framing.zoom = zoom;
        for (const VideoOutputProfile& profile : changed.profiles())
            changed.clips[0].frames.insert(profile.id(), framing);
        return changed;
    }
    bool imagesArrived()
    {
        return waitUntil([this] { return !controller->framingImages().isEmpty(); });
    }

    VideoDesign design;
    // Names the registration, so that the destructor removes the same listener that listen()
    // added.
    const QUuid listener = QUuid::createUuid();
    QList<VideoEditorController::FramingImages> heard;
};

} // namespace

TEST_F(Framing, BeginRefusesUnlessPausedIdleAndReady)
{
    design = frameProject();
    EXPECT_FALSE(controller->beginFramingPreview()); // nothing built

    buildAt(design, 12);
    controller->playAll(1);
    ASSERT_TRUE(controller->playing());
    EXPECT_FALSE(controller->beginFramingPreview());
    controller->pause(true);

    // With playback paused again, the next refusal has to come from the running build, which hold
    // keeps from finishing.
    planner->hold = true;
    controller->prepare(design, QStringLiteral("/creation"));
    ASSERT_TRUE(controller->busy());
    EXPECT_FALSE(controller->beginFramingPreview());
    EXPECT_TRUE(controller->framingSnapshots().isEmpty());
}

TEST_F(Framing, BeginAsksForEachClipFrameAtItsSourceTime)
{
    const struct {
        const char* name;
        double playhead;
        bool frozen;
        double seconds;
    } cases[] = {
        {"running", 11, false, 4},   // 2 + 2 × (11 − 10)
        {"frozen", 11, true, 2},     // the in point whatever the playhead
        {"before the clip", 9, false, 2},
    };
    // The clip starts at 10 and plays from source time 2 at double speed, so playhead 11 gives 4.
    // At 9 the same formula would give 0, but the time is held at the in point, 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        design = frameProject();
        if (c.frozen)
            design.clips[0].freezeDuration = 3;
        buildAt(design, c.playhead);
        ASSERT_TRUE(controller->beginFramingPreview());
        const auto snapshots = controller->framingSnapshots();
        EXPECT_EQ(snapshots.keys(), ids(design));
        for (const VideoFrameSnapshot& snapshot : snapshots) {
            EXPECT_EQ(snapshot.time, c.playhead);
            EXPECT_TRUE(snapshot.sources.isEmpty());
            EXPECT_EQ(snapshot.requests.keys(), QList<qint32>{1});
            EXPECT_EQ(snapshot.requests.value(1), (VideoFrameSourceRequest{design.clips[0].source, c.seconds}));
        }
        controller->cancel();
    }
}

TEST_F(Framing, ACachedCompositorFrameIsTakenAsItIs)
{
    design = frameProject();
    buildAt(design, 12);
    const QString cached = ids(design)[0];
    ASSERT_TRUE(warm(cached, 12.02, Qt::red)); // within 0.04 s of the playhead
    ASSERT_TRUE(controller->beginFramingPreview());
    const VideoFrameSnapshot snapshot = controller->framingSnapshots().value(cached);
    // The snapshot takes the time of the cached frame, 12.02, and not the playhead's 12.
    EXPECT_EQ(snapshot.time, 12.02);
    // The compositor keeps a decoded frame unconverted until a layer shows it.
    QList<qint32> held = snapshot.sources.keys() + snapshot.frames.keys();
    // Joining both key lists and finding track 1 exactly once accepts the frame in either place
    // but not in both.
    EXPECT_EQ(held, QList<qint32>{1});
    EXPECT_TRUE(snapshot.requests.isEmpty());
    // The others had nothing cached and ask for their source.
    EXPECT_EQ(controller->framingSnapshots().value(ids(design)[1]).requests.size(), 1);
}

TEST_F(Framing, BeginFailsWhenAnyPreviewHasNoFrame)
{
    for (const bool staleClip : {false, true}) {
        SCOPED_TRACE(staleClip ? "a clip no longer in the project" : "no video composition");
        design = frameProject();
        const QString failing = ids(design)[1];
        withoutComposition.clear();
        if (staleClip) {
            // Only the second output gets a random clip id that matches no clip in the design; the
            // others keep the real one.
            layer = [failing](const VideoClip& clip, qint32 track, const VideoOutputProfile& profile) {
                VideoFrameLayer made;
                made.trackID = track;
                made.clipID = profile.id() == failing ? QUuid::createUuid() : clip.id;
                made.sourceSize = {64, 36};
                return made;
            };
        } else {
            withoutComposition = {failing};
        }
        buildAt(design, 12);
        // One output without a usable frame is enough to refuse the session, and no snapshot is
        // kept for the others either.
        EXPECT_FALSE(controller->beginFramingPreview());
        EXPECT_TRUE(controller->framingSnapshots().isEmpty());
        controller->cancel();
    }
}

TEST_F(Framing, UpdatesRenderOneStillPerPreviewForTheSession)
{
    listen();
    beginWarm();
    controller->updateFramingPreview(zoomed(2));
    ASSERT_TRUE(imagesArrived());
    const auto images = controller->framingImages();
    EXPECT_EQ(images.keys(), ids(design));
    for (const QImage& image : images) {
        EXPECT_EQ(image.size(), QSize(64, 36));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    }
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.last(), images);
    // The count goes up once per update, not once per output: one update gave a still for each
    // output and counts as 1.
    EXPECT_EQ(controller->framingRenderedCount(), 1);
    EXPECT_GE(controller->framingRenderSeconds(), 0);

    // A new begin starts the statistics again.
    ASSERT_TRUE(controller->beginFramingPreview());
    EXPECT_EQ(controller->framingRenderedCount(), 0);
    EXPECT_EQ(controller->framingRenderSeconds(), 0);
}

TEST_F(Framing, WithoutASessionAnUpdateDoesNothing)
{
    design = frameProject();
    buildAt(design, 12);
    ASSERT_TRUE(warm(ids(design)[0], 12, Qt::red));
    listen();
    controller->updateFramingPreview(zoomed(2));
    // Time enough for a render, were one started.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    turns(20);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(controller->framingImages().isEmpty());
    EXPECT_EQ(controller->framingRenderedCount(), 0);
}

TEST_F(Framing, AResultOfAnEndedSessionIsDropped)
{
    listen();
    beginWarm();
    controller->updateFramingPreview(zoomed(2));
    // Leaves the render time to finish and post its result before the session ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The sleep blocks this thread, so a result posted meanwhile still waits in the event queue.
    // The seek comes before the event loop turns again, and turns() below then delivers the result
    // to a session that has gone.
    controller->seek(13); // ends the session
    EXPECT_TRUE(controller->framingSnapshots().isEmpty());
    // Ending the session sends the listener an empty set even though no still was delivered
    // before.
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_TRUE(heard.last().isEmpty());
    settleSeeks();
    turns(20);
    EXPECT_TRUE(controller->framingImages().isEmpty());
    EXPECT_EQ(controller->framingRenderedCount(), 0);
}

TEST_F(Framing, CancellingEndsEverythingAtOnce)
{
    beginWarm();
    controller->updateFramingPreview(zoomed(2));
    ASSERT_TRUE(imagesArrived());
    // Registered only now, so heard starts without the earlier stills and the check below sees
    // just the clearing.
    listen();
    controller->cancel();
    EXPECT_TRUE(controller->framingSnapshots().isEmpty());
    EXPECT_TRUE(controller->framingImages().isEmpty());
    // The inner braces are one empty set, so the listener has to be called exactly once.
    EXPECT_EQ(heard, QList<VideoEditorController::FramingImages>{{}});
    // The statistics stay after the session.
    EXPECT_EQ(controller->framingRenderedCount(), 1);
}

TEST_F(Framing, FinishDropsTheFramesAtOnceAndTheStillsAfterASettlingPause)
{
    beginWarm();
    controller->updateFramingPreview(zoomed(2));
    ASSERT_TRUE(imagesArrived());
    listen();
    const double start = clock->now();
    controller->finishFramingPreview();
    EXPECT_TRUE(controller->framingSnapshots().isEmpty());
    EXPECT_FALSE(controller->framingImages().isEmpty());

    // Updates after the finish render nothing.
    controller->updateFramingPreview(zoomed(3));
    ASSERT_TRUE(runUntil([this] { return controller->framingImages().isEmpty(); }));
    EXPECT_NEAR(clock->now() - start, 0.05, 1e-9); // no redraw ran, so only the settling pause
    EXPECT_EQ(heard, QList<VideoEditorController::FramingImages>{{}});
    EXPECT_EQ(controller->framingRenderedCount(), 1);
}

TEST_F(Framing, AFinishLeavesASessionBegunMeanwhileAlone)
{
    beginWarm();
    controller->updateFramingPreview(zoomed(2));
    ASSERT_TRUE(imagesArrived());
    const int sleeps = sleep->count;
    controller->finishFramingPreview();
    ASSERT_TRUE(controller->beginFramingPreview());
    // Waits until the earlier finish has begun its pause. The turns after it give that finish its
    // chance to clear the stills, which it must not do now.
    ASSERT_TRUE(runUntil([&] { return sleep->count > sleeps; }));
    turns(10);
    EXPECT_FALSE(controller->framingImages().isEmpty());
    EXPECT_FALSE(controller->framingSnapshots().isEmpty());

    // The new session still renders.
    controller->updateFramingPreview(zoomed(3));
    // The new begin set the count back to 0, so 1 here stands for the second session's own render.
    ASSERT_TRUE(waitUntil([this] { return controller->framingRenderedCount() == 1; }));
}

TEST_F(Framing, FinishWaitsAtMostThreeSecondsForARedrawThatNeverEnds)
{
    beginWarm();
    controller->updateFramingPreview(zoomed(2));
    ASSERT_TRUE(imagesArrived());
    // A live framing edit over paused previews redraws them with a seek that is never released.
    if (!controller->updateVisuals(zoomed(2)))
        GTEST_SKIP() << "the previews take no live visual edits";
    // Without a pending seek the finish would take just the 0.05 s settling pause, and the limit
    // would go untested.
    ASSERT_TRUE(anySeekPending());
    const double start = clock->now();
    controller->finishFramingPreview();
    ASSERT_TRUE(runUntil([this] { return controller->framingImages().isEmpty(); }));
    // The wait for the redraw ends after 3 s, and the settling pause adds 0.05 s.
    EXPECT_NEAR(clock->now() - start, 3.05, 0.011);
}
