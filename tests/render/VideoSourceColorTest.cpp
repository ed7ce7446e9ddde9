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

namespace {

// A smooth 10-bit ramp, BT.709 or HLG, exports monotone in 8 bits: no step between neighbouring
// columns wider than one code beyond the ramp's own.
TEST_F(VideoSourceColorTest, TenBitRampsExportMonotone)
{
    for (const bool hlg : {false, true}) {
        SCOPED_TRACE(hlg ? "HLG" : "BT.709");
        const QString clip = root + (hlg ? "/ramp-hlg.mp4" : "/ramp.mp4");
        const QString tags = hlg ? "bt2020" : "bt709";
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "nullsrc=s=1280x720:r=30", "-frames:v", "8", "-vf",
                               "format=yuv420p10le,geq=lum='64+876*X/W':cb=512:cr=512", "-c:v", "libx265",
                               "-x265-params", "lossless=1:log-level=error", "-color_primaries", tags, "-color_trc",
                               hlg ? "arib-std-b67" : "bt709", "-colorspace", hlg ? "bt2020nc" : "bt709", clip}));
        // The luma plane of the export's frame as the encoder receives it (the codec's own noise aside).
        const VideoRenderPlan plan = VideoRenderer::prepare(clipProject(clip), landscapeProfile(), root, true, true);
        MediaAssetReader reader(*plan.composition);
        ASSERT_TRUE(reader.addVideoCompositionOutput(*plan.videoComposition, MediaPixelFormat::yuv420p));
        ASSERT_TRUE(reader.startReading());
        const std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame();
        ASSERT_TRUE(frame);
        const MediaPixelBuffer& buffer = frame->buffer;
        const int width = buffer.width(), height = buffer.height();
        ASSERT_EQ(width, 1280);
        std::vector<double> means(size_t(width), 0.0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                means[size_t(x)] += buffer.plane(0)[y * buffer.bytesPerLine(0) + x] / double(height);
        // The ramp's own step: its span of codes over its columns.
        const double own = (means.back() - means.front()) / (width - 1);
        double widest = 0, deepest = 0;
        for (size_t x = 1; x < means.size(); ++x) {
            widest = std::max(widest, means[x] - means[x - 1]);
            deepest = std::min(deepest, means[x] - means[x - 1]);
        }
        std::printf("%s ramp: own step %.2f, widest %.2f, deepest fall %.2f codes\n", hlg ? "HLG" : "BT.709", own,
                    widest, deepest);
        EXPECT_GT(own, 0.05);
        EXPECT_GE(deepest, 0.0);
        EXPECT_LE(widest, std::ceil(own) + 1);
    }
}

} // namespace
