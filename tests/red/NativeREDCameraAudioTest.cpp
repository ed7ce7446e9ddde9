#include "NativeREDTestSupport.h"

#include "red/NativeREDMedia.h"
#include "red/REDSourceError.h"

#include "model/REDMediaError.h"
#include "model/REDRawSettings.h"

#include "platform/media/AudioFile.h"

#include "base/Cancellation.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <unistd.h>
#include <vector>

using NativeREDTest::await;
using REDTest::ClipSpec;
using REDTest::standin;

namespace {

// Refusals for channel count, rate and missing samples share this one text, in the direct and the
// background call alike.
const QString unsupported = QStringLiteral("This RED clip has no supported camera audio.");

class NativeREDCameraAudioTest : public NativeREDTest::Fixture {
protected:
    std::shared_ptr<NativeREDSource> open(const ClipSpec& spec, const QString& name = QStringLiteral("clip"))
    {
        return NativeREDMedia::open(clip(folder(name), QStringLiteral("clip.R3D"), spec));
    }

    QString cache() const { return folder() + QStringLiteral("/RED-native-audio"); }
    // The name is the key alone, so two sources with equal keys share one file.
    QString target(const NativeREDSource& source) const { return cache() + QLatin1Char('/') + source.key() + ".caf"; }
    // Hidden files are listed too, so a temporary file with a leading dot would also show. A
    // folder that does not exist gives an empty list.
    QStringList cacheEntries() const { return QDir(cache()).entryList(QDir::Files | QDir::Hidden); }

    // A float CAF of `frames` silent frames.
    static void writeCaf(const QString& path, int rate, int channels, qint64 frames)
    {
        AudioFileWriter writer(path, AudioFileType::caf, rate, channels);
        const std::vector<float> silence(size_t(frames * channels), 0.0f);
        // The count is in frames, not floats: 999 stereo frames take 1998 floats from the buffer.
        writer.writeInterleaved(silence.data(), frames);
        writer.close();
    }

    // A file that cannot be opened gives an empty array, so a deleted file compares unequal to its
    // earlier, non-empty contents.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Stand-in audio word (interleaved index i): the first three are fixed, then frame * 256 + channel.
    static float expectedSample(qint64 frame, int channel, int channels)
    {
        // The fixed words go by interleaved index, not by frame: a mono clip has them in frames 0
        // to 2, a three-channel clip has all of them in frame 0.
        const qint64 index = frame * channels + channel;
        const qint32 words[] = {qint32(0x80000000u), 0x7FFFFFFF, 0x00000100};
        const qint32 word = index < 3 ? words[index] : qint32(frame * 256 + channel);
        // The factor is 2^-31, which scales a 32-bit word to the range -1 to 1. 0x80000000 gives
        // exactly -1, 0x7FFFFFFF rounds up to 1 as a float, and 0x100 gives 2^8 / 2^31 = 2^-23.
        return float(double(word) * 4.656612873077393e-10);
    }
};

TEST_F(NativeREDCameraAudioTest, ExtractsTheWholeClipInBlocksAndReusesTheFile)
{
    ClipSpec spec;
    spec.audioChannels = 1;
    spec.audioSamples = 2 * 65536 + 1000;
    spec.sampleRate = 44100;
    const auto source = open(spec);
    // Counts are compared with a baseline, so decodes made before this point do not matter.
    const qint64 decodes = standin().count("audioDecodes");

    const QUrl url = source->writeAudio(folder());
    EXPECT_EQ(url, QUrl::fromLocalFile(target(*source)));
    // 132072 frames in blocks of 65536 make two full blocks and a last one of 1000, hence three
    // decodes.
    EXPECT_EQ(standin().count("audioDecodes"), decodes + 3);
    EXPECT_EQ(cacheEntries(), QStringList{source->key() + ".caf"});

    AudioFileReader reader(url.toLocalFile());
    EXPECT_EQ(reader.type(), AudioFileType::caf);
    EXPECT_EQ(reader.channels(), 1);
    EXPECT_EQ(reader.sampleRate(), 44100);
    // Must stop the test on a mismatch, because the fixed indexes below, up to 132071, would run
    // past a shorter buffer.
    ASSERT_EQ(reader.frameCount(), 2 * 65536 + 1000);
    std::vector<float> samples(size_t(reader.frameCount()));
    ASSERT_EQ(reader.readInterleaved(samples.data(), reader.frameCount()), reader.frameCount());
    EXPECT_EQ(samples[0], -1.0f);
    EXPECT_EQ(samples[1], 1.0f);
    EXPECT_EQ(samples[2], std::ldexp(1.0f, -23));
    // 65535 and 65536 lie on either side of the first block border, 131072 starts the short block
    // and 132071 is the last frame, so a block written at the wrong offset shows up.
    for (const qint64 frame : {qint64(3), qint64(65535), qint64(65536), qint64(131072), qint64(132071)})
        EXPECT_EQ(samples[size_t(frame)], expectedSample(frame, 0, 1)) << frame;

    // The same key: the file is reused without decoding.
    EXPECT_EQ(source->writeAudio(folder()), url);
    EXPECT_EQ(standin().count("audioDecodes"), decodes + 3);
}

TEST_F(NativeREDCameraAudioTest, ChannelsAreInterleavedInOrder)
{
    ClipSpec spec;
    spec.audioChannels = 3;
    spec.audioSamples = 500;
    spec.sampleRate = 48000;
    const auto source = open(spec);
    AudioFileReader reader(source->writeAudio(folder()).toLocalFile());
    ASSERT_EQ(reader.channels(), 3);
    ASSERT_EQ(reader.frameCount(), 500);
    std::vector<float> samples(500 * 3);
    reader.readInterleaved(samples.data(), 500);
    // From frame 1 on the low byte of the word is the channel: frame 1 holds 256, 257 and 258.
    // Swapped channels or a planar layout would give other values.
    for (const qint64 frame : {0, 1, 250, 499}) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(samples[size_t(frame * 3 + channel)], expectedSample(frame, channel, 3)) << frame << "/" << channel;
    }
}

TEST_F(NativeREDCameraAudioTest, OnlyOneToThirtyTwoChannelsAtOneTo384000HertzAreExtracted)
{
    struct Case {
        const char* what;
        int channels;
        int rate;
        qint64 samples;
        bool accepted;
    };
    const Case cases[] = {
        {"32 channels", 32, 48000, 10, true},      {"384 kHz", 2, 384000, 10, true}, {"1 Hz", 1, 1, 10, true},
        {"33 channels", 33, 48000, 10, false},     {"400 kHz", 2, 400000, 10, false}, {"no channels", 0, 48000, 10, false},
        {"no rate", 2, 0, 10, false},              {"no samples", 2, 48000, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ClipSpec spec;
        spec.audioChannels = test.channels;
        spec.sampleRate = test.rate;
        spec.audioSamples = test.samples;
        // A folder per case keeps the clips apart, since they all have the same file name.
        const auto source = open(spec, QString::fromLatin1(test.what));
        if (test.accepted) {
            AudioFileReader reader(source->writeAudio(folder()).toLocalFile());
            EXPECT_EQ(reader.channels(), test.channels);
            EXPECT_EQ(reader.sampleRate(), test.rate);
            EXPECT_EQ(reader.frameCount(), test.samples);
        } else {
            EXPECT_EQ(failureMessage<REDMediaError>([&] { source->writeAudio(folder()); }), unsupported);
            EXPECT_FALSE(QFile::exists(target(*source)));
        }
    }
}

TEST_F(NativeREDCameraAudioTest, AFileThatDiffersIsReplaced)
{
    ClipSpec spec;
    spec.audioChannels = 2;
    spec.audioSamples = 1000;
    spec.sampleRate = 48000;
    const auto source = open(spec);
    QDir().mkpath(cache());
    struct Stale {
        const char* what;
        int rate;
        int channels;
        qint64 frames;
    };
    // Each entry differs from the clip's 48000 Hz, 2 channels and 1000 frames in one property, so
    // the comparison of each property is tested alone.
    const Stale stale[] = {{"one frame short", 48000, 2, 999}, {"other rate", 44100, 2, 1000}, {"other channels", 48000, 1, 1000}};
    for (const Stale& file : stale) {
        SCOPED_TRACE(file.what);
        // Overwrites the good file that the previous round left at the same path.
        writeCaf(target(*source), file.rate, file.channels, file.frames);
        const qint64 decodes = standin().count("audioDecodes");
        AudioFileReader reader(source->writeAudio(folder()).toLocalFile());
        EXPECT_EQ(reader.frameCount(), 1000);
        EXPECT_EQ(reader.channels(), 2);
        EXPECT_EQ(reader.sampleRate(), 48000);
        // 1000 frames fit in one block, so a single new decode shows that the stale file was not
        // reused.
        EXPECT_EQ(standin().count("audioDecodes"), decodes + 1);
    }
    // A file that cannot be read as audio must count as stale and be replaced, not make the call
    // fail.
    NativeREDTest::writeFile(target(*source), "not audio");
    EXPECT_EQ(AudioFileReader(source->writeAudio(folder()).toLocalFile()).frameCount(), 1000);
    EXPECT_EQ(cacheEntries(), QStringList{source->key() + ".caf"});
}

TEST_F(NativeREDCameraAudioTest, AFailedExtractionLeavesTheEarlierFileAndNoTemporaryFile)
{
    ClipSpec spec;
    spec.audioSamples = 1000;
    spec.more.insert(QStringLiteral("audioStatus"), 9);
    const auto source = open(spec);
    QDir().mkpath(cache());
    // One frame short of the clip, so the file cannot be reused and the failing extraction really
    // runs.
    writeCaf(target(*source), 48000, 2, 999);
    const QByteArray earlier = contents(target(*source));

    // Both returns must have the same pair type for the lambda's type to be deduced, hence the
    // qint64 cast. If nothing is thrown, code 0 makes the checks below fail.
    const auto [code, message] = [&] {
        try {
            source->writeAudio(folder());
        } catch (const REDSourceError& error) {
            return std::make_pair(error.code(), error.message());
        }
        return std::make_pair(qint64(0), QString());
    }();
    EXPECT_EQ(code, 9);
    EXPECT_EQ(message, QStringLiteral("The RED audio samples could not be read."));
    EXPECT_EQ(contents(target(*source)), earlier);
    EXPECT_EQ(cacheEntries(), QStringList{source->key() + ".caf"});
}

TEST_F(NativeREDCameraAudioTest, AStopEndsTheExtractionWithoutAnyFile)
{
    ClipSpec spec;
    spec.audioChannels = 1;
    spec.audioSamples = 3 * 65536;
    const auto source = open(spec);

    // Stopped before it begins: not even the folder is made.
    std::stop_source early;
    early.request_stop();
    EXPECT_EQ(failureMessage<CancellationError>([&] { source->writeAudio(folder(), early.get_token()); }),
              CancellationError().message());
    EXPECT_FALSE(QFile::exists(cache()));

    // Stopped while the first block waits on the clip: a frame decode of the same clip holds it.
    standin().holdDecodes(1);
    std::thread frame([&] { source->frame(0, REDRawSettings(), 1); });
    standin().waitForHeldDecode();
    std::stop_source stop;
    // A plain QString is enough, because it is written on the writer thread and read only after
    // the join.
    QString outcome;
    std::atomic<bool> finished = false;
    std::thread writer([&] {
        outcome = failureMessage<CancellationError>([&] { source->writeAudio(folder(), stop.get_token()); });
        finished = true;
    });
    // Checking finished as well keeps this loop from spinning forever if the writer ends before a
    // file is seen.
    while (cacheEntries().isEmpty() && !finished) // the temporary file exists: extraction has begun
        std::this_thread::yield();
    // The stop must come before the release. The other way round, the writer could get the clip
    // and finish all three blocks before it sees the stop.
    stop.request_stop();
    standin().holdDecodes(0);
    frame.join();
    writer.join();
    EXPECT_EQ(outcome, CancellationError().message());
    EXPECT_EQ(cacheEntries(), QStringList());
}

TEST_F(NativeREDCameraAudioTest, ReplacingTheFileNeverLeavesTheKeyWithoutOne)
{
    ClipSpec spec;
    spec.audioSamples = 2000;
    const QUrl url = clip(folder("shared"), "clip.R3D", spec);
    // Two open clips with the same key, as when a clip evicted from the cache is still held.
    NativeREDSource first(std::make_unique<VTREDSource>(url.toLocalFile()), NativeREDMedia::fingerprint(url));
    // The file must exist before the watcher starts, or the watcher would count its absence as a
    // gap.
    const QString path = QUrl(first.writeAudio(folder())).toLocalFile();
    NativeREDSource second(std::make_unique<VTREDSource>(url.toLocalFile()), first.key());

    std::atomic<bool> done = false;
    std::atomic<int> missing = 0;
    // Polls the path without pause while the main thread has the file replaced. Deleting the old
    // file before moving the new one into place would open a gap that this loop can hit; a rename
    // over the old name leaves none.
    std::thread watcher([&] {
        while (!done) {
            if (::access(QFile::encodeName(path).constData(), F_OK) != 0)
                ++missing;
        }
    });
    for (int round = 0; round < 50; ++round) {
        QFile::resize(path, 100); // damaged in place: the next writer replaces it
        // Even rounds write through second and odd ones through first, so each replaces a file
        // that the other wrote.
        NativeREDSource& writer = round % 2 ? first : second;
        EXPECT_EQ(writer.writeAudio(folder()).toLocalFile(), path);
    }
    done = true;
    watcher.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(AudioFileReader(path).frameCount(), 2000);
}

TEST_F(NativeREDCameraAudioTest, BackgroundExtractionOpensTheClipFirst)
{
    ClipSpec spec;
    spec.audioSamples = 100;
    const QUrl url = clip(folder("async"), "clip.R3D", spec);
    const auto extracted = await(NativeREDMedia::audioURL(url, folder()));
    ASSERT_TRUE(extracted.value) << extracted.failure.toStdString();
    EXPECT_EQ(*extracted.value, QUrl::fromLocalFile(target(*NativeREDMedia::open(url))));

    ClipSpec wide = spec;
    wide.audioChannels = 33;
    EXPECT_EQ(await(NativeREDMedia::audioURL(clip(folder("wide"), "clip.R3D", wide), folder())).failure, unsupported);
    EXPECT_EQ(await(NativeREDMedia::audioURL(QUrl::fromLocalFile(folder() + "/missing_001.R3D"), folder())).failure,
              QStringLiteral("The original RED file is missing or empty. Relink it before decoding."));

    std::stop_source stop;
    stop.request_stop();
    // The file for this clip is already in the cache folder, yet a stopped request still reports
    // the cancellation and not the URL.
    EXPECT_EQ(await(NativeREDMedia::audioURL(url, folder(), stop.get_token())).failure, CancellationError().message());
}

} // namespace
