#include "editor/VideoEditorController.h"

#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// The real planner, compositor and players on a generated one-second clip.
TEST(VideoEditorControllerPlayback, TwoPreviewsOfAClipPlaySeekAndPauseTogether)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    const QString path = root + "/clip.mp4";
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 30;
    MediaFixtures::writeVideo(path, spec);

    VideoDesign design;
    design.titles.clear();
    design.graphics.clear();
    design.audio.clear();
    design.previewShortEdge = 360;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = path;
    clip.sourceDuration = 1;
    clip.inPoint = 0;
    clip.outPoint = 1;
    clip.sourceAudioEnabled = false;
    design.clips = {clip};
    const QList<VideoOutputProfile> profiles = design.profiles();
    ASSERT_EQ(profiles.size(), 2);

    VideoEditorController controller;
    controller.prepare(design, root);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.busy(); }, 120000));
    ASSERT_FALSE(controller.error()) << controller.error()->toStdString();
    EXPECT_TRUE(controller.ready());
    EXPECT_EQ(controller.phase(), QStringLiteral("Linked previews ready · only one preview plays audio."));
    EXPECT_EQ(controller.duration(), 1);
    ASSERT_EQ(controller.players().size(), 2);
    EXPECT_FALSE(controller.players().value(profiles[0].id())->isMuted());
    EXPECT_TRUE(controller.players().value(profiles[1].id())->isMuted());

    // Starts once the build's seek to the playhead is done.
    controller.playAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.playing(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.position() > 0.3; }, 60000));
    controller.pause();
    EXPECT_FALSE(controller.playing());
    for (const auto& player : controller.players())
        EXPECT_EQ(player->rate(), 0);

    controller.seek(0.5);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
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
        EXPECT_NEAR(player.videoFrame().time.seconds(), 0.5, 1.0 / 30 + 1e-6);
        EXPECT_EQ(player.videoFrame().buffer.size().width() > player.videoFrame().buffer.size().height(),
                  profile.settings.aspect == VideoAspect::landscape);
    }
    controller.cancel();
}
