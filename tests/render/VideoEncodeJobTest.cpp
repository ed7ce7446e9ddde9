/*
 * Builds short synthetic render plans, runs VideoEncodeJob on them and inspects the MP4 that comes
 * out: its packets, its stream settings and the encoder's own option text. The fixture writes one
 * silent-free source pair per test, a clip and a tone of 3 s each, and plan() wraps them in a
 * composition, a compositor instruction and an audio segment. runJob() turns the exceptions of a
 * run into an Outcome, so success, refusal and cancellation are checked the same way on the test's
 * thread and on workers. Progress callbacks may arrive on another thread than the test's, so what
 * they share with it is guarded by a mutex or atomic.
 */
#include "support/MediaFixtures.h"

#include "render/compositor/VideoFrameCompositor.h"
#include "render/compositor/VideoFrameInstruction.h"
#include "render/export/VideoEncodeJob.h"

#include "base/Cancellation.h"
#include "model/VideoEditorError.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaComposition.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace MediaFixtures;

MediaTime sec(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

// Every progress value a run reported, in order, and whether the run had returned by then.
struct ProgressLog {
    // Guards values and afterReturn, which the callback writes on whichever thread reports
    // progress.
    std::mutex mutex;
    std::vector<double> values;
    // Set by the test without taking the mutex, hence atomic.
    std::atomic<bool> returned{false};
    // Sticky: one report that arrives after the run returned leaves it true, whatever follows.
    bool afterReturn = false;

    std::function<void(double)> callback()
    {
        // Captures this, so the log has to outlive every call the job makes to the callback.
        return [this](double value) {
            std::lock_guard lock(mutex);
            values.push_back(value);
            afterReturn = afterReturn || returned.load();
        };
    }
};

// The error a run threw: its sentence and whether it was the cancellation.
struct Outcome {
    bool thrown = false;
    bool cancelled = false;
    QString message;
};

// Turns what a run throws into a value that can also travel through a future. A normal return
// leaves the defaults: nothing thrown and an empty message. Exceptions of other types pass through
// to the caller.
Outcome runJob(VideoEncodeJob& job, const VideoRenderPlan& plan, const QString& path,
               std::function<void(double)> progress = {}, std::stop_token stop = {})
{
    Outcome outcome;
    try {
        job.run(plan, QUrl::fromLocalFile(path), std::move(progress), stop);
    } catch (const CancellationError& error) {
        outcome = {true, true, error.message()};
    } catch (const UserFacingError& error) {
        outcome = {true, false, error.message()};
    }
    return outcome;
}

// The x264 option text the encoder leaves in the stream, e.g. "... keyint=60 ... bitrate=4354 ...".
QString encoderOptions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.indexOf("x264 - core");
    // Without the marker the result is empty, so a test that looks for an option in it fails
    // instead of passing by accident.
    if (start < 0)
        return {};
    return QString::fromLatin1(bytes.mid(start, bytes.indexOf('\0', start) - start));
}

// The frame positions of the key frames in presentation order, then the frame count.
std::vector<int64_t> keyFrames(const StreamPackets& video)
{
    // Packets come in decoding order, which differs from presentation order once frames are
    // reordered. Sorting the timestamps and looking each key frame up gives its position counted
    // in frames, whatever the time base: with timestamps 0, 1024, 512, a key frame at 1024 is at
    // position 2.
    std::vector<int64_t> order;
    for (const auto& packet : video.packets)
        order.push_back(packet.pts);
    std::sort(order.begin(), order.end());
    std::vector<int64_t> keys;
    for (const auto& packet : video.packets) {
        if (packet.key)
            keys.push_back(std::lower_bound(order.begin(), order.end(), packet.pts) - order.begin());
    }
    std::sort(keys.begin(), keys.end());
    // The count closes the last group, so the distance after the final key frame is measured too:
    // 75 frames with key frames at 0 and 60 give 0, 60, 75, that is, gaps of 60 and 15.
    keys.push_back(int64_t(video.packets.size()));
    return keys;
}

// Gives each test its own folder with fresh sources; the folder and all files written to it go
// away with the fixture.
class VideoEncodeJobTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString clip;
    QString tone;

    void SetUp() override
    {
        clip = folder.filePath("clip.mp4");
        VideoSpec spec;
        spec.width = 64;
        spec.height = 36;
        spec.frames = 90; // 3 s
        writeVideo(clip, spec);
        tone = folder.filePath("mix.wav");
        // 48000 × 3 sample frames in stereo, as long as the clip.
        writeAudioFile(tone, AudioFileType::wav, 48000, 2, MediaFixtures::tone(48000 * 3, 2));
    }

    // A plan of the clip over `seconds` of a `compositionSeconds` composition, with an audio track
    // when asked and one audio segment of the tone, composed by the frame compositor.
    VideoRenderPlan plan(VideoProfileSettings settings, double seconds, double compositionSeconds, bool audioTrack,
                         double trackOpacity = 1)
    {
        // The composition and the plan have separate lengths, so a test can ask for a file shorter
        // than its composition. The audio segment is set even when no audio track is asked for,
        // which lets a test tell which of the two decides whether the file has sound.
        auto composition = MediaComposition::create();
        MediaCompositionTrack* video = composition->addTrack(MediaTrackKind::video);
        video->insertTimeRange({sec(0), sec(compositionSeconds)}, clip, 0, sec(0));
        if (audioTrack)
            composition->addTrack(MediaTrackKind::audio)->insertTimeRange({sec(0), sec(compositionSeconds)}, tone, 0, sec(0));

        VideoDesign design;
        VideoTimelineTrack track(QUuid::createUuid(), QStringLiteral("V"), VideoTrackKind::video);
        // Passed on unchecked: a value above 1 is how a test makes the compositor fail.
        track.opacity = trackOpacity;
        design.tracks = {track};
        VideoTitle title;
        title.text = QStringLiteral("NEW SINGLE");
        title.font = QStringLiteral("DejaVu Sans");
        title.color = QStringLiteral("FFFFFF");
        title.start = 0;
        title.end = compositionSeconds;
        design.titles = {title};
        VideoFrameLayer layer;
        // The layer ties two identifiers together: the composition track that supplies the decoded
        // frames, and the design's timeline track that carries settings such as the opacity.
        layer.trackID = video->trackID();
        layer.timelineTrackID = track.id;
        layer.sourceSize = {64, 36};
        const Geometry::Size size{double(settings.width()), double(settings.height())};
        auto videoComposition = std::make_shared<MediaVideoComposition>();
        // One instruction spans the whole composition, so each frame time falls within it.
        videoComposition->instructions = {std::make_shared<const VideoFrameInstruction>(
            MediaTimeRange{sec(0), sec(compositionSeconds)}, QList<VideoFrameLayer>{layer}, design, size,
            design.profiles().first().id())};
        videoComposition->renderSize = QSize(settings.width(), settings.height());
        // The frame step sets the frame count: at 30 fps, 2.5 s make 75 frames.
        videoComposition->frameDuration = sec(1.0 / settings.fps);
        // A factory rather than an instance, so each call yields a compositor of its own and jobs
        // that run the same plan side by side need not share one.
        videoComposition->customVideoCompositor = [] { return std::make_shared<VideoFrameCompositor>(); };

        VideoRenderPlan result;
        result.composition = composition->copy();
        result.videoComposition = videoComposition;
        result.audioMix = std::make_shared<const MediaAudioMix>();
        VideoAudioRenderSegment segment;
        segment.url = QUrl::fromLocalFile(tone);
        // The tone ends at 3 s, so the segment must not reach beyond it.
        segment.duration = std::min(seconds, 3.0);
        result.audioSegments = {segment};
        result.duration = seconds;
        result.settings = settings;
        return result;
    }

    static VideoProfileSettings small()
    {
        return {VideoAspect::square, 720, 30, VideoQuality::standard};
    }
};

TEST_F(VideoEncodeJobTest, APlanBecomesAnMpeg4FileWithTheProfilesSettingsAndOneFinalProgress)
{
    const QString path = folder.filePath("portrait.mp4");
    // The composition runs to 3 s; the file stops at the plan's 2.5 s.
    const VideoRenderPlan portrait = plan({VideoAspect::portrait, 1080, 30, VideoQuality::standard}, 2.5, 3, true);
    ProgressLog progress;
    VideoEncodeJob job;
    const Outcome outcome = runJob(job, portrait, path, progress.callback());
    // Raised only once the run is back, so a callback that sees it set was late.
    progress.returned = true;
    ASSERT_FALSE(outcome.thrown) << outcome.message.toStdString();

    {
        std::lock_guard lock(progress.mutex);
        ASSERT_EQ(progress.values.size(), 76u); // one per frame, then the end
        EXPECT_EQ(progress.values.back(), 1.0);
        EXPECT_FALSE(progress.afterReturn);
        // The last value is left out, being the closing 1.0. Report i carries i / 75, so the
        // values start at 0 and the last frame gives 74 / 75, about 0.987, which stays under the
        // 0.99 bound.
        for (size_t i = 0; i + 1 < progress.values.size(); ++i) {
            EXPECT_GE(progress.values[i], 0);
            EXPECT_LE(progress.values[i], 0.99);
            EXPECT_NEAR(progress.values[i], double(i) / 75, 1e-9);
        }
    }

    const std::vector<StreamPackets> streams = readPackets(path);
    // The checks below rely on the order of the streams: video first, then audio.
    ASSERT_EQ(streams.size(), 2u);
    const StreamPackets& video = streams[0];
    EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(video.profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(video.width, 1080);
    EXPECT_EQ(video.height, 1920);
    EXPECT_EQ(video.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(video.transfer, AVCOL_TRC_BT709);
    EXPECT_EQ(video.matrix, AVCOL_SPC_BT709);
    ASSERT_EQ(video.packets.size(), 75u);
    const std::vector<int64_t> keys = keyFrames(video);
    EXPECT_EQ(keys.front(), 0);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LE(keys[i] - keys[i - 1], 60);
    // Average bit rate 1080 × 1920 × 30 × 0.07 (in kbit/s), key frames at most 60 apart.
    const QString options = encoderOptions(path);
    // 1080 × 1920 × 30 × 0.07 is 4,354,560 bit/s, cut to 4354 kbit/s. The spaces around the option
    // keep a longer number, such as 43540, from matching.
    EXPECT_TRUE(options.contains(QStringLiteral(" bitrate=4354 "))) << options.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral(" keyint=60 "))) << options.toStdString();

    const StreamPackets& audio = streams[1];
    EXPECT_EQ(audio.codec, AV_CODEC_ID_AAC);
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_NEAR(double(audio.bitRate), 192000, 192000 * 0.15);
    // AAC comes in frames of 1024 samples, about 21 ms at 48 kHz, so the sound need not end
    // exactly at 2.5 s; the tolerance leaves room for that.
    EXPECT_NEAR(MediaAsset::probe(path).duration, 2.5, 0.05);
}

TEST_F(VideoEncodeJobTest, ACompositionWithoutAudioTracksGivesAVideoOnlyFile)
{
    const QString path = folder.filePath("silent.mp4");
    VideoEncodeJob job;
    const Outcome outcome = runJob(job, plan(small(), 1, 1, false), path);
    ASSERT_FALSE(outcome.thrown) << outcome.message.toStdString();
    const std::vector<StreamPackets> streams = readPackets(path);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(streams[0].packets.size(), 30u);

    // A job runs once.
    const Outcome again = runJob(job, plan(small(), 1, 1, false), folder.filePath("again.mp4"));
    // The second run must be refused before its writer starts, which is why no file may appear.
    EXPECT_EQ(again.message, QStringLiteral("Could not start export."));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("again.mp4")));
}

TEST_F(VideoEncodeJobTest, RunsAwaitedOnTheGlobalPoolFinishWhenTheyFillIt)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // Two threads for two jobs: each run occupies one of them until it ends. A job that needed a
    // further worker of this pool to make progress would wait forever.
    pool->setMaxThreadCount(2);
    const VideoRenderPlan square = plan(small(), 0.5, 0.5, true);
    std::vector<std::unique_ptr<VideoEncodeJob>> jobs;
    QList<QFuture<Outcome>> runs;
    for (int i = 0; i < 2; ++i) {
        jobs.push_back(std::make_unique<VideoEncodeJob>());
        // The raw pointer stays valid when the vector grows, since only the unique_ptr moves. The
        // plan is captured by reference and outlives the runs, which are awaited below.
        runs.append(QtConcurrent::run(pool, [this, &square, job = jobs.back().get(), i] {
            return runJob(*job, square, folder.filePath(QStringLiteral("pool-%1.mp4").arg(i)));
        }));
    }
    for (QFuture<Outcome>& run : runs) {
        const Outcome outcome = run.result();
        EXPECT_FALSE(outcome.thrown) << outcome.message.toStdString();
    }
    // The pool belongs to the whole process, so its size is put back for the tests that follow.
    pool->setMaxThreadCount(threads);
}

TEST_F(VideoEncodeJobTest, RefusedPlansFailWithTheirSentences)
{
    VideoRenderPlan noSegments = plan(small(), 1, 1, true);
    noSegments.audioSegments.clear();
    VideoRenderPlan noCompositor = plan(small(), 1, 1, true);
    // The compositor is removed on a copy, which then replaces the plan's video composition.
    auto bare = std::make_shared<MediaVideoComposition>(*noCompositor.videoComposition);
    bare->customVideoCompositor = nullptr;
    noCompositor.videoComposition = bare;
    VideoRenderPlan badGain = plan(small(), 1, 1, true);
    badGain.masterGain = 2;
    // An empty message means that any sentence will do, as long as there is one. fileWritten tells
    // how far the run gets: the first three plans fail before a file exists, while the opacity of
    // 1.5 comes to light only when a frame is composed, after the writer has begun.
    const struct {
        const char* name;
        VideoRenderPlan plan;
        QString message;
        bool fileWritten;
    } cases[] = {
        {"no segments", noSegments, QStringLiteral("Prepare a final-quality audio render before exporting."), false},
        {"no compositor", noCompositor, QStringLiteral("Could not prepare video decoding."), false},
        {"mixer refuses", badGain, {}, false},
        {"compositor fails", plan(small(), 1, 1, true, 1.5), QStringLiteral("Track opacity must be between 0 and 100%."),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".mp4");
        VideoEncodeJob job;
        const Outcome outcome = runJob(job, c.plan, path);
        EXPECT_TRUE(outcome.thrown);
        EXPECT_FALSE(outcome.cancelled);
        if (!c.message.isEmpty())
            EXPECT_EQ(outcome.message, c.message);
        else
            EXPECT_FALSE(outcome.message.isEmpty());
        // The job never deletes: what the writer started stays for the caller.
        EXPECT_EQ(QFileInfo::exists(path), c.fileWritten);
    }
}

TEST_F(VideoEncodeJobTest, CancellingThrowsTheCancellationOnceAndDeletesNothing)
{
    const VideoRenderPlan square = plan(small(), 3, 3, true);
    // Covers both ways to stop, cancel() and the stop token, each before the run and in the middle
    // of it.
    const struct {
        const char* name;
        bool byToken;
        int atFrame; // 0: before the run
    } cases[] = {{"cancel first", false, 0}, {"stopped first", true, 0}, {"cancel", false, 5}, {"stopped", true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name) + ".mp4");
        // What the progress callback touches is its own: it may still be running when the run returns.
        struct Stopper {
            // Weak, so that the progress callback, which shares ownership of the stopper, does not
            // prolong the job's life.
            std::weak_ptr<VideoEncodeJob> job;
            std::stop_source stop;
            bool byToken = false;
            int atFrame = 0;
            std::atomic<int> reports{0};

            void stopNow()
            {
                if (byToken) {
                    stop.request_stop();
                } else if (const auto running = job.lock()) {
                    // Cancelling twice must still end in one ordinary cancellation.
                    running->cancel();
                    running->cancel();
                }
            }
        };
        const auto job = std::make_shared<VideoEncodeJob>();
        const auto stopper = std::make_shared<Stopper>();
        stopper->job = job;
        stopper->byToken = c.byToken;
        stopper->atFrame = c.atFrame;
        if (c.atFrame == 0)
            stopper->stopNow();
        // From the encoder's queue.
        const auto progress = [stopper](double) {
            // Equality makes the stop happen once, at the fifth report. With atFrame 0 it never
            // matches here, because the first report already counts 1.
            if (++stopper->reports == stopper->atFrame)
                stopper->stopNow();
        };
        // The token is handed over in all cases; where cancel() is used, no stop is ever requested
        // on it.
        const Outcome outcome = runJob(*job, square, path, progress, stopper->stop.get_token());
        EXPECT_TRUE(outcome.cancelled) << outcome.message.toStdString();
        // Cancelling a job whose run is over must do no harm.
        job->cancel();
        if (c.atFrame == 0) {
            // No reader or writer was made.
            EXPECT_EQ(stopper->reports.load(), 0);
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            // The full run would make 90 frames, so fewer reports show that it ended early.
            EXPECT_LT(stopper->reports.load(), 90);
            // Whatever was written stays for the caller to remove.
            EXPECT_TRUE(QFileInfo::exists(path));
        }
    }
}

TEST_F(VideoEncodeJobTest, JobsRunSideBySide)
{
    // The first job holds its first frame until the two others have encoded one each: jobs that
    // waited on one another would never get there.
    std::mutex mutex;
    std::condition_variable reported;
    int framesOfOthers[2] = {0, 0};
    bool othersRan = false;
    const VideoRenderPlan square = plan(small(), 2, 2, true);
    std::vector<std::unique_ptr<VideoEncodeJob>> jobs;
    // Declared after the jobs, the plan and the mutex, so destroyed before them. The destructor of
    // a future from std::async waits for its task, so nothing a running task refers to disappears
    // if the test leaves early.
    std::vector<std::future<Outcome>> runs;
    for (int i = 0; i < 3; ++i) {
        jobs.push_back(std::make_unique<VideoEncodeJob>());
        const QString path = folder.filePath(QStringLiteral("side-%1.mp4").arg(i));
        // The flag lives in the closure and is copied with it, so the job has to call one and the
        // same copy for the first report to be held only once.
        auto progress = [&, i, first = true](double) mutable {
            std::unique_lock lock(mutex);
            if (i > 0) {
                ++framesOfOthers[i - 1];
                reported.notify_all();
            } else if (first) {
                first = false;
                // Waiting releases the mutex, so the other callbacks can count meanwhile. The
                // result is that of the condition: if the jobs block each other, it is false after
                // two minutes and the test fails rather than hangs.
                othersRan = reported.wait_for(lock, std::chrono::minutes(2),
                                              [&] { return framesOfOthers[0] > 0 && framesOfOthers[1] > 0; });
            }
        };
        // The job itself, not its place in `jobs`, which the next push_back may move.
        runs.push_back(std::async(std::launch::async, [&, job = jobs.back().get(), path, progress] {
            return runJob(*job, square, path, progress);
        }));
    }
    for (int i = 0; i < 3; ++i) {
        const Outcome outcome = runs[size_t(i)].get();
        EXPECT_FALSE(outcome.thrown) << outcome.message.toStdString();
        // Stream 0 is the video: 2 s at 30 fps make 60 frames, also for the job that was held up.
        EXPECT_EQ(readPackets(folder.filePath(QStringLiteral("side-%1.mp4").arg(i)))[0].packets.size(), 60u);
    }
    // Read without the mutex, which is fine once get() has returned for all runs.
    EXPECT_TRUE(othersRan);
}

} // namespace
