/*
 * Records a title's movement while a real controller plays a generated clip, then checks the keyed
 * path, its single undo step and the way back through undo. The preview build must have ended
 * before the take starts, and the samples are fed from inside a wait loop because playback
 * advances only while the event loop runs.
 */
#include "editor/VideoEditorController.h"
#include "editor/VideoTimelineEditorSession.h"

#include "motion/CreatorMotionKeyEditing.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "support/FakeEditorScheduler.h"
#include "support/MediaFixtures.h"

#include "base/Clock.h"
#include "base/UserDefaults.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The real planner, compositor and players on a generated one-second clip with a title over it.
TEST(EditorMotionPlayback, ATitlesMovementRecordedDuringPlaybackIsKeptAndUndoneInOneStep)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Resolves symbolic links in the temporary path, so the clip and the output directory share
    // one link-free root.
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    const QString path = root + "/clip.mp4";
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 30;
    MediaFixtures::writeVideo(path, spec);

    VideoDesign design;
    design.previewShortEdge = 360;
    design.destinations = {VideoDestination::tikTok};
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = path;
    clip.sourceDuration = 1;
    clip.inPoint = 0;
    clip.outPoint = 1;
    clip.sourceAudioEnabled = false;
    design.clips = {clip};
    VideoTitle title;
    title.id = QUuid::createUuid();
    title.text = QStringLiteral("Moving");
    title.start = 0;
    title.end = 1;
    design.titles = {title};
    const CreatorMotionItem item = CreatorMotionItem::title(title.id);

    VideoDesignBinding binding(design);
    VideoEditorController controller;
    FakeEditorScheduler scheduler;
    FakeClock clock;
    MemoryUserDefaults defaults;
    CreatorTimelineSettingsContext settings;
    VideoTimelineEditorSession::Services services;
    // The session gets plain pointers to these locals. They are declared before it and have to
    // outlive it.
    services.controller = &controller;
    services.scheduler = &scheduler;
    services.clock = &clock;
    services.defaults = &defaults;
    services.settingsContext = &settings;
    services.registerFonts = [] {};
    VideoTimelineEditorSession::Inputs inputs;
    inputs.outputDirectory = root;
    auto session = std::make_unique<VideoTimelineEditorSession>(binding, inputs, services);

    session->appear();
    // The fake scheduler runs delayed work only on request, so whatever appear() queued is fired
    // by hand before the wait for the build.
    scheduler.fireAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 120000));
    // The streamed text is evaluated only when the assertion fails, which is when there is an
    // error to dereference.
    ASSERT_FALSE(controller.error()) << controller.error()->toStdString();
    ASSERT_TRUE(controller.ready());
    session->setSelection(VideoTimelineSelection::title(title.id));
    const VideoDesign before = binding.value();
    const QString profileID = *session->editedProfileID();

    session->beginMotionRecording(item);
    ASSERT_TRUE(session->motionRecording());
    EXPECT_TRUE(controller.interactiveOverlayPlayback());
    // The title is dragged to the right as it plays: x = 0.4 × the playhead.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Read once, so the recorded pose and the loop's end condition belong to the same
            // playhead time.
            const double time = controller.position();
            session->recordMotionValue(CreatorMotionPose(0.4 * time, 0, 1, 0), profileID, item);
            // Also stops when the take ends by itself, which avoids sitting out the timeout; the
            // assertion below then tells the two endings apart.
            return time >= 0.5 || !session->motionRecording();
        },
        60000));
    ASSERT_TRUE(session->motionRecording()) << "the take is still running at half a second";
    session->finishMotionRecording();

    EXPECT_FALSE(session->motionRecording());
    EXPECT_FALSE(controller.playing());
    EXPECT_FALSE(controller.interactiveOverlayPlayback());
    EXPECT_EQ(session->notice(),
              QStringLiteral("Movement recorded. Edit its points in Animation, or Undo the whole take."));
    EXPECT_NE(binding.value(), before);
    // Samples fall on frame steps of the playhead the controller published, so allow a frame or two.
    for (const double time : {0.1, 0.25, 0.4}) {
        const CreatorMotionPose keyed = CreatorMotionKeyEditing::pose(time, item, profileID, binding.value());
        // A tolerance of 0.03 in x equals 0.03 / 0.4 = 0.075 s of playhead, a little over two of
        // the clip's 30 frames.
        EXPECT_NEAR(keyed.x, 0.4 * time, 0.03) << time;
        EXPECT_NEAR(keyed.y, 0, 1e-9) << time;
    }
    ASSERT_EQ(session->history().undoSnapshots().size(), 1);
    EXPECT_EQ(session->history().undoSnapshots().last(), before);

    session->onHistory(false);
    EXPECT_EQ(binding.value(), before);
    EXPECT_TRUE(session->history().undoSnapshots().isEmpty());

    // The session goes first, while the controller it points to still exists. The short wait then
    // lets queued events arrive before the locals are destroyed.
    session->disappear();
    session.reset();
    controller.cancel();
    QTest::qWait(50);
}
