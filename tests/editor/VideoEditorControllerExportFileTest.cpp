#include "editor/VideoEditorController.h"
#include "editor/VideoExportVersions.h"

#include "support/MediaFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <time.h>

#include <memory>

namespace {

// Whether a thread of this process has the name.
bool threadNamed(const QByteArray& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

// CPU seconds of the whole process so far, every thread included.
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A one-second clip of `clipPath` (a generated 64 × 48 movie of 30 frames, written here) at
// short edge 720 for the destinations.
VideoDesign oneClipProject(const QString& clipPath, QList<VideoDestination> destinations)
{
    QDir().mkpath(QFileInfo(clipPath).absolutePath());
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 30;
    MediaFixtures::writeVideo(clipPath, spec);
    VideoDesign design;
    design.timelineShortEdge = 720;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = clipPath;
    clip.sourceDuration = 1;
    clip.outPoint = 1;
    clip.sourceAudioEnabled = false;
    design.clips = {clip};
    return design;
}

} // namespace

// A generated one-second clip under music, exported to a vertical and a widescreen output with the
// real planner and encoder, then exported again: both outputs carry the same sound (one soundtrack
// for the run) and are served from the first files.
TEST(VideoEditorControllerExportFile, ExportsTwoOutputsThenServesThemUnchanged)
{
    QTemporaryDir root;
    VideoDesign design =
        oneClipProject(root.filePath("media/clip.mp4"), {VideoDestination::tikTok, VideoDestination::youtube});
    const QString musicPath = root.filePath("media/music.mov");
    MediaFixtures::writeMovie(musicPath, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(48000, 2))});
    VideoAudioClip music;
    music.id = QUuid::createUuid();
    music.source.path = musicPath;
    music.sourceDuration = 1;
    music.role = VideoAudioRole::music;
    music.outPoint = 1;
    music.fadeIn = music.fadeOut = 0;
    design.audio = {music};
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
    std::vector<std::vector<MediaFixtures::StreamPackets>> files;
    for (qsizetype i = 0; i < 2; ++i) {
        const std::vector<MediaFixtures::StreamPackets> streams = MediaFixtures::readPackets(reported[i]);
        ASSERT_EQ(streams.size(), 2u);
        EXPECT_EQ(QSize(streams[0].width, streams[0].height), sizes[i]);
        EXPECT_EQ(streams[0].packets.size(), 30u);
        EXPECT_EQ(streams[1].codec, AV_CODEC_ID_AAC);
        files.push_back(streams);
    }
    const auto& sound = files[0][1].packets;
    const auto& same = files[1][1].packets;
    ASSERT_GE(sound.size(), 40u);
    ASSERT_EQ(same.size(), sound.size());
    for (size_t i = 0; i < sound.size(); ++i)
        EXPECT_EQ(std::tie(same[i].pts, same[i].duration, same[i].hash),
                  std::tie(sound[i].pts, sound[i].duration, sound[i].hash));
    const QStringList first = reported;
    const auto decisions = VideoExportVersions::decisions(design, creation);
    for (const VideoExportDecision& decision : decisions)
        EXPECT_EQ(decision.status(), "Unchanged");

    ASSERT_TRUE(exportOnce());
    EXPECT_EQ(reported, first);
    EXPECT_EQ(*encoders, 2);
    EXPECT_EQ(controller.phase(), "Export complete. Files are ready to attach to your posts.");
}

// A ten-minute project (a one-second clip under ten minutes of music) whose export is stopped as
// soon as its soundtrack starts: the soundtrack's thread ends and the process falls quiet at once
// instead of mixing and encoding the rest of the music, and no file is left behind.
TEST(VideoEditorControllerExportFile, StoppingAnExportStopsAllOfItsWork)
{
    QTemporaryDir root;
    VideoDesign design = oneClipProject(root.filePath("media/clip.mp4"), {VideoDestination::tikTok});
    constexpr int minutes = 10;
    constexpr int rate = 8000;
    const QString musicPath = root.filePath("media/music.flac");
    MediaFixtures::writeEncodedAudio(musicPath, "flac", rate, 1, MediaFixtures::tone(qint64(minutes) * 60 * rate, 1, rate));
    VideoAudioClip music;
    music.id = QUuid::createUuid();
    music.source.path = musicPath;
    music.sourceDuration = minutes * 60;
    music.role = VideoAudioRole::music;
    music.outPoint = minutes * 60;
    design.audio = {music};
    ASSERT_EQ(design.duration(), minutes * 60);

    VideoEditorController controller{VideoEditorSeams{}};
    const QString creation = root.filePath("creation");
    controller.exportDesign(design, creation, std::nullopt, false, [](const QUrl&) {});
    ASSERT_TRUE(QTest::qWaitFor([] { return threadNamed("vt.soundtrack"); }, 60000));
    controller.cancel();
    EXPECT_FALSE(controller.busy());

    // The bounds leave room for a loaded machine; the work itself ends within a second.
    EXPECT_TRUE(QTest::qWaitFor([] { return !threadNamed("vt.soundtrack"); }, 5000));
    QTest::qWait(1000);
    const double before = processSeconds();
    QTest::qWait(1000);
    EXPECT_LT(processSeconds() - before, 0.1); // a few percent of one core
    EXPECT_TRUE(QDir(creation + "/Exports/TikTok").entryList(QDir::Files).isEmpty());
    EXPECT_EQ(controller.phase(), "Canceled.");
}
