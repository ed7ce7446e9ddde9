#include "platform/media/MediaAudioCapture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr qint64 rate = MediaAudioCapture::sampleRate;
constexpr qint64 block = rate * MediaAudioCapture::blockMilliseconds / 1000; // 1,920 frames

// Hands over blocks of the sizes and at the times a test chooses. Each frame it ever hands over
// carries its own number (modulo 30,000), so a file shows which frames it kept.
class HandingSource final : public MediaAudioCaptureSource {
public:
    explicit HandingSource(qint64* clock) : m_clock(clock) {}

    QByteArray read() override { return std::exchange(m_waiting, {}); }
    qint64 nanoseconds() const override { return *m_clock; }
    void stop() override {}

    // Hands over the next `frames` frames at once.
    void hand(qint64 frames)
    {
        for (qint64 index = 0; index < frames; ++index) {
            const qint16 sample = qint16(m_handed++ % 30000);
            m_waiting.append(reinterpret_cast<const char*>(&sample), sizeof sample);
        }
        emit soundArrived();
    }

private:
    qint64* m_clock;
    qint64 m_handed = 0;
    QByteArray m_waiting;
};

// A capture of a handing source on a clock the test sets, recording one take into a fresh folder.
struct Take {
    Take()
    {
        auto made = std::make_unique<HandingSource>(&clock);
        source = made.get();
        capture = MediaAudioCapture::of(std::move(made));
        QObject::connect(capture, &MediaAudioCapture::fileFinished,
                         [this](const QString&, const QString& error) { finished.append(error); });
    }
    ~Take() { capture->stop(); }
    Take(const Take&) = delete;
    Take& operator=(const Take&) = delete;

    void at(qint64 milliseconds) { clock = start + milliseconds * 1000000; }

    // Starts the take at the clock's start.
    void record()
    {
        clock = start;
        path = folder.filePath(QStringLiteral("take.wav"));
        capture->startRecording(path);
        EXPECT_TRUE(finished.isEmpty());
    }

    // Hands over 40 ms blocks, each at the moment its last frame was heard, after `from` up to `to` ms.
    void blocksUntil(qint64 from, qint64 to)
    {
        for (qint64 milliseconds = from + 40; milliseconds <= to; milliseconds += 40) {
            at(milliseconds);
            source->hand(block);
        }
    }

    // The samples of the take's file.
    std::vector<qint16> samples() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        const qsizetype data = bytes.indexOf("data");
        if (data < 0 || bytes.size() < data + 8)
            return {};
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + data + 4);
        std::vector<qint16> samples(std::min<qsizetype>(size, bytes.size() - data - 8) / qsizetype(sizeof(qint16)));
        if (!samples.empty())
            std::memcpy(samples.data(), bytes.constData() + data + 8, samples.size() * sizeof(qint16));
        return samples;
    }

    QTemporaryDir folder;
    QString path;
    const qint64 start = 5'000'000'000;
    qint64 clock = 0;
    HandingSource* source = nullptr;
    MediaAudioCapture* capture = nullptr;
    QStringList finished;
};

// Fails unless `count` samples from `offset` on are the handed frames numbered from `first`.
void expectFrames(const std::vector<qint16>& samples, size_t offset, size_t count, qint64 first)
{
    ASSERT_LE(offset + count, samples.size());
    for (size_t index = 0; index < count; ++index)
        ASSERT_EQ(samples[offset + index], qint16((first + qint64(index)) % 30000)) << "sample " << offset + index;
}

// Sound buffered before the take is dropped; 40 ms blocks then fill the take, which ends as soon as
// the sound up to its stop has arrived, exactly as long as its time.
TEST(MediaAudioCapture, BlocksOfFortyMillisecondsFillTheTimeBetweenStartAndStop)
{
    Take take;
    take.source->hand(3 * block);
    take.record();
    take.blocksUntil(0, 960);
    EXPECT_EQ(take.capture->meter()->framesWritten.load(), 24 * block);
    take.at(1000);
    take.capture->stopRecording();
    EXPECT_TRUE(take.finished.isEmpty()); // the last 40 ms are on their way
    take.at(1010);
    take.source->hand(block);
    ASSERT_EQ(take.finished, QStringList{QString()});

    const std::vector<qint16> recorded = take.samples();
    ASSERT_EQ(recorded.size(), size_t(rate));
    expectFrames(recorded, 0, recorded.size(), 3 * block);
    take.source->hand(block); // after the file was closed
    EXPECT_EQ(take.finished.size(), 1);
    EXPECT_EQ(take.samples().size(), size_t(rate));
}

// A server that holds seconds of sound hands them over in one block that reaches back before the
// take's start: the block keeps only its newest frames, as many as the time since the start.
TEST(MediaAudioCapture, AFirstBlockReachingBackBeforeTheStartKeepsItsNewestSound)
{
    Take take;
    take.record();
    take.at(480);
    take.source->hand(rate * 5 / 2); // 2.5 s heard by 0.48 s after the start
    EXPECT_EQ(take.capture->meter()->framesWritten.load(), 12 * block);
    take.blocksUntil(480, 1000);
    take.at(1000);
    take.capture->stopRecording();
    ASSERT_EQ(take.finished, QStringList{QString()});

    const std::vector<qint16> recorded = take.samples();
    ASSERT_EQ(recorded.size(), size_t(rate));
    expectFrames(recorded, 0, recorded.size(), rate * 5 / 2 - 12 * block); // what came before the start is dropped
}

// Sound that comes late after Stop is written up to the take's length and no further.
TEST(MediaAudioCapture, LateSoundAfterStopFillsTheTakeToItsLength)
{
    Take take;
    take.record();
    take.blocksUntil(0, 400);
    take.at(1000);
    take.capture->stopRecording();
    take.at(1900);
    take.source->hand(rate); // the last 0.6 s of the take and 0.4 s after its stop
    ASSERT_EQ(take.finished, QStringList{QString()});

    const std::vector<qint16> recorded = take.samples();
    ASSERT_EQ(recorded.size(), size_t(rate));
    expectFrames(recorded, 0, recorded.size(), 0);
}

// Sound that has not come some seconds after Stop is written as silence, so the take keeps the
// length of its time; a microphone that gave no sound at all leaves the file empty.
TEST(MediaAudioCapture, SoundThatNeverComesIsSilenceUnlessNoneCameAtAll)
{
    Take some;
    Take none;
    for (Take* take : {&some, &none}) {
        take->record();
        if (take == &some)
            take->blocksUntil(0, 400);
        take->at(1000);
        take->capture->stopRecording();
    }
    const QDeadlineTimer limit(MediaAudioCapture::stopWaitMilliseconds + 60000);
    while ((some.finished.isEmpty() || none.finished.isEmpty()) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(some.finished, QStringList{QString()});
    ASSERT_EQ(none.finished, QStringList{QString()});

    const std::vector<qint16> padded = some.samples();
    ASSERT_EQ(padded.size(), size_t(rate));
    expectFrames(padded, 0, 10 * block, 0);
    EXPECT_TRUE(std::all_of(padded.begin() + 10 * block, padded.end(), [](qint16 sample) { return sample == 0; }));
    EXPECT_TRUE(none.samples().empty());
    EXPECT_TRUE(QFile::exists(none.path));
}

} // namespace
