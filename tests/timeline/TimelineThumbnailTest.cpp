/*
 * Checks the stills shown for timeline clips: their cache keys, size, orientation, frame choice,
 * reuse, order of service and cancelling, for ordinary movies and for RED clips. The tests write
 * small media files into a temporary folder, ask a TimelineThumbnail for images and run the event
 * loop until they arrive. The decodes() count tells a cached still from a fresh one, so many
 * checks depend on the requests made earlier in the same test. RED clips go through a test SDK
 * that records its last decode and can hold one back.
 */
#include "timeline/TimelineThumbnail.h"

#include "red/VTREDSource.h"
#include "support/AwaitedTask.h"
#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"
#include "support/REDTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

using namespace MediaFixtures;

namespace {

// Sets access and modification time to a whole second, so the time part of a cache key is known
// exactly. A failed assertion here leaves only this helper; the test calling it goes on.
void setModified(const QString& path, qint64 seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Runs an event loop until the task is done, so the other requests of the test move on meanwhile.
QImage await(QCoro::Task<QImage> task)
{
    return QCoro::waitFor(std::move(task));
}

// Requests started together; each records its place in the order of completion.
struct Requests {
    QList<QImage> images;
    QList<int> finished;

    // The callback keeps this and an index. The index stays right when a later start makes the
    // list grow, which a reference to the image would not, but the struct itself must stay in
    // place until all requests are done.
    void start(TimelineThumbnail& maker, const QString& path, double at, std::stop_token stop = {},
               std::optional<REDRawSettings> raw = std::nullopt)
    {
        const int index = int(images.size());
        images.append(QImage());
        QCoro::Task<QImage> task = maker.image(QUrl::fromLocalFile(path), at, raw, stop);
        task.then([this, index](const QImage& image) {
            images[index] = image;
            finished.append(index);
        });
    }
    // Compares for equality, so count must be the number of all requests started so far, not of
    // the next ones.
    bool wait(int count) { return waitUntil([&] { return finished.size() == count; }); }
};

class TimelineThumbnailTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the SDK is ready for every RED clip.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    // 45 frames at 30 per second make 1.5 seconds, so the times asked for must lie below that to
    // get a still. The corner painted in the stored picture shows whether rotation was applied.
    QString movie(const QString& name, double rotation = 0)
    {
        const QString path = folder.filePath(name);
        VideoSpec spec;
        spec.width = 320;
        spec.height = 180;
        spec.frames = 45;
        spec.rotation = rotation;
        spec.paint = paintCorner;
        spec.preset = "ultrafast";
        writeVideo(path, spec);
        return path;
    }

    QString clip(const QString& name, const REDTest::ClipSpec& spec = {})
    {
        return REDTest::writeClip(QFileInfo(folder.path()).canonicalFilePath(), name, spec);
    }

    QTemporaryDir folder;
    // Declared after the folder, so it is destroyed first, while the files still exist.
    TimelineThumbnail maker;
};

} // namespace

TEST(TimelineThumbnailKey, CountsTenthsOfASecondAndReadsTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.mov");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    setModified(path, 1700000000);
    const QString missing = folder.filePath("gone.mov");

    // The key holds path, tenths of a second, modification time, size and raw settings. Tenths are
    // cut off towards zero, not rounded: 12.38 gives 123, and -0.05 gives 0 just as 0.05 would. A
    // missing file counts as time 0.0 and size 0.
    const struct {
        QString path;
        double at;
        QString key;
    } rows[] = {
        {path, 12.34, path + ":123:1700000000.0:5:bnVsbA=="},
        {path, 12.38, path + ":123:1700000000.0:5:bnVsbA=="},
        {path, 12.41, path + ":124:1700000000.0:5:bnVsbA=="},
        {path, -0.05, path + ":0:1700000000.0:5:bnVsbA=="},
        {path, -0.15, path + ":-1:1700000000.0:5:bnVsbA=="},
        {missing, 1, missing + ":10:0.0:0:bnVsbA=="},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TimelineThumbnail::cacheKey(row.path, row.at, std::nullopt), row.key) << row.at;
}

TEST(TimelineThumbnailKey, EncodesRawSettingsAsCompactSortedJson)
{
    EXPECT_EQ(TimelineThumbnail::rawKey(std::nullopt), "bnVsbA==");
    REDRawSettings raw;
    raw.iso = 1600;
    const QByteArray json = QByteArray::fromBase64(TimelineThumbnail::rawKey(raw).toLatin1());
    // With sorted names the same settings always give the same text, and so the same key.
    EXPECT_TRUE(json.startsWith("{\"exposure\":0")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"iso\":1600,\"kelvin\":5600")) << json.toStdString();
    EXPECT_FALSE(json.contains(' '));
    EXPECT_NE(TimelineThumbnail::rawKey(raw), TimelineThumbnail::rawKey(REDRawSettings()));
    raw.tint = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TimelineThumbnail::rawKey(raw), "");
}

TEST_F(TimelineThumbnailTest, AMovieStillIsUprightAndAtMost160Pixels)
{
    const QString turned = movie("turned.mp4", 90);
    const QImage still = await(maker.image(QUrl::fromLocalFile(turned), 0.7, std::nullopt));
    ASSERT_FALSE(still.isNull());
    // 320 × 180 turned is 180 × 320, and fitting the longer side to 160 halves both.
    EXPECT_EQ(still.size(), QSize(90, 160));
    // Turned a quarter clockwise: the stored top-left corner is now the top right.
    EXPECT_GT(qGreen(still.pixel(3 * still.width() / 4, still.height() / 4)), 128);
    EXPECT_LT(qGreen(still.pixel(still.width() / 4, still.height() / 4)), 128);

    const QImage plain = await(maker.image(QUrl::fromLocalFile(movie("plain.mp4")), 100, std::nullopt));
    EXPECT_TRUE(plain.isNull()); // past the end: no frame near that time
    // A time before the start still gives a picture, unlike one past the end.
    EXPECT_EQ(await(maker.image(QUrl::fromLocalFile(movie("plain.mp4")), -3, std::nullopt)).size(), QSize(160, 90));
}

TEST_F(TimelineThumbnailTest, ALargerEdgeIsAStillOfItsOwn)
{
    const QString path = movie("edge.mp4");
    const QUrl url = QUrl::fromLocalFile(path);
    EXPECT_EQ(await(maker.image(url, 0.5, std::nullopt)).size(), QSize(160, 90));
    EXPECT_EQ(await(maker.image(url, 0.5, std::nullopt, {}, 640)).size(), QSize(320, 180)); // never enlarged
    // 180 × 100 / 320 = 56.25, cut to 56.
    EXPECT_EQ(await(maker.image(url, 0.5, std::nullopt, {}, 100)).size(), QSize(100, 56));
    EXPECT_EQ(maker.decodes(), 3);
    EXPECT_EQ(await(maker.image(url, 0.5, std::nullopt, {}, 640)).size(), QSize(320, 180));
    // The second request for 640 comes from the cache; the three sizes before it took one decode
    // each.
    EXPECT_EQ(maker.decodes(), 3);

    // Only an edge other than the default adds to the key, so the keys of ordinary stills stay
    // short.
    EXPECT_EQ(TimelineThumbnail::cacheKey(path, 0.5, std::nullopt, 640),
              TimelineThumbnail::cacheKey(path, 0.5, std::nullopt) + ":640");
    EXPECT_EQ(TimelineThumbnail::cost(160), TimelineThumbnail::entryCost);
}

TEST_F(TimelineThumbnailTest, AnExactStillIsTheFrameOfItsTime)
{
    // Four seconds at 30 fps, each frame carrying its index; key frames every tenth frame.
    const QString path = folder.filePath("counted.mp4");
    VideoSpec spec;
    spec.frames = 120;
    spec.preset = "ultrafast";
    writeVideo(path, spec);
    const QUrl url = QUrl::fromLocalFile(path);

    const struct {
        double at;
        // The frame on screen at that time, so the product is cut off: 3.25 × 30 = 97.5 gives 97.
        int frame;
    } rows[] = {{0, 0}, {0.05, 1}, {1.0, 30}, {3.2, 96}, {3.25, 97}, {3.95, 118}};
    for (const auto& row : rows) {
        const QImage still = await(maker.image(url, row.at, std::nullopt, {}, TimelineThumbnail::maximumEdge, true));
        ASSERT_FALSE(still.isNull()) << row.at;
        EXPECT_EQ(readIndex(still), row.frame) << row.at;
    }
    // Times of one tenth of a second keep stills of their own.
    EXPECT_EQ(maker.decodes(), 6);
    EXPECT_EQ(readIndex(await(maker.image(url, 3.2, std::nullopt, {}, TimelineThumbnail::maximumEdge, true))), 96);
    EXPECT_EQ(maker.decodes(), 6);
    // An exact key also carries the time in finer steps: 3.25 × 600 = 1950.
    EXPECT_EQ(TimelineThumbnail::cacheKey(path, 3.25, std::nullopt, 640, true),
              TimelineThumbnail::cacheKey(path, 3.25, std::nullopt, 640) + ":@1950");

    // The filmstrip's still may come from any frame within half a second.
    const QImage near = await(maker.image(url, 3.2, std::nullopt));
    ASSERT_FALSE(near.isNull());
    EXPECT_LE(std::abs(readIndex(near) - 96), 15);
    // The ordinary still does not reuse the exact one of the same time, because their keys differ.
    EXPECT_EQ(maker.decodes(), 7);
}

TEST_F(TimelineThumbnailTest, OneKeyDecodesOnceUntilTheFileChanges)
{
    const QString path = movie("clip.mp4");
    Requests requests;
    requests.start(maker, path, 1.03);
    // Both times cut to tenth 10, and the second request starts before the first is done. It must
    // wait for that result instead of decoding as well.
    requests.start(maker, path, 1.07);
    ASSERT_TRUE(requests.wait(2));
    EXPECT_EQ(maker.decodes(), 1);
    EXPECT_FALSE(requests.images[1].isNull());
    EXPECT_EQ(requests.images[0], requests.images[1]);

    // A new modification time, then a new size, each decode again.
    setModified(path, 1600000000);
    EXPECT_FALSE(await(maker.image(QUrl::fromLocalFile(path), 1.0, std::nullopt)).isNull());
    EXPECT_EQ(maker.decodes(), 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("tail");
    file.close();
    // Appending changed the modification time too; putting it back leaves the size as the only
    // difference in the key.
    setModified(path, 1600000000);
    EXPECT_FALSE(await(maker.image(QUrl::fromLocalFile(path), 1.0, std::nullopt)).isNull());
    EXPECT_EQ(maker.decodes(), 3);
    // Another tenth of a second is another still.
    EXPECT_FALSE(await(maker.image(QUrl::fromLocalFile(path), 1.1, std::nullopt)).isNull());
    EXPECT_EQ(maker.decodes(), 4);
}

TEST_F(TimelineThumbnailTest, WaitingRequestsAreServedInOrderAndAStoppedOneGetsNothing)
{
    const QString path = movie("clip.mp4");
    std::stop_source stopped;
    Requests requests;
    requests.start(maker, path, 0.2);
    requests.start(maker, path, 0.5, stopped.get_token());
    requests.start(maker, path, 0.9);
    // Nothing has run the event loop yet, so the second request is still waiting when it is
    // stopped.
    stopped.request_stop();
    ASSERT_TRUE(requests.wait(3));
    // The stopped request still finishes, in its own turn and with an empty image, so a caller
    // waiting for it is not left hanging.
    EXPECT_EQ(requests.finished, (QList<int>{0, 1, 2}));
    EXPECT_FALSE(requests.images[0].isNull());
    EXPECT_TRUE(requests.images[1].isNull());
    EXPECT_FALSE(requests.images[2].isNull());
    EXPECT_EQ(maker.decodes(), 2);

    // Not a finite time, or stopped before asking: nothing, without a decode.
    EXPECT_TRUE(await(maker.image(QUrl::fromLocalFile(path), std::nan(""), std::nullopt)).isNull());
    EXPECT_TRUE(await(maker.image(QUrl::fromLocalFile(path), 0.4, std::nullopt, stopped.get_token())).isNull());
    // Unlike the two above, a missing file is only noticed by trying, so it raises the count from
    // 2 to 3.
    EXPECT_TRUE(await(maker.image(QUrl::fromLocalFile(folder.filePath("none.mp4")), 0, std::nullopt)).isNull());
    EXPECT_EQ(maker.decodes(), 3);
}

TEST_F(TimelineThumbnailTest, RedClipsDecodeAtASixteenthWithinTheClip)
{
    REDTest::ClipSpec spec;
    spec.width = 4096;
    spec.height = 2160;
    spec.frames = 48;
    spec.fps = 24;
    const QString path = clip("A001_C001_0101AB_001.R3D", spec);
    VtRedStandinDecodeRecord record{};

    const struct {
        double at;
        quint64 frame;
    } rows[] = {{0.5, 12}, {5, 47}, {-1, 0}};
    for (const auto& row : rows) {
        const QImage still = await(maker.image(QUrl::fromLocalFile(path), row.at, std::nullopt));
        ASSERT_FALSE(still.isNull()) << row.at;
        // 256 × 135 at a sixteenth, scaled to 160 wide.
        EXPECT_EQ(still.size(), QSize(160, 84)) << row.at;
        ASSERT_TRUE(REDTest::standin().lastDecode(&record));
        EXPECT_EQ(record.frame, row.frame) << row.at;
        // The red value carries the frame number, which ties the returned picture to the decode
        // just recorded.
        EXPECT_EQ(qRed(still.pixel(0, 0)), int(row.frame)) << row.at;
    }

    // Other raw settings develop the clip again, with those settings.
    REDRawSettings bright;
    bright.useCameraWhiteBalance = false;
    bright.iso = 1600;
    bright.exposure = 1.5;
    ASSERT_FALSE(await(maker.image(QUrl::fromLocalFile(path), 0.5, bright)).isNull());
    // Three from the rows above and one here: the time 0.5 was decoded before, but the raw
    // settings are part of the key.
    EXPECT_EQ(maker.decodes(), 4);
    ASSERT_TRUE(REDTest::standin().lastDecode(&record));
    EXPECT_EQ(record.settings.iso, 1600u);
    // 1.5 is exact in a float, so comparing for equality works.
    EXPECT_EQ(record.settings.exposureAdjust, 1.5f);
    // A clip that cannot be opened gives nothing.
    EXPECT_TRUE(await(maker.image(QUrl::fromLocalFile(folder.filePath("B.r3d")), 0, std::nullopt)).isNull());
}

TEST_F(TimelineThumbnailTest, AStopDuringTheDecodeCachesNothing)
{
    const QString path = clip("A001_C002_0101AB_001.R3D");
    // The decode stops inside the SDK until it is let go, which makes the moment of the stop
    // certain.
    REDTest::standin().holdDecodes(1);
    std::stop_source stop;
    Requests requests;
    requests.start(maker, path, 1.0, stop.get_token());
    // Waiting for the held decode blocks, so it happens on another thread while this one keeps the
    // event loop running for the request.
    const QFuture<void> held = QtConcurrent::run([] { REDTest::standin().waitForHeldDecode(); });
    ASSERT_TRUE(waitUntil([&] { return held.isFinished(); }));
    // The stop has to come before the release; the other way round, the decode could finish before
    // it is stopped.
    stop.request_stop();
    REDTest::standin().holdDecodes(0);
    ASSERT_TRUE(requests.wait(1));
    EXPECT_TRUE(requests.images[0].isNull());

    EXPECT_FALSE(await(maker.image(QUrl::fromLocalFile(path), 1.0, std::nullopt)).isNull());
    // The same key decodes a second time, which shows that the stopped decode left nothing in the
    // cache.
    EXPECT_EQ(maker.decodes(), 2);
}

// Footage with pixels of 16:15 shows its square as a square, in a still of the picture's shape.
TEST_F(TimelineThumbnailTest, NonSquarePixelsShowAsTheyPlay)
{
    const QString path = folder.filePath("anamorphic.mp4");
    writeVideo(path, anamorphicSquare(13));
    const QImage still = await(maker.image(QUrl::fromLocalFile(path), 0.2, std::nullopt));
    ASSERT_EQ(still.size(), QSize(160, 120)); // 768 × 576
    const QRect box = lightBox(still);
    // 768 × 15 / 16 gives 720 stored columns. Taken as square pixels, the still would be 160 × 128
    // and the box 60 × 64, beyond the tolerance of 2.
    EXPECT_NEAR(box.width(), 60, 2);
    EXPECT_NEAR(box.height(), 60, 2);
    EXPECT_NEAR(box.center().x(), 80, 2);
}
