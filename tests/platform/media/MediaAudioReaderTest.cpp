#include "support/MediaFixtures.h"

#include "platform/media/MediaAudioReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MediaFixtures;

namespace {

struct Decoded {
    qint64 firstStart = 0;
    qint64 end = 0; // one past the last frame position
    std::vector<float> samples;
    bool contiguous = true;
};

Decoded decodeAll(const QString& path, int track, int channels = 0)
{
    MediaAudioReader reader(path);
    EXPECT_TRUE(reader.selectTrack(track, channels));
    Decoded decoded;
    MediaAudioBuffer buffer;
    bool first = true;
    while (reader.read(buffer)) {
        EXPECT_EQ(buffer.channels, reader.channels());
        if (first)
            decoded.firstStart = buffer.start;
        else if (buffer.start != decoded.end)
            decoded.contiguous = false;
        first = false;
        decoded.end = buffer.start + buffer.frames();
        decoded.samples.insert(decoded.samples.end(), buffer.samples.begin(), buffer.samples.end());
    }
    return decoded;
}

} // namespace

TEST(MediaAudioReader, DecodesFloatAudioUnchanged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tone.wav");
    const std::vector<float> samples = tone(30000, 2);
    writeAudioFile(path, AudioFileType::wav, 48000, 2, samples);

    const Decoded decoded = decodeAll(path, 0);
    EXPECT_EQ(decoded.firstStart, 0);
    EXPECT_EQ(decoded.end, 30000);
    EXPECT_TRUE(decoded.contiguous);
    EXPECT_EQ(decoded.samples, samples);
}

TEST(MediaAudioReader, ResamplesToTheSameDurationAt48kHz)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tone.caf");
    writeAudioFile(path, AudioFileType::caf, 44100, 1, tone(44100, 1, 44100));
    const Decoded decoded = decodeAll(path, 0);
    EXPECT_EQ(decoded.firstStart, 0);
    EXPECT_TRUE(decoded.contiguous);
    EXPECT_EQ(decoded.end, 48000);
}

TEST(MediaAudioReader, PlacesALateTrackAtItsStartAndKeepsChannelsApart)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("two.mov");
    writeMovie(path, {pcmTrack(2, constant(4800, {0.5f, -0.5f})),
                      pcmTrack(4, constant(9600, {0.1f, 0.2f, 0.3f, 0.4f}), 2.0)});

    MediaAudioReader reader(path);
    EXPECT_EQ(reader.audioTrackCount(), 2);
    EXPECT_FALSE(MediaAudioReader(path).selectTrack(2));

    const Decoded late = decodeAll(path, 1);
    EXPECT_EQ(late.firstStart, 96000);
    EXPECT_EQ(late.end, 96000 + 9600);
    ASSERT_EQ(late.samples.size(), size_t(9600 * 4));
    EXPECT_EQ(late.samples[4 * 5000 + 2], 0.3f);

    // Asking for another channel count mixes the channels.
    const Decoded mono = decodeAll(path, 0, 1);
    ASSERT_FALSE(mono.samples.empty());
    EXPECT_EQ(mono.samples.size(), size_t(4800));
    EXPECT_NEAR(mono.samples[100], 0.0, 1e-6);
}

TEST(MediaAudioReader, AppliesTheEncoderDelayOfCompressedAudio)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tone.m4a");
    writeMovie(path, {{{2, 48000, MediaAudioCodec::aac, 0, 192000}, tone(48000, 2)}});
    const Decoded decoded = decodeAll(path, 0);
    EXPECT_EQ(decoded.firstStart, 0);
    EXPECT_TRUE(decoded.contiguous);
    EXPECT_NEAR(double(decoded.end), 48000, 1024);
}
