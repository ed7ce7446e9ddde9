#include "editor/VideoEditorController.h"
#include "editor/VideoExportVersions.h"

#include "support/MediaFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A generated one-second clip exported to a vertical and a widescreen output with the real
// planner and encoder, then exported again: both outputs are served from the first files.
TEST(VideoEditorControllerExportFile, ExportsTwoOutputsThenServesThemUnchanged)
{
    QTemporaryDir root;
    const QString clipPath = root.filePath("media/clip.mp4");
    QDir().mkpath(root.filePath("media"));
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 30;
    MediaFixtures::writeVideo(clipPath, spec);

    VideoDesign design;
    design.timelineShortEdge = 720;
    design.timelineFPS = 30;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = clipPath;
    clip.sourceDuration = 1;
    clip.outPoint = 1;
    clip.sourceAudioEnabled = false;
    design.clips = {clip};
    ASSERT_EQ(design.profiles().size(), 2);

    VideoEditorSeams seams;
    auto encoders = std::make_shared<int>(0);
    seams.makeEncoder = [encoders, jobs = VideoExportEncoder::jobs()] {
        ++*encoders;
        return jobs();
    };
    VideoEditorController controller(seams);
    const QString creation = root.filePath("creation");
    QStringList reported;
    const auto exportOnce = [&] {
        reported.clear();
        controller.exportDesign(design, creation, std::nullopt, false,
                                [&](const QUrl& url) { reported.append(url.toLocalFile()); });
        return QTest::qWaitFor([&] { return !controller.busy(); }, 120000);
    };

    ASSERT_TRUE(exportOnce());
    ASSERT_EQ(controller.error(), std::nullopt);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(*encoders, 2);
    const QList<QSize> sizes{{720, 1280}, {1280, 720}};
    for (qsizetype i = 0; i < 2; ++i) {
        const std::vector<MediaFixtures::StreamPackets> streams = MediaFixtures::readPackets(reported[i]);
        ASSERT_FALSE(streams.empty());
        EXPECT_EQ(QSize(streams[0].width, streams[0].height), sizes[i]);
        EXPECT_EQ(streams[0].packets.size(), 30u);
    }
    const QStringList first = reported;
    const auto decisions = VideoExportVersions::decisions(design, creation);
    for (const VideoExportDecision& decision : decisions)
        EXPECT_EQ(decision.status(), "Unchanged");

    ASSERT_TRUE(exportOnce());
    EXPECT_EQ(reported, first);
    EXPECT_EQ(*encoders, 2);
    EXPECT_EQ(controller.phase(), "Export complete. Files are ready to attach to your posts.");
}
