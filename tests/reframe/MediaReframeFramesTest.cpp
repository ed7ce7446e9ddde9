/*
 * Writes short clips into a temporary folder and reads them back through MediaReframeFrames. The
 * tests check which frame a requested time yields, the size and orientation of the picture, and
 * that failures arrive as MediaError. The reader gets its whole list of times when it is built;
 * next is then called once per entry, in the same order.
 */
#include "reframe/MediaReframeFrames.h"

#include "platform/media/MediaError.h"

#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(MediaReframeFrames, ReadsForwardAndHoldsTheLastFramePastTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("index.mp4");
    MediaFixtures::VideoSpec spec; // 128 × 64, 30 frames at 30 fps
    MediaFixtures::writeVideo(path, spec);
    // At 30 fps, 0.99 s is 29.7 frames in and reads frame 29. From 1.0 s on the clip has no frame
    // left, so frame 29 repeats.
    const QList<double> times{0, 0.5, 0.99, 1.0, 1.2, 5};
    MediaReframeFrames frames(path, times);
    QList<int> indexes;
    for (double time : times) {
        const QImage picture = frames.next(time);
        EXPECT_EQ(picture.size(), QSize(128, 64));
        indexes.append(MediaFixtures::readIndex(picture));
    }
    EXPECT_EQ(indexes, (QList<int>{0, 15, 29, 29, 29, 29}));
    // Past the list there is nothing more.
    EXPECT_THROW(frames.next(6), MediaError);
}

TEST(MediaReframeFrames, PicturesAreUprightAndAtMost640)
{
    struct Case {
        int width, height;
        double rotation;
        QSize expected;
        QPoint white; // a point inside the white quarter of the upright picture
    };
    // 1920 × 1080 shrinks by three to fit 640, while 128 × 64 is never enlarged; a quarter turn
    // only swaps its sides.
    const Case cases[] = {
        {1920, 1080, 0, QSize(640, 360), QPoint(100, 50)},
        {128, 64, 90, QSize(64, 128), QPoint(48, 16)},   // the top-left quarter turned to the top right
        {128, 64, -90, QSize(64, 128), QPoint(16, 112)}, // ... or to the bottom left
        {1080, 1920, 0, QSize(360, 640), QPoint(50, 100)},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("corner.mp4");
        MediaFixtures::VideoSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.frames = 2;
        spec.rotation = c.rotation;
        spec.paint = MediaFixtures::paintCorner;
        MediaFixtures::writeVideo(path, spec);
        MediaReframeFrames frames(path, {0});
        const QImage picture = frames.next(0);
        EXPECT_EQ(picture.size(), c.expected) << c.width << "x" << c.height << " " << c.rotation;
        EXPECT_GT(qGreen(picture.pixel(c.white)), 200) << c.width << "x" << c.height << " " << c.rotation;
    }
}

TEST(MediaReframeFrames, AMissingFileFailsAtOnce)
{
    // The constructor itself throws; no call to next is needed.
    EXPECT_THROW(MediaReframeFrames("/nonexistent/clip.mp4", {0}), MediaError);
}
