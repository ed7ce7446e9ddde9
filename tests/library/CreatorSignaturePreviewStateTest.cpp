/*
 * Drives a signature preview through starting, stopping and leaving, with its movie files in a
 * temporary CreatorStyles folder. The fixture hands the state a player factory that notes the
 * requested path and keeps the fake it returns, so a test can compare what the state shows with
 * what its player was told. The last test bypasses the factory and opens a generated movie through
 * moviePlayer, to cover decoding as well.
 */
#include "library/CreatorSignaturePreviewState.h"

#include "platform/media/MediaPlayerItem.h"

#include "support/EventLoopWait.h"
#include "support/FakeMediaPlayer.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class CreatorSignaturePreviewStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("CreatorStyles")));
    }

    QString file(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("CreatorStyles/") + name); }

    // The content is not a real movie or picture. That is enough for the fake players, which do
    // not decode, and it serves as a broken movie for the real one.
    void touch(const QString& name) const
    {
        QFile handle(file(name));
        ASSERT_TRUE(handle.open(QIODevice::WriteOnly));
        handle.write("bytes");
    }

    // A preview whose players are fakes; each made player is kept.
    std::unique_ptr<CreatorSignaturePreviewState> preview(const QString& id = QStringLiteral("after-hours"))
    {
        // The factory writes into the fixture's lists through this, so a state must not outlive
        // the fixture. The tests hold it in a local, which is destroyed first.
        return std::make_unique<CreatorSignaturePreviewState>(id, dir.path(), [this](const QString& path) {
            paths.append(path);
            auto player = std::make_shared<FakeMediaPlayer>();
            // The shared copy keeps the fake alive after the state lets go of it, which is how its
            // rate can still be read after leave().
            players.append(player);
            return player;
        });
    }

    QTemporaryDir dir;
    QStringList paths;
    QList<std::shared_ptr<FakeMediaPlayer>> players;
};

} // namespace

TEST_F(CreatorSignaturePreviewStateTest, EachStartIsANewMutedPlayerFromTheStart)
{
    touch(QStringLiteral("after-hours.mp4"));
    touch(QStringLiteral("after-hours.png"));
    const auto state = preview();
    int changes = 0;
    // Connected before the first toggle, so the count covers the whole run.
    QObject::connect(state.get(), &CreatorSignaturePreviewState::changed, [&] { ++changes; });
    EXPECT_EQ(state->resource(QStringLiteral("png")), file(QStringLiteral("after-hours.png")));
    EXPECT_EQ(state->buttonText(), QStringLiteral("Preview motion"));
    EXPECT_EQ(state->buttonSymbol(), QStringLiteral("play.fill"));

    state->toggle();
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(paths, QStringList{file(QStringLiteral("after-hours.mp4"))});
    EXPECT_TRUE(state->playing());
    EXPECT_EQ(state->player(), players[0]);
    EXPECT_TRUE(players[0]->isMuted());
    ASSERT_EQ(players[0]->rateCalls().size(), 1);
    EXPECT_EQ(players[0]->rateCalls()[0].rate, 1);
    // A default MediaTime is the movie's start. The rate call names the time itself, so playing
    // does not depend on where the player stood.
    EXPECT_EQ(players[0]->rateCalls()[0].itemTime, MediaTime{});
    EXPECT_EQ(state->buttonText(), QStringLiteral("Stop preview"));
    EXPECT_EQ(state->buttonSymbol(), QStringLiteral("stop.fill"));

    // Stop: paused, kept, the still shows again.
    players[0]->advance(2);
    state->toggle();
    EXPECT_FALSE(state->playing());
    EXPECT_EQ(players[0]->rate(), 0);
    EXPECT_EQ(state->player(), players[0]);
    EXPECT_EQ(state->buttonText(), QStringLiteral("Preview motion"));

    // Again: another player, from the movie's start.
    state->toggle();
    ASSERT_EQ(players.size(), 2);
    EXPECT_EQ(state->player(), players[1]);
    EXPECT_EQ(players[1]->rateCalls().last().itemTime, MediaTime{});
    EXPECT_TRUE(players[1]->isMuted());

    // Leaving drops the player.
    state->leave();
    EXPECT_FALSE(state->playing());
    EXPECT_EQ(state->player(), nullptr);
    // Dropping the player is not enough: it must be paused too, or another holder would keep
    // hearing it run.
    EXPECT_EQ(players[1]->rate(), 0);
    // One change for each of the four actions: start, stop, second start and leave. A step that
    // alters several values at once still reports a single change.
    EXPECT_EQ(changes, 4);
}

TEST_F(CreatorSignaturePreviewStateTest, WithoutItsFilesTheButtonDoesNothing)
{
    const auto state = preview(QStringLiteral("hit-different"));
    EXPECT_EQ(state->resource(QStringLiteral("png")), std::nullopt);
    state->toggle();
    // The factory was not even called, so the missing movie is noticed before a player is made.
    EXPECT_TRUE(players.isEmpty());
    EXPECT_FALSE(state->playing());

    // A folder of that name is no movie.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("hit-different.mp4"))));
    state->toggle();
    EXPECT_TRUE(players.isEmpty());
}

TEST_F(CreatorSignaturePreviewStateTest, TheRealPlayerPlaysTheMovieFileAsItIs)
{
    const QString movie = file(QStringLiteral("artist-spotlight.mp4"));
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 6;
    MediaFixtures::writeVideo(movie, spec);
    const std::shared_ptr<MediaPlayer> player = CreatorSignaturePreviewState::moviePlayer(movie);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isMuted());
    ASSERT_NE(player->currentItem(), nullptr);
    // Six frames in about 0.2 s is 30 frames a second. The tolerance of 0.05 s is wider than one
    // frame, which lasts 0.033 s.
    EXPECT_NEAR(player->currentItem()->duration().seconds(), 0.2, 0.05);

    // The first frame arrives through the player, unchanged in size.
    player->seek(MediaTime{}, [](bool) {});
    ASSERT_TRUE(waitUntil([&] { return !player->videoFrame().buffer.isNull(); }, 60));
    EXPECT_EQ(player->videoFrame().buffer.width(), 64);
    EXPECT_EQ(player->videoFrame().buffer.height(), 48);

    // The file exists but cannot be decoded, and the result is null rather than a player without a
    // picture.
    touch(QStringLiteral("broken.mp4"));
    EXPECT_EQ(CreatorSignaturePreviewState::moviePlayer(file(QStringLiteral("broken.mp4"))), nullptr);
}
