#include "reframe/VideoAutoReframe.h"

#include "model/VideoEditorError.h"

#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include <functional>

namespace {

QImage photograph(const char* name)
{
    return QImage(QStringLiteral(VT_TEST_PHOTO_DIR "/") + QString::fromLatin1(name))
        .convertToFormat(QImage::Format_ARGB32);
}

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int frameRate = 30;

// Where the things of one frame stand, in pixels of the 1920 × 1080 scene.
struct Placement {
    QList<QPoint> people;                // top-left corners of 600 × 600 photographs of a person
    std::optional<QPoint> cup;           // top-left corner of a 300 × 200 photograph of a cup
    std::optional<QRect> cover;          // a plain panel over everything
    bool otherScene = false;             // a second, different background (a hard cut)
};

// Clips made at run time: a photographed person (or a cup) moving over a textured scene.
class AutoReframeClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        person = photograph("astronaut.png").scaled(600, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cup = photograph("coffee.png").scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_FALSE(person.isNull());
        ASSERT_FALSE(cup.isNull());
        const QImage grass = photograph("grass.png");
        const QImage brick = photograph("brick.png");
        ASSERT_FALSE(grass.isNull());
        scene = QImage(width, height, QImage::Format_ARGB32);
        otherScene = QImage(width, height, QImage::Format_ARGB32);
        tile(scene, grass);
        tile(otherScene, brick);
    }

    static void tile(QImage& target, const QImage& texture)
    {
        QPainter painter(&target);
        for (int y = 0; y < target.height(); y += texture.height())
            for (int x = 0; x < target.width(); x += texture.width())
                painter.drawImage(x, y, texture);
    }

    QString clip(double seconds, const std::function<Placement(double time)>& placement)
    {
        const QString path = dir.filePath(QStringLiteral("clip-%1.mp4").arg(++made));
        MediaFixtures::VideoSpec spec;
        spec.width = width;
        spec.height = height;
        spec.frameRate = frameRate;
        spec.frames = int(seconds * frameRate);
        spec.keyInterval = 30;
        spec.paint = [&](QImage& picture, int index) {
            const Placement place = placement(double(index) / frameRate);
            QPainter painter(&picture);
            painter.drawImage(0, 0, place.otherScene ? otherScene : scene);
            for (const QPoint& corner : place.people)
                painter.drawImage(corner, person);
            if (place.cup)
                painter.drawImage(*place.cup, cup);
            if (place.cover)
                painter.fillRect(*place.cover, QColor(160, 160, 160));
        };
        MediaFixtures::writeVideo(path, spec);
        return path;
    }

    QTemporaryDir dir;
    QImage person, cup, scene, otherScene;
    int made = 0;
};

// Key x for 9:16 from a 16:9 source follows the centre with a gain of 177.8 / 121.5.
constexpr double portraitGain = (1920.0 * 100 / 1080) / (1920.0 * 100 / 1080 - 56.25);

const QString ready = QStringLiteral(
    "Auto Reframe is ready. Review the conversion; every framing keyframe can be corrected in the inspector.");

} // namespace

TEST_F(AutoReframeClipTest, KeysFollowADetectedPerson)
{
    // 300 pixels a second to the right, from x 200.
    const QString path = clip(2, [](double t) { return Placement{{QPoint(200 + int(300 * t), 300)}, {}, {}, false}; });
    QList<double> progress;
    const AutoReframeResult result = VideoAutoReframe::analyze(path, 2, VideoAspect::portrait, {},
                                                               [&](double value) { progress.append(value); });
    EXPECT_EQ(result.notice, ready);
    ASSERT_EQ(result.keys.size(), 16);
    EXPECT_DOUBLE_EQ(progress.back(), 1);
    // Each picture is segmented on its own, so the centre shimmers a little from key to key.
    for (qsizetype i = 1; i < result.keys.size(); ++i)
        EXPECT_GE(result.keys.at(i).x, result.keys.at(i - 1).x - 0.03) << i;
    // 1.875 s × 300 px = 562.5 px of the 1920.
    const double expected = 562.5 / 1920 * portraitGain;
    EXPECT_NEAR(result.keys.back().x - result.keys.front().x, expected, 0.06);
    for (const ReframeKeyframe& key : result.keys)
        EXPECT_EQ(key.y, 0.5);
}

TEST_F(AutoReframeClipTest, ADepartingPersonIsLost)
{
    // 900 pixels a second to the right from x 900: gone from the frame at about 1.13 s.
    const QString path = clip(2.5, [](double t) { return Placement{{QPoint(900 + int(900 * t), 300)}, {}, {}, false}; });
    const AutoReframeResult result = VideoAutoReframe::analyze(path, 2.5, VideoAspect::portrait, {}, {});
    EXPECT_TRUE(result.notice.startsWith(QStringLiteral("Tracking lost the subject at "))) << result.notice.toStdString();
    EXPECT_GE(result.keys.size(), 5);
    EXPECT_LE(result.keys.size(), 12);
    EXPECT_GT(result.keys.back().x, result.keys.front().x);
}

TEST_F(AutoReframeClipTest, ACoveredBoxedSubjectIsLost)
{
    // The cup moves slowly; at 1 s a panel covers it.
    const QString path = clip(2, [](double t) {
        Placement place;
        place.cup = QPoint(600 + int(100 * t), 400);
        if (t >= 1)
            place.cover = QRect(400, 200, 900, 700);
        return place;
    });
    // The cup's box with the origin at the lower left.
    const Geometry::Rect box{{600.0 / width, 1 - 600.0 / height}, {300.0 / width, 200.0 / height}};
    const AutoReframeResult result = VideoAutoReframe::analyze(path, 2, VideoAspect::portrait, box, {});
    EXPECT_EQ(result.notice,
              QStringLiteral("Tracking lost the subject at 1.00s. The crop holds its last position afterward. Review and "
                             "correct the remaining keyframes in the inspector."));
    EXPECT_EQ(result.keys.size(), 8);
}

TEST_F(AutoReframeClipTest, AHardCutStopsTheRun)
{
    const QString path = clip(2, [](double t) {
        Placement place;
        place.people = {t < 1 ? QPoint(150, 300) : QPoint(1200, 200)};
        place.otherScene = t >= 1;
        return place;
    });
    const AutoReframeResult result = VideoAutoReframe::analyze(path, 2, VideoAspect::portrait, {}, {});
    EXPECT_TRUE(result.notice.startsWith(QStringLiteral("A possible cut or sudden subject change was found at 1.00s."))
                || result.notice.startsWith(QStringLiteral("Tracking lost the subject at 1.00s.")))
        << result.notice.toStdString();
    EXPECT_EQ(result.keys.size(), 8);
}

TEST_F(AutoReframeClipTest, ADrawnBoxSeedsAnyObject)
{
    // A cup (no person anywhere), 200 pixels a second to the left from x 1200.
    const QString path = clip(2, [](double t) {
        Placement place;
        place.cup = QPoint(1200 - int(200 * t), 500);
        return place;
    });
    const Geometry::Rect box{{1200.0 / width, 1 - 700.0 / height}, {300.0 / width, 200.0 / height}};
    const AutoReframeResult result = VideoAutoReframe::analyze(path, 2, VideoAspect::portrait, box, {});
    EXPECT_EQ(result.notice, ready);
    ASSERT_EQ(result.keys.size(), 16);
    // The first key is the box's centre (1350 px across).
    EXPECT_NEAR(result.keys.front().x, VideoAutoReframe::anchor({1350.0 / width, 0.5}, {640, 360}, VideoAspect::portrait).x,
                1e-9);
    // 1.875 s × 200 px to the left.
    EXPECT_NEAR(result.keys.front().x - result.keys.back().x, 375.0 / 1920 * portraitGain, 0.04);

}

TEST_F(AutoReframeClipTest, WithoutABoxExactlyOnePersonMustBeVisible)
{
    struct Case {
        QList<QPoint> people;
        QString error;
    };
    const Case cases[] = {
        {{QPoint(100, 300), QPoint(1200, 300)},
         QStringLiteral("Several people are visible. Draw a box around the person to follow.")},
        {{}, QStringLiteral("No person was detected at the start. Draw a box around the subject and try again.")},
    };
    for (const Case& c : cases) {
        const QString path = clip(0.25, [&](double) { return Placement{c.people, {}, {}, false}; });
        try {
            VideoAutoReframe::analyze(path, 0.25, VideoAspect::portrait, {}, {});
            ADD_FAILURE() << c.error.toStdString();
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), c.error);
        }
    }
}
