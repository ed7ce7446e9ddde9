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

namespace {

struct Stream {
    const char* name;
    const char* file;
    QByteArray bytes;
    bool allowed;
    // A rate or frame size makes the file unreadable; a channel count leaves the track listed for
    // inspection to name, and only the readers refuse it.
    bool probeRefuses = true;
};

void PrintTo(const Stream& stream, std::ostream* out)
{
    *out << stream.name;
}

class MediaStreamLimitsTest : public testing::TestWithParam<Stream> {
protected:
    QString write()
    {
        const QString path = folder.filePath(QString::fromLatin1(GetParam().file));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().bytes);
        return path;
    }
    QTemporaryDir folder;
};

// A stream outside the limits is refused at once, by the probe with the file's unreadable-media
// sentence and by the readers; the bounds themselves are allowed.
TEST_P(MediaStreamLimitsTest, ProbeAndReadersRefuseAtOnce)
{
    const QString path = write();
    const bool video = QByteArray(GetParam().file).endsWith(".gif");
    QElapsedTimer clock;
    clock.start();
    if (!GetParam().allowed) {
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
    EXPECT_NEAR(double(frames), expected, expected * 0.01 + 64);
}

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

TEST(MediaStreamLimits, FrameSizesAsTheDecodersCheckThem)
{
    EXPECT_TRUE(MediaStreamLimits::frameAllowed(7680, 4320));
    EXPECT_TRUE(MediaStreamLimits::frameAllowed(1, 1));
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(0, 1080));
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(1920, -1));
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(60000, 60000));
    EXPECT_FALSE(MediaStreamLimits::frameAllowed(16385, 16384));
}

} // namespace
