/*
 * Writes short movies whose frames can be recognised and checks the still images taken from them:
 * their size under a bound, their orientation, their pixel shape and which frame answers a given
 * time. Each generator is made for one path with one set of options, and then gives images either
 * as a QImage or as a linear FrameImage. Where both forms are asked for, they must agree in size
 * and orientation. Frames are told apart by an index painted into them, and orientation by one
 * white corner.
 */
#include "support/MediaFixtures.h"

#include "platform/image/ImageConversion.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaImageGenerator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaFixtures;

namespace {

// Which quarter of the image is white: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
int whiteQuarter(const QImage& image)
{
    // -1 means no white quarter and 4 means more than one, so neither can match an expected
    // quarter.
    int found = -1;
    for (int q = 0; q < 4; ++q) {
        // Samples the centre of each quarter. In a 64 × 32 image quarter 1 is read at x = 3 × 64 /
        // 4 = 48, y = 32 / 4 = 8.
        const int x = (q % 2 ? 3 : 1) * image.width() / 4, y = (q / 2 ? 3 : 1) * image.height() / 4;
        if (qGreen(image.pixel(x, y)) > 128)
            found = found < 0 ? q : 4;
    }
    return found;
}

} // namespace

TEST(MediaImageGenerator, BoundsALargeFrameAndRefusesTimesPastTheEnd)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("uhd.mp4");
    VideoSpec uhd;
    uhd.width = 3840;
    uhd.height = 2160;
    uhd.frames = 2;
    uhd.preset = "ultrafast";
    writeVideo(path, uhd);

    MediaImageGeneratorOptions options;
    options.maximumSize = Geometry::Size{1920, 1920};
    MediaImageGenerator generator(path, options);
    const FrameImage image = generator.copyImage(MediaTime::fromSeconds(1 / 30.0));
    // The bound is a square but the shape is kept: the width needs a factor of 0.5, which also
    // halves 2160 to 1080.
    EXPECT_EQ(image.extent(), (PixelRect{0, 0, 1920, 1080}));
    EXPECT_EQ(readIndex(ImageConversion::toQImage(image)), 1);
    EXPECT_EQ(generator.copyQImage({}).size(), QSize(1920, 1080));

    try {
        // Two frames at 30 fps end at 2/30 s. The end itself is already outside the movie and must
        // be refused.
        generator.copyImage(MediaTime::fromSeconds(2 / 30.0));
        // Reached only when nothing was thrown.
        ADD_FAILURE();
    } catch (const MediaError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("\u201cuhd.mp4\u201d"))) << error.message().toStdString();
    }

    // Never enlarged; without a bound the natural size.
    options.maximumSize = Geometry::Size{8000, 8000};
    EXPECT_EQ(MediaImageGenerator(path, options).outputSize(3840, 2160), QSize(3840, 2160));
    EXPECT_EQ(MediaImageGenerator(path).outputSize(3840, 2160), QSize(3840, 2160));
}

TEST(MediaImageGenerator, AppliesThePreferredTransformOnlyWhenAsked)
{
    QTemporaryDir folder;
    struct Case {
        double rotation;
        bool mirrored;
        QSize upright;
        int quarter; // where the stored top-left quarter ends up
    };
    // Without a mirror, 90 takes the top left to the top right (1). In the last case the turn
    // comes first and the mirror then brings the corner back to the top left (0); the other order
    // would end at the bottom right (3).
    const Case cases[] = {
        {0, false, {64, 32}, 0},  {90, false, {32, 64}, 1}, {180, false, {64, 32}, 3},
        {-90, false, {32, 64}, 2}, {0, true, {64, 32}, 1},  {90, true, {32, 64}, 0},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QStringLiteral("turned-%1-%2.mov").arg(c.rotation).arg(c.mirrored));
        VideoSpec spec;
        spec.width = 64;
        spec.height = 32;
        spec.frames = 3;
        spec.rotation = c.rotation;
        spec.mirrored = c.mirrored;
        spec.paint = paintCorner;
        writeVideo(path, spec);
        const std::string label = std::to_string(c.rotation) + (c.mirrored ? " mirrored" : "");

        // Default options leave the transform out, so each case gives the stored 64 × 32 image
        // with its corner at the top left.
        MediaImageGenerator stored(path);
        const QImage asStored = stored.copyQImage(MediaTime::fromSeconds(1 / 30.0));
        EXPECT_EQ(asStored.size(), QSize(64, 32)) << label;
        EXPECT_EQ(whiteQuarter(asStored), 0) << label;

        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = true;
        options.maximumSize = Geometry::Size{32, 32};
        MediaImageGenerator upright(path, options);
        const QImage turned = upright.copyQImage(MediaTime::fromSeconds(1 / 30.0));
        // The bound applies to the turned shape: 64 × 32 becomes 32 × 16, and 32 × 64 becomes 16 ×
        // 32.
        EXPECT_EQ(turned.size(), c.upright.scaled(32, 32, Qt::KeepAspectRatio)) << label;
        EXPECT_EQ(whiteQuarter(turned), c.quarter) << label;
        // The linear image turns the same way.
        const QImage image = ImageConversion::toQImage(upright.copyImage(MediaTime::fromSeconds(1 / 30.0)));
        EXPECT_EQ(image.size(), turned.size()) << label;
        EXPECT_EQ(whiteQuarter(image), c.quarter) << label;
    }
}

// Pixels of 16:15 stretched across before a quarter turn: the square stays square, upright or not.
TEST(MediaImageGenerator, NonSquarePixelsAreStretchedBeforeTheTurn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("turned-anamorphic.mp4");
    VideoSpec spec = anamorphicSquare(3);
    spec.rotation = 90;
    writeVideo(path, spec);
    for (const bool upright : {false, true}) {
        SCOPED_TRACE(upright ? "upright" : "as stored");
        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = upright;
        MediaImageGenerator generator(path, options);
        const QImage still = generator.copyQImage(MediaTime::fromSeconds(0.05));
        // The stretch is applied even without the preferred transform; only the turn depends on
        // the option.
        EXPECT_EQ(still.size(), upright ? QSize(576, 768) : QSize(768, 576));
        const QRect box = lightBox(still);
        // The square is 270 stored pixels wide, and 270 × 16 / 15 = 288. Stretching after the turn
        // would instead widen the 288 side to about 307 and leave the other at 270. Two pixels are
        // allowed for soft edges.
        EXPECT_NEAR(box.width(), 288, 2);
        EXPECT_NEAR(box.height(), 288, 2);
        const QRect linear = lightBox(ImageConversion::toQImage(generator.copyImage(MediaTime::fromSeconds(0.05))));
        EXPECT_EQ(linear.size(), box.size());
    }
}

TEST(MediaImageGenerator, AnswersTheExactFrameOrACheapOneInsideTheTolerance)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("gop.mp4");
    VideoSpec movie;
    movie.frames = 40;
    // Key frames fall at 0 and 20, so the other frames can only be decoded by starting from an
    // earlier one.
    movie.keyInterval = 20;
    writeVideo(path, movie);

    MediaImageGenerator exact(path);
    MediaTime actual;
    // The order jumps backwards and across the key frame, so an answer must not depend on the
    // previous request. Each call overwrites `actual`, and the check after the loop sees the one
    // for frame 20.
    for (int k : {17, 3, 38, 20})
        EXPECT_EQ(readIndex(exact.copyQImage(MediaTime::fromSeconds(k / 30.0), &actual)), k);
    EXPECT_EQ(actual, MediaTime::fromSeconds(20 / 30.0));

    MediaImageGeneratorOptions options;
    options.toleranceBefore = MediaTime::fromSeconds(0.2);
    options.toleranceAfter = MediaTime::fromSeconds(0.2);
    MediaImageGenerator thumbnails(path, options);
    // 0.2 s is six frames, so frames 11 to 23 are acceptable for 17. Key frame 20 lies among them
    // and is taken; key frame 0 does not.
    EXPECT_EQ(readIndex(thumbnails.copyQImage(MediaTime::fromSeconds(17 / 30.0), &actual)), 20);
    EXPECT_EQ(actual, MediaTime::fromSeconds(20 / 30.0));
}
