/*
 * Checks the animated example art and the source thumbnail of the hook sheet. The art draws from
 * an injected clock, so a test fixes the phase, grabs the widget and measures its near-white
 * pixels. The thumbnail loads stills asynchronously for a clip and a scene time; tests wait for
 * the image, or swap in a loader to control how long a load takes and what it returns.
 */
#include "hooks/ui/HookCardPreview.h"
#include "hooks/ui/HookSourceThumbnail.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/PoolHold.h"
#include "support/ScreenGrab.h"

#include "base/Clock.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The clock at `phase` seconds past an even number of seconds since 2001-01-01.
QDateTime atPhase(double phase)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // 800,000,000 is even, so it adds nothing modulo two seconds and only `phase` remains: 1.25
    // becomes 1250 ms past an even second. The cast cuts to whole milliseconds.
    return reference.addSecs(800'000'000).addMSecs(qint64(phase * 1000.0));
}

// The bounding box and mean x of the near-white pixels.
struct WhiteArea {
    // Starts as a null rectangle, which `united` ignores, so the first white pixel alone sets the
    // box. With no white pixel it stays null.
    QRect box;
    double centreX = 0;
};

WhiteArea whiteArea(const QImage& image)
{
    WhiteArea area;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // All three channels must be above 235, which leaves out colours and most softened
            // edges. Measured positions can thus be off by a fraction of a pixel, so the checks
            // allow a tolerance.
            if (pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235) {
                area.box = area.box.united(QRect(x, y, 1, 1));
                sum += x;
                ++count;
            }
        }
    // Without white pixels the centre is 0, which avoids a division by zero.
    area.centreX = count ? sum / count : 0;
    return area;
}

// Grabs the widget without showing it, at one fixed phase. The size is the same for each call, so
// positions and widths from two drawings can be compared directly.
QImage drawn(CreatorHook hook, double phase)
{
    FakeClock clock(atPhase(phase));
    HookCardPreview art(hook, clock);
    art.setFixedSize(210, 144);
    return art.grab().toImage();
}

} // namespace

TEST(HookCardPreview, FiguresFollowThePhase)
{
    struct Row {
        double phase;
        QString word;
        double scale;
        double offset;
    };
    // The rows sit on both sides of each switch. The scale is 1.12 below 0.15 and 1.0 from 0.15
    // on, and starts over at 1.0 together with the second word. The offset is 8 times the sine of
    // pi times the phase: about 3.6 at 0.149, 8 at 0.5 and -8 at 1.5.
    const Row rows[] = {
        {0.0, "YOUR", 1.12, 0},    {0.149, "YOUR", 1.12, 8 * std::sin(M_PI * 0.149)},
        {0.15, "YOUR", 1.0, 8 * std::sin(M_PI * 0.15)},
        {0.5, "YOUR", 1.0, 8},     {0.999, "YOUR", 1.0, 8 * std::sin(M_PI * 0.999)},
        {1.0, "MOMENT", 1.12, 0},  {1.1, "MOMENT", 1.12, 8 * std::sin(M_PI * 1.1)},
        {1.5, "MOMENT", 1.0, -8},  {1.99, "MOMENT", 1.0, 8 * std::sin(M_PI * 1.99)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        EXPECT_EQ(HookCardPreview::bigWord(row.phase), row.word);
        EXPECT_DOUBLE_EQ(HookCardPreview::bigWordScale(row.phase), row.scale);
        // The sine of pi is not exactly zero in floating point, so the offset at phase 1.0 needs a
        // small tolerance.
        EXPECT_NEAR(HookCardPreview::personOffset(row.phase), row.offset, 1e-9);
    }
}

TEST(HookCardPreview, PhaseIsTheClockModuloTwoSeconds)
{
    FakeClock clock(atPhase(1.25));
    HookCardPreview art(CreatorHook::bigWords, clock);
    EXPECT_NEAR(art.phase(), 1.25, 1e-6);
    // 1.25 plus 1.0 is 2.25, which wraps to 0.25. The art reads the clock at each call, so moving
    // it is enough.
    clock.advance(1.0);
    EXPECT_NEAR(art.phase(), 0.25, 1e-6);
    // Three seconds after the reference date leave 1.0 after the division by two.
    clock.set(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 3), QTimeZone::utc()));
    EXPECT_NEAR(art.phase(), 1.0, 1e-6);
    EXPECT_EQ(art.accessibleName(), QStringLiteral("Big Words Intro example"));
    EXPECT_EQ(HookCardPreview(CreatorHook::freeze, clock).accessibleName(),
              QStringLiteral("Freeze-frame Hook example"));
}

// Redrawing has to follow show and hide, so that a card nobody sees does not keep repainting.
TEST(HookCardPreview, RedrawsOnlyWhileShown)
{
    FakeClock clock(atPhase(0.5));
    HookCardPreview art(CreatorHook::replaceBackground, clock);
    EXPECT_FALSE(art.animating());
    art.show();
    EXPECT_TRUE(art.animating());
    art.hide();
    EXPECT_FALSE(art.animating());
}

// Compares drawings with each other instead of with stored pictures. A shift of the mean by the
// full 8 pixels also shows that practically all white pixels belong to the moving person, since
// fixed ones would make it smaller.
TEST(HookCardPreview, PaintedFiguresAtFixedPhases)
{
    // Replace Background: the person moves 8 pixels sideways at phase 0.5 and back at 1.5.
    const double still = whiteArea(drawn(CreatorHook::replaceBackground, 0)).centreX;
    EXPECT_NEAR(whiteArea(drawn(CreatorHook::replaceBackground, 0.5)).centreX - still, 8, 1);
    EXPECT_NEAR(whiteArea(drawn(CreatorHook::replaceBackground, 1.5)).centreX - still, -8, 1);
    // Freeze: the person does not move; the words sit above the figure's middle.
    const WhiteArea freeze = whiteArea(drawn(CreatorHook::freeze, 0.5));
    EXPECT_NEAR(whiteArea(drawn(CreatorHook::freeze, 0)).centreX, freeze.centreX, 0.5);
    // The middle row is 72, so the topmost white pixel has to lie above row 49.
    EXPECT_LT(freeze.box.top(), 144 / 2 - 23);
    // Big Words: the word pops to 1.12 in the first 0.15 s of each second.
    const QRect popped = whiteArea(drawn(CreatorHook::bigWords, 0.05)).box;
    const QRect settled = whiteArea(drawn(CreatorHook::bigWords, 0.5)).box;
    // Widths are whole pixels, so the ratio is only close to 1.12. The tolerance of 0.06 still
    // rules out 1.0, which is what a word that does not pop would give.
    EXPECT_NEAR(double(popped.width()) / settled.width(), 1.12, 0.06);
    // Phases 0.5 and 1.5 both have scale 1.0, so the greater width comes from the word alone.
    EXPECT_GT(whiteArea(drawn(CreatorHook::bigWords, 1.5)).box.width(), settled.width()); // "MOMENT"

    for (CreatorHook hook : allCases<CreatorHook>())
        for (double phase : {0.05, 0.5, 1.5}) {
            FakeClock clock(atPhase(phase));
            HookCardPreview art(hook, clock);
            art.setFixedSize(105, 72);
            // Indexed by the numeric value of the hook, so the names must keep the order of the
            // enumerators and have an entry for each one.
            const char* names[] = {"replaceBackground", "bigWords", "freeze"};
            saveScreen(art, QStringLiteral("%1-phase%2").arg(QLatin1String(names[int(hook)])).arg(int(phase * 100)));
        }
}

namespace {

class HookSourceThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        MediaFixtures::VideoSpec spec;
        spec.width = 96;
        spec.height = 64;
        spec.frames = 60;
        spec.matrix = AVCOL_SPC_BT709;
        spec.range = AVCOL_RANGE_MPEG;
        spec.paint = [](QImage& picture, int) { picture.fill(QColor(220, 120, 40)); };
        MediaFixtures::writeVideo(root.filePath("clip.mp4"), spec);
        // The 60 frames last 2 s and the clip starts at 10 s on the timeline. A scene time of 10.5
        // therefore means 0.5 s into the clip.
        clip = VideoClip(VideoMediaReference(QUrl::fromLocalFile(root.filePath("clip.mp4"))), 2);
        clip.position = 10;
    }

    QTemporaryDir root;
    VideoClip clip;
};

} // namespace

// Uses the thumbnail's own loader on a real movie. The still keeps the movie's 96 by 64 pixels
// although the widget is 100 by 66.
TEST_F(HookSourceThumbnailTest, LoadsTheStillOfAClipMadeAtRunTime)
{
    HookSourceThumbnail thumbnail;
    EXPECT_EQ(thumbnail.size(), QSize(100, 66));
    thumbnail.setSource(clip, 10.5);
    EXPECT_EQ(thumbnail.accessibleName(), QStringLiteral("Selected video: clip.mp4"));
    ASSERT_TRUE(waitUntil([&] { return thumbnail.image().has_value(); }, 20));
    EXPECT_EQ(thumbnail.image()->size(), QSize(96, 64));
    saveScreen(thumbnail, QStringLiteral("loaded"));

    // A new time clears the old still first, then loads the later frame.
    {
        const PoolHold hold; // the decode cannot end inside the call
        thumbnail.setSource(clip, 11.5);
        EXPECT_FALSE(thumbnail.image().has_value());
        // Counts the changes of source: 1 for 10.5, 2 for 11.5. The repeated call at the end must
        // leave it at 2, which shows that no new load began.
        EXPECT_EQ(thumbnail.generation(), 2);
    }
    ASSERT_TRUE(waitUntil([&] { return thumbnail.image().has_value(); }, 20));
    // The same clip and time load nothing again.
    thumbnail.setSource(clip, 11.5);
    EXPECT_EQ(thumbnail.generation(), 2);
}

TEST_F(HookSourceThumbnailTest, TheStillIsTheFrameOfTheSceneTime)
{
    // Each frame of a 30 fps movie carries its index; key frames every tenth frame.
    MediaFixtures::VideoSpec spec;
    // No paint function is given, so the frames carry the index that `readIndex` gets back from
    // the picture.
    spec.frames = 120;
    spec.preset = "ultrafast";
    MediaFixtures::writeVideo(root.filePath("counted.mp4"), spec);
    VideoClip counted(VideoMediaReference(QUrl::fromLocalFile(root.filePath("counted.mp4"))), 4);
    counted.position = 10;
    HookSourceThumbnail thumbnail;
    // The frame is the time inside the clip times 30: 13.2 is 3.2 s in and gives 96, 11.0 gives
    // 30, 10.6 gives 18. Frames 96 and 18 lie between key frames, and the times run backwards, so
    // reading onwards from the last position would not find them.
    for (const auto& [time, frame] : {std::pair{13.2, 96}, std::pair{11.0, 30}, std::pair{10.6, 18}}) {
        thumbnail.setSource(counted, time);
        ASSERT_TRUE(waitUntil([&] { return thumbnail.image().has_value(); }, 20)) << time;
        EXPECT_EQ(MediaFixtures::readIndex(*thumbnail.image()), frame) << time;
    }
    saveScreen(thumbnail, QStringLiteral("counted"));
}

TEST_F(HookSourceThumbnailTest, AMissingFileKeepsTheFilmSymbol)
{
    VideoClip missing(VideoMediaReference(QUrl::fromLocalFile(root.filePath("clip.mp4"))), 2);
    // The reference is made while the file exists and the file is removed before the thumbnail
    // sees the clip.
    ASSERT_TRUE(QFile::remove(root.filePath("clip.mp4")));
    HookSourceThumbnail thumbnail;
    int asked = 0;
    thumbnail.loader = [&](QUrl, double, std::optional<REDRawSettings>, std::stop_token) -> QCoro::Task<QImage> {
        ++asked;
        co_return QImage(8, 8, QImage::Format_RGB32);
    };
    thumbnail.setSource(missing, 0.5);
    // The condition is never true, so this just runs the event loop for 0.1 s and gives a wrongly
    // started load time to show up.
    waitUntil([] { return false; }, 0.1);
    EXPECT_FALSE(thumbnail.image().has_value());
    EXPECT_EQ(asked, 0);
    const QImage picture = thumbnail.grab().toImage();
    // The symbol marks the middle of the well.
    int marked = 0;
    // Looks at the 22 by 22 pixels around the centre of the 100 by 66 widget and counts those that
    // differ from a background pixel near the top edge. More than 20 must differ.
    for (int y = 22; y < 44; ++y)
        for (int x = 39; x < 61; ++x)
            marked += picture.pixelColor(x, y) != picture.pixelColor(50, 4);
    EXPECT_GT(marked, 20);
    saveScreen(thumbnail, QStringLiteral("missing"));
}

TEST_F(HookSourceThumbnailTest, AnOvertakenLoadIsDropped)
{
    HookSourceThumbnail thumbnail;
    QList<double> asked;
    thumbnail.loader = [&](QUrl, double at, std::optional<REDRawSettings> raw,
                           std::stop_token) -> QCoro::Task<QImage> {
        asked << at;
        EXPECT_FALSE(raw.has_value());
        QTimer timer;
        timer.setSingleShot(true);
        // `at` is the time inside the clip, 0.5 and then 1.5. The first load takes 200 ms and the
        // second 10 ms, so they end in the opposite order. The stop token is ignored, so the slow
        // load does reach its end and the thumbnail itself has to turn the red picture away.
        timer.start(at < 1 ? 200 : 10); // the first load is slow
        co_await timer;
        QImage still(16, 8, QImage::Format_RGB32);
        still.fill(at < 1 ? Qt::red : Qt::blue);
        co_return still;
    };
    thumbnail.setSource(clip, 10.5);
    thumbnail.setSource(clip, 11.5);
    ASSERT_TRUE(waitUntil([&] { return thumbnail.image().has_value(); }, 5));
    // Without this wait the test would end before the late red still could replace the blue one.
    waitUntil([] { return false; }, 0.4); // the first load ends meanwhile
    EXPECT_EQ(asked, (QList<double>{0.5, 1.5}));
    EXPECT_EQ(thumbnail.image()->pixelColor(0, 0), QColor(Qt::blue));
}
