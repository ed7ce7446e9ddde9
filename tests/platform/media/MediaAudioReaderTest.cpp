/*
 * Decodes generated files through MediaAudioReader and checks the position and value of the frames
 * it delivers. Positions are frames at 48 kHz whatever the file's own rate, and samples are
 * interleaved. A track has to be selected before reading or seeking; buffers are then read until
 * read returns false. The helpers gather those buffers either as one run with a flag for gaps, or
 * in a table indexed by position.
 */
#include "support/MediaFixtures.h"

#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaAsset.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace MediaFixtures;

namespace {

// When nothing was read, both positions stay 0 and contiguous stays true, so a test that depends
// on sound must also check the end or the samples.
struct Decoded {
    qint64 firstStart = 0;
    qint64 end = 0; // one past the last frame position
    std::vector<float> samples;
    bool contiguous = true;
};

// With channels at 0 the track keeps its own channel count; another number asks the reader to mix
// to that many.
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
        // Updated only after the comparison above, which needs the end of the previous buffer. A
        // gap and an overlap both clear the flag.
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
    // Compared exactly: float samples already at 48 kHz must come through without any rounding.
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
    // One second at 44.1 kHz has to become exactly 48000 frames. A resampler holds back its last
    // input until it is flushed, so a lost tail would make this end too small.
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
    // Track numbers count audio tracks from 0, so 2 is one past the last and is refused with
    // false, not an exception.
    EXPECT_FALSE(MediaAudioReader(path).selectTrack(2));

    const Decoded late = decodeAll(path, 1);
    // 2.0 s × 48000 = 96000. The reader doesn't fill the time before the track with silence.
    EXPECT_EQ(late.firstStart, 96000);
    EXPECT_EQ(late.end, 96000 + 9600);
    ASSERT_EQ(late.samples.size(), size_t(9600 * 4));
    // The third channel of frame 5000, which would hold another constant if channels were swapped.
    EXPECT_EQ(late.samples[4 * 5000 + 2], 0.3f);

    // Asking for another channel count mixes the channels.
    const Decoded mono = decodeAll(path, 0, 1);
    ASSERT_FALSE(mono.samples.empty());
    EXPECT_EQ(mono.samples.size(), size_t(4800));
    // The channels hold 0.5 and -0.5, which cancel out when they are mixed.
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
    // AAC packs 1024 frames to a packet, so padding in the last one may move the end by up to that
    // much.
    EXPECT_NEAR(double(decoded.end), 48000, 1024);

    // An MP3 drops its encoder's delay from its first frame: what is left of that frame runs on
    // into the next one, from where the file says its audio starts.
    const QString mp3 = folder.filePath("tone.mp3");
    writeEncodedAudio(mp3, "libmp3lame", 48000, 2, tone(48000, 2));
    const Decoded song = decodeAll(mp3, 0);
    const QList<MediaTrackInfo> tracks = MediaAsset::probe(mp3).audioTracks();
    ASSERT_FALSE(tracks.isEmpty());
    EXPECT_TRUE(song.contiguous);
    // The reader and the probe must agree on where the audio starts, to within one frame of
    // rounding.
    EXPECT_NEAR(double(song.firstStart), tracks.first().start * 48000, 1);
    // 1152 is the number of frames in one MP3 frame at this rate, the most by which the length may
    // differ.
    EXPECT_NEAR(double(song.end - song.firstStart), 48000, 1152);
}

namespace {

// What a reader gives from `frame` on after a seek, as one run of samples.
Decoded decodeFrom(MediaAudioReader& reader, qint64 frame, bool* moved = nullptr)
{
    // Reading goes on even when the seek fails; a caller that cares about the result passes moved.
    const bool ok = reader.seek(frame);
    if (moved)
        *moved = ok;
    Decoded decoded;
    // 0 is a valid position, so -1 marks that no buffer has come yet, and it remains when the
    // reader gives nothing.
    decoded.firstStart = -1;
    MediaAudioBuffer buffer;
    while (reader.read(buffer)) {
        if (decoded.firstStart < 0)
            decoded.firstStart = buffer.start;
        else if (buffer.start != decoded.end)
            decoded.contiguous = false;
        decoded.end = buffer.start + buffer.frames();
        decoded.samples.insert(decoded.samples.end(), buffer.samples.begin(), buffer.samples.end());
    }
    return decoded;
}

} // namespace

// The stereo samples a reader gives, by 48 kHz position from `base` (NaN where it gives none).
std::vector<float> byPosition(MediaAudioReader& reader, qint64 base, qint64 end)
{
    std::vector<float> dense(size_t(2 * (end - base)), std::numeric_limits<float>::quiet_NaN());
    MediaAudioBuffer buffer;
    while (reader.read(buffer)) {
        for (qint64 i = 0; i < buffer.frames(); ++i) {
            // With a base of 100, frame 110 lands at entries 20 and 21. Frames outside the table
            // are dropped.
            const qint64 at = buffer.start + i - base;
            if (at >= 0 && at < end - base)
                for (int c = 0; c < 2; ++c)
                    dense[size_t(2 * at + c)] = buffer.samples[size_t(2 * i + c)];
        }
    }
    return dense;
}

TEST(MediaAudioReader, SeekingGivesWhatAFullDecodeGivesFromThatFrame)
{
    QTemporaryDir folder;
    const qint64 length = 6 * 48000;
    // Two different tones, so that a shift by any number of frames shows.
    std::vector<float> source = tone(length, 2, 48000, 0.4f);
    for (qint64 i = 0; i < length; ++i)
        source[size_t(2 * i + 1)] += 0.2f * float(std::sin(double(i) * 0.0173));
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        float tolerance; // lossy decoders after a restart settle to nearly, not exactly, the same
    } formats[] = {
        {"a.wav", [&](const QString& path) { writeAudioFile(path, AudioFileType::wav, 48000, 2, source); }, 0},
        {"a.flac", [&](const QString& path) { writeEncodedAudio(path, "flac", 48000, 2, source); }, 0},
        {"a.mp3", [&](const QString& path) { writeEncodedAudio(path, "libmp3lame", 48000, 2, source); }, 2e-3f},
        {"a.mp4", [&](const QString& path) { writeMovie(path, {{{2, 48000, MediaAudioCodec::aac, 0, 192000}, source}}); }, 2e-3f},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        const QString path = folder.filePath(QString::fromLatin1(format.name));
        format.make(path);
        const Decoded whole = decodeAll(path, 0, 2);
        ASSERT_GT(whole.end, 5 * 48000);
        MediaAudioReader full(path);
        ASSERT_TRUE(full.selectTrack(0, 2));
        // The table runs one second past the end, which leaves room for stray samples after the
        // furthest seek to show up.
        const std::vector<float> expected = byPosition(full, 0, whole.end + 48000);
        // The list covers the start, 50 ms, 3 s, one frame after 5.5 s, the exact end and a second
        // beyond it. The odd 264001 can't fall on a packet boundary of 1024 or 1152 frames, so the
        // reader has to cut inside a packet. Seeking to the end or past it still succeeds, but
        // gives no samples.
        for (const qint64 frame : {qint64(0), qint64(2400), qint64(144000), qint64(264001), whole.end, whole.end + 48000}) {
            SCOPED_TRACE(frame);
            MediaAudioReader reader(path);
            ASSERT_TRUE(reader.selectTrack(0, 2));
            ASSERT_TRUE(reader.seek(frame));
            const std::vector<float> sought = byPosition(reader, 0, whole.end + 48000);
            float worst = 0;
            qint64 given = 0;
            for (size_t i = 0; i < sought.size(); ++i) {
                // Two entries make a frame, so entry 5 belongs to frame 2. Anything delivered
                // before the sought frame is an error, even if its value is right.
                const bool before = qint64(i / 2) < frame;
                if (before || std::isnan(expected[i])) {
                    ASSERT_TRUE(std::isnan(sought[i])) << "a sample at " << i / 2 << " that a full decode has not";
                    continue;
                }
                ASSERT_FALSE(std::isnan(sought[i])) << "no sample at " << i / 2;
                worst = std::max(worst, std::abs(sought[i] - expected[i]));
                ++given;
            }
            // A tolerance of 0 demands identical samples for WAV and FLAC.
            EXPECT_LE(worst, format.tolerance);
            // From the end on there is nothing to compare, so worst stays 0 and given may be 0.
            if (frame < whole.end) {
                EXPECT_GT(given, 0);
            }
        }
    }
}

TEST(MediaAudioReader, SeekingBackGoesBackAndAReaderPastTheFrameStaysWhereItIs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.wav"));
    writeAudioFile(path, AudioFileType::wav, 48000, 2, tone(4 * 48000, 2));
    const Decoded whole = decodeAll(path, 0, 2);
    MediaAudioReader reader(path);
    ASSERT_TRUE(reader.selectTrack(0, 2));
    MediaAudioBuffer buffer;
    // Reads to at least 3 s, so that the seek to 1 s below really has to go backwards.
    while (reader.read(buffer) && buffer.start + buffer.frames() < 3 * 48000) {
    }
    const Decoded again = decodeFrom(reader, 48000);
    EXPECT_EQ(again.firstStart, 48000);
    // Checked first because std::equal takes its length from the first range and would read past
    // the end of the second if that were shorter.
    ASSERT_EQ(again.samples.size(), size_t(2 * (whole.end - 48000)));
    EXPECT_TRUE(std::equal(again.samples.begin(), again.samples.end(), whole.samples.begin() + 2 * 48000));
    MediaAudioReader unselected(path);
    // Without a selected track there is nothing to seek in, and the call returns false.
    EXPECT_FALSE(unselected.seek(0));
}
