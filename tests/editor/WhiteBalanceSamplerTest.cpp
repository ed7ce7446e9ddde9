/*
 * Measures white balance on a generated clip whose colour changes halfway, so the correction shows
 * which frame was read. The fixture writes the clip anew for each test, and sample() waits for the
 * sampler's task and hands back its value or failure sentence. The tests cover a neutral frame, a
 * warm one, a cancelled run and a deleted file.
 */
#include "editor/WhiteBalanceSampler.h"

#include "support/AwaitedTask.h"
#include "support/MediaFixtures.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stop_token>

namespace {

// Ten neutral grey frames, then ten warm ones, at 10 frames a second.
class WhiteBalanceSampling : public ::testing::Test {
protected:
    void SetUp() override
    {
        MediaFixtures::VideoSpec spec;
        spec.frameRate = 10;
        spec.frames = 20;
        spec.paint = [](QImage& picture, int index) {
            // At 10 frames a second the change falls at 1.0 s: 0.95 s shows frame 9, the last grey
            // one, and 1.5 s shows frame 15, a warm one.
            picture.fill(index < 10 ? QColor(128, 128, 128) : QColor(160, 140, 120));
        };
        file = folder.filePath(QStringLiteral("cast.mp4"));
        MediaFixtures::writeVideo(file, spec);
        clip.source = VideoMediaReference(QUrl::fromLocalFile(file));
    }

    TestTasks::Awaited<AutoWhiteBalanceResult> sample(double sourceTime, std::stop_token stop = {})
    {
        return TestTasks::await(WhiteBalanceSampler::sample(clip, sourceTime, std::move(stop)));
    }

    QTemporaryDir folder;
    QString file;
    VideoClip clip;
};

} // namespace

TEST_F(WhiteBalanceSampling, MeasuresExactlyTheFrameAtTheSourceTime)
{
    // The last grey frame lies between key frames: a nearby frame would not do.
    const auto grey = sample(0.95);
    // Asserted rather than expected: a failure leaves the test before the value below is
    // dereferenced.
    ASSERT_EQ(grey.failure, QString());
    EXPECT_NEAR(grey.value->correction.red, 1, 0.02);
    EXPECT_NEAR(grey.value->correction.blue, 1, 0.02);

    const auto warm = sample(1.5);
    ASSERT_EQ(warm.failure, QString());
    EXPECT_LT(warm.value->correction.red, 0.9);
    EXPECT_GT(warm.value->correction.blue, 1.3);
    EXPECT_FALSE(warm.value->message.isEmpty());
}

TEST_F(WhiteBalanceSampling, FailuresCarryTheirSentences)
{
    std::stop_source stopped;
    // Stopped before the sampler is called, so the outcome does not hang on timing.
    stopped.request_stop();
    EXPECT_EQ(sample(1.5, stopped.get_token()).failure, QStringLiteral("The operation was cancelled."));

    QFile::remove(file);
    EXPECT_TRUE(sample(1.5).failure.startsWith(QStringLiteral("Missing media")));
}
