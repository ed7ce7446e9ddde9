#include "VideoEncodeJob.h"

#include "VideoEncodedSoundtracks.h"

#include "model/VideoEditorError.h"

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaEncodedAudio.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaWriter.h"

#include "base/Cancellation.h"
#include "base/SerialQueue.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>

namespace {

const QString videoQueueLabel = QStringLiteral("com.vellumtide.encode.video");
const QString audioQueueLabel = QStringLiteral("com.vellumtide.encode.audio");

std::exception_ptr failure(const QString& sentence)
{
    return std::make_exception_ptr(VideoEditorError(sentence));
}

std::exception_ptr cancellation()
{
    return std::make_exception_ptr(CancellationError());
}

// The first sentence the media layer gave, else `otherwise`.
std::exception_ptr mediaFailure(const QString& first, const QString& second, std::exception_ptr otherwise)
{
    if (!first.isEmpty())
        return std::make_exception_ptr(MediaError(first));
    if (!second.isEmpty())
        return std::make_exception_ptr(MediaError(second));
    return otherwise;
}

bool stopped(MediaAssetReader::Status status)
{
    return status == MediaAssetReader::Status::failed || status == MediaAssetReader::Status::cancelled;
}

bool stopped(MediaWriter::Status status)
{
    return status == MediaWriter::Status::failed || status == MediaWriter::Status::cancelled;
}

// Thrown inside the setup steps to end the run with a result.
struct SetupFailure {
    std::exception_ptr error;
};

// Frames composed side by side per export: the general path already spreads each frame's work over
// the cores in bands (the short path keeps a frame on its compositor's thread), so a few frames in
// flight fill the gaps between them and the encoder (each one more holds its frames in flight and
// gains nothing once the encoder is the slower side).
int compositorInstances()
{
    return std::clamp(QThread::idealThreadCount() / 4, 1, 3);
}

// How deep the calling thread is in a progress call of a run.
thread_local int insideProgress = 0;

[[noreturn]] void refuse(const QString& sentence)
{
    throw SetupFailure{failure(sentence)};
}

} // namespace

// What one run owns. The queues are declared first so that they go last: the writer calls into
// them until it is gone.
struct VideoEncodeJob::Run {
    // Declared first, so it tells last that everything else of the run is gone.
    struct Gone {
        std::promise<void> told;
        ~Gone() { told.set_value(); }
    } gone;
    std::unique_ptr<SerialQueue> videoQueue;
    std::unique_ptr<SerialQueue> audioQueue;
    std::shared_ptr<MediaAssetReader> reader;
    std::shared_ptr<MediaWriter> writer;
    std::shared_ptr<MediaWriterInput> videoInput;
    std::shared_ptr<MediaWriterInput> audioInput;
    std::shared_ptr<MediaEncodedAudio> audio; // set under the state's lock
    bool ownsAudio = false; // encoded for this file alone, not shared with the run's others
    double duration = 0;
    std::function<void(double)> progress;
    // Each touched on its own side's queue only.
    bool videoDone = false;
    bool audioDone = false;
    qsizetype nextPacket = 0; // of the audio
    // Sides still feeding, plus one until both are installed; the closing step runs at zero.
    std::atomic<int> active{1};

    void report(double fraction) const
    {
        if (!progress)
            return;
        ++insideProgress;
        progress(fraction);
        --insideProgress;
    }

    // Freed on the global pool: the last holder may be a thread of the writer that freeing joins.
    static std::shared_ptr<Run> make()
    {
        return std::shared_ptr<Run>(new Run, [](Run* run) { QThreadPool::globalInstance()->start([run] { delete run; }); });
    }
};

struct VideoEncodeJob::State {
    std::mutex lock;
    // Under the lock.
    std::shared_ptr<Run> run; // holds the reader and the writer
    std::future<void> runGone;
    std::function<void(std::exception_ptr)> completion;
    bool finished = false;
    bool canceled = false;
    bool started = false;

    bool isCanceled()
    {
        std::lock_guard guard(lock);
        return canceled;
    }

    // Delivers the first result only.
    void finish(std::exception_ptr result)
    {
        std::function<void(std::exception_ptr)> taken;
        {
            std::lock_guard guard(lock);
            if (finished || !completion)
                return;
            finished = true;
            taken = std::move(completion);
            completion = nullptr;
        }
        taken(result);
    }

    void cancel()
    {
        std::shared_ptr<Run> current;
        std::shared_ptr<MediaEncodedAudio> ownAudio;
        {
            std::lock_guard guard(lock);
            canceled = true;
            current = run;
            if (current && current->ownsAudio)
                ownAudio = current->audio;
        }
        if (current) {
            current->reader->cancelReading();
            current->writer->cancelWriting();
        }
        if (ownAudio)
            ownAudio->stop();
        finish(cancellation());
    }

    void setUp(const std::shared_ptr<State>& self, const VideoRenderPlan& plan, const QUrl& url,
               std::function<void(double)> progress);
    static void feedVideo(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run);
    static void feedAudio(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run);
    // A side stops feeding; the last one out starts the closing step.
    static void leave(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run);
    static void close(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run);
};

VideoEncodeJob::VideoEncodeJob() : d(std::make_shared<State>()) {}

VideoEncodeJob::~VideoEncodeJob()
{
    std::future<void> gone;
    {
        std::lock_guard guard(d->lock);
        gone = std::move(d->runGone);
        d->run.reset();
    }
    d.reset();
    // What a run leaves once it has returned winds down on its own threads (the other side, the
    // closing step, the compositors' frames in flight); wait for it unless this is one of them.
    if (gone.valid() && insideProgress == 0) {
        QThreadPool::globalInstance()->releaseThread();
        gone.wait();
        QThreadPool::globalInstance()->reserveThread();
    }
}

MediaVideoTrackSettings VideoEncodeJob::videoSettings(const VideoProfileSettings& settings, int sideBySide)
{
    MediaVideoTrackSettings video;
    video.width = settings.width();
    video.height = settings.height();
    video.frameRate = settings.fps;
    video.averageBitRate = int(settings.bitrate());
    video.maxKeyFrameInterval = 2 * settings.fps;
    if (sideBySide > 1)
        video.encoderThreads = std::max(QThread::idealThreadCount(), 1);
    return video;
}

MediaAudioTrackSettings VideoEncodeJob::audioSettings()
{
    MediaAudioTrackSettings audio;
    audio.channels = 2;
    audio.sampleRate = 48000;
    audio.codec = MediaAudioCodec::aac;
    audio.bitRate = 192000;
    return audio;
}

void VideoEncodeJob::cancel()
{
    d->cancel();
}

void VideoEncodeJob::run(const VideoRenderPlan& plan, const QUrl& url, std::function<void(double)> progress,
                         std::stop_token stop)
{
    const std::shared_ptr<State> state = d;
    {
        std::lock_guard guard(state->lock);
        if (state->started)
            throw VideoEditorError(QStringLiteral("Could not start export."));
        state->started = true;
    }
    // Runs cancel() at once when the stop was already requested.
    const std::stop_callback onStop(stop, [state] { state->cancel(); });

    auto resumed = std::make_shared<std::promise<void>>();
    std::future<void> outcome = resumed->get_future();
    bool canceled = false;
    {
        std::lock_guard guard(state->lock);
        state->completion = [resumed](std::exception_ptr result) {
            if (result)
                resumed->set_exception(result);
            else
                resumed->set_value();
        };
        canceled = state->canceled;
    }
    if (canceled)
        state->finish(cancellation());
    else
        state->setUp(state, plan, url, std::move(progress));
    // A run awaited on a pool thread gives its slot up while it waits, so that the closing step,
    // which runs on the global pool, always finds a thread.
    QThreadPool::globalInstance()->releaseThread();
    outcome.wait();
    QThreadPool::globalInstance()->reserveThread();
    outcome.get();
}

void VideoEncodeJob::State::setUp(const std::shared_ptr<State>& self, const VideoRenderPlan& plan, const QUrl& url,
                                  std::function<void(double)> progress)
{
    const std::shared_ptr<Run> run = Run::make();
    run->duration = plan.duration;
    run->progress = std::move(progress);
    try {
        if (!plan.composition)
            refuse(QStringLiteral("Could not read the timeline."));
        run->reader = std::make_shared<MediaAssetReader>(*plan.composition);
        run->reader->setTimeRange({MediaTime{}, MediaTime::fromSeconds(plan.duration)});
        run->reader->setCompositorInstances(compositorInstances());
        run->reader->setFrameBroker(plan.sharedDecoding);
        run->reader->setSourceShortEdgeLimit(plan.sourceShortEdgeLimit);
        run->writer = std::make_shared<MediaWriter>(url.toLocalFile(), MediaFileType::mpeg4);
        {
            std::lock_guard guard(lock);
            this->run = run;
            runGone = run->gone.told.get_future();
            if (canceled)
                throw SetupFailure{cancellation()};
        }
        MediaAssetReader& reader = *run->reader;
        MediaWriter& writer = *run->writer;

        // Composed straight into the encoder's layout, so each frame is converted once.
        if (!plan.videoComposition || !reader.addVideoCompositionOutput(*plan.videoComposition, MediaPixelFormat::yuv420p))
            refuse(QStringLiteral("Could not prepare video decoding."));
        run->videoInput = MediaWriterInput::video(VideoEncodeJob::videoSettings(plan.settings, plan.encodesSideBySide));
        if (!writer.canAdd(*run->videoInput))
            refuse(QStringLiteral("Could not prepare H.264 encoding."));
        writer.add(run->videoInput);
        if (writer.status() == MediaWriter::Status::failed)
            refuse(QStringLiteral("Could not prepare H.264 encoding."));

        if (!plan.composition->tracks(MediaTrackKind::audio).isEmpty()) {
            if (plan.audioSegments.isEmpty())
                refuse(QStringLiteral("Prepare a final-quality audio render before exporting."));
            const std::shared_ptr<MediaEncodedAudio> audio = plan.sharedAudio
                ? plan.sharedAudio->soundtrack(plan.audioSegments, plan.duration, plan.masterGain)
                : VideoEncodedSoundtracks::encode(plan.audioSegments, plan.duration, plan.masterGain);
            const QString aacRefused = QStringLiteral("This computer could not initialize its AAC audio encoder.");
            if (!audio)
                refuse(aacRefused);
            {
                // A stream of the file's own stops with a cancel, also one that came meanwhile.
                std::lock_guard guard(lock);
                run->audio = audio;
                run->ownsAudio = !plan.sharedAudio;
                if (canceled && run->ownsAudio)
                    audio->stop();
            }
            run->audioInput = MediaWriterInput::encodedAudio(run->audio);
            if (!writer.canAdd(*run->audioInput))
                refuse(aacRefused);
            writer.add(run->audioInput);
            if (writer.status() == MediaWriter::Status::failed)
                refuse(aacRefused);
        }

        if (!writer.startWriting())
            throw SetupFailure{mediaFailure(writer.error(), {}, failure(QStringLiteral("Could not start export.")))};
        writer.startSession(MediaTime{});
        if (!reader.startReading())
            throw SetupFailure{mediaFailure(reader.error(), {}, failure(QStringLiteral("Could not read the timeline.")))};
    } catch (const SetupFailure& stop) {
        finish(stop.error);
        return;
    } catch (...) {
        finish(std::current_exception());
        return;
    }

    ++run->active;
    run->videoQueue = std::make_unique<SerialQueue>(videoQueueLabel);
    run->videoInput->requestMediaDataWhenReady(*run->videoQueue, [self, run] { feedVideo(self, run); });
    if (run->audioInput) {
        ++run->active;
        run->audioQueue = std::make_unique<SerialQueue>(audioQueueLabel);
        run->audioInput->requestMediaDataWhenReady(*run->audioQueue, [self, run] { feedAudio(self, run); });
    }
    leave(self, run);
}

void VideoEncodeJob::State::leave(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run)
{
    if (--run->active == 0)
        QThreadPool::globalInstance()->start([state, run] { close(state, run); });
}

void VideoEncodeJob::State::feedVideo(const std::shared_ptr<State>& self, const std::shared_ptr<Run>& running)
{
    State& state = *self;
    Run& run = *running;
    if (run.videoDone)
        return;
    MediaAssetReader& reader = *run.reader;
    MediaWriter& writer = *run.writer;
    MediaWriterInput& input = *run.videoInput;
    const MediaWriter::Status writing = writer.status();
    if (stopped(reader.status()) || stopped(writing)) {
        run.videoDone = true;
        if (writing == MediaWriter::Status::writing)
            input.markAsFinished();
        leave(self, running);
        state.finish(mediaFailure(reader.error(), writer.error(), cancellation()));
        return;
    }
    if (!input.isReadyForMoreMediaData())
        return;
    while (!run.videoDone) {
        std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame();
        if (!frame) {
            run.videoDone = true;
            input.markAsFinished();
            leave(self, running);
            return;
        }
        if (!input.append(frame->buffer, frame->time)) {
            run.videoDone = true;
            input.markAsFinished();
            leave(self, running);
            reader.cancelReading();
            state.finish(mediaFailure(writer.error(), {}, failure(QStringLiteral("Encoding stopped unexpectedly."))));
            return;
        }
        double fraction = frame->time.seconds() / run.duration;
        frame.reset(); // the buffer goes back to the pool once the encoder is done with it
        if (!(fraction >= 0)) // negative or undefined
            fraction = 0;
        run.report(std::min(fraction, 0.99));
        if (!input.isReadyForMoreMediaData())
            return;
    }
}

void VideoEncodeJob::State::feedAudio(const std::shared_ptr<State>& self, const std::shared_ptr<Run>& running)
{
    State& state = *self;
    Run& run = *running;
    if (run.audioDone)
        return;
    MediaWriterInput& input = *run.audioInput;
    if (!input.isReadyForMoreMediaData())
        return;
    MediaAssetReader& reader = *run.reader;
    MediaWriter& writer = *run.writer;
    while (!run.audioDone) {
        std::exception_ptr error;
        const MediaWriter::Status writing = writer.status();
        const MediaAssetReader::Status reading = reader.status();
        if (state.isCanceled() || writing == MediaWriter::Status::cancelled
            || reading == MediaAssetReader::Status::cancelled) {
            error = cancellation();
        } else if (writing == MediaWriter::Status::failed || reading == MediaAssetReader::Status::failed) {
            error = mediaFailure(writer.error(), reader.error(), failure(QStringLiteral("Export stopped unexpectedly.")));
        } else {
            const MediaEncodedAudio::Status encoded = run.audio->status();
            const auto rejected = [] { return failure(QStringLiteral("The AAC encoder rejected an audio block.")); };
            if (run.nextPacket < encoded.packets) {
                if (!input.appendEncoded(run.nextPacket++))
                    error = mediaFailure(writer.error(), {}, rejected());
            } else if (encoded.state == MediaEncodedAudio::State::complete) {
                run.audioDone = true;
                input.markAsFinished();
                leave(self, running);
                return;
            } else if (encoded.state == MediaEncodedAudio::State::failed) {
                error = encoded.failure ? encoded.failure : rejected();
            } else {
                return; // the stream runs ahead of the file; the writer asks again shortly
            }
        }
        if (error) {
            run.audioDone = true;
            if (writer.status() == MediaWriter::Status::writing)
                input.markAsFinished();
            leave(self, running);
            reader.cancelReading();
            writer.cancelWriting();
            state.finish(error);
            return;
        }
        if (!input.isReadyForMoreMediaData())
            return;
    }
}

void VideoEncodeJob::State::close(const std::shared_ptr<State>& state, const std::shared_ptr<Run>& run)
{
    MediaAssetReader& reader = *run->reader;
    MediaWriter& writer = *run->writer;
    if (stopped(reader.status()) || writer.status() != MediaWriter::Status::writing) {
        state->finish(mediaFailure(reader.error(), writer.error(), cancellation()));
        return;
    }
    writer.finishWriting([state, run] {
        const MediaWriter& writer = *run->writer;
        if (writer.status() == MediaWriter::Status::completed) {
            run->report(1.0);
            state->finish({});
        } else {
            state->finish(mediaFailure(writer.error(), {}, failure(QStringLiteral("Export did not finish."))));
        }
    });
}
