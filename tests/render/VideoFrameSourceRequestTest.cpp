/*
 * Decodes single frames from freshly written video files through a source request and checks their
 * size, orientation and frame index. The index is read back from the picture itself, which shows
 * which frame was decoded. The error test compares sentences, taking one of them from the
 * generator directly.
 */
#include "support/MediaFixtures.h"

#include "render/compositor/VideoFrameSourceRequest.h"

#include "model/VideoEditorError.h"

#include "platform/image/ImageConversion.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaImageGenerator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaFixtures;

namespace {

VideoMediaReference reference(const QString& path)
{
    VideoMediaReference media;
    media.path = path;
    return media;
}

// The sentence of the exception `run` throws, or empty when it throws none of type E.
template <typename E>
QString thrown(const std::function<void()>& run)
{
    try {
        run();
    } catch (const E& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(VideoFrameSourceRequest, DecodesTheExactFrameBoundedInItsStoredOrientation)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("uhd.mp4"));
    VideoSpec uhd;
    uhd.width = 3840;
    uhd.height = 2160;
    uhd.frames = 3;
    uhd.rotation = 90;
    uhd.preset = "ultrafast";
    writeVideo(path, uhd);

    const FrameImage image = VideoFrameSourceRequest{reference(path), 1 / 30.0}.image();
    // Each side is halved from 3840x2160, and the picture stays landscape: the 90 degree rotation
    // is not applied here, or it would be 1080x1920.
    EXPECT_EQ(image.extent(), (PixelRect{0, 0, 1920, 1080}));
    // Asking for indices 1 and 2 rules out a decoder that just returns the file's first frame.
    EXPECT_EQ(readIndex(ImageConversion::toQImage(image)), 1);
    EXPECT_EQ(readIndex(ImageConversion::toQImage(VideoFrameSourceRequest{reference(path), 2 / 30.0}.image())), 2);
}

TEST(VideoFrameSourceRequest, PassesTheResolverAndGeneratorErrorsOnUnchanged)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("gone.mov"));
    EXPECT_EQ(thrown<VideoEditorError>([&] { VideoFrameSourceRequest{reference(missing), 0}.image(); }),
              QStringLiteral("Missing media: gone.mov. Relink it to restore this media or export."));

    const QString path = folder.filePath(QStringLiteral("short.mp4"));
    VideoSpec spec;
    spec.frames = 3;
    writeVideo(path, spec);
    // Past the track's end the generator fails; its sentence reaches the caller as it is.
    QString expected;
    try {
        MediaImageGenerator(path).copyImage(MediaTime::fromSeconds(1));
    } catch (const MediaError& error) {
        expected = error.message();
    }
    // thrown() returns an empty string when nothing is thrown, so an empty expectation would let
    // the last check pass without any error.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(thrown<MediaError>([&] { VideoFrameSourceRequest{reference(path), 1}.image(); }), expected);
}
