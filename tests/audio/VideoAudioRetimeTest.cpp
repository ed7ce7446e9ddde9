/*
 * Checks changing the speed of a span of audio without changing its pitch, from the cache key and
 * frame count up to finished files. Scripted tests replace the audio processor with a queue of
 * prepared results, so the write loop's block sizes, limits on empty calls and error handling can
 * be counted exactly. The other tests run real renders: a plain span is cut first, then stretched
 * into a second cache folder and measured by frequency, level and length. Both fixtures build on
 * Environment and its folders.
 */
#include "AudioJobEnvironment.h"

#include "audio/VideoAudioRetime.h"
#include "audio/VideoPanProcessor.h"
#include "base/Cancellation.h"
#include "model/VideoEditorError.h"

#include "support/FailureMessage.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <utime.h>

#include <cmath>
#include <deque>
#include <limits>
#include <thread>

using namespace AudioJobs;
using VideoAudioRetime::RenderResult;
using VideoAudioRetime::RenderStatus;

namespace {

const QString speedRange = QStringLiteral("Choose a speed from 10% to 800%.");
const QString noProgress = QStringLiteral("Audio speed processing could not make progress.");

// Frequency of a steady tone in one channel from its rising zero crossings in [from, to),
// each crossing placed between its two samples.
double measuredHz(const Audio& audio, int channel, qint64 from, qint64 to)
{
    double first = -1;
    double last = -1;
    // Starts at -1 because the first crossing only opens the measurement; n crossings enclose n -
    // 1 full cycles.
    int cycles = -1;
    for (qint64 i = from + 1; i < to; ++i) {
        const float a = audio.at(i - 1, channel);
        const float b = audio.at(i, channel);
        if (a < 0 && b >= 0) {
            // Places the crossing by a straight line between the two samples. With a = -0.1 and b
            // = 0.3 it lies 0.25 of a frame after the first. Since a is below zero and b is not,
            // the divisor cannot be zero.
            last = double(i - 1) + double(a) / double(a - b);
            if (first < 0)
                first = last;
            ++cycles;
        }
    }
    // Positions are in frames at 48 kHz. Fewer than two crossings give 0, so silence fails a
    // frequency check instead of dividing by zero.
    return cycles > 0 ? cycles * 48000.0 / (last - first) : 0;
}

double rms(const Audio& audio, int channel, qint64 from, qint64 to)
{
    double sum = 0;
    for (qint64 i = from; i < to; ++i)
        sum += double(audio.at(i, channel)) * audio.at(i, channel);
    return std::sqrt(sum / double(to - from));
}

// Runs real renders on a generated tone, with all cache folders under the directory that the
// environment supplies.
class Retime : public Environment {
protected:
    QString retimeFolder() const { return QDir(directory).filePath(QStringLiteral("RetimeCache")); }

    // Two seconds of stereo tone: 220 Hz on the left, 440 Hz on the right, at level 0.5.
    QUrl toneSource(const QString& name = QStringLiteral("tone.wav"), qint64 frames = 2 * 48000)
    {
        const QString path = root.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 2, MediaFixtures::tone(frames, 2));
        return QUrl::fromLocalFile(path);
    }

    QUrl retime(const QUrl& url, double start, double duration, double speed, std::stop_token stop = {})
    {
        return VideoAudioRetime::prepare(url, start, duration, speed, directory, stop);
    }

    // Sets whole-second times so that a test decides when a file counts as changed. The assertion
    // needs a function returning void, and if it fails it leaves only this helper, not the calling
    // test.
    static void setModified(const QString& path, time_t seconds)
    {
        const utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }
};

// A scripted render: each call takes the next result (or `rest` once the script is used up) and
// fills the frames it reports with `level`.
class ScriptedRender : public Environment {
protected:
    // Results are used up from the front, one per call.
    std::deque<RenderResult> script;
    RenderResult rest{RenderStatus::success, VideoAudioRetime::blockFrames};
    // Records the frame count asked for in each call, which shows both the block sizes and the
    // number of calls.
    QList<qint64> requests;
    float level = 0.25f;

    // The returned callable uses the fixture's members through this, so it must not outlive the
    // fixture.
    VideoAudioRetime::RenderCall call()
    {
        return [this](float* left, float* right, qint64 frames) {
            requests.append(frames);
            RenderResult result = rest;
            if (!script.empty()) {
                result = script.front();
                script.pop_front();
            }
            // The smaller of the two counts keeps a result that reports too many frames from
            // filling past the buffer. The right side gets the opposite sign, so swapped sides
            // would be noticed.
            std::fill_n(left, std::min(frames, result.frames), level);
            std::fill_n(right, std::min(frames, result.frames), -level);
            return result;
        };
    }

    // Adds calls that yield no frames, cycling through three statuses that are not errors.
    // Progress has to be judged by frames, not by status.
    void stall(int calls)
    {
        const RenderStatus kinds[] = {RenderStatus::success, RenderStatus::insufficientInput,
                                      RenderStatus::cannotRenderNow};
        for (int i = 0; i < calls; ++i)
            script.push_back({kinds[i % 3], 0});
    }

    // Writes `expected` frames into out.wav; the failure sentence, or "<no failure>".
    QString write(qint64 expected, std::stop_token stop = {})
    {
        // Each write uses the same path, so a later call in a test replaces the earlier output.
        AudioFileWriter writer(root.filePath(QStringLiteral("out.wav")), AudioFileType::wav, 48000, 2);
        const QString message =
            failureMessage([&] { VideoAudioRetime::writeFrames(writer, expected, call(), stop); });
        // A failure has already been turned into text here, so the file is closed after a failed
        // render too and can then be read back.
        writer.close();
        return message;
    }

    Audio written() const { return readAudio(root.filePath(QStringLiteral("out.wav"))); }
};

} // namespace

// The path is cleaned before it enters the key, so two spellings of one file share an entry. Whole
// numbers keep a decimal part, 2 becoming 2.0, and an empty file stamp is written as 0 and 0.0.
TEST(VideoAudioRetimePlan, TheKeyListsTheInputFileAndTheNumbers)
{
    EXPECT_EQ(VideoAudioRetime::cacheKey(QStringLiteral("/r/AudioCache/../AudioCache/Balance-x.wav"),
                                         {1234, 1700000000.5, true}, 1.5, 2),
              QStringLiteral("pitch-retime-v1|/r/AudioCache/Balance-x.wav|1234|1700000000.5|1.5|2.0"));
    EXPECT_EQ(VideoAudioRetime::cacheKey(QStringLiteral("/a.wav"), {}, 10, 0.1),
              QStringLiteral("pitch-retime-v1|/a.wav|0|0.0|10.0|0.1"));
}

// The count is duration * 48000 / speed, rounded. One second at speed 7 is 6857.14, giving 6857
// frames, and the last case is exactly 2.5 frames, which rounds up to 3.
TEST(VideoAudioRetimePlan, TheLengthIsTheSpanOverTheSpeedToTheNearestFrame)
{
    const struct {
        double duration;
        double speed;
        qint64 frames;
    } cases[] = {{10, 2, 240000}, {10, 0.5, 960000}, {1, 7, 6857}, {1, 0.1, 480000}, {1, 8, 6000},
                 {1.5, 3.3, 21818}, {0.0001, 0.1, 48}, {1.0 / 48000 * 2.5, 1, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoAudioRetime::expectedFrames(c.duration, c.speed), c.frames) << c.duration << " / " << c.speed;
}

TEST_F(ScriptedRender, AsksForAtMostOneBlockAndWritesExactlyTheExpectedFrames)
{
    // With 3000 frames per call, 10000, 7000, 4000 and 1000 remain before each call. The first two
    // exceed a block and are capped at 4096; the others are asked for in full.
    rest = {RenderStatus::success, 3000};
    EXPECT_EQ(write(10000), QStringLiteral("<no failure>"));
    EXPECT_EQ(requests, (QList<qint64>{4096, 4096, 4000, 1000}));
    const Audio audio = written();
    EXPECT_EQ(audio.frames(), 10000);
    EXPECT_EQ(audio.at(9999, 0), 0.25f);
    EXPECT_EQ(audio.at(9999, 1), -0.25f);

    // A call that reports more than was asked for is cut to the request.
    requests.clear();
    // A status of insufficient input still counts when frames come with it. After 4096 frames 904
    // remain, and the second report of 4096 is cut to that.
    rest = {RenderStatus::insufficientInput, 4096};
    EXPECT_EQ(write(5000), QStringLiteral("<no failure>"));
    EXPECT_EQ(requests, (QList<qint64>{4096, 904}));
    EXPECT_EQ(written().frames(), 5000);

    requests.clear();
    // Nothing expected means the processor is not called at all.
    EXPECT_EQ(write(0), QStringLiteral("<no failure>"));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(ScriptedRender, GivesUpOnlyWhenOneHundredAndOneCallsInARowAddNothing)
{
    // 100 empty calls before each block are allowed: the allowance starts again after frames.
    stall(100);
    script.push_back({RenderStatus::success, 10});
    stall(100);
    EXPECT_EQ(write(20), QStringLiteral("<no failure>"));
    // 100 empty calls, one with 10 frames, 100 more empty ones and a final call from rest make
    // 202. That last call reports a whole block, of which 10 frames are kept.
    EXPECT_EQ(requests.size(), 202);
    EXPECT_EQ(written().frames(), 20);

    script.clear();
    requests.clear();
    script.push_back({RenderStatus::success, 10});
    // One more empty call than allowed, after a call that did add frames: 1 + 101 = 102 calls, and
    // the last of them ends the render.
    stall(101);
    EXPECT_EQ(write(20), noProgress);
    EXPECT_EQ(requests.size(), 102);
}

TEST_F(ScriptedRender, ErrorAndUnknownStatusesStopTheRender)
{
    // The value 17 matches no named status and must get its own sentence instead of passing as
    // success.
    const struct {
        RenderStatus status;
        QString message;
    } cases[] = {{RenderStatus::error, QStringLiteral("Audio speed processing failed.")},
                 {static_cast<RenderStatus>(17), QStringLiteral("Unsupported audio speed processing result.")}};
    for (const auto& c : cases) {
        // The failing result also reports 5 frames, so an error wins over any frames delivered
        // with it. The success before it shows that a render already under way stops too.
        script = {{RenderStatus::success, 5}, {c.status, 5}};
        requests.clear();
        EXPECT_EQ(write(100), c.message);
        EXPECT_EQ(requests.size(), 2);
    }
}

// The stop is checked before the first call, so no audio is requested.
TEST_F(ScriptedRender, AStopEndsTheRenderBeforeTheNextCall)
{
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(write(100, stop.get_token()), CancellationError().message());
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(Retime, SpeedsOutsideTheRangeFailBeforeAnyFileWork)
{
    const QUrl url = toneSource();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN compares false with both limits, so a check that only looks for values below or above
    // the range would let it through. 0.0999 lies just under the lower limit.
    for (const double speed : {0.05, 8.5, nan, infinity, -infinity, 0.0, -2.0, 0.0999}) {
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { retime(url, 0, 1, speed); }), speedRange) << speed;
        EXPECT_EQ(failureMessage<VideoEditorError>(
                      [&] { VideoAudioRetime::render(url, 1, speed, directory); }),
                  speedRange)
            << speed;
    }
    // No cache folder appears, not even the one for the plain span, so the speed is checked before
    // any span is cut.
    EXPECT_EQ(entries(directory), QStringList());
}

// At speed 1 there is nothing to stretch, so the result is the very file that the plain span step
// makes and no second copy is stored.
TEST_F(Retime, SpeedOneReturnsThePlainSpanAndMakesNoRetimeEntry)
{
    const QUrl url = toneSource();
    const QUrl plain = retime(url, 0.5, 1, 1);
    EXPECT_EQ(plain, VideoPanProcessor::prepare(url, 0.5, 1, 0, directory, 1, {}));
    EXPECT_TRUE(QFileInfo(plain.toLocalFile()).fileName().startsWith(QStringLiteral("Balance-")));
    EXPECT_EQ(readAudio(plain.toLocalFile()).frames(), 48000);
    EXPECT_EQ(entries(directory), QStringList{QStringLiteral("AudioCache")});
}

TEST_F(Retime, KeepsThePitchAtTwiceTheSpeedInHalfTheTime)
{
    // A span of 1.5 s holds 72000 frames, and at twice the speed 36000 remain.
    const QString path = retime(toneSource(), 0.25, 1.5, 2).toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(retimeFolder()).absoluteFilePath());
    const QRegularExpression name(QStringLiteral("^Speed-[0-9a-f]{64}\\.wav$"));
    EXPECT_TRUE(name.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
    const Audio audio = readAudio(path);
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.frames(), 36000);
    // Only the middle half is measured, which keeps the start and end of the render out of the
    // frequency and level.
    const qint64 from = audio.frames() / 4;
    const qint64 to = audio.frames() * 3 / 4;
    // Simply playing the samples faster would turn 440 Hz into 880 Hz. Different tones on the two
    // sides also reveal a swap.
    EXPECT_NEAR(measuredHz(audio, 1, from, to), 440, 1);
    EXPECT_NEAR(measuredHz(audio, 0, from, to), 220, 1);
    for (const int channel : {0, 1})
        EXPECT_NEAR(rms(audio, channel, from, to), 0.5 / std::sqrt(2.0), 0.05) << channel;
}

TEST_F(Retime, TheLengthFollowsTheRequestAcrossTheRange)
{
    const QUrl url = toneSource();
    const struct {
        double duration;
        double speed;
        qint64 frames;
    } cases[] = {{1, 7, 6857}, {1, 8, 6000}, {0.5, 0.1, 240000}, {1.5, 3.3, 21818}};
    // Length must be exact even where the division leaves a fraction, while the pitch may differ
    // by 2 Hz because fast renders leave few cycles to measure. At speed 8 the middle half of 6000
    // frames holds about 27.
    for (const auto& c : cases) {
        const Audio audio = readAudio(retime(url, 0.2, c.duration, c.speed).toLocalFile());
        EXPECT_EQ(audio.frames(), c.frames) << c.speed;
        EXPECT_NEAR(measuredHz(audio, 1, audio.frames() / 4, audio.frames() * 3 / 4), 440, 2) << c.speed;
    }
    // Results carry this prefix, so any other name would be a leftover from rendering.
    for (const QString& name : entries(retimeFolder()))
        EXPECT_TRUE(name.startsWith(QStringLiteral("Speed-"))) << name.toStdString();
    EXPECT_EQ(entries(retimeFolder()).size(), 4);
}

TEST_F(Retime, AnUnchangedRequestReusesItsFileAndANewInputRendersAgain)
{
    const QUrl url = toneSource();
    // A fixed time in the past makes sure that the times set later in this test are different
    // ones.
    setModified(url.toLocalFile(), 1700000000);
    const QString first = retime(url, 0, 1, 2).toLocalFile();

    // A valid file under the name is returned as it is: nothing is rendered.
    MediaFixtures::writeAudioFile(first, AudioFileType::wav, 48000, 2, MediaFixtures::constant(24000, {0.9f, 0.9f}));
    // The tone peaks at 0.5, so a sample of 0.9 can come only from the planted file. Its 24000
    // frames are the length expected for one second at speed 2.
    EXPECT_EQ(retime(url, 0, 1, 2).toLocalFile(), first);
    EXPECT_EQ(readAudio(first).at(12000, 1), 0.9f);

    // One with the wrong length is rendered again in its place.
    MediaFixtures::writeAudioFile(first, AudioFileType::wav, 48000, 2, MediaFixtures::constant(23999, {0.9f, 0.9f}));
    EXPECT_EQ(retime(url, 0, 1, 2).toLocalFile(), first);
    const Audio again = readAudio(first);
    EXPECT_EQ(again.frames(), 24000);
    EXPECT_NE(again.at(12000, 1), 0.9f);

    // A new speed, span or input file gives another name.
    const QUrl plain = VideoPanProcessor::prepare(url, 0, 1, 0, directory, 1, {});
    // A set keeps repeated names once, so its size counts the distinct files.
    QSet<QString> names{first};
    names.insert(retime(url, 0, 1, 2.5).toLocalFile());
    names.insert(retime(url, 0.5, 1, 2).toLocalFile());
    // This touches the plain span, the direct input of the retime, while the later change touches
    // the original source. Either one must lead to a new name.
    setModified(plain.toLocalFile(), 1700000100);
    names.insert(retime(url, 0, 1, 2).toLocalFile());
    setModified(url.toLocalFile(), 1700000200);
    names.insert(retime(url, 0, 1, 2).toLocalFile());
    EXPECT_EQ(names.size(), 5);
    // Older results stay on disk beside the newer ones.
    EXPECT_EQ(entries(retimeFolder()).size(), 5);
}

// The span is cut before any retiming, and its error must reach the user unchanged.
TEST_F(Retime, ErrorsOfThePlainSpanPassThrough)
{
    const QUrl missing = QUrl::fromLocalFile(root.filePath(QStringLiteral("missing.wav")));
    const QString expected = failureMessage([&] { VideoPanProcessor::prepare(missing, 0, 1, 0, directory, 1, {}); });
    // Makes sure the reference call really failed; otherwise two successes would compare as equal.
    EXPECT_NE(expected, QStringLiteral("<no failure>"));
    EXPECT_EQ(failureMessage([&] { retime(missing, 0, 1, 2); }), expected);

    const QUrl url = toneSource();
    // A second starting at 1.5 s would end at 2.5 s in a source that lasts 2 s.
    const QString pastTheEnd = failureMessage([&] { VideoPanProcessor::prepare(url, 1.5, 1, 0, directory, 1, {}); });
    EXPECT_EQ(pastTheEnd, QStringLiteral("The audio trim extends past the source file."));
    EXPECT_EQ(failureMessage([&] { retime(url, 1.5, 1, 2); }), pastTheEnd);
    EXPECT_FALSE(QFileInfo::exists(retimeFolder()));
}

TEST_F(Retime, CancellingLeavesNoTemporaryOrResultFile)
{
    const QUrl url = toneSource();
    std::stop_source before;
    before.request_stop();
    EXPECT_EQ(failureMessage<CancellationError>([&] { retime(url, 0, 2, 0.1, before.get_token()); }),
              CancellationError().message());
    const QUrl plain = VideoPanProcessor::prepare(url, 0, 2, 0, directory, 1, {});
    // Calling render with a finished plain span shows that it checks the stop itself and does not
    // rely on the cutting step before it.
    EXPECT_EQ(failureMessage<CancellationError>(
                  [&] { VideoAudioRetime::render(plain, 2, 0.1, directory, before.get_token()); }),
              CancellationError().message());
    EXPECT_FALSE(QFileInfo::exists(retimeFolder()));

    // Stop as soon as the temporary file appears, while the render is under way.
    ASSERT_TRUE(QDir().mkpath(retimeFolder()));
    const int watcher = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // The watch has to be in place before the thread starts, or the file could be created
    // unnoticed and the wait below would run to its limit.
    ASSERT_GE(inotify_add_watch(watcher, QFile::encodeName(retimeFolder()).constData(), IN_CREATE), 0);
    std::stop_source stop;
    QString message;
    // Two seconds at a tenth of the speed make 960000 frames, which leaves time to stop midway.
    // The thread writes the message, and it is read only after the join.
    std::thread job([&] {
        message = failureMessage<CancellationError>([&] { retime(url, 0, 2, 0.1, stop.get_token()); });
    });
    pollfd watch{watcher, POLLIN, 0};
    // Waits up to 60 seconds. This is not a fatal assertion, because leaving the test here would
    // destroy a running thread and end the whole program.
    EXPECT_EQ(::poll(&watch, 1, 60000), 1) << "no temporary file appeared";
    stop.request_stop();
    job.join();
    ::close(watcher);
    EXPECT_EQ(message, CancellationError().message());
    // The temporary file must be removed as well, so the folder is empty again.
    EXPECT_EQ(entries(retimeFolder()), QStringList());
}
