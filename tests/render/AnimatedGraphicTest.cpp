/*
 * Checks how an animated picture turns a time into a frame: delays become durations, the time is
 * wrapped over their sum to pick an index, and the decoded frame comes back within a pixel bound.
 * The first test needs no files. The others write their pictures into a temporary folder made anew
 * for each test and read them through local URLs. A file that is missing or cannot be decoded
 * gives an empty optional.
 */
#include "render/overlays/AnimatedGraphic.h"

#include "support/TestImageFiles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

TEST(AnimatedGraphicTest, FrameTiming)
{
    const QList<double> durations{AnimatedGraphic::frameDuration(0.01), AnimatedGraphic::frameDuration(0.5),
                                  AnimatedGraphic::frameDuration(0.5)};
    // A delay of 0.01 s is raised to 0.1 s, so the loop lasts 1.1 s and its frames start at 0, 0.1
    // and 0.6.
    EXPECT_EQ(durations, (QList<double>{0.1, 0.5, 0.5}));
    EXPECT_EQ(AnimatedGraphic::frameDuration(0), 0.1);
    EXPECT_EQ(AnimatedGraphic::frameDuration(0.02), 0.02);
    struct Case {
        double seconds;
        int frame;
    };
    // Time wraps over the loop: 2.45 leaves 0.25 after two rounds, which is frame 1. A time on a
    // boundary belongs to the frame that starts there. A negative time is not wrapped, as -2 would
    // then land at 0.2 in frame 1.
    const Case cases[] = {
        {1.15, 0}, {0.3, 1}, {-2, 0}, {0, 0}, {0.1, 1}, {0.6, 2}, {1.09, 2}, {2.45, 1}, {NAN, 0}, {INFINITY, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimatedGraphic::frameIndex(durations, c.seconds), c.frame) << c.seconds;
    EXPECT_EQ(AnimatedGraphic::frameIndex({}, 1), 0);
}

class AnimatedGraphicFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }
    QTemporaryDir folder;
};

TEST_F(AnimatedGraphicFiles, ShowsTheFrameOfTheTime)
{
    // Delays 0.01, 0.5 and 0.5 s are timed 0.1, 0.5, 0.5.
    ASSERT_TRUE(TestImageFiles::write(
        path("three.gif"),
        TestImageFiles::gif(16, 8, {{QColor(255, 0, 0), 1}, {QColor(0, 255, 0), 50}, {QColor(0, 0, 255), 50}})));
    struct Case {
        double seconds;
        QRgb colour;
    };
    const Case cases[] = {{1.15, qRgb(255, 0, 0)}, {0.3, qRgb(0, 255, 0)}, {-2, qRgb(255, 0, 0)}, {0.7, qRgb(0, 0, 255)}};
    for (const Case& c : cases) {
        const std::optional<QImage> frame = AnimatedGraphic::image(url("three.gif"), c.seconds, 100);
        ASSERT_TRUE(frame) << c.seconds;
        EXPECT_EQ(frame->pixel(8, 4), c.colour) << c.seconds;
    }
    EXPECT_FALSE(AnimatedGraphic::image(url("missing.gif"), 0, 100));
    // Only the six signature bytes are written, so the file exists but has no frame to decode.
    ASSERT_TRUE(TestImageFiles::write(path("broken.gif"), "GIF89a"));
    EXPECT_FALSE(AnimatedGraphic::image(url("broken.gif"), 0, 100));
}

TEST_F(AnimatedGraphicFiles, BoundsAreClamped)
{
    QImage wide(5000, 20, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(path("wide.png")));
    struct Case {
        int maxPixels;
        QSize size;
    };
    // The bound applies to the longer side and is held between 1 and 4096. The shorter side
    // follows in proportion, 20 × 4096 / 5000 = 16.4 giving 16, but keeps at least one pixel.
    const Case cases[] = {{0, {1, 1}}, {-5, {1, 1}}, {10'000, {4096, 16}}, {500, {500, 2}}};
    for (const Case& c : cases) {
        const std::optional<QImage> frame = AnimatedGraphic::image(url("wide.png"), 0, c.maxPixels);
        ASSERT_TRUE(frame) << c.maxPixels;
        EXPECT_EQ(frame->size(), c.size) << c.maxPixels;
    }
}

TEST_F(AnimatedGraphicFiles, ARewrittenFileGetsNewKeys)
{
    ASSERT_TRUE(TestImageFiles::write(path("a.gif"), TestImageFiles::gif(4, 4, {{QColor(255, 0, 0), 10}})));
    QFile file(path("a.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The key joins the path and the modification time, so the time is set by hand to make the
    // expected text exact.
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(AnimatedGraphic::fileKey(path("a.gif")), path("a.gif") + ":1700000000.0");
    EXPECT_EQ(AnimatedGraphic::fileKey(path("none.gif")), path("none.gif") + ":0.0");
    EXPECT_EQ(AnimatedGraphic::image(url("a.gif"), 0, 8)->pixel(1, 1), qRgb(255, 0, 0));

    ASSERT_TRUE(TestImageFiles::write(path("a.gif"), TestImageFiles::gif(4, 4, {{QColor(0, 0, 255), 10}})));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // One second later than before, so the key differs even though path, frame and bound are the
    // same.
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'001, Qt::UTC), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(AnimatedGraphic::image(url("a.gif"), 0, 8)->pixel(1, 1), qRgb(0, 0, 255));
}
