/*
 * Loads thumbnails of real images, movies and broken files through CreatorAssetThumbnails and
 * checks size, orientation, caching and cancelling. The cache, the work queue and the decode
 * counter are shared by the whole process. The fixture therefore empties the cache around each
 * test, and tests compare the counter with a value taken beforehand, never with a fixed number.
 * Loading is asynchronous, and the loaded helper turns it into a plain call by waiting for the
 * task.
 */
#include "assets/CreatorAssetThumbnails.h"

#include "AssetFolder.h"

#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImageWriter>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <latch>

namespace {

// Leaves the access time alone and sets the modification time to whole seconds, with zero
// nanoseconds, so the cache key can be predicted. A failed check here ends this helper only; the
// calling test runs on.
void setModified(const QString& path, time_t seconds)
{
    struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Left half red, right half blue, so a turn shows where the halves went.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

// Runs an event loop until the task is done. Without a request the load cannot be cancelled from
// the test.
CreatorAssetThumbnails::Result loaded(const CreatorLibraryAsset& asset,
                                    std::shared_ptr<CreatorAssetThumbnails::Request> request = {})
{
    return QCoro::waitFor(CreatorAssetThumbnails::load(asset, std::move(request)));
}

class CreatorAssetThumbnailsTest : public ::testing::Test {
protected:
    // Clearing removes cached images but does not reset the decode counter.
    void SetUp() override { CreatorAssetThumbnails::cache().clear(); }
    void TearDown() override { CreatorAssetThumbnails::cache().clear(); }

    // Writes the two-coloured picture and makes a new entry for it. The check is non-fatal because
    // GoogleTest's fatal ones cannot be used in a function that returns a value.
    CreatorLibraryAsset still(const QString& name, QSize size)
    {
        const QString path = folder.path(name);
        EXPECT_TRUE(halves(size.width(), size.height()).save(path));
        return CreatorLibraryAsset::make(QUrl::fromLocalFile(path), CreatorAssetKind::image);
    }

    AssetFolder folder;
};

TEST_F(CreatorAssetThumbnailsTest, EntriesOfOneFileShareOneDecodeUntilTheFileChanges)
{
    const CreatorLibraryAsset first = still("grain.png", {1280, 640});
    // Two entries for one file have different ids, so sharing a decode works only if the cache
    // goes by the file and not by the entry.
    CreatorLibraryAsset second = CreatorLibraryAsset::make(folder.url("grain.png"), CreatorAssetKind::image);
    ASSERT_NE(first.id, second.id);
    // Done before the first load, as the time is part of the key: path, modification time and size
    // in bytes, joined by bars.
    setModified(first.originalPath, 1'700'000'000);
    EXPECT_EQ(CreatorAssetThumbnails::key(first.originalPath),
              first.originalPath + "|1700000000.0|" + QString::number(QFileInfo(first.originalPath).size()));

    const int decodes = CreatorAssetThumbnails::decodes();
    const auto made = loaded(first);
    ASSERT_TRUE(made.image);
    EXPECT_FALSE(made.missing);
    // 1280 × 640 is scaled by a quarter so that the longer side becomes 320.
    EXPECT_EQ(made.image->size(), QSize(320, 160));
    EXPECT_EQ(loaded(second), made);
    EXPECT_EQ(CreatorAssetThumbnails::decodes(), decodes + 1);
    EXPECT_EQ(CreatorAssetThumbnails::cache().count(), 1);
    // The cost of a cached image is its size in bytes, row length times 160 rows. At four bytes
    // per pixel that is 1280 × 160 = 204800.
    EXPECT_EQ(CreatorAssetThumbnails::cache().totalCost(), qint64(made.image->bytesPerLine()) * 160);

    // Touched: a new key, a new decode.
    setModified(first.originalPath, 1'700'000'100);
    ASSERT_TRUE(loaded(second).image);
    EXPECT_EQ(CreatorAssetThumbnails::decodes(), decodes + 2);
}

TEST_F(CreatorAssetThumbnailsTest, PortraitPhotosAndRotatedMoviesComeOutUpright)
{
    // A landscape picture stored with a quarter-turn orientation tag.
    const QString photo = folder.path("portrait.png");
    QImageWriter writer(photo, "png");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(halves(640, 320)));
    const auto picture = loaded(CreatorLibraryAsset::make(QUrl::fromLocalFile(photo), CreatorAssetKind::image));
    ASSERT_TRUE(picture.image);
    // The stored 640 × 320 turns into 320 × 640 and is then halved. Ignoring the tag would give
    // 320 × 160.
    EXPECT_EQ(picture.image->size(), QSize(160, 320));
    // Turned a quarter clockwise: the red left half is now on top.
    EXPECT_GT(qRed(picture.image->pixel(80, 20)), 200);
    EXPECT_GT(qBlue(picture.image->pixel(80, 300)), 200);

    // A phone movie recorded on its side: one second at 30 frames.
    MediaFixtures::VideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.rotation = 90;
    MediaFixtures::writeVideo(folder.path("phone.mp4"), spec);
    const auto movie = loaded(CreatorLibraryAsset::make(folder.url("phone.mp4"), CreatorAssetKind::video));
    ASSERT_TRUE(movie.image);
    EXPECT_FALSE(movie.missing);
    // Upright (portrait) inside 320 × 180.
    EXPECT_EQ(movie.image->height(), 180);
    // Upright the movie is 360 × 640. Fitting the height into 180 gives a width of about 101, so
    // the test fixes the height and only asks that the width be smaller.
    EXPECT_LT(movie.image->width(), movie.image->height());
}

TEST_F(CreatorAssetThumbnailsTest, MissingAndUndecodableFilesGiveNoImage)
{
    const CreatorLibraryAsset damaged
        = CreatorLibraryAsset::make(QUrl::fromLocalFile(folder.file("damaged.png", "not a picture")), CreatorAssetKind::image);
    const CreatorLibraryAsset silent
        = CreatorLibraryAsset::make(QUrl::fromLocalFile(folder.file("silent.mov", "not a movie")), CreatorAssetKind::video);
    // Deleted last: a file made afterwards could take its inode and answer its bookmark.
    const CreatorLibraryAsset gone = still("gone.png", {64, 64});
    // The entry has to be made while the file exists; removing it afterwards gives an entry whose
    // file is gone.
    ASSERT_TRUE(QFile::remove(gone.originalPath));

    // Separates two failures that both give no image: a deleted file is reported as missing
    // without a decode, while a damaged one is present, is tried once and fails.
    struct Case {
        const CreatorLibraryAsset* asset;
        bool missing;
        int decodes; // tried by one load
    };
    const Case cases[] = {{&gone, true, 0}, {&damaged, false, 1}, {&silent, false, 1}};
    for (const Case& c : cases) {
        for (int attempt = 0; attempt < 2; ++attempt) { // nothing cached: the second load tries again
            const int before = CreatorAssetThumbnails::decodes();
            const auto result = loaded(*c.asset);
            EXPECT_FALSE(result.image) << c.asset->name.toStdString();
            EXPECT_EQ(result.missing, c.missing) << c.asset->name.toStdString();
            EXPECT_EQ(CreatorAssetThumbnails::decodes() - before, c.decodes) << c.asset->name.toStdString();
        }
    }
    // Failures must not be stored, or a file repaired later could keep answering with no image.
    EXPECT_EQ(CreatorAssetThumbnails::cache().count(), 0);
}

TEST_F(CreatorAssetThumbnailsTest, RequestsCancelledBeforeTheirTurnTouchNoFile)
{
    // A deleted file: reading it would answer `missing`, a cancelled request does not.
    const CreatorLibraryAsset gone = still("gone.png", {64, 64});
    ASSERT_TRUE(QFile::remove(gone.originalPath));
    auto cancelled = std::make_shared<CreatorAssetThumbnails::Request>();
    cancelled->cancel();
    // An empty result has missing set to false. Had the file been looked at, missing would be
    // true, as in the test above.
    EXPECT_EQ(loaded(gone, cancelled), CreatorAssetThumbnails::Result{});

    // Cancelled while it waits behind other work on the queue.
    const CreatorLibraryAsset grain = still("grain.png", {64, 64});
    const int decodes = CreatorAssetThumbnails::decodes();
    // Holds the queue so that the load below is certain to be still waiting when it is cancelled.
    // No check that can leave the test early may stand between here and count_down, or the worker
    // would be left waiting on a destroyed latch.
    std::latch release(1);
    const QFuture<void> busy = CreatorAssetThumbnails::queue().async([&release] { release.wait(); });
    auto waiting = std::make_shared<CreatorAssetThumbnails::Request>();
    // Optional, to tell a load that never finished from one that finished with an empty result.
    std::optional<CreatorAssetThumbnails::Result> result;
    // The coroutine uses the captures of this lambda after it suspends, so the lambda has to stay
    // a named variable that outlives the task.
    const auto ask = [&]() -> QCoro::Task<> {
        auto pending = CreatorAssetThumbnails::load(grain, waiting);
        result = co_await std::move(pending);
    };
    // QCoro tasks start at once: the load is asked for here, before the cancel, and not when the
    // task is waited for.
    QCoro::Task<> task = ask();
    // Must come before the latch is released, or the worker could begin decoding first.
    waiting->cancel();
    release.count_down();
    QCoro::waitFor(std::move(task));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, CreatorAssetThumbnails::Result{});
    EXPECT_EQ(CreatorAssetThumbnails::decodes(), decodes);
    EXPECT_EQ(CreatorAssetThumbnails::cache().count(), 0);
}

} // namespace
