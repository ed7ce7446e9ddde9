#include "support/MediaFixtures.h"

#include "platform/media/MediaAsset.h"
#include "platform/media/MediaError.h"
#include "base/Cancellation.h"
#include "platform/media/MediaVideoReader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>

using namespace MediaFixtures;

namespace {

struct Source {
    const char* name;
    VideoSpec spec;
};

VideoSpec spec(const char* encoder, AVPixelFormat format, int frameRate, int frames, int bFrames = 2)
{
    VideoSpec s;
    s.encoder = encoder;
    s.pixelFormat = format;
    s.frameRate = frameRate;
    s.frames = frames;
    s.bFrames = bFrames;
    return s;
}

// Movies of several codecs, pixel formats and containers, each frame carrying its index.
const QList<Source>& sources()
{
    static const QList<Source> list = {
        {"h264.mp4", spec("libx264", AV_PIX_FMT_YUV420P, 30, 40)},
        {"h264-422.mov", spec("libx264", AV_PIX_FMT_YUV422P, 24, 30)},
        {"h264-10bit.mp4", spec("libx264", AV_PIX_FMT_YUV420P10LE, 25, 30)},
        {"ffv1-10bit.mkv", spec("ffv1", AV_PIX_FMT_YUV420P10LE, 25, 30, 0)},
        {"animation.gif", spec("gif", AV_PIX_FMT_RGB8, 10, 20, 0)},
    };
    return list;
}

class MediaVideoReaderSources : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        source = sources()[GetParam()];
        path = folder.filePath(source.name);
        writeVideo(path, source.spec);
    }

    MediaTime frameTime(double k) const { return MediaTime::fromSeconds(k / source.spec.frameRate); }

    QTemporaryDir folder;
    Source source;
    QString path;
};

int indexAt(MediaVideoReader& reader, MediaTime time)
{
    return readIndex(reader.frame(time).toQImage());
}

} // namespace

TEST_P(MediaVideoReaderSources, AnswersTheFrameAtEachTimeInAnyOrder)
{
    const int frames = source.spec.frames;
    std::vector<int> order(static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k)
        order[size_t(k)] = k;
    std::vector<int> backward(order.rbegin(), order.rend());
    std::vector<int> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));

    for (const auto& [label, ks] : {std::pair{"forward", order}, {"backward", backward}, {"random", shuffled}}) {
        MediaVideoReader reader(path);
        for (int k : ks) {
            const MediaVideoFrame frame = reader.frame(frameTime(k));
            EXPECT_EQ(readIndex(frame.toQImage()), k) << label << " " << source.name;
            EXPECT_EQ(frame.time(), frameTime(k)) << label << " " << source.name;
        }
        // Each jump decodes from the key frame before it, never from the start of the file.
        EXPECT_LE(reader.decodedFrames(), frames * (source.spec.keyInterval + 2)) << label << " " << source.name;
        // Seeks take turns on the decoder and one spare at most, never a new one each.
        EXPECT_LE(reader.decoderOpenings(), 2) << label << " " << source.name;
        if (std::string(label) == "forward") {
            EXPECT_EQ(reader.seeks(), 1) << source.name;
        }
    }
}

TEST_P(MediaVideoReaderSources, AReaderOpenedWithAnothersStreamsLetGoOrRestedAnswersAsTheFirst)
{
    MediaVideoReader first(path);
    const std::shared_ptr<const MediaInput::Probed> probed = first.probed();
    // Only containers that describe their streams in their header open again without a probe.
    const std::string name = source.name;
    EXPECT_EQ(probed != nullptr, name.ends_with(".mp4") || name.ends_with(".mov") || name.ends_with(".mkv")) << name;
    MediaVideoReader again(path, 0, MediaVideoThreading::sequential(), probed);
    EXPECT_EQ(again.track(), first.track()) << name;

    const int frames = source.spec.frames;
    std::vector<int> shuffled(static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k)
        shuffled[size_t(k)] = k;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    for (size_t i = 0; i < shuffled.size(); ++i) {
        // Let go a quarter of the way, pictures in flight (emptied beside a spare decoder), and
        // rested halfway: the decoders and their threads close, and the next frame opens one again.
        if (i == shuffled.size() / 4)
            again.letGo(true);
        if (i == shuffled.size() / 2)
            again.rest();
        const MediaTime time = frameTime(shuffled[i]);
        const MediaVideoFrame expected = first.frame(time);
        const MediaVideoFrame answered = again.frame(time);
        EXPECT_EQ(answered.time(), expected.time()) << name;
        EXPECT_EQ(answered.toQImage(), expected.toQImage()) << name << " frame " << shuffled[i];
    }
    EXPECT_THROW(again.frame(MediaTime::fromSeconds(100)), MediaError);
}

TEST_P(MediaVideoReaderSources, ATimeBetweenFramesGivesTheEarlierAndTheEndIsRefused)
{
    MediaVideoReader reader(path, 0, MediaVideoThreading::scattered());
    const int last = source.spec.frames - 1;
    for (double k : {0.5, 3.25, 7.9, double(last) + 0.9})
        EXPECT_EQ(indexAt(reader, frameTime(k)), int(k)) << k << " " << source.name;
    EXPECT_EQ(indexAt(reader, MediaTime::fromSeconds(-1)), 0);

    for (double k : {double(last + 1), double(last + 5)}) {
        try {
            reader.frame(frameTime(k));
            ADD_FAILURE() << "no error at frame " << k << " of " << source.name;
        } catch (const MediaError& error) {
            EXPECT_TRUE(error.message().contains(source.name)) << error.message().toStdString();
        }
    }
    // Still readable after a refusal.
    EXPECT_EQ(indexAt(reader, frameTime(2)), 2);
}

INSTANTIATE_TEST_SUITE_P(Movies, MediaVideoReaderSources, testing::Range(0, int(sources().size())),
                         [](const testing::TestParamInfo<int>& info) {
                             std::string name = sources()[info.param].name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST(MediaVideoReader, ATrackThatStartsLateGivesItsFirstFrameForEarlierTimes)
{
    QTemporaryDir folder;
    for (const char* name : {"late.mp4", "late.mkv"}) {
        VideoSpec late;
        late.start = 0.5;
        late.frames = 15;
        const QString path = folder.filePath(name);
        writeVideo(path, late);

        MediaVideoReader reader(path);
        EXPECT_NEAR(reader.track().start, 0.5, 1e-3) << name;
        EXPECT_NEAR(reader.track().end(), 1.0, 1e-3) << name;
        for (double seconds : {0.0, 0.25, 0.4999})
            EXPECT_EQ(indexAt(reader, MediaTime::fromSeconds(seconds)), 0) << name << " " << seconds;
        for (int k : {0, 1, 7, 14})
            EXPECT_EQ(indexAt(reader, MediaTime::fromSeconds(0.5 + k / 30.0)), k) << name << " " << k;
        EXPECT_THROW(reader.frame(MediaTime::fromSeconds(1.0)), MediaError) << name;
    }
}

TEST(MediaVideoReader, RepeatedAndNearbyTimesReuseTheDecoder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("gop.mp4");
    VideoSpec movie;
    movie.frames = 60;
    movie.keyInterval = 30;
    writeVideo(path, movie);
    MediaVideoReader reader(path);

    const MediaVideoFrame first = reader.frame(MediaTime::fromSeconds(3 / 30.0));
    const qint64 decoded = reader.decodedFrames();
    const MediaVideoFrame again = reader.frame(MediaTime::fromSeconds(3 / 30.0));
    EXPECT_EQ(reader.decodedFrames(), decoded);
    EXPECT_TRUE(again.sharesBuffer(first));
    EXPECT_EQ(again.plane(0), first.plane(0));
    // Between two frames: the earlier one, the same decoded pixels.
    EXPECT_TRUE(reader.frame(MediaTime::fromSeconds(3.5 / 30.0)).sharesBuffer(first));

    // Ahead within the group of pictures: decoding continues; past the next key frame: a seek.
    EXPECT_EQ(indexAt(reader, MediaTime::fromSeconds(20 / 30.0)), 20);
    EXPECT_EQ(reader.seeks(), 1);
    EXPECT_EQ(indexAt(reader, MediaTime::fromSeconds(50 / 30.0)), 50);
    EXPECT_EQ(reader.seeks(), 2);
}

TEST(MediaVideoReader, AFrameOutlivesItsReader)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("short.mp4");
    VideoSpec movie;
    movie.frames = 5;
    writeVideo(path, movie);
    MediaVideoFrame kept;
    {
        MediaVideoReader reader(path);
        kept = reader.frame(MediaTime::fromSeconds(3 / 30.0));
        reader.frame(MediaTime::fromSeconds(0));
    }
    EXPECT_EQ(readIndex(kept.toQImage()), 3);
    EXPECT_EQ(kept.toFrameImage().extent(), (PixelRect{0, 0, 128, 64}));
}

TEST(MediaVideoReader, AToleranceWindowAnswersAFrameInsideItCheaply)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("gop.mp4");
    VideoSpec movie;
    movie.frames = 60;
    movie.keyInterval = 30;
    writeVideo(path, movie);
    MediaVideoReader reader(path, 0, MediaVideoThreading::scattered());

    // The key frame at 30 lies inside 28 ± 3 frames.
    const MediaTime tolerance = MediaTime::fromSeconds(3 / 30.0);
    const MediaVideoFrame frame = reader.frame(MediaTime::fromSeconds(28 / 30.0), tolerance, tolerance);
    EXPECT_EQ(readIndex(frame.toQImage()), 30);
    EXPECT_EQ(frame.time(), MediaTime::fromSeconds(1.0));
    // The frame at hand answers a window around it without decoding.
    const qint64 decoded = reader.decodedFrames();
    EXPECT_EQ(readIndex(reader.frame(MediaTime::fromSeconds(31 / 30.0), tolerance, tolerance).toQImage()), 30);
    EXPECT_EQ(reader.decodedFrames(), decoded);
    // No tolerance: the exact frame.
    EXPECT_EQ(readIndex(reader.frame(MediaTime::fromSeconds(31 / 30.0), {}, {}).toQImage()), 31);
    // No key frame inside 20 ± 3 frames: decoding from the key frame at 0 stops at frame 17.
    EXPECT_EQ(readIndex(reader.frame(MediaTime::fromSeconds(20 / 30.0), tolerance, tolerance).toQImage()), 17);

    // A requested stop ends the decoding; the reader still answers afterwards.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(reader.frame(MediaTime::fromSeconds(50 / 30.0), tolerance, tolerance, stop.get_token()),
                 CancellationError);
    EXPECT_EQ(readIndex(reader.frame(MediaTime::fromSeconds(50 / 30.0), {}, {}).toQImage()), 50);
}

TEST(MediaVideoReader, RefusesAFileWithoutVideo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tone.wav");
    writeAudioFile(path, AudioFileType::wav, 48000, 1, tone(4800, 1));
    try {
        MediaVideoReader reader(path);
        ADD_FAILURE();
    } catch (const MediaError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The file \u201ctone.wav\u201d has no readable video."));
    }
}

// Pixels that are not square are stretched across once by the reader, so the frames and the
// probe agree on the picture a player shows; square pixels come as stored.
TEST(MediaVideoReader, FramesComeInDisplayPixels)
{
    QTemporaryDir folder;
    struct Case {
        const char* name;
        AVRational aspect;
        AVPixelFormat format;
        int storedBoxWidth; // a box that shows as 288 × 288
        QSize frame;
    };
    const Case cases[] = {
        {"16:15 wide footage", {16, 15}, AV_PIX_FMT_YUV420P, 270, {768, 576}},
        {"square pixels", {1, 1}, AV_PIX_FMT_YUV420P, 288, {720, 576}},
        {"no ratio stored", {0, 1}, AV_PIX_FMT_YUV420P, 288, {720, 576}},
        {"3:4 narrow pixels, 10-bit 4:2:2", {3, 4}, AV_PIX_FMT_YUV422P10LE, 384, {540, 576}},
        {"a damaged 100:1 counts as square", {100, 1}, AV_PIX_FMT_YUV420P, 288, {720, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoSpec spec = anamorphicSquare(3);
        spec.sampleAspect = c.aspect;
        spec.pixelFormat = c.format;
        spec.paint = [&](QImage& picture, int) {
            picture.fill(Qt::black);
            const int left = 360 - c.storedBoxWidth / 2;
            for (int y = 144; y < 144 + 288; ++y)
                for (int x = left; x < left + c.storedBoxWidth; ++x)
                    picture.setPixel(x, y, 0xffffffff);
        };
        const QString path = folder.filePath(QStringLiteral("%1.mov").arg(c.storedBoxWidth * 1000 + c.aspect.num));
        writeVideo(path, spec);

        MediaVideoReader reader(path);
        EXPECT_EQ(reader.track().size, (Geometry::Size{double(c.frame.width()), double(c.frame.height())}));
        const MediaVideoFrame frame = reader.frame(MediaTime::fromSeconds(0.05));
        EXPECT_EQ(QSize(frame.width(), frame.height()), c.frame);
        EXPECT_EQ(frame.pixelFormat(), c.format == AV_PIX_FMT_YUV420P ? MediaPixelFormat::yuv420p
                                                                     : MediaPixelFormat::yuv422p10);
        const QRect box = lightBox(frame.toQImage());
        EXPECT_NEAR(box.width(), 288, 2);
        EXPECT_NEAR(box.height(), 288, 1);
        EXPECT_NEAR(box.center().x(), c.frame.width() / 2, 2);
        // The linear picture is the same picture.
        EXPECT_EQ(frame.toFrameImage().extent(), (PixelRect{0, 0, c.frame.width(), c.frame.height()}));
    }
}

TEST(MediaVideoReader, LeavingOutPicturesNobodyIsShownChangesNoAnswer)
{
    QTemporaryDir folder;
    for (const char* encoder : {"libx264", "libx265"}) {
        SCOPED_TRACE(encoder);
        VideoSpec source = spec(encoder, AV_PIX_FMT_YUV420P, 60, 120, 3);
        source.keyInterval = 30;
        const QString path = folder.filePath(QStringLiteral("%1.mp4").arg(encoder));
        writeVideo(path, source);
        // A 30 fps timeline over it: played, sought back, played, sought ahead, played.
        QList<double> times;
        for (int k = 0; k < 30; ++k)
            times.append(k / 30.0);
        for (int k = 0; k < 10; ++k)
            times.append(0.4 + k / 30.0);
        for (int k = 0; k < 10; ++k)
            times.append(1.55 + k / 30.0);
        MediaVideoReader plain(path);
        MediaVideoReader skipping(path);
        skipping.setSkipsUnshownFrames(true);
        for (const double t : times) {
            const MediaTime time = MediaTime::fromSeconds(t);
            const int expected = int(std::floor(t * 60 + 1e-6));
            EXPECT_EQ(indexAt(plain, time), expected) << t;
            EXPECT_EQ(indexAt(skipping, time), expected) << t;
        }
        EXPECT_LT(skipping.decodedFrames(), plain.decodedFrames())
            << skipping.decodedFrames() << " decoded leaving out, " << plain.decodedFrames() << " all";
    }
}

// A key frame decodes before the B-frames shown ahead of it (an open GOP's leading pictures, with
// x265), so its index time comes before the times those show. A time just before a key frame is
// sought from the key frame before it: once the reader has seen how far the two lie apart, with
// one seek, not one onto the key frame and then another.
TEST(MediaVideoReader, ATimeJustBeforeAKeyFrameIsSoughtOnce)
{
    QTemporaryDir folder;
    for (const char* encoder : {"libx264", "libx265"}) {
        SCOPED_TRACE(encoder);
        VideoSpec source = spec(encoder, AV_PIX_FMT_YUV420P, 30, 150, 3);
        source.keyInterval = 30;
        const QString path = folder.filePath(QStringLiteral("%1.mp4").arg(encoder));
        writeVideo(path, source);
        MediaVideoReader reader(path);
        const auto at = [](int k) { return MediaTime::fromSeconds(k / 30.0); };
        // The first seek learns it.
        EXPECT_EQ(indexAt(reader, at(119)), 119);
        for (const int k : {89, 59, 29, 148, 118, 88, 58, 28}) {
            const qint64 before = reader.seeks();
            EXPECT_EQ(indexAt(reader, at(k)), k);
            EXPECT_EQ(reader.seeks() - before, 1) << k;
        }
    }
}

// The first answer after a seek comes out before the key frame that follows it is decoded: the
// decoder empties of the pictures before a key frame that starts a closed group, then starts again
// there. Times just before key frames, between frames and on them, then the frames across the key
// frame, answer as a reader on one thread does; an open group (x265's default) answers the same.
TEST(MediaVideoReader, AnswersJustBeforeAKeyFrameAndAcrossItAsOneThreadDoes)
{
    QTemporaryDir folder;
    for (const auto& [encoder, closed] : {std::pair{"libx264", true}, {"libx265", true}, {"libx265", false}}) {
        SCOPED_TRACE(std::string(encoder) + (closed ? " closed" : " open"));
        VideoSpec source = spec(encoder, AV_PIX_FMT_YUV420P, 30, 90, 3);
        source.keyInterval = 30;
        source.closedGroups = closed;
        source.width = 320;
        source.height = 180;
        const QString path = folder.filePath(QStringLiteral("%1-%2.mp4").arg(encoder).arg(closed));
        writeVideo(path, source);
        MediaVideoReader threaded(path, 0, MediaVideoThreading::sequential(8));
        MediaVideoReader single(path, 0, MediaVideoThreading::sequential(1));
        for (const double k : {59.0, 29.0, 58.5, 59.0, 60.0, 61.0, 62.0, 28.7, 29.0, 30.0, 31.0, 57.0, 88.5, 89.0,
                               27.2, 29.9, 30.0}) {
            const MediaTime time = MediaTime::fromSeconds(k / 30);
            const MediaVideoFrame frame = threaded.frame(time);
            EXPECT_EQ(readIndex(frame.toQImage()), int(k)) << k;
            EXPECT_EQ(frame.toQImage(), single.frame(time).toQImage()) << k;
        }
    }
}

// A stream coded as wavefronts (x265's default) decodes each picture on all its threads when asked
// to; the answers, read in order and sought, stay the same. Others keep frame threads.
TEST(MediaVideoReader, WavefrontStreamsDecodeAPictureOnAllThreadsWithTheSameAnswers)
{
    QTemporaryDir folder;
    for (const char* encoder : {"libx264", "libx265"}) {
        SCOPED_TRACE(encoder);
        VideoSpec source = spec(encoder, AV_PIX_FMT_YUV420P, 30, 60, 3);
        source.keyInterval = 15;
        // Tall enough for wavefronts of several rows.
        source.width = 640;
        source.height = 360;
        const QString path = folder.filePath(QStringLiteral("%1.mp4").arg(encoder));
        writeVideo(path, source);
        MediaVideoThreading threading = MediaVideoThreading::sequential(4);
        MediaVideoReader frames(path, 0, threading);
        threading.wavefronts = true;
        MediaVideoReader wavefronts(path, 0, threading);
        const bool hevc = QLatin1String(encoder) == QLatin1String("libx265");
        EXPECT_EQ(wavefronts.threadingKind(), hevc ? MediaVideoThreading::Kind::slice : MediaVideoThreading::Kind::frame);
        EXPECT_EQ(frames.threadingKind(), MediaVideoThreading::Kind::frame);
        for (const int k : {0, 1, 2, 3, 20, 21, 7, 8, 44, 45, 46, 12}) {
            const MediaTime time = MediaTime::fromSeconds(k / 30.0);
            EXPECT_EQ(indexAt(wavefronts, time), k);
            EXPECT_EQ(wavefronts.frame(time).toQImage(), frames.frame(time).toQImage()) << k;
        }
    }
}

// Read in order at the pace of playback, a wavefront stream hands over to frame threads at the next key frame (an open
// group's leading pictures decoded before it by the slice threads); a seek takes the slice threads
// again. The answers stay those of frame threads throughout, to the track's end, with pictures
// nobody is shown left out or not.
TEST(MediaVideoReader, AWavefrontStreamReadInOrderHandsOverToFrameThreadsAtAKeyFrame)
{
    QTemporaryDir folder;
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed groups" : "open groups");
        // Closed groups in 10 bits, as phones record HDR.
        VideoSpec source = spec("libx265", closed ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P, 60, 90, 3);
        source.keyInterval = 15;
        source.closedGroups = closed;
        // A size that fills no whole block: the decoders' pictures are padded and cropped.
        source.width = 650;
        source.height = 362;
        const QString path = folder.filePath(closed ? QStringLiteral("closed.mp4") : QStringLiteral("open.mp4"));
        writeVideo(path, source);
        for (const int step : {1, 2}) {
            SCOPED_TRACE(step);
            MediaVideoThreading threading = MediaVideoThreading::sequential(4);
            MediaVideoReader frames(path, 0, threading);
            threading.wavefronts = true;
            MediaVideoReader wavefronts(path, 0, threading);
            wavefronts.setSkipsUnshownFrames(step > 1);
            const auto read = [&](int from, int to) {
                for (int k = from; k <= to; k += step) {
                    const MediaTime time = MediaTime::fromSeconds(k / 60.0);
                    const MediaVideoFrame frame = wavefronts.frame(time);
                    ASSERT_EQ(readIndex(frame.toQImage()), k);
                    ASSERT_EQ(frame.toQImage(), frames.frame(time).toQImage()) << k;
                }
            };
            // Not paced (a drag of the playhead), it keeps to slice threads.
            read(3, 41);
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::slice);
            wavefronts.setPaced(true);
            read(3, 9);
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::slice);
            read(11, 41);
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::frame);
            read(5, 7); // back: a seek
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::slice);
            read(9, 33);
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::frame);
            read(50, 52); // ahead past a key frame: a seek
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::slice);
            read(54, 89 - (step - 1));
            EXPECT_EQ(wavefronts.threadingKind(), MediaVideoThreading::Kind::frame);
            EXPECT_THROW(wavefronts.frame(MediaTime::fromSeconds(90 / 60.0)), MediaError);
            // Let go during a hand-over, then asked again: the same answers. A frame kept from
            // before keeps its picture.
            read(72, 74);
            const MediaVideoFrame kept = wavefronts.frame(MediaTime::fromSeconds(74 / 60.0));
            const QImage keptImage = kept.toQImage();
            wavefronts.letGo(true);
            frames.letGo(true);
            read(60, 80);
            wavefronts.letGo();
            EXPECT_EQ(kept.toQImage(), keptImage);
            // Each picture given out once: the key frame of an open group that both decoders
            // decode is not given out twice.
            if (step == 1) {
                EXPECT_EQ(wavefronts.decodedFrames(), frames.decodedFrames());
            }
        }
    }
}

// A reader's file is unchanged while its path names the file it opened, as it was: a file put in
// its place, or written again with its old size and times, is another.
TEST(MediaVideoReader, AFileIsUnchangedWhileItsPathNamesTheFileOpenedAsItWas)
{
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("original.mp4"));
    writeVideo(original, spec("libx264", AV_PIX_FMT_YUV420P, 30, 10));
    const auto times = [](const QString& path) {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return std::array<timespec, 2>{status.st_atim, status.st_mtim};
    };
    const auto setTimes = [](const QString& path, const std::array<timespec, 2>& to) {
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), to.data(), 0) == 0;
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
        bool unchanged;
    };
    const Case cases[] = {
        {"left alone", [](const QString&) {}, true},
        {"read", [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             file.readAll();
         }, true},
        {"copied over in place with its times (cp -p)", [&](const QString& path) {
             ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), original, path}), 0);
             ASSERT_EQ(QFileInfo(path).size(), QFileInfo(original).size());
         }, false},
        {"written again in place, its times put back", [&](const QString& path) {
             const auto before = times(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const QByteArray bytes = file.readAll();
             file.seek(0);
             file.write(bytes);
             file.close();
             ASSERT_TRUE(setTimes(path, before));
         }, false},
        {"another file renamed over it, with its size and times", [&](const QString& path) {
             const auto before = times(path);
             const QString copy = path + QStringLiteral(".part");
             ASSERT_TRUE(QFile::copy(path, copy));
             ASSERT_TRUE(setTimes(copy, before));
             ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
         }, false},
        {"touched", [&](const QString& path) {
             auto later = times(path);
             later[1].tv_sec += 2;
             ASSERT_TRUE(setTimes(path, later));
         }, false},
        {"removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, false},
    };
    int made = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = folder.filePath(QStringLiteral("%1.mp4").arg(++made));
        ASSERT_TRUE(QFile::copy(original, path));
        MediaVideoReader reader(path);
        EXPECT_EQ(indexAt(reader, MediaTime::fromSeconds(0.1)), 3);
        EXPECT_TRUE(reader.fileUnchanged());
        test.change(path);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(reader.fileUnchanged(), test.unchanged);
    }
}
