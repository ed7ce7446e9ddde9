/*
 * Runs VideoTrackAudioBus::prepare on small generated sound files and reads back the WAV file it
 * returns. A bus is named by a hash of a key text, built from the total duration and the segments
 * with their files' size and date, so tests change an input and watch whether the name changes.
 * The fixture writes sources with a fixed date, rebuilds the expected name and decodes the result.
 * Other tests cover reuse, replacement and failures, after which no partial file may remain.
 */
#include "support/FailureMessage.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"

#include "render/audio/VideoTrackAudioBus.h"

#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "platform/media/AudioFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

namespace {

// A fixed modification time, 1,700,000,000.5 s after 1970.
const QDateTime stampTime = QDateTime::fromMSecsSinceEpoch(1700000000500LL, Qt::UTC);

class VideoTrackAudioBusTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    QString busFolder() const { return folder.filePath("AudioBusCache"); }

    // A 48 kHz stereo (or other) constant file with the fixed modification time.
    QString writeFile(const QString& name, qint64 frames, float level, int sampleRate = 48000)
    {
        const QString path = folder.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, sampleRate, 2, MediaFixtures::constant(frames, {level, level}));
        // The stamp comes after the write, because writing sets the modification time to now and
        // that time is part of the key.
        setStamp(path);
        return path;
    }

    static void setStamp(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stampTime, QFileDevice::FileModificationTime));
    }

    static VideoAudioRenderSegment segment(const QString& path, double duration, double position = 0)
    {
        VideoAudioRenderSegment result;
        result.url = QUrl::fromLocalFile(path);
        result.duration = duration;
        result.position = position;
        return result;
    }

    // Hashes a key text written out by the test, so a changed field order or number format shows
    // up as a different name.
    static QString busName(const QString& keyText)
    {
        return QStringLiteral("Bus-") + Hashing::sha256Hex(keyText) + QStringLiteral(".wav");
    }

    // Hidden files are listed too, since the temporary file's name starts with a dot (.bus-*.wav)
    // and a leftover would otherwise go unseen.
    QStringList busFiles() const { return QDir(busFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    static std::vector<float> samples(const QString& path)
    {
        AudioFileReader reader(path);
        EXPECT_EQ(reader.sampleRate(), 48000);
        EXPECT_EQ(reader.channels(), 2);
        std::vector<float> all(size_t(reader.frameCount() * 2));
        reader.readInterleaved(all.data(), reader.frameCount());
        return all;
    }
};

} // namespace

TEST_F(VideoTrackAudioBusTest, AnEmptyListGivesASilentBusNamedByTheFirstTwoLines)
{
    const QUrl bus = VideoTrackAudioBus::prepare({}, 2.5, folder.path());
    // With no segments the key ends right after the duration: line breaks stand between the lines,
    // not after the last.
    EXPECT_EQ(QFileInfo(bus.toLocalFile()).fileName(), busName("continuous-track-bus-v1\n2.5"));
    EXPECT_EQ(QFileInfo(bus.toLocalFile()).absolutePath(), busFolder());
    const std::vector<float> all = samples(bus.toLocalFile());
    EXPECT_EQ(all.size(), size_t(2 * 120000));
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](float s) { return s == 0; }));
    EXPECT_EQ(busFiles(), QStringList{QFileInfo(bus.toLocalFile()).fileName()});
}

TEST_F(VideoTrackAudioBusTest, TheKeyListsEverySegmentFieldAndTheFileStamp)
{
    const QString a = writeFile("a.wav", 48000, 0.6f);
    const QString b = writeFile("b.wav", 48000, 0.7f);
    // The detour through sub must vanish from the key, which is expected to hold the plain path of
    // a.wav.
    VideoAudioRenderSegment first = segment(folder.filePath("sub/../a.wav"), 0.5, 0.25);
    first.sourceStart = 0.125;
    first.gain = 2;
    first.fadeIn = 0.1;
    first.fadeOut = 0.00001;
    first.voices = {{1.5, 3.25}, {10, 12}};
    const VideoAudioRenderSegment second = segment(b, 1);
    QDir(folder.path()).mkdir("sub");

    const QUrl bus = VideoTrackAudioBus::prepare({first, second}, 30, folder.path());
    // After the path come size, modification time in seconds, source start, duration, position,
    // gain, both fades and the voice ranges. Whole numbers keep a decimal (2 gives 2.0) and
    // 0.00001 gives 1e-05. arg() is applied to the literal alone, so a percent sign in a path is
    // not taken for a placeholder.
    const QString expected = QStringLiteral("continuous-track-bus-v1\n30.0\n") + a
        + QStringLiteral("|%1|1700000000.5|0.125|0.5|0.25|2.0|0.1|1e-05|1.5:3.25,10.0:12.0\n").arg(QFileInfo(a).size()) + b
        + QStringLiteral("|%1|1700000000.5|0.0|1.0|0.0|1.0|0.0|0.0|").arg(QFileInfo(b).size());
    EXPECT_EQ(QFileInfo(bus.toLocalFile()).fileName(), busName(expected));

    // The samples are the unclamped sum at master gain 1, exactly 30 s long.
    const std::vector<float> all = samples(bus.toLocalFile());
    ASSERT_EQ(all.size(), size_t(2 * 30 * 48000));
    // Frame 24,000 is 0.5 s. The first segment covers 0.25 to 0.75 s and its 0.1 s fade-in has
    // ended, so it adds 0.6 * 2 to the second one's 0.7, giving 1.9.
    EXPECT_FLOAT_EQ(all[2 * 24000], 0.6f * 2 + 0.7f); // both at full level, above 1
    EXPECT_FLOAT_EQ(all[2 * 40000], 0.7f);
    EXPECT_EQ(all[2 * 48000], 0.0f);
}

TEST_F(VideoTrackAudioBusTest, AValidBusIsReusedAndAnInvalidOneRenderedAgain)
{
    const QString a = writeFile("a.wav", 48000, 0.5f);
    const QList<VideoAudioRenderSegment> segments{segment(a, 1)};
    const QString bus = VideoTrackAudioBus::prepare(segments, 1, folder.path()).toLocalFile();

    // A valid file is trusted by name: a marked sample survives the second call.
    {
        QFile file(bus);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The last four bytes are one channel of the last frame. Overwriting them keeps size and
        // format, and the end of the block closes the file, so the marker is written out before
        // the next call.
        ASSERT_TRUE(file.seek(file.size() - 4));
        const float marker = 0.125f;
        file.write(reinterpret_cast<const char*>(&marker), 4);
    }
    EXPECT_EQ(VideoTrackAudioBus::prepare(segments, 1, folder.path()).toLocalFile(), bus);
    EXPECT_EQ(samples(bus).back(), 0.125f);

    // A shortened bus, then one at another rate, are replaced.
    ASSERT_TRUE(QFile(bus).resize(QFileInfo(bus).size() - 8));
    // Eight bytes are one frame of two floats, so a bus of 47,999 frames instead of 48,000 is
    // already refused.
    EXPECT_EQ(VideoTrackAudioBus::prepare(segments, 1, folder.path()).toLocalFile(), bus);
    EXPECT_EQ(samples(bus).size(), size_t(2 * 48000));
    EXPECT_EQ(samples(bus).back(), 0.5f);

    // Frame count and channels are those of the real bus, which leaves the rate to give it away.
    MediaFixtures::writeAudioFile(bus, AudioFileType::wav, 44100, 2, MediaFixtures::constant(48000, {0, 0}));
    EXPECT_EQ(VideoTrackAudioBus::prepare(segments, 1, folder.path()).toLocalFile(), bus);
    EXPECT_EQ(AudioFileReader(bus).sampleRate(), 48000);
    EXPECT_EQ(samples(bus).back(), 0.5f);
    EXPECT_EQ(busFiles(), QStringList{QFileInfo(bus).fileName()});
}

TEST_F(VideoTrackAudioBusTest, AnyChangeGivesANewBusAndKeepsTheOld)
{
    const QString a = writeFile("a.wav", 48000, 0.5f);
    const VideoAudioRenderSegment base = segment(a, 0.5);
    const QString original = VideoTrackAudioBus::prepare({base}, 1, folder.path()).toLocalFile();

    VideoAudioRenderSegment moved = base;
    moved.position = 0.25;
    VideoAudioRenderSegment voiced = base;
    voiced.voices = {{0.1, 0.2}};
    QStringList seen{original};
    for (const VideoAudioRenderSegment& changed : {moved, voiced}) {
        const QString bus = VideoTrackAudioBus::prepare({changed}, 1, folder.path()).toLocalFile();
        EXPECT_FALSE(seen.contains(bus));
        seen << bus;
    }
    seen << VideoTrackAudioBus::prepare({base}, 1.5, folder.path()).toLocalFile();
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stampTime.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    seen << VideoTrackAudioBus::prepare({base}, 1, folder.path()).toLocalFile();
    // Five calls, five names: original, moved, voiced, longer and restamped. The set drops
    // duplicates, so this also compares the last two, which the loop did not check.
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 5);
    for (const QString& bus : seen)
        EXPECT_TRUE(QFileInfo::exists(bus)) << bus.toStdString();
}

TEST_F(VideoTrackAudioBusTest, ASegmentAtTheWrongRateFailsEvenWithTheBusInPlace)
{
    const QString a = writeFile("a.wav", 48000, 0.5f);
    const QList<VideoAudioRenderSegment> segments{segment(a, 1)};
    const QString bus = VideoTrackAudioBus::prepare(segments, 1, folder.path()).toLocalFile();
    // Same size and date, so the same key: only the rate differs.
    writeFile("a.wav", 48000, 0.5f, 44100);
    // The segments are checked even when a stored bus matches; otherwise the unchanged key would
    // return the old bus without an error.
    EXPECT_EQ(failureMessage([&] { VideoTrackAudioBus::prepare(segments, 1, folder.path()); }),
              QStringLiteral("Prepare a final-quality audio render before exporting."));
    EXPECT_TRUE(QFileInfo::exists(bus));
}

TEST_F(VideoTrackAudioBusTest, ACancelledOrFailedRenderLeavesNoFile)
{
    const QString a = writeFile("a.wav", 48000, 0.5f);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(VideoTrackAudioBus::prepare({segment(a, 1)}, 1, folder.path(), stop.get_token()), CancellationError);
    EXPECT_THROW(VideoTrackAudioBus::prepare({segment(folder.filePath("missing.wav"), 1)}, 1, folder.path()),
                 UserFacingError);
    EXPECT_TRUE(busFiles().isEmpty()) << busFiles().join(", ").toStdString();
}

TEST_F(VideoTrackAudioBusTest, AFailureHalfwayThroughTheBusLeavesNoFile)
{
    const QString a = writeFile("a.wav", 2 * 48000, 0.5f);
    // The observer captures locals of this test by reference, so it must be gone however the test
    // is left, including by an exception.
    const auto clearObserver = qScopeGuard([] { VideoTrackAudioBus::setBlockObserver({}); });
    std::stop_source stop;
    // Optional so that the limit can start in the middle of a render and end with reset(). The
    // whole bus needs 2 * 48,000 * 2 * 4 = 768,000 bytes, far above the 65,536 allowed.
    std::optional<FileSizeLimit> full;
    const struct {
        const char* name;
        std::function<void(const QString&)> afterFirstBlock;
        QString sentence;
    } cases[] = {
        {"a stop is requested", [&](const QString&) { stop.request_stop(); }, "The operation was cancelled."},
        {"the temporary file is removed by another program", [](const QString& temporary) { QFile::remove(temporary); },
         "The continuous track bus did not finish rendering."},
        {"the disk fills", [&](const QString&) { full.emplace(64 * 1024); }, "The audio file “.bus-*.wav” could not be written."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // A stop request cannot be withdrawn, so every case gets a new source. The lambda holds
        // stop by reference and sees the new one.
        stop = std::stop_source();
        bool begun = false, temporaryWasThere = false;
        VideoTrackAudioBus::setBlockObserver([&](const QString& temporary) {
            // Later blocks return here, so the failure is caused once, after the first block.
            if (std::exchange(begun, true))
                return;
            temporaryWasThere = QFileInfo::exists(temporary);
            each.afterFirstBlock(temporary);
        });
        const QString message =
            failureMessage([&] { VideoTrackAudioBus::prepare({segment(a, 2)}, 2, folder.path(), stop.get_token()); });
        full.reset();
        EXPECT_TRUE(temporaryWasThere);
        EXPECT_TRUE(QRegularExpression(QRegularExpression::wildcardToRegularExpression(each.sentence)).match(message).hasMatch())
            << message.toStdString();
        EXPECT_TRUE(busFiles().isEmpty()) << busFiles().join(", ").toStdString();
    }

    // Without a failure the same bus renders whole.
    VideoTrackAudioBus::setBlockObserver({});
    const QString bus = VideoTrackAudioBus::prepare({segment(a, 2)}, 2, folder.path()).toLocalFile();
    EXPECT_EQ(samples(bus).size(), size_t(2 * 2 * 48000));
}
