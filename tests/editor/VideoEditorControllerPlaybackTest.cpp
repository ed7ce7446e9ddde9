/*
 * Runs the controller with its real planner, compositor and players on video files generated for
 * each test, so results arrive through the event loop and are awaited with time limits. One test
 * follows two previews through build, playback, pause and an exact seek; the other checks that
 * three previews share one frame broker and that it is empty after the controller is gone. Both
 * build a design with clipProject, call prepare, and go on only when the controller is no longer
 * busy and reports no error.
 */
#include "editor/VideoEditorController.h"

#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaPlayerItem.h"

#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A project of one silent clip of `width` × `height` at 30 fps written into `root`, without
// titles, graphics or music, previewed at a short edge of 360.
VideoDesign clipProject(const QString& root, int width, int height, int frames,
                        const QList<VideoDestination>& destinations)
{
    // The file name is fixed, so a second project in the same root would overwrite the first one's
    // clip.
    const QString path = root + "/clip.mp4";
    MediaFixtures::VideoSpec spec;
    spec.width = width;
    spec.height = height;
    spec.frames = frames;
    MediaFixtures::writeVideo(path, spec);

    VideoDesign design;
    design.titles.clear();
    design.graphics.clear();
    design.audio.clear();
    design.previewShortEdge = 360;
    design.destinations = destinations;
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = path;
    // Dividing by 30.0 keeps fractions of a second: 30 frames last 1 second, 45 would last 1.5.
    // The writer gets no frame rate here, so this relies on its default being 30.
    clip.sourceDuration = frames / 30.0;
    clip.inPoint = 0;
    clip.outPoint = clip.sourceDuration;
    clip.sourceAudioEnabled = false;
    design.clips = {clip};
    return design;
}

} // namespace

// The real planner, compositor and players on a generated one-second clip.
TEST(VideoEditorControllerPlayback, TwoPreviewsOfAClipPlaySeekAndPauseTogether)
{
    // Declared before the controller and therefore destroyed after it, so the clip stays on disk
    // for as long as players may read it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Resolves symbolic links in the temporary path. The result is empty for a folder that does
    // not exist, hence the check before it.
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    const VideoDesign design = clipProject(root, 64, 48, 30, {VideoDestination::tikTok, VideoDestination::youtube});
    const QList<VideoOutputProfile> profiles = design.profiles();
    ASSERT_EQ(profiles.size(), 2);

    VideoEditorController controller;
    controller.prepare(design, root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 120000));
    // The message is evaluated only when the assertion fails, which is when there is an error to
    // dereference.
    ASSERT_FALSE(controller.error()) << controller.error()->toStdString();
    EXPECT_TRUE(controller.ready());
    EXPECT_EQ(controller.phase(), QStringLiteral("Linked previews ready · only one preview plays audio."));
    EXPECT_EQ(controller.duration(), 1);
    ASSERT_EQ(controller.players().size(), 2);
    // Sound comes from the first profile's player; the other one is muted.
    EXPECT_FALSE(controller.players().value(profiles[0].id())->isMuted());
    EXPECT_TRUE(controller.players().value(profiles[1].id())->isMuted());

    // Starts once the build's seek to the playhead is done.
    controller.playAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.playing(); }, 60000));
    // Shows that the playhead moves, and still leaves most of the one-second clip to pause in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.position() > 0.3; }, 60000));
    controller.pause();
    EXPECT_FALSE(controller.playing());
    for (const auto& player : controller.players())
        EXPECT_EQ(player->rate(), 0);

    controller.seek(0.5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits for each preview's own time, since one may finish its seek before the other.
            for (const VideoOutputProfile& profile : profiles) {
                if (controller.previewTime(profile.id()) != 0.5)
                    return false;
            }
            return true;
        },
        60000));
    for (const VideoOutputProfile& profile : profiles) {
        SCOPED_TRACE(profile.id().toStdString());
        const auto& player = *controller.players().value(profile.id());
        EXPECT_EQ(player.currentTime(), MediaTime::fromSeconds(0.5));
        ASSERT_FALSE(player.videoFrame().buffer.isNull());
        // The frame shown may be up to one frame, 1/30 second, away from the playhead; the small
        // extra absorbs rounding.
        EXPECT_NEAR(player.videoFrame().time.seconds(), 0.5, 1.0 / 30 + 1e-6);
        // Compares two yes-or-no answers: the frame is wider than tall exactly when the profile is
        // landscape. The 64 × 48 source is always wider, so an upright frame must have been
        // composed for its output.
        EXPECT_EQ(player.videoFrame().buffer.size().width() > player.videoFrame().buffer.size().height(),
                  profile.settings.aspect == VideoAspect::landscape);
    }
    controller.cancel();
}

// Three previews of a 1280 × 720 clip decode it through one broker, reduced to what the vertical
// preview draws, and let go of every decoder and frame when the editor closes.
TEST(VideoEditorControllerPlayback, PreviewsShareOneReducedDecodeAndReleaseItWhenTheEditorCloses)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    // Sixty frames make two seconds, which leaves room for the seek to 1.5.
    const VideoDesign design = clipProject(
        root, 1280, 720, 60, {VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::instagramFeed});
    ASSERT_EQ(design.profiles().size(), 3);

    // Lives outside the inner block, so the broker can still be asked for its counts after the
    // controller has been destroyed.
    std::shared_ptr<MediaDecodedFrameBroker> broker;
    {
        VideoEditorController controller;
        controller.prepare(design, root);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 120000));
        ASSERT_FALSE(controller.error()) << controller.error()->toStdString();
        ASSERT_EQ(controller.players().size(), 3);
        for (const auto& player : controller.players()) {
            const std::shared_ptr<MediaPlayerItem> item = player->currentItem();
            ASSERT_TRUE(item);
            // The first item supplies the broker that the others are compared with.
            broker = broker ? broker : item->frameBroker();
            EXPECT_EQ(item->frameBroker(), broker);
            // The vertical preview is 640 high: the clip's 720 rows fill it at 640.
            EXPECT_EQ(item->sourceShortEdgeLimit(), 640);
        }
        // Items that all lacked a broker would pass the equality check above, so its presence is
        // tested separately.
        ASSERT_TRUE(broker);

        controller.playAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.position() > 0.4; }, 60000));
        // Without a decoder open at this point, the zero count at the end would prove nothing.
        EXPECT_GT(broker->openDecoders(), 0);
        controller.seek(1.5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller.position() == 1.5; }, 60000));
        controller.cancel();
    }
    // The test's own pointer keeps the broker alive, so these zeros mean that decoders and frames
    // were let go, not that the broker was deleted.
    EXPECT_EQ(broker->openDecoders(), 0);
    EXPECT_EQ(broker->heldFrames(), 0);
}
