/*
 * Writes WAV and CAF files into temporary folders, reads them back and compares samples, positions
 * and frame counts. Some tests alter the file between the two steps, by cutting its end or
 * patching header bytes at fixed offsets, to see what the reader makes of it. Counts passed to the
 * reader and writer are frames, one sample per channel, while the vectors are sized in samples. A
 * writer is closed before its file is examined, and probing gives a second opinion on the finished
 * files.
 */
#include "support/MediaFixtures.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// One round-trip case. The writer is told the type, but the reader gets only the path and must
// work the type out.
struct Format {
    AudioFileType type;
    const char* extension;
    int channels;
};

class AudioFileRoundTrip : public ::testing::TestWithParam<Format> {
protected:
    // Each case gets a fixture of its own, so the folder is fresh, and it is deleted with the
    // fixture.
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("a.") + QLatin1String(GetParam().extension)); }
};

} // namespace

TEST_P(AudioFileRoundTrip, WritesAndReadsTheSameSamples)
{
    const Format format = GetParam();
    const std::vector<float> samples = MediaFixtures::tone(10000, format.channels, 44100);
    {
        AudioFileWriter writer(path(), format.type, 44100, format.channels);
        // Written in two pieces: interleaved, then planar.
        writer.writeInterleaved(samples.data(), 6000);
        std::vector<std::vector<float>> planes(size_t(format.channels), std::vector<float>(4000));
        std::vector<const float*> pointers;
        for (int c = 0; c < format.channels; ++c) {
            // Picks one channel out of the interleaved samples, starting after the 6000 frames
            // already written: in stereo, the first value of channel 1 is sample 12001.
            for (int i = 0; i < 4000; ++i)
                planes[size_t(c)][size_t(i)] = samples[size_t(6000 + i) * size_t(format.channels) + size_t(c)];
            pointers.push_back(planes[size_t(c)].data());
        }
        writer.writePlanar(pointers.data(), 4000);
        // The position adds up across both layouts and counts frames, so it is 10000 whatever the
        // channel count.
        EXPECT_EQ(writer.framePosition(), 10000);
        writer.close();
    }

    AudioFileReader reader(path());
    EXPECT_EQ(reader.type(), format.type);
    EXPECT_EQ(reader.sampleRate(), 44100);
    EXPECT_EQ(reader.channels(), format.channels);
    ASSERT_EQ(reader.frameCount(), 10000);
    std::vector<float> back(samples.size() + 8 * size_t(format.channels));
    // Asking for more frames than remain returns just the 10000 there are, and the read after that
    // returns 0.
    EXPECT_EQ(reader.readInterleaved(back.data(), 20000), 10000);
    back.resize(samples.size());
    // Exact equality is intended: float samples must come back without any conversion or rounding.
    EXPECT_EQ(back, samples);
    EXPECT_EQ(reader.readInterleaved(back.data(), 10), 0);

    // FFmpeg reads the file the same way.
    const MediaAssetInfo info = MediaAsset::probe(path());
    ASSERT_EQ(info.audioTracks().size(), 1);
    EXPECT_EQ(info.audioTracks()[0].channels, format.channels);
    EXPECT_EQ(info.audioTracks()[0].sampleRate, 44100);
    // The tolerance amounts to about four frames at this rate.
    EXPECT_NEAR(info.duration, 10000.0 / 44100, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Formats, AudioFileRoundTrip,
                         ::testing::Values(Format{AudioFileType::wav, "wav", 1}, Format{AudioFileType::wav, "wav", 2},
                                           Format{AudioFileType::wav, "wav", 6}, Format{AudioFileType::caf, "caf", 1},
                                           Format{AudioFileType::caf, "caf", 2}, Format{AudioFileType::caf, "caf", 6}));

TEST(AudioFile, PlanarReadsSplitChannels)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("b.caf");
    MediaFixtures::writeAudioFile(path, AudioFileType::caf, 48000, 2, MediaFixtures::constant(5000, {0.25f, -0.75f}));
    AudioFileReader reader(path);
    // The planes are longer than the file and filled with 9, a value the file does not contain, so
    // any write beyond frame 5000 shows up.
    std::vector<float> left(6000, 9), right(6000, 9);
    float* planes[] = {left.data(), right.data()};
    EXPECT_EQ(reader.readPlanar(planes, 6000), 5000);
    EXPECT_EQ(left[0], 0.25f);
    EXPECT_EQ(left[4999], 0.25f);
    EXPECT_EQ(right[4999], -0.75f);
    EXPECT_EQ(left[5000], 9); // untouched past the end
    EXPECT_EQ(reader.framePosition(), 5000);
}

TEST(AudioFile, ATruncatedFileReportsOnlyTheFramesItHolds)
{
    QTemporaryDir folder;
    for (const char* name : {"c.wav", "c.caf"}) {
        const QString path = folder.filePath(name);
        const AudioFileType type = QString(name).endsWith("wav") ? AudioFileType::wav : AudioFileType::caf;
        MediaFixtures::writeAudioFile(path, type, 48000, 2, MediaFixtures::constant(1000, {0.5f, 0.5f}));
        QFile file(path);
        // A stereo float frame takes 8 bytes. Removing 100 frames and 3 bytes leaves 899 whole
        // frames and 5 stray bytes, which must not count as a frame, although the header still
        // promises 1000.
        ASSERT_TRUE(file.resize(file.size() - 8 * 100 - 3));
        EXPECT_EQ(AudioFileReader(path).frameCount(), 899) << name;
    }
}

TEST(AudioFile, AnUnfinishedCafHeaderReadsToTheEndOfTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("d.caf");
    MediaFixtures::writeAudioFile(path, AudioFileType::caf, 48000, 1, MediaFixtures::constant(300, {0.5f}));
    // Mark the data length as unknown, as a writer that never finished leaves it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Skips the 8-byte file header, the description chunk's 12-byte header and 32-byte body, and
    // the 4-byte name of the data chunk, landing on its length. The offset holds only while the
    // data chunk directly follows the description.
    ASSERT_TRUE(file.seek(8 + 12 + 32 + 4));
    // Eight 0xFF bytes read as -1 in the signed 64-bit length. The reader must then go by the
    // file's size and leave out the 4-byte edit count ahead of the samples, which would otherwise
    // pass for a 301st mono frame.
    file.write(QByteArray(8, char(0xFF)));
    file.close();
    EXPECT_EQ(AudioFileReader(path).frameCount(), 300);
}

TEST(AudioFile, RejectsFilesThatAreNotFloatWavOrCaf)
{
    QTemporaryDir folder;
    const QString text = folder.filePath("e.wav");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not audio at all");
    file.close();
    // The braces matter: with parentheses the statement would declare a variable called text
    // instead of opening the file.
    EXPECT_THROW(AudioFileReader{text}, MediaError);
    EXPECT_THROW(AudioFileReader{folder.filePath("missing.caf")}, MediaError);

    // 16-bit integer WAV: a valid file, but not the float format.
    const QString integer = folder.filePath("f.wav");
    MediaFixtures::writeAudioFile(integer, AudioFileType::wav, 48000, 2, MediaFixtures::constant(10, {0, 0}));
    QFile wav(integer);
    ASSERT_TRUE(wav.open(QIODevice::ReadWrite));
    // Byte 20 holds the format tag, after the 12-byte RIFF header and the 8-byte chunk header.
    // Nothing else in the file changes, so the tag alone must cause the rejection.
    ASSERT_TRUE(wav.seek(20));
    // The length is given explicitly because the second byte is zero and would otherwise end the
    // string.
    wav.write(QByteArray("\x01\x00", 2)); // integer PCM tag
    wav.close();
    EXPECT_THROW(AudioFileReader{integer}, MediaError);

    EXPECT_THROW(AudioFileWriter(folder.filePath("g.wav"), AudioFileType::wav, 48000, 0), MediaError);
    EXPECT_THROW(AudioFileWriter(folder.filePath("no/such/folder.wav"), AudioFileType::wav, 48000, 2), MediaError);
}

TEST(AudioFile, SeekMovesTheReadPositionInBothFormats)
{
    QTemporaryDir folder;
    for (const char* name : {"s.wav", "s.caf"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        const AudioFileType type = QString(name).endsWith("wav") ? AudioFileType::wav : AudioFileType::caf;
        // Makes 1000 stereo frames whose samples equal their own index, so a frame identifies
        // itself: frame 700 holds 1400 and 1401.
        std::vector<float> samples(2000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = float(i);
        MediaFixtures::writeAudioFile(path, type, 48000, 2, samples);
        AudioFileReader reader(path);
        float frame[4] = {};
        // The targets jump forward, back, to the last two frames and back to the start, so a
        // reader that only moves forward fails.
        for (const qint64 target : {qint64(700), qint64(3), qint64(998), qint64(0)}) {
            reader.seek(target);
            EXPECT_EQ(reader.framePosition(), target);
            ASSERT_EQ(reader.readInterleaved(frame, 2), std::min<qint64>(2, 1000 - target));
            EXPECT_EQ(frame[0], float(2 * target));
            EXPECT_EQ(frame[1], float(2 * target + 1));
        }
        // The frame count itself is a valid target, just behind the last frame.
        reader.seek(1000);
        EXPECT_EQ(reader.readInterleaved(frame, 2), 0);
        reader.seek(5000); // past the end: nothing to read
        EXPECT_EQ(reader.readInterleaved(frame, 2), 0);
        EXPECT_THROW(reader.seek(-1), MediaError);
    }
}

TEST(AudioFile, SeekNoticesAFileCutShortAfterOpening)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("cut.wav");
    MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 2, MediaFixtures::constant(1000, {0.5f, 0.5f}));
    AudioFileReader reader(path);
    ASSERT_EQ(reader.frameCount(), 1000);
    QFile file(path);
    // Drops 400 frames of 8 bytes while the reader is open, leaving 600.
    ASSERT_TRUE(file.resize(file.size() - 8 * 400));
    std::vector<float> samples(2 * 300);
    // Seeking is what makes the reader measure the file again: the count falls from 1000 to 600,
    // and from frame 500 only 100 of the 300 requested frames remain.
    reader.seek(500);
    EXPECT_EQ(reader.frameCount(), 600);
    EXPECT_EQ(reader.readInterleaved(samples.data(), 300), 100);
}

TEST(AudioFile, SixteenBitWavHasAPlainPcmHeaderCompletedAtClose)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.wav"));
    std::vector<qint16> samples(4800);
    // Builds a sawtooth from -10000 to 9900 in steps of 100, repeating every 200 samples and well
    // inside the 16-bit range.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qint16(int(i % 200) * 100 - 10000);
    {
        AudioFileWriter writer(path, AudioFileType::wav, 48000, 1, AudioSampleFormat::int16, AudioFileCreation::newOnly);
        writer.writeInterleaved(samples.data(), 1800);
        writer.writeInterleaved(samples.data() + 1800, 3000);
        // Float samples are refused by a 16-bit writer, and the size check below shows that the
        // refused call added no bytes.
        EXPECT_THROW(writer.writeInterleaved(MediaFixtures::tone(10, 1).data(), 10), MediaError);
        writer.close();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A 44-byte header and 4800 samples of 2 bytes. This must hold before the fixed offsets below
    // are read.
    ASSERT_EQ(bytes.size(), 44 + 9600);
    const auto le32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto le16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF length leaves out its own first 8 bytes, so 36 of the header's 44 count.
    EXPECT_EQ(le32(4), 36u + 9600u);
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(16), 16u);
    EXPECT_EQ(le16(20), 1);      // integer PCM
    EXPECT_EQ(le16(22), 1);      // channels
    EXPECT_EQ(le32(24), 48000u); // rate
    EXPECT_EQ(le32(28), 96000u); // bytes per second
    EXPECT_EQ(le16(32), 2);      // block
    EXPECT_EQ(le16(34), 16);     // bits
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(le32(40), 9600u);
    EXPECT_EQ(std::memcmp(bytes.constData() + 44, samples.data(), 9600), 0);

    const MediaAssetInfo info = MediaAsset::probe(path);
    ASSERT_EQ(info.audioTracks().size(), 1);
    EXPECT_EQ(info.audioTracks()[0].sampleRate, 48000);
    EXPECT_EQ(info.audioTracks()[0].channels, 1);
    EXPECT_NEAR(info.duration, 0.1, 1e-4);
}

TEST(AudioFile, ANewOnlyWriterNeverReplacesAFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.wav"));
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier take");
    existing.close();
    // The exception alone is not enough: a writer could empty the file first and then throw, so
    // the old content is read back afterwards.
    EXPECT_THROW(AudioFileWriter(path, AudioFileType::wav, 48000, 1, AudioSampleFormat::int16, AudioFileCreation::newOnly),
                 MediaError);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "earlier take");
    // 16-bit samples are written to WAV only.
    EXPECT_THROW(AudioFileWriter(folder.filePath(QStringLiteral("a.caf")), AudioFileType::caf, 48000, 1,
                                 AudioSampleFormat::int16),
                 MediaError);
}
