/*
 * Checks what the player surface reports, publishes and paints once it is given a player. A frame
 * goes from the player to surface.frame() without a copy and from there to the screen, and
 * paintedKey() tells which image was painted last. Most tests use a fake player, whose frames
 * appear when the test calls show(); the last one decodes a real clip. The surface is shown and
 * exposed before it gets a player, so its size is settled by then.
 */
#include "viewer/ui/TimelinePlayerSurface.h"

#include "PlayerSurfaceFixtures.h"

#include "platform/media/MediaPreviewPlayer.h"

#include "support/FakeMediaPlayer.h"
#include "support/MediaFixtures.h"
#include "support/ScreenGrab.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace PlayerSurfaceFixtures;

namespace {

// A shown surface of 400 × 225 points.
class Surface : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.resize(400, 225);
        surface.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    }

    // The players differ only in the kind of compositor on their item, and have no frame until
    // show() is called on them.
    std::shared_ptr<FakeMediaPlayer> playerWith(CompositorKind kind)
    {
        auto player = std::make_shared<FakeMediaPlayer>();
        player->replaceCurrentItem(itemWith(kind, *composition));
        return player;
    }

    std::shared_ptr<MediaComposition> composition = MediaComposition::create();
    TimelinePlayerSurface surface;
};

} // namespace

TEST_F(Surface, OnlyTheApplicationsCompositorIsToldThePixelSize)
{
    struct Case {
        const char* name;
        CompositorKind kind;
        bool reported;
    };
    for (const Case& c : {Case{"no compositor", CompositorKind::none, false},
                          Case{"another compositor", CompositorKind::other, false},
                          Case{"the frame compositor", CompositorKind::application, true}}) {
        // Made before setPlayer(), since the report is sent during that call. A new spy in each
        // round starts counting from zero.
        QSignalSpy reports(&surface, &TimelinePlayerSurface::decodeSizeReported);
        surface.setPlayer(playerWith(c.kind));
        ASSERT_EQ(reports.size(), c.reported ? 1 : 0) << c.name;
        if (c.reported) {
            EXPECT_EQ(reports.first().first().toSize(), QSize(400, 225)) << c.name;
        }
    }
    // Relies on the loop ending with the application's compositor: that player is still set, so
    // the resize is reported.
    QSignalSpy reports(&surface, &TimelinePlayerSurface::decodeSizeReported);
    surface.resize(300, 200);
    // A resize may report more than once; only the last size has to be right.
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last().first().toSize(), QSize(300, 200));
}

TEST_F(Surface, TheSamePlayerAgainKeepsItsFrameButReportsTheSize)
{
    auto player = playerWith(CompositorKind::application);
    // The frame exists before the surface gets the player, so setPlayer() has to fetch it and not
    // wait for the next one.
    player->show(solidFrame({160, 90}, qRgb(200, 40, 40)));
    surface.setPlayer(player);
    const qint64 key = surface.frame().cacheKey();
    QSignalSpy reports(&surface, &TimelinePlayerSurface::decodeSizeReported);
    surface.setPlayer(player);
    // An equal cache key means the image was left alone. Wrapping the same buffer again would give
    // a new key even with the same pixels.
    EXPECT_EQ(surface.frame().cacheKey(), key);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first().first().toSize(), QSize(400, 225));

    surface.setPlayer(nullptr);
    EXPECT_TRUE(surface.frame().isNull());
}

TEST_F(Surface, PaintsThePublishedBufferItselfFittedOnBlack)
{
    auto player = playerWith(CompositorKind::none);
    // 4:3, so a 16:9 frame becomes 400 × 225 and leaves bars of 37.5 above and below. The samples
    // at y 10 and 290 fall in the bars.
    surface.resize(400, 300);
    surface.setPlayer(player);
    EXPECT_TRUE(surface.frame().isNull()) << "nothing before the first frame";

    const MediaCompositedFrame first = solidFrame({160, 90}, qRgb(30, 160, 220));
    player->show(first);
    ASSERT_FALSE(surface.frame().isNull());
    // Equal addresses prove that no pixels were copied. constBits() is needed, as bits() could
    // detach the image and move it to a new buffer.
    EXPECT_EQ(surface.frame().constBits(), first.buffer.plane(0)) << "shares the player's buffer";
    EXPECT_EQ(surface.frame().format(), QImage::Format_ARGB32_Premultiplied);

    // grab() paints the widget before it returns, so paintedKey() can be read right away.
    const QImage grab = surface.grab().toImage();
    EXPECT_EQ(surface.paintedKey(), surface.frame().cacheKey());
    EXPECT_EQ(grab.pixel(200, 10), qRgb(0, 0, 0)) << "bar above a 16:9 frame in a 4:3 surface";
    EXPECT_EQ(grab.pixel(200, 290), qRgb(0, 0, 0)) << "bar below";
    EXPECT_EQ(grab.pixel(200, 150), qRgb(30, 160, 220));
    saveScreen(surface);

    // A newer frame replaces it; the earlier buffer stays with whoever holds it.
    player->show(solidFrame({90, 160}, qRgb(240, 200, 20)));
    // 9:16 at a height of 300 is 168.75 wide, from about x 116 to 284, so x 10 lies in the left
    // bar.
    const QImage upright = surface.grab().toImage();
    EXPECT_EQ(upright.pixel(10, 150), qRgb(0, 0, 0)) << "bar left of a 9:16 frame";
    EXPECT_EQ(upright.pixel(200, 150), qRgb(240, 200, 20));
}

TEST(TimelinePlayerSurface, ShowsTheFramesOfARealPlayer)
{
    // Declared first and so destroyed last: the clip stays on disk for as long as the player may
    // read it.
    QTemporaryDir folder;
    const QString path = folder.filePath("clip.mp4");
    MediaFixtures::VideoSpec spec;
    spec.width = 320;
    spec.height = 180;
    spec.frames = 30;
    MediaFixtures::writeVideo(path, spec);
    auto composition = MediaComposition::create();
    MediaCompositionTrack* track = composition->addTrack(MediaTrackKind::video);
    track->insertTimeRange({{}, MediaTime::fromSeconds(1)}, path, 0, {});

    auto player = std::make_shared<MediaPreviewPlayer>();
    player->setMuted(true);
    player->replaceCurrentItem(itemWith(CompositorKind::other, *composition, track->trackID(), 1, {320, 180}));
    TimelinePlayerSurface surface;
    surface.resize(480, 360);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    surface.setPlayer(player);
    bool sought = false;
    player->seek(MediaTime::fromSeconds(0.5), [&](bool) { sought = true; });
    // Waits for both, because the end of the seek and the arrival of a frame are separate events.
    ASSERT_TRUE(waitUntil([&] { return sought && !surface.frame().isNull(); }));

    // The player is never started, so its frame does not advance between the two reads.
    EXPECT_EQ(surface.frame().constBits(), player->videoFrame().buffer.plane(0));
    EXPECT_EQ(surface.frame().size(), QSize(320, 180));
    const QImage grab = surface.grab().toImage();
    EXPECT_EQ(surface.paintedKey(), surface.frame().cacheKey()) << "paints the very image published";
    // 320 × 180 fits into 480 × 360 as 480 × 270 with bars of 45, so y 5 is black.
    EXPECT_EQ(grab.pixel(240, 5), qRgb(0, 0, 0));
    saveScreen(surface);
}
