#include "planner/ui/ContentPostThumbnailCache.h"

#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString writePicture(const QTemporaryDir& folder, const QString& name, QSize size, QColor color)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = folder.filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

TEST(ContentPostThumbnailCacheTest, PicturesAreBoundedAndKeptUntilTheFileChanges)
{
    QTemporaryDir folder;
    ContentPostThumbnailCache cache;
    const QString path = writePicture(folder, "wide.png", {1280, 640}, Qt::red);
    const auto still = cache.image(QUrl::fromLocalFile(path));
    ASSERT_TRUE(still);
    EXPECT_EQ(still->size(), QSize(320, 160));
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.image(QUrl::fromLocalFile(path))->pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(cache.count(), 1);

    // Rewritten with another size and time: read again.
    writePicture(folder, "wide.png", {100, 200}, Qt::blue);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const auto changed = cache.image(QUrl::fromLocalFile(path));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), QSize(100, 200));
    EXPECT_EQ(changed->pixelColor(5, 5), QColor(Qt::blue));
}

TEST(ContentPostThumbnailCacheTest, MoviesGiveTheirUprightFirstFrame)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("turned.mp4");
    MediaFixtures::VideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.frames = 3;
    spec.rotation = 90;
    MediaFixtures::writeVideo(path, spec);
    ContentPostThumbnailCache cache;
    const auto still = cache.image(QUrl::fromLocalFile(path));
    ASSERT_TRUE(still);
    EXPECT_EQ(still->size(), QSize(180, 320));
}

TEST(ContentPostThumbnailCacheTest, NothingForUnreadableFilesOrCancelledCallers)
{
    QTemporaryDir folder;
    ContentPostThumbnailCache cache;
    QFile junk(folder.filePath("junk.mov"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not media");
    junk.close();
    EXPECT_FALSE(cache.image(QUrl::fromLocalFile(junk.fileName())));
    EXPECT_FALSE(cache.image(QUrl::fromLocalFile(folder.filePath("missing.png"))));
    EXPECT_FALSE(cache.image(QUrl::fromLocalFile(folder.path())));
    EXPECT_FALSE(cache.image(QUrl(QStringLiteral("https://example.com/a.png"))));

    const QString path = writePicture(folder, "square.png", {64, 64}, Qt::green);
    EXPECT_FALSE(cache.image(QUrl::fromLocalFile(path), [] { return true; }));
    EXPECT_TRUE(cache.image(QUrl::fromLocalFile(path), [] { return false; }));
}

TEST(ContentPostThumbnailCacheTest, KeepsAtMostSixtyFourStills)
{
    QTemporaryDir folder;
    ContentPostThumbnailCache cache;
    for (int index = 0; index < ContentPostThumbnailCache::countLimit + 6; ++index)
        ASSERT_TRUE(cache.image(QUrl::fromLocalFile(writePicture(folder, QStringLiteral("%1.png").arg(index), {8, 8}, Qt::gray))));
    EXPECT_EQ(cache.count(), 64);
    EXPECT_EQ(ContentPostThumbnailCache::costLimit, 24 * 1024 * 1024);
}

} // namespace
