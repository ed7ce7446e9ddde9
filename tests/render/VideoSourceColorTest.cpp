#include "PlannerTestSupport.h"

#include "support/SourceColorFixtures.h"

#include "render/compositor/VideoFrameCompositor.h"

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaImageGenerator.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace SourceColorFixtures;

class VideoSourceColorTest : public PlannerTest {
protected:
    static constexpr double frameTime = 0.2;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
    }

    // The preview's composited frame of the clip's project at the time.
    QImage previewFrame(const QString& clip, double seconds)
    {
        const VideoRenderPlan plan = VideoRenderer::prepare(clipProject(clip), landscapeProfile(), root, false, true);
        MediaAssetReader reader(*plan.composition);
        EXPECT_TRUE(reader.addVideoCompositionOutput(*plan.videoComposition, MediaPixelFormat::bgra));
        EXPECT_TRUE(reader.startReading());
        QImage found;
        while (const std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame()) {
            if (found.isNull() && frame->time.seconds() >= seconds - 1e-3)
                found = frame->buffer.toQImage();
        }
        return found;
    }
};

// HDR, wide-gamut and P3 sources made from an SDR clip export with the SDR clip's colours; their
// stills and previews show the colours their export writes.
TEST_F(VideoSourceColorTest, SourcesOfOtherColourSpacesExportWithTheColoursOfTheSdrClip)
{
    const QString sdr = sdrClip(root);
    ASSERT_FALSE(sdr.isEmpty());
    const QString sdrExport = exported(root, sdr, "sdr");
    const MediaTime at = MediaTime::fromSeconds(frameTime);
    const QImage reference = MediaImageGenerator(sdrExport).copyQImage(at);
    ASSERT_FALSE(reference.isNull());
    const QImage sdrStill = MediaImageGenerator(sdr).copyQImage(at);

    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const QString clip = convertedClip(root, sdr, fixture);
        ASSERT_FALSE(clip.isEmpty());
        const QString exportPath = exported(root, clip, QString::fromLatin1(fixture.name).replace(' ', '_'));
        const QImage written = MediaImageGenerator(exportPath).copyQImage(at);
        const Difference d = difference(written, reference);
        std::printf("%s export against the SDR clip's: mean dE00 %.2f, p99 %.2f\n", fixture.name, d.mean, d.p99);
        EXPECT_LE(d.mean, fixture.meanBound);
        EXPECT_LE(d.p99, fixture.p99Bound);

        // The source's exact still, as thumbnails and the image generator take it.
        const QImage stillImage = MediaImageGenerator(clip).copyQImage(at);
        const Difference still = difference(stillImage, sdrStill);
        std::printf("%s still against the SDR clip's: mean dE00 %.2f, p99 %.2f\n", fixture.name, still.mean,
                    still.p99);
        EXPECT_LE(still.mean, fixture.meanBound);

        // The preview's frame of the same time shows what the export wrote.
        const QImage preview = previewFrame(clip, frameTime);
        const Difference shown = difference(preview.scaled(written.size()), written);
        std::printf("%s preview against its export: mean dE00 %.2f, p99 %.2f\n", fixture.name, shown.mean,
                    shown.p99);
        EXPECT_LE(shown.mean, 1.5);
        EXPECT_LE(shown.p99, 6.0);
    }
}

} // namespace
