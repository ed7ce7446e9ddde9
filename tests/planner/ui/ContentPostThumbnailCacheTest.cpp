/*
 * Checks the cache that turns post media into small still images, using real files in a temporary
 * folder. A request goes through an asynchronous call that still() waits out, and the cache's two
 * counters tell apart what was decoded from what was merely kept. A still is filed under a key
 * made of path, modification time and size, so changing the file leads to a new decode. The tests
 * also cover the choice between picture and movie loading, cancelled requests, and the limits on
 * entries and bytes.
 */
#include "planner/ui/ContentPostThumbnailCache.h"

#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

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

// Leaves the access time alone and sets the modification time to a whole second. The assertion
// ends this helper alone, not the calling test.
void setModified(const QString& path, time_t seconds)
{
    struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Runs the event loop until the answer is there. The default passes an empty cancel check.
std::optional<QImage> still(ContentPostThumbnailCache& cache, const QString& path,
                            ContentPostThumbnailCache::Cancelled cancelled = {})
{
    return QCoro::waitFor(cache.image(QUrl::fromLocalFile(path), std::move(cancelled)));
}

TEST(ContentPostThumbnailCacheTest, OneFileDecodesOnceUntilItIsReplaced)
{
    QTemporaryDir folder;
    ContentPostThumbnailCache cache;
    const QString path = writePicture(folder, "wide.png", {1280, 640}, Qt::red);

    // Three rows of one post ask at once; the queue decodes the file once.
    const QUrl url = QUrl::fromLocalFile(path);
    QList<std::optional<QImage>> stills;
    // All three calls start before the first is awaited, so the later ones arrive while the first
    // has not been answered. Awaiting each call in turn would merely test a filled cache.
    const auto ask = [&]() -> QCoro::Task<> {
        auto first = cache.image(url);
        auto second = cache.image(url);
        auto third = cache.image(url);
        stills.append(co_await std::move(first));
        stills.append(co_await std::move(second));
        stills.append(co_await std::move(third));
    };
    QCoro::waitFor(ask());
    ASSERT_EQ(stills.size(), 3);
    for (const std::optional<QImage>& each : stills) {
        ASSERT_TRUE(each);
        // The longer side is brought down to 320 and the shape kept: 1280 by 640 becomes 320 by
        // 160.
        EXPECT_EQ(each->size(), QSize(320, 160));
    }
    EXPECT_EQ(cache.decodes(), 1);
    EXPECT_EQ(cache.count(), 1);

    // Replaced in place with another size and time: a new key and a new picture.
    const QString before = ContentPostThumbnailCache::key(url);
    writePicture(folder, "wide.png", {100, 200}, Qt::blue);
    setModified(path, 1'000'000'000);
    EXPECT_NE(ContentPostThumbnailCache::key(url), before);
    const auto changed = still(cache, path);
    ASSERT_TRUE(changed);
    // Smaller than the limit on both sides, so the picture keeps its size and is not enlarged.
    EXPECT_EQ(changed->size(), QSize(100, 200));
    EXPECT_EQ(changed->pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(cache.decodes(), 2);
}

TEST(ContentPostThumbnailCacheTest, KeysJoinTheStandardPathTimeAndSize)
{
    QTemporaryDir folder;
    const QString path = writePicture(folder, "square.png", {8, 8}, Qt::gray);
    setModified(path, 1'700'000'000);
    // Read from the file because the length of a PNG depends on the encoder.
    const QString size = QString::number(QFileInfo(path).size());
    struct Case {
        QString url;
        QString key;
    };
    // The path is tidied as text: "sub" does not exist and still drops out together with the "..".
    // A missing file gets a key as well, with zero for time and size.
    const Case cases[] = {
        {path, path + "|1700000000|" + size},
        {folder.path() + "/sub/../square.png", path + "|1700000000|" + size},
        {folder.path() + "/./missing.png", folder.path() + "/missing.png|0|0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentPostThumbnailCache::key(QUrl::fromLocalFile(c.url)), c.key) << c.url.toStdString();
}

TEST(ContentPostThumbnailCacheTest, TheExtensionInAnyCaseChoosesPictureOrMovie)
{
    QTemporaryDir folder;
    // A JPEG stored on its side: only the picture loader turns it upright.
    QImageWriter writer(folder.filePath("turned.JPG"), "jpeg");
    // The turn is stored as a note beside pixels that stay 640 by 320. Upright the picture is 320
    // by 640 and scales to 160 by 320; a loader that ignored the note would give 320 by 160.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QImage wide(640, 320, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    ASSERT_TRUE(writer.write(wide));
    MediaFixtures::VideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.frames = 3;
    // The same for the movie: 640 by 360 turned is 360 by 640, which scales to 180 by 320.
    spec.rotation = 90;
    MediaFixtures::writeVideo(folder.filePath("turned.mp4"), spec);
    ASSERT_TRUE(QFile::copy(folder.filePath("turned.mp4"), folder.filePath("clip.MOV")));
    // A document goes the movie way and fails, as does a damaged movie.
    for (const auto& [name, bytes] : {std::pair{"page.pdf", "%PDF-1.4\n%%EOF\n"}, std::pair{"junk.mov", "not media"}}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    struct Case {
        const char* name;
        std::optional<QSize> size;
    };
    const Case cases[] = {
        {"turned.JPG", QSize(160, 320)},
        {"clip.MOV", QSize(180, 320)},
        {"page.pdf", std::nullopt},
        {"junk.mov", std::nullopt},
        {"missing.png", std::nullopt},
    };
    ContentPostThumbnailCache cache;
    for (const Case& c : cases) {
        const auto made = still(cache, folder.filePath(c.name));
        EXPECT_EQ(made ? std::optional<QSize>(made->size()) : std::nullopt, c.size) << c.name;
    }
    // Failures are not kept: a later attempt decodes again.
    EXPECT_EQ(cache.count(), 2);
    // Of the five requests two succeeded. The count of decodes is taken now so that the next line
    // can show one more attempt for a file that failed before.
    const int decodes = cache.decodes();
    EXPECT_FALSE(still(cache, folder.filePath("junk.mov")));
    EXPECT_EQ(cache.decodes(), decodes + 1);
}

TEST(ContentPostThumbnailCacheTest, CancelledCallersDecodeNothingButCachedStillsAnswer)
{
    QTemporaryDir folder;
    ContentPostThumbnailCache cache;
    const QString path = writePicture(folder, "square.png", {64, 64}, Qt::green);
    EXPECT_FALSE(still(cache, path, [] { return true; }));
    EXPECT_EQ(cache.decodes(), 0);
    EXPECT_TRUE(still(cache, path));
    // The still is already there, so answering costs no decode and the cancel check does not
    // matter.
    EXPECT_TRUE(still(cache, path, [] { return true; }));
    EXPECT_EQ(cache.decodes(), 1);
    EXPECT_FALSE(still(cache, QStringLiteral("https://example.com/a.png")));
}

TEST(ContentPostThumbnailCacheTest, BothLimitsHold)
{
    QTemporaryDir folder;
    struct Case {
        QSize size;
        int files;
        qsizetype kept;
    };
    // 64 entries; 320 × 320 stills cost 409,600 bytes each, so 61 fit in 24 MiB.
    const Case cases[] = {{{8, 8}, 70, 64}, {{320, 320}, 64, 61}};
    // Each size reaches a different limit. Seventy tiny stills take few bytes and stop at 64
    // entries. The large ones number just 64, so the entry limit cannot cut them, but 24 MiB is
    // 25,165,824 bytes, and divided by 409,600 that leaves room for 61.
    for (const Case& c : cases) {
        // A new cache for each case, so the count holds stills of one size.
        ContentPostThumbnailCache cache;
        for (int index = 0; index < c.files; ++index) {
            const QString name = QStringLiteral("%1-%2.png").arg(c.size.width()).arg(index);
            ASSERT_TRUE(still(cache, writePicture(folder, name, c.size, Qt::gray)));
        }
        EXPECT_EQ(cache.count(), c.kept) << c.size.width();
    }
}

} // namespace
