#include "support/MediaFixtures.h"

#include "PlannerTestSupport.h"

#include "render/export/VideoEncodeJob.h"
#include "render/export/VideoEncodedSoundtracks.h"
#include "render/planner/VideoRenderer.h"

#include "base/Cancellation.h"

#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaEncodedAudio.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three outputs of one project (a clip trimmed to 0.5–2.5 s at double speed under a title, and a
// music clip), exported side by side, with or without one broker and one set of soundtracks shared
// by their plans.
class VideoEncodeJobSharedDecodingTest : public PlannerTest {
protected:
    QString clip = root + "/clip.mp4";
    QString music = root + "/tone.mov";
    QList<VideoOutputProfile> profiles{
        {{VideoAspect::portrait, 720, 30, VideoQuality::high}, {VideoDestination::tikTok}, std::nullopt, false},
        {{VideoAspect::landscape, 720, 30, VideoQuality::high}, {VideoDestination::youtube}, std::nullopt, false},
        {{VideoAspect::square, 720, 30, VideoQuality::high}, {VideoDestination::instagramFeed}, std::nullopt, false},
    };

    void SetUp() override
    {
        MediaFixtures::VideoSpec spec;
        spec.width = 320;
        spec.height = 180;
        spec.frames = 120;
        MediaFixtures::writeVideo(clip, spec);
        design.titles[0].text = QStringLiteral("NEW SINGLE");
        design.titles[0].font = QStringLiteral("DejaVu Sans");
        design.titles[0].color = QStringLiteral("FFFFFF");
        design.titles[0].start = 0;
        design.titles[0].end = 2;
        addClip(clip, 0.5, 2.5, 0, 2);
        MediaFixtures::writeMovie(music, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(96000, 2))});
        addAudioClip(music, VideoAudioRole::music, 0, 2, 0);
    }

    // Exports every output; `cancelled` is cancelled once its progress passes a third.
    QList<QString> exportAll(const QString& name, const std::shared_ptr<MediaDecodedFrameBroker>& broker,
                             const std::shared_ptr<VideoEncodedSoundtracks>& soundtracks = nullptr, int cancelled = -1)
    {
        std::vector<std::future<QString>> runs;
        for (qsizetype i = 0; i < profiles.size(); ++i) {
            runs.push_back(std::async(std::launch::async, [this, name, broker, soundtracks, cancelled, i]() -> QString {
                VideoRenderPlan plan = VideoRenderer::prepare(design, profiles[i], root, true, true);
                plan.sharedDecoding = broker;
                plan.sharedAudio = soundtracks;
                plan.encodesSideBySide = int(profiles.size());
                const QString path = root + QStringLiteral("/%1-%2.mp4").arg(name).arg(i);
                VideoEncodeJob job;
                std::atomic<bool> asked{false};
                try {
                    job.run(plan, QUrl::fromLocalFile(path), [&](double fraction) {
                        if (i == cancelled && fraction > 0.33 && !asked.exchange(true))
                            job.cancel();
                    });
                } catch (const CancellationError&) {
                    return QStringLiteral("cancelled");
                }
                return path;
            }));
        }
        QList<QString> paths;
        for (auto& run : runs) {
            EXPECT_EQ(run.wait_for(std::chrono::seconds(120)), std::future_status::ready);
            paths.append(run.get());
        }
        return paths;
    }
};

TEST_F(VideoEncodeJobSharedDecodingTest, SharingChangesNoByteOfAnyOutput)
{
    const QList<QString> alone = exportAll(QStringLiteral("alone"), nullptr);
    const auto broker = std::make_shared<MediaDecodedFrameBroker>();
    const QList<QString> shared =
        exportAll(QStringLiteral("shared"), broker, std::make_shared<VideoEncodedSoundtracks>());
    ASSERT_EQ(alone.size(), 3);
    ASSERT_EQ(shared.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QByteArray expected = contents(alone[i]);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(contents(shared[i]) == expected);
    }
    // 0.5–2.5 s of the clip (every frame decoded, every other one shown) for each output: fewer
    // decodes than the three outputs alone make. How many fewer depends on how far a loaded machine
    // lets one output fall behind the window (the broker's own tests count the shared overlap).
    EXPECT_GE(broker->decodedFrames(), 60);
    EXPECT_LT(broker->decodedFrames(), 3 * 60);
    EXPECT_EQ(broker->openDecoders(), 0);
}

// The outputs' plans mix the same segments, so the three take one stream; another master gain
// is another soundtrack.
TEST_F(VideoEncodeJobSharedDecodingTest, OutputsOfOneSoundtrackTakeOneStream)
{
    VideoEncodedSoundtracks soundtracks;
    std::shared_ptr<MediaEncodedAudio> first;
    for (const VideoOutputProfile& output : profiles) {
        const VideoRenderPlan plan = VideoRenderer::prepare(design, output, root, true, true);
        ASSERT_FALSE(plan.audioSegments.isEmpty());
        const auto stream = soundtracks.soundtrack(plan.audioSegments, plan.duration, plan.masterGain);
        ASSERT_TRUE(stream);
        if (!first)
            first = stream;
        EXPECT_EQ(stream, first);
    }
    const VideoRenderPlan plan = VideoRenderer::prepare(design, profiles[0], root, true, true);
    EXPECT_NE(soundtracks.soundtrack(plan.audioSegments, plan.duration, 0.5), first);
}

// The file again after the first clip, at another speed: each output reads two tracks in lockstep,
// so their readers never wait on each other for long, and the bytes are the same still.
TEST_F(VideoEncodeJobSharedDecodingTest, OutputsOfSeveralClipsOfOneFileComeOutTheSame)
{
    design.clips[0].outPoint = 1.5;
    addClip(clip, 1.5, 3.5, 0.5, 1);
    const QList<QString> alone = exportAll(QStringLiteral("alone"), nullptr);
    const auto broker = std::make_shared<MediaDecodedFrameBroker>();
    const QList<QString> shared =
        exportAll(QStringLiteral("shared"), broker, std::make_shared<VideoEncodedSoundtracks>());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QByteArray expected = contents(alone[i]);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(contents(shared[i]) == expected);
    }
    EXPECT_EQ(broker->openDecoders(), 0);
}

TEST_F(VideoEncodeJobSharedDecodingTest, ACancelledOutputLeavesTheOthersToFinish)
{
    const QList<QString> alone = exportAll(QStringLiteral("alone"), nullptr);
    const auto broker = std::make_shared<MediaDecodedFrameBroker>();
    const QList<QString> shared =
        exportAll(QStringLiteral("shared"), broker, std::make_shared<VideoEncodedSoundtracks>(), 1);
    ASSERT_EQ(shared.size(), 3);
    EXPECT_EQ(shared[1], QStringLiteral("cancelled"));
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const QByteArray expected = contents(alone[i]);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(contents(shared[i]) == expected);
    }
    EXPECT_EQ(broker->openDecoders(), 0);
}

} // namespace
