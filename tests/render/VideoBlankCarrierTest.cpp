/*
 * Exercises VideoBlankCarrier::source, which puts a short black movie into a cache folder and
 * returns its URL. The tests look at the result from outside, through the folder listing, the
 * file's modification time and the decoded frames. Reuse and rewriting are told apart by giving
 * the carrier an old date before a second call. Cancelled and failed calls are judged by what they
 * leave in the folder.
 */
#include "support/FailureMessage.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"

#include "render/export/VideoBlankCarrier.h"

#include "base/Cancellation.h"
#include "platform/image/ImageAllocation.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaVideoReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stop_token>

namespace {

class VideoBlankCarrierTest : public ::testing::Test {
protected:
    // Each test gets its own empty root, and the nested cache folder does not exist until a test
    // or the code under test creates it.
    QTemporaryDir root;
    QString folder() const { return root.filePath("Creation/Renderer-cache"); }
    QString carrier() const { return QDir(folder()).filePath("blank-carrier-v1.mov"); }
    // Hidden files are listed too, so a leftover temporary file would show up. A missing folder
    // gives an empty list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // An old date on the carrier: a later write would replace it.
    void backdate() const
    {
        // ReadWrite keeps the content, where WriteOnly alone would truncate it and spoil the reuse
        // check. setFileTime needs an open file.
        QFile file(carrier());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC), QFileDevice::FileModificationTime));
    }
    qint64 modified() const { return QFileInfo(carrier()).lastModified().toSecsSinceEpoch(); }
};

} // namespace

TEST_F(VideoBlankCarrierTest, WritesOneSecondOfThirtyBlackFramesOnceAndReusesIt)
{
    const QUrl url = VideoBlankCarrier::source(folder());
    EXPECT_EQ(url.toLocalFile(), carrier());
    EXPECT_EQ(files(), QStringList{"blank-carrier-v1.mov"});

    const MediaAssetInfo info = MediaAsset::probe(carrier());
    EXPECT_DOUBLE_EQ(info.duration, 1.0);
    ASSERT_EQ(info.videoTracks().size(), 1);
    EXPECT_TRUE(info.audioTracks().isEmpty());
    EXPECT_EQ(info.size(), (Geometry::Size{64, 64}));
    const auto streams = MediaFixtures::readPackets(carrier());
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].packets.size(), 30u);
    MediaVideoReader reader(carrier());
    for (int k = 0; k < 30; ++k) {
        // The times run from 0 to 58000 in steps of 2000, one for each frame. A channel value up
        // to 2 still counts as black.
        EXPECT_LE(MediaFixtures::brightestChannel(reader.frame(MediaTime{k * 2000}).toQImage()), 2) << "frame " << k;
    }

    backdate();
    EXPECT_EQ(VideoBlankCarrier::source(folder()), url);
    EXPECT_EQ(modified(), 1000000000);
    EXPECT_EQ(files(), QStringList{"blank-carrier-v1.mov"});
}

TEST_F(VideoBlankCarrierTest, AnUnusableCarrierIsWrittenAgain)
{
    for (const QByteArray& content : {QByteArray(), QByteArray("not a movie at all")}) {
        SCOPED_TRACE(content.size());
        ASSERT_TRUE(QDir().mkpath(folder()));
        QFile file(carrier());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing flushes the buffered bytes first; a flush after backdate() would renew the date
        // and hide a carrier that was not rewritten.
        file.close();
        backdate();
        EXPECT_EQ(VideoBlankCarrier::source(folder()).toLocalFile(), carrier());
        EXPECT_NE(modified(), 1000000000);
        EXPECT_DOUBLE_EQ(MediaAsset::probe(carrier()).duration, 1.0);
        EXPECT_EQ(files(), QStringList{"blank-carrier-v1.mov"});
    }
}

TEST_F(VideoBlankCarrierTest, ACancelledCallLeavesNothingBehind)
{
    std::stop_source stop;
    // The stop is requested before the call, so the token is already stopped when source()
    // receives it.
    stop.request_stop();
    EXPECT_THROW(VideoBlankCarrier::source(folder(), stop.get_token()), CancellationError);
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
}

TEST_F(VideoBlankCarrierTest, AFailedWriteShowsItsSentenceAndLeavesNothingBehind)
{
    // The wildcard stands for the changing part of the file name. The converted expression is
    // anchored, so the whole message has to match.
    const QString writeFailure = QStringLiteral("The media file “blank-*.mov” could not be written.");
    // These hold the simulated limits from arrange() until reset(), outliving the lambda that
    // creates them.
    std::optional<ImageAllocation::Shortage> shortage;
    std::optional<FileSizeLimit> full;
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString sentence;
    } cases[] = {
        {"no memory for the canvas", [&] { shortage.emplace(64 * 64); }, "Could not allocate the blank video canvas."},
        {"a full disk", [&] { full.emplace(0); }, writeFailure},
        {"a disk that fills before the movie ends", [&] { full.emplace(2000); }, writeFailure},
        {"a folder in the carrier's place", [&] { ASSERT_TRUE(QDir().mkpath(carrier())); },
         "The file “blank-carrier-v1.mov” could not be removed."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(QDir().mkpath(folder()));
        each.arrange();
        const QString message = failureMessage([&] { VideoBlankCarrier::source(folder()); });
        // Both limits end before the checks, so they can't disturb the next case or the final
        // successful call.
        shortage.reset();
        full.reset();
        EXPECT_TRUE(QRegularExpression(QRegularExpression::wildcardToRegularExpression(each.sentence)).match(message).hasMatch())
            << message.toStdString();
        // Directories are not listed, so the folder standing in the carrier's place does not count
        // here and is removed separately below.
        EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
        QDir(carrier()).removeRecursively();
    }
    EXPECT_EQ(VideoBlankCarrier::source(folder()).toLocalFile(), carrier());
}
