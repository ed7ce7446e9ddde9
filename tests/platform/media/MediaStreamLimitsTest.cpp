/*
 * Checks that media whose declared stream parameters fall outside the limits is refused, and that
 * values on the bounds still pass. The parameterized test works on whole files: each case writes
 * its bytes to a temporary folder, then goes through the probe and a reader, ending in a refusal
 * or in a full decode. The two plain tests need no file and call the limit checks directly, one
 * with stream structures filled by hand and one with bare frame sizes.
 */
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MediaStreamLimits.h"
#include "platform/media/MediaVideoReader.h"

#include "support/HostilePictures.h"
#include "support/HostileSound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

namespace {

struct Stream {
    const char* name;
    const char* file;
    QByteArray bytes;
    // When this is true the test never looks at probeRefuses, which only separates the two ways a
    // refused file can behave.
    bool allowed;
    // A rate or frame size makes the file unreadable; a channel count leaves the track listed for
    // inspection to name, and only the readers refuse it.
    bool probeRefuses = true;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Stream. Failures then show the case name instead of a dump of the object.
void PrintTo(const Stream& stream, std::ostream* out)
{
    *out << stream.name;
}

class MediaStreamLimitsTest : public testing::TestWithParam<Stream> {
protected:
    // The local QFile closes and flushes when it goes out of scope, so the whole file is on disk
    // before a caller opens the returned path.
    QString write()
    {
        const QString path = folder.filePath(QString::fromLatin1(GetParam().file));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().bytes);
        return path;
    }
    // Belongs to the fixture, so the file outlives the readers in the test body and is deleted
    // after them.
    QTemporaryDir folder;
};

// A stream outside the limits is refused at once, by the probe with the file's unreadable-media
// sentence and by the readers; the bounds themselves are allowed.
TEST_P(MediaStreamLimitsTest, ProbeAndReadersRefuseAtOnce)
{
    const QString path = write();
    // The file extension alone picks the reader, so a new video case needs a name ending in .gif.
    const bool video = QByteArray(GetParam().file).endsWith(".gif");
    QElapsedTimer clock;
    // Started after the file is written, so the time limit covers only the probe and the reader.
    clock.start();
    if (!GetParam().allowed) {
        // Both outcomes are checked against probeRefuses: returning normally requires false,
        // throwing requires true. With 65 channels the probe returns, and the listed track must
        // then fail soundAllowed.
        try {
            const MediaAssetInfo info = MediaAsset::probe(path);
            EXPECT_FALSE(GetParam().probeRefuses) << "the probe takes the file";
            ASSERT_EQ(info.audioTracks().size(), 1);
            EXPECT_FALSE(MediaStreamLimits::soundAllowed(info.audioTracks()[0].sampleRate, info.audioTracks()[0].channels));
        } catch (const MediaError& error) {
            EXPECT_TRUE(GetParam().probeRefuses);
            EXPECT_EQ(error.message(), MediaInput::unreadableMessage(path));
        }
        if (video) {
            EXPECT_THROW(MediaVideoReader reader(path), MediaError);
        } else {
            // An audio reader may refuse in either of two places, by throwing on construction or
            // by returning false from selectTrack.
            try {
                MediaAudioReader reader(path);
                EXPECT_FALSE(reader.selectTrack(0));
            } catch (const MediaError&) {
                // Refused when opened.
            }
        }
        EXPECT_LT(clock.elapsed(), 5000) << "refused before any decoding";
        return;
    }
    const MediaAssetInfo info = MediaAsset::probe(path);
    ASSERT_EQ(info.audioTracks().size(), 1);
    MediaAudioReader reader(path);
    ASSERT_TRUE(reader.selectTrack(0));
    qint64 frames = 0;
    MediaAudioBuffer buffer;
    while (reader.read(buffer))
        frames += buffer.frames();
    // 64 frames at the file's rate, as 48 kHz frames.
    const double expected = 64.0 * 48000 / info.audioTracks().constFirst().sampleRate;
    // At 1 Hz, 64 frames become 3,072,000, with a tolerance of 30,784. At 768 kHz they become 4,
    // where one percent is less than a frame, so the fixed 64 sets the tolerance.
    EXPECT_NEAR(double(frames), expected, expected * 0.01 + 64);
}

// The trailing flags are allowed, then probeRefuses. The lambda's result becomes part of the test
// name, so each name must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, MediaStreamLimitsTest,
    testing::Values(Stream{"RateZero", "rate0.wav", HostileSound::wav(0, 2), false},
                    Stream{"RateOneHertz", "rate1.wav", HostileSound::wav(1, 2), true},
                    Stream{"Rate768kHz", "rate768000.wav", HostileSound::wav(768'000, 2), true},
                    Stream{"RateAbove768kHz", "rate768001.wav", HostileSound::wav(768'001, 2), false},
                    Stream{"Rate805MHz", "rate805658432.wav", HostileSound::wav(805'658'432, 2), false},
                    Stream{"NoChannels", "channels0.wav", HostileSound::wav(48'000, 0), false, false},
                    Stream{"SixtyFourChannels", "channels64.wav", HostileSound::wav(48'000, 64), true},
                    Stream{"SixtyFiveChannels", "channels65.wav", HostileSound::wav(48'000, 65), false, false},
                    Stream{"ThousandChannels", "channels1000.wav", HostileSound::wav(48'000, 1000), false, false},
                    Stream{"HugeFrame", "huge.gif", HostilePictures::gif(60000, 60000), false}),
    [](const testing::TestParamInfo<Stream>& info) { return std::string(info.param.name); });

// The parameters of one stream as a container declares them.
struct Declared {
    const char* name;
    AVMediaType type;
    int sampleRate = 0;
    int channels = 0;
    int width = 0;
    int height = 0;
    AVRational frameRate{0, 1};
    AVRational timeBase{1, 90000};
    // The rows below are filled by position, so the field order matters; a row that stops before
    // this field expects to be allowed.
    bool allowed = true;
};

TEST(MediaStreamLimits, StreamParametersWithinTheirBounds)
{
    // Data and SoundWithoutTimeBase share the time base 0/0, yet only the sound is refused, so
    // that check depends on the stream type. An unknown frame rate of 0/0 is accepted for video.
    const Declared cases[] = {
        {"Sound", AVMEDIA_TYPE_AUDIO, 48'000, 2, 0, 0, {0, 1}, {1, 48'000}},
        {"SoundAtOneHertz", AVMEDIA_TYPE_AUDIO, 1, 1, 0, 0, {0, 1}, {1, 1}},
        {"SoundAt768kHz", AVMEDIA_TYPE_AUDIO, 768'000, 2, 0, 0, {0, 1}, {1, 768'000}},
        {"SoundAboveIt", AVMEDIA_TYPE_AUDIO, 768'001, 2, 0, 0, {0, 1}, {1, 768'001}, false},
        {"SoundWithoutRate", AVMEDIA_TYPE_AUDIO, 0, 2, 0, 0, {0, 1}, {1, 48'000}, false},
        // Channels are for inspection and the readers to refuse.
        {"SoundOfManyChannels", AVMEDIA_TYPE_AUDIO, 48'000, 1000, 0, 0, {0, 1}, {1, 48'000}},
        {"SoundWithoutTimeBase", AVMEDIA_TYPE_AUDIO, 48'000, 2, 0, 0, {0, 1}, {0, 0}, false},
        {"Video", AVMEDIA_TYPE_VIDEO, 0, 0, 1920, 1080, {30000, 1001}, {1, 30000}},
        {"VideoOfUnknownRate", AVMEDIA_TYPE_VIDEO, 0, 0, 1920, 1080, {0, 0}, {1, 90000}},
        {"VideoAt1000Fps", AVMEDIA_TYPE_VIDEO, 0, 0, 640, 360, {1000, 1}, {1, 1000}},
        {"VideoAbove1000Fps", AVMEDIA_TYPE_VIDEO, 0, 0, 640, 360, {1'000'000, 1}, {1, 1'000'000}, false},
        {"VideoWithoutSize", AVMEDIA_TYPE_VIDEO, 0, 0, 0, 0, {30, 1}, {1, 30}, false},
        {"VideoTooLarge", AVMEDIA_TYPE_VIDEO, 0, 0, 60000, 60000, {30, 1}, {1, 30}, false},
        {"VideoOfNegativeTimeBase", AVMEDIA_TYPE_VIDEO, 0, 0, 640, 360, {30, 1}, {-1, 30}, false},
        {"VideoTickedInHours", AVMEDIA_TYPE_VIDEO, 0, 0, 640, 360, {0, 1}, {3600, 1}, false},
        {"Data", AVMEDIA_TYPE_DATA, 0, 0, 0, 0, {0, 1}, {0, 0}},
    };
    // The context owns every stream added to it and frees them with itself, even when an ASSERT
    // leaves the test early.
    const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> context(
        avformat_alloc_context(), [](AVFormatContext* c) { avformat_free_context(c); });
    for (const Declared& c : cases) {
        // A new stream for each row keeps values from one case out of the next.
        AVStream* stream = avformat_new_stream(context.get(), nullptr);
        ASSERT_TRUE(stream);
        stream->codecpar->codec_type = c.type;
        stream->codecpar->sample_rate = c.sampleRate;
        stream->codecpar->ch_layout.nb_channels = c.channels;
        stream->codecpar->width = c.width;
        stream->codecpar->height = c.height;
        stream->avg_frame_rate = c.frameRate;
        stream->time_base = c.timeBase;
        // The row name identifies the failing case, and EXPECT lets the remaining rows run.
        EXPECT_EQ(MediaStreamLimits::streamAllowed(*stream), c.allowed) << c.name;
    }
}

TEST(MediaStreamLimits, FrameSizesAsTheDecodersCheckThem)
{
    EXPECT_TRUE(MediaStreamLimits::frameAllowed(7680, 4320));
    EXPECT_TRUE(MediaStreamLimits::frameAllowed(1, 1));
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(0, 1080));
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(1920, -1));
    // The area is 3,600,000,000 pixels, more than a signed 32-bit integer can hold.
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(60000, 60000));
    // One column more than 16384 x 16384, giving 268,451,840 pixels against 268,435,456.
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(16385, 16384));
}

} // namespace
