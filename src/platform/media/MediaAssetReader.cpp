/*
 * Decodes the tracks of a composition, composites the video and mixes the audio on worker threads,
 * and hands both out in order. startReading() first works out which instruction and lanes each
 * output frame needs, then starts a thread per lane and one dispatcher. Video lanes fill bounded
 * queues, the dispatcher turns one entry from each into a compositor request, and finished
 * pictures wait in a map until copyNextVideoFrame() reaches them. Audio lanes queue blocks that
 * copyNextAudioBlock() adds up. The outputs and settings must be in place before startReading();
 * once the status leaves reading it never returns to it.
 */
#include "MediaAssetReader.h"

#include "BoundedQueue.h"
#include "MediaColorConversion.h"
#include "MediaCompositionAudioRenderer.h"
#include "MediaDecodedFrameBroker.h"
#include "MediaError.h"
#include "MediaVideoReader.h"
#include "VideoCompositionRequest.h"
#include "VideoRenderContext.h"

#include "base/Cancellation.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

const QString frameNotRendered = QStringLiteral("A video frame could not be rendered.");
// Frame threads of a source's own decoder: four decode 1080p several times faster than one
// export's encoder takes frames; each thread more holds pictures of its own and costs CPU time
// in handing frames between threads.
constexpr int decoderThreads = 4;

// Makes the converted planes of a lane's shared frames on a thread of its own, so that the lane
// decodes the next frame meanwhile. Frames beyond the few it holds are left to the compositor, and
// so is one whose conversion fails there: toRec709Planes() converts a frame once, whoever asks
// first. Frames of the lane's own decoder go by area: the compositor makes the part it draws.
class PlanesAhead {
public:
    PlanesAhead()
        : m_thread([this] { run(); })
    {
    }
    ~PlanesAhead()
    {
        {
            // Set under the mutex, so that run() cannot miss it between testing its condition and
            // going to sleep. Waiting frames are dropped, while a conversion already under way is
            // finished before join() returns.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_frames.clear();
        }
        m_changed.notify_all();
        m_thread.join();
    }
    PlanesAhead(const PlanesAhead&) = delete;
    PlanesAhead& operator=(const PlanesAhead&) = delete;

    void add(const MediaVideoFrame& frame)
    {
        {
            std::lock_guard lock(m_mutex);
            // Drops the frame instead of waiting, since the caller is the decoding thread that
            // this class is meant to keep free.
            if (m_frames.size() >= held)
                return;
            m_frames.push_back(frame);
        }
        m_changed.notify_one();
    }

private:
    static constexpr std::size_t held = 4;

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_frames.empty(); });
            if (m_stopping)
                return;
            const MediaVideoFrame frame = std::move(m_frames.front());
            m_frames.pop_front();
            // Converts without the mutex, so that add() and the destructor are not held up for the
            // length of a conversion.
            lock.unlock();
            try {
                frame.toRec709Planes();
            } catch (const std::exception&) {
            }
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<MediaVideoFrame> m_frames;
    bool m_stopping = false;
    // Declared last, so that the mutex, the condition, the queue and the flag exist before run()
    // starts using them.
    std::thread m_thread;
};

// The frames of one composition video track for every output frame, a null frame where the
// track is empty or not required.
struct VideoLane {
    // Borrowed from State::composition, which the State holds for as long as its lanes.
    const MediaCompositionTrack* track = nullptr;
    // Runs parallel to videoComposition.instructions, so an index from instructionOf can be used
    // here directly.
    std::vector<char> requiredBy; // per instruction
    BoundedQueue<MediaVideoFrame> queue{MediaAssetReader::decodeAhead};
};

struct AudioLane {
    const MediaCompositionTrack* track = nullptr;
    std::optional<MediaAudioMixInputParameters> parameters;
    BoundedQueue<MediaAudioBuffer> queue{MediaAssetReader::audioBlocksAhead};
};

} // namespace

struct MediaAssetReader::State {
    std::shared_ptr<const MediaComposition> composition;
    MediaTimeRange range;

    bool hasVideo = false;
    MediaVideoComposition videoComposition;
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra;
    int compositorCount = 1;
    int inFlight = requestsInFlight;
    // Request k goes to compositor k modulo their count.
    std::vector<std::shared_ptr<VideoCompositing>> compositors;
    bool compositorsCancelled = false; // their pending requests, once
    std::shared_ptr<VideoRenderContext> context;
    MediaPixelBufferAttributes sourceAttributes;
    qint64 frameCount = 0;
    std::vector<int> instructionOf; // per output frame, -1 where none covers it
    std::vector<std::unique_ptr<VideoLane>> videoLanes;
    // At most one lane needs source frames at any output frame (clips one after another, cut).
    bool lanesTakeTurns = true;
    // Without a broker each lane opens a MediaVideoReader of its own.
    std::shared_ptr<MediaDecodedFrameBroker> broker;
    int shortEdgeLimit = 0;
    std::stop_source stopping; // wakes decoders waiting in the broker
    // Atomic because setPaced() writes it without the mutex while lanes are decoding.
    std::atomic<bool> paced = false;

    bool hasAudio = false;
    QList<qint32> audioTrackIDs;
    MediaAudioMix audioMix;
    std::vector<std::unique_ptr<AudioLane>> audioLanes;
    // The range in audio frames, audioEnd exclusive, cut into audioBlocks blocks of which the last
    // may be shorter.
    qint64 audioFirst = 0;
    qint64 audioEnd = 0;
    qint64 audioBlocks = 0;

    // Guards the reading state below, down to audioDone. The frame plan and the lanes above are
    // filled before the threads start, so the workers read them without it.
    mutable std::mutex mutex;
    std::condition_variable changed;
    Status status = Status::unknown;
    QString error;
    // The difference started - nextFrame is the number of frames being rendered or finished but
    // not yet taken; the dispatcher keeps it within inFlight.
    qint64 started = 0;   // requests started
    qint64 nextFrame = 0; // the next frame to hand out
    qint64 uncovered = -1; // the first frame no instruction covers, once the dispatcher got there
    QString uncoveredError;
    // Keyed by output frame, because several compositors may finish their requests out of order.
    std::map<qint64, MediaPixelBuffer> finished; // a null buffer for a frame passed over
    qint64 skipBefore = std::numeric_limits<qint64>::min(); // frames ending by this time are passed over
    qint64 audioDelivered = 0;
    bool videoDone = false;
    bool audioDone = false;

    // Separate from `mutex` because cancelReading() joins the threads while holding it; the
    // workers need `mutex` to finish, so joining under that one would deadlock.
    std::mutex threadsMutex;
    std::vector<std::thread> threads;

    MediaTime frameTime(qint64 k) const
    {
        // Multiplies instead of adding up, in whole ticks, so no error builds up: with a start of
        // 100 and a step of 20, frame 3 is at 160.
        return {range.start.value + k * videoComposition.frameDuration.value};
    }

    // Records the first failure only; what other workers report while stopping finds the status
    // changed and is ignored. It takes the mutex itself, so a caller must have released it.
    void fail(const QString& sentence)
    {
        std::lock_guard lock(mutex);
        if (status != Status::reading)
            return;
        status = Status::failed;
        error = sentence;
        changed.notify_all();
        stopWorkers();
    }

    // Under the lock (queues are locked after it, never before).
    void stopWorkers()
    {
        // Wakes workers blocked on a full or empty queue or waiting with the stop token. The
        // dispatcher may also be waiting on `changed`, so callers change the status and notify
        // before they come here.
        for (const auto& lane : videoLanes)
            lane->queue.abort();
        stopping.request_stop();
        for (const auto& lane : audioLanes)
            lane->queue.abort();
    }

    // Under the lock: reading is complete once every output has handed out its end.
    void updateCompleted()
    {
        // An output that was not added counts as done. With both present, the end of one leaves
        // the status at reading so that the other can still be read to its end.
        if (status == Status::reading && (!hasVideo || videoDone) && (!hasAudio || audioDone))
            status = Status::completed;
    }

    // Takes the outcome of request k, from a compositor or, for a passthrough frame, straight from
    // the dispatcher. Results that arrive after the reading ended are dropped.
    void finishRequest(qint64 k, VideoCompositionRequest::Result result)
    {
        using Kind = VideoCompositionRequest::Result::Kind;
        QString failure;
        {
            std::lock_guard lock(mutex);
            if (status != Status::reading)
                return;
            if (result.kind == Kind::frame) {
                const MediaPixelBuffer& frame = result.frame;
                // Null pictures and those of another size or format are refused here, so a null
                // buffer in `finished` can only mean a frame passed over.
                if (!frame.isNull() && frame.size() == context->size() && frame.pixelFormat() == pixelFormat) {
                    finished.emplace(k, std::move(result.frame));
                    changed.notify_all();
                    return;
                }
                failure = frameNotRendered;
            } else if (result.kind == Kind::error) {
                failure = result.error;
            } else {
                failure = QStringLiteral("A video frame was cancelled before it was rendered.");
            }
        }
        // Called after the block above has released the mutex, because fail() locks it again.
        fail(failure);
    }

    // A decoded frame in a layout the compositor accepts.
    MediaVideoFrame accepted(const MediaVideoFrame& frame) const
    {
        if (frame.isNull() || sourceAttributes.accepts(frame.pixelFormat()))
            return frame;
        // The first format in the compositor's own order that MediaPixelBuffer supports is used.
        // If there is none, the frame goes on unconverted.
        for (MediaPixelFormat format : sourceAttributes.pixelFormats) {
            if (!MediaPixelBuffer::isSupported(format))
                continue;
            MediaColorTags tags = frame.colorTags();
            tags.matrix = frame.matrix();
            if (MediaColorConversion::isNeeded(tags)) {
                // The copy brings the colours into BT.709.
                tags.primaries = MediaColorPrimaries::bt709;
                tags.transfer = MediaColorTransfer::bt709;
            }
            MediaPixelBuffer converted = MediaPixelBuffer::create(QSize(frame.width(), frame.height()), format, tags);
            converted.copyFrom(frame);
            // The clone is a new reference to the same picture data, which therefore outlives
            // `converted`.
            AVFrame* reference = av_frame_clone(converted.avFrame());
            if (!reference)
                throw std::bad_alloc();
            MediaVideoFrame result = MediaVideoFrame::adopt(reference, frame.time());
            av_frame_free(&reference);
            return result;
        }
        return frame;
    }

    // Runs the body of a worker thread. An exception leaving a thread function would end the
    // process, so it becomes a failed status here: with its own message when it is meant for the
    // user, with a general one otherwise.
    template <typename Work>
    void guarded(Work work)
    {
        try {
            work();
        } catch (const UserFacingError& failure) {
            fail(failure.message());
        } catch (const std::exception&) {
            fail(frameNotRendered);
        }
    }

    // Pushes one entry for each output frame, a null frame where the track has nothing to show.
    // This keeps the lanes in step, since the dispatcher pops one entry from each lane per frame
    // and matches them by position alone.
    void decode(VideoLane& lane)
    {
        guarded([&] {
            std::unique_ptr<MediaVideoReader> reader;
            MediaFramePool reducedFrames;
            // With a broker, the lane leases the decoder of the file it is in and lets go of it
            // where it leaves the file, so that it never holds back the other readers there.
            std::unique_ptr<MediaDecodedFrameBroker::Lease> lease;
            // Several lanes wait for other readers only where they take turns and every wait is
            // bounded: a lane that waited while another of this reader's lanes held a lease could
            // close a circle through them.
            const bool mayWait =
                videoLanes.size() == 1 || (lanesTakeTurns && broker && broker->window().patience >= 0);
            const std::stop_token stop = stopping.get_token();
            const MediaCompositionSegment* readerSegment = nullptr;
            // Once the compositor draws this lane's frames from converted planes (10-bit or
            // non-BT.709 frames drawn the short way), the next frames' planes are made ahead of
            // it, on every core, once for all the leases that share the frame.
            std::unique_ptr<PlanesAhead> planesAhead;
            // A frame pushed earlier, looked at until well after the compositor has had it (twice
            // the frames queued and in flight), then the frame pushed next.
            MediaVideoFrame probe;
            qint64 probedAt = 0;
            // With, say, 4 frames queued and 6 in flight this is 2 * (4 + 6) + 1 = 21, so the
            // probed frame is judged 21 frames or more after it was pushed.
            const qint64 probeAfter = 2 * (MediaAssetReader::decodeAhead + inFlight) + 1;
            for (qint64 k = 0; k < frameCount; ++k) {
                const int index = instructionOf[size_t(k)];
                // The dispatcher ends at the same frame, so nothing after it would be taken.
                if (index < 0)
                    break;
                MediaVideoFrame frame;
                const MediaTime time = frameTime(k);
                // Null where the instruction in force does not use this track, so no decoding is
                // done for a picture nobody draws.
                const MediaCompositionSegment* segment = lane.requiredBy[size_t(index)] ? lane.track->segmentAt(time)
                                                                                        : nullptr;
                if (segment && !segment->isEmpty()) {
                    // Compares file and track rather than the segment, so that clips cut from one
                    // file carry on with the decoder already open.
                    const bool sameFile = readerSegment && readerSegment->path == segment->path
                                          && readerSegment->sourceTrack == segment->sourceTrack;
                    if (broker) {
                        if (!lease || !sameFile) {
                            // Gives the old lease back before asking for the next, so the lane
                            // never waits for one file while holding another.
                            lease.reset();
                            // Past the first frame, the lane comes into the file reading on.
                            lease = broker->lease(segment->path, segment->sourceTrack, mayWait, shortEdgeLimit,
                                                  k > 0);
                        }
                    } else if (!reader || !sameFile) {
                        reader = std::make_unique<MediaVideoReader>(segment->path, segment->sourceTrack,
                                                                    MediaVideoThreading::sequential(decoderThreads));
                    }
                    readerSegment = segment;
                    MediaTime sourceTime = segment->sourceTime(time);
                    // Past the file's track, its last frame (asked in the middle of that frame).
                    const MediaTrackInfo& track = lease ? lease->track() : reader->track();
                    if (track.duration > 0) {
                        // Half a frame before the end: for a track ending at 10 s with 25 frames
                        // per second, the latest time asked for is 10 - 0.02 = 9.98 s, within the
                        // last frame from 9.96 to 10 s. Without a known rate it is 1 ms before the
                        // end.
                        const double lastFrame = track.frameRate > 0 ? 0.5 / track.frameRate : 0.001;
                        sourceTime = std::min(sourceTime, MediaTime::fromSeconds(track.end() - lastFrame));
                    }
                    if (lease) {
                        std::optional<MediaVideoFrame> shared = lease->frame(sourceTime, stop, paced);
                        // No frame is taken as a request to stop, so the lane ends without
                        // reporting a failure.
                        if (!shared)
                            return;
                        frame = accepted(*shared);
                    } else {
                        try {
                            const MediaVideoFrame decoded = reader->frame(sourceTime, {}, {}, stop);
                            frame = accepted(decoded.reducedTo(shortEdgeLimit, &reducedFrames));
                            // This reader's compositor alone draws its own decoder's frames.
                            frame.setPlanesByArea();
                        } catch (const CancellationError&) {
                            return;
                        }
                    }
                } else if (lease) {
                    // In a gap the lease goes back, and the segment is forgotten so that the next
                    // clip leases anew even from the same file. A reader of the lane's own stays
                    // open and can read on after the gap.
                    lease.reset();
                    readerSegment = nullptr;
                }
                // Until the helper thread exists, one pushed frame is kept as a sample. If its
                // planes have been made by the time a later frame comes along, the helper is
                // started and stays until the lane ends; if not, the sample is replaced after
                // probeAfter frames.
                if (!frame.isNull() && !frame.planesByArea()) {
                    if (!planesAhead && !probe.isNull() && probe.madeRec709Planes())
                        planesAhead = std::make_unique<PlanesAhead>();
                    if (planesAhead) {
                        planesAhead->add(frame);
                    } else if (probe.isNull() || k - probedAt >= probeAfter) {
                        probe = frame;
                        probedAt = k;
                    }
                }
                // Waits while the queue is full, which is what limits how far decoding runs ahead.
                // False means the reading was stopped.
                if (!lane.queue.push(std::move(frame)))
                    return;
            }
        });
        // Reached on each way out of the work above, as its returns leave only the lambda. The
        // dispatcher can then take what is queued and sees an end instead of waiting for good.
        lane.queue.close();
    }

    // The only consumer of the video lanes' queues. It goes through the output frames in order,
    // and for each one gathers the sources, waits for room and starts a request.
    void dispatch()
    {
        guarded([&] {
            for (qint64 k = 0; k < frameCount; ++k) {
                const int index = instructionOf[size_t(k)];
                const MediaTime time = frameTime(k);
                if (index < 0) {
                    // Fails when the consumer gets there, after the frames before it.
                    std::lock_guard lock(mutex);
                    uncovered = k;
                    uncoveredError = QStringLiteral("The video composition has no instruction at %1 s.")
                                         .arg(QString::number(time.seconds(), 'g', 10));
                    changed.notify_all();
                    return;
                }
                QHash<qint32, MediaVideoFrame> sources;
                // Popped from all lanes, needed or not, to keep them at the same output frame. The
                // mutex is not held here, since stopWorkers() needs it held to abort a queue this
                // thread may be blocked on.
                for (const auto& lane : videoLanes) {
                    std::optional<MediaVideoFrame> frame = lane->queue.pop();
                    if (!frame)
                        return;
                    // A lane with nothing to show is left out, so a compositor finds no entry for
                    // that track.
                    if (!frame->isNull())
                        sources.insert(lane->track->trackID(), std::move(*frame));
                }
                {
                    std::unique_lock lock(mutex);
                    // The first frame alone, then as many as may be in flight.
                    changed.wait(lock, [&] {
                        // With inFlight at 6 and three frames taken, nextFrame is 3: after 8
                        // starts 5 are outstanding and one more may go, after 9 it waits. For k
                        // above 0 the wait also lasts until frame 0 has been finished or taken.
                        return status != Status::reading
                               || (started - nextFrame < inFlight && (k == 0 || nextFrame > 0 || finished.count(0)));
                    });
                    if (status != Status::reading)
                        return;
                    // Counts passed-over frames too, because nextFrame also moves over them.
                    ++started;
                    // A frame ends where the next begins. With a start of 0, a step of 20 and
                    // skipBefore at 100, frame 4 ends at 100 and is passed over, while frame 5 is
                    // rendered. The last frame is never passed over, so the consumer still gets a
                    // picture.
                    if (k + 1 < frameCount && frameTime(k + 1).value <= skipBefore) {
                        finished.emplace(k, MediaPixelBuffer());
                        changed.notify_all();
                        continue;
                    }
                }
                const auto& instruction = videoComposition.instructions[index];
                // A passthrough instruction needs no compositor: the track's frame is copied into
                // an output buffer, or black where the track is empty. A null buffer is left for
                // finishRequest() to turn into a failure.
                if (const qint32 passthrough = instruction->passthroughTrackID(); passthrough != 0) {
                    MediaPixelBuffer buffer = context->newPixelBuffer();
                    if (!buffer.isNull()) {
                        if (const auto found = sources.constFind(passthrough); found != sources.cend())
                            buffer.copyFrom(*found);
                        else
                            buffer.fillBlack();
                    }
                    finishRequest(k, {VideoCompositionRequest::Result::Kind::frame, buffer, {}});
                    continue;
                }
                // Weak, because the State owns the compositors and these may hold the request; a
                // strong reference here would close a circle and keep all of them alive.
                std::weak_ptr<State> weak = self;
                auto request = std::make_shared<VideoCompositionRequest>(
                    time, instruction, std::move(sources), context,
                    [weak, k](VideoCompositionRequest::Result result) {
                        if (const std::shared_ptr<State> state = weak.lock())
                            state->finishRequest(k, std::move(result));
                    });
                request->setAlone(k == 0);
                // Started without holding the mutex, since a request that finishes during this
                // call enters finishRequest(), which locks it.
                compositors[size_t(k % qint64(compositors.size()))]->startRequest(std::move(request));
            }
        });
    }

    // Renders one audio track block by block. Each lane cuts the range into the same blocks, so
    // copyNextAudioBlock() can add the lanes sample by sample.
    void mix(AudioLane& lane)
    {
        guarded([&] {
            MediaCompositionAudioRenderer renderer(*lane.track, lane.parameters);
            for (qint64 b = 0; b < audioBlocks; ++b) {
                MediaAudioBuffer block;
                block.start = audioFirst + b * audioBlockFrames;
                block.channels = MediaCompositionAudioRenderer::channels;
                // The last block holds only what is left: with blocks of 1000 frames and a range
                // of 2500, the third has 500.
                const qint64 frames = std::min(audioBlockFrames, audioEnd - block.start);
                block.samples.resize(size_t(frames) * size_t(block.channels));
                renderer.render(block.start, frames, block.samples.data());
                if (!lane.queue.push(std::move(block)))
                    return;
            }
        });
        lane.queue.close();
    }

    // Set up for reading; false with the status failed when the compositor refuses.
    bool prepareVideo()
    {
        for (int i = 0; i < compositorCount; ++i) {
            std::shared_ptr<VideoCompositing> compositor = videoComposition.customVideoCompositor();
            // The compositor must exist and be able to render into the pixel format asked of the
            // reader; otherwise startReading() fails before a thread is started.
            if (!compositor || !compositor->requiredPixelBufferAttributesForRenderContext().accepts(pixelFormat)) {
                error = frameNotRendered;
                return false;
            }
            compositors.push_back(std::move(compositor));
        }
        // Asked of the first compositor only, as all of them come from the same factory, and used
        // for the frames of all lanes.
        sourceAttributes = compositors.front()->sourcePixelBufferAttributes();
        // Each compositor has two requests to work on while the consumer takes the finished frames.
        inFlight = std::max(requestsInFlight, 2 * compositorCount);
        context = std::make_shared<VideoRenderContext>(videoComposition.renderSize, pixelFormat,
                                                       videoComposition.colorTags, inFlight + 4);
        for (const auto& compositor : compositors)
            compositor->renderContextChanged(context);

        const qint64 step = videoComposition.frameDuration.value;
        // Rounded up, so a started step still gets a frame: 100 ticks in steps of 30 give (100 +
        // 29) / 30 = 4 frames, at 0, 30, 60 and 90 from the start.
        frameCount = range.duration.value > 0 ? (range.duration.value + step - 1) / step : 0;
        const auto& instructions = videoComposition.instructions;
        instructionOf.assign(size_t(frameCount), -1);
        int current = -1;
        for (qint64 k = 0; k < frameCount; ++k) {
            const MediaTime time = frameTime(k);
            // Stays with the current instruction while it covers the time and searches the list
            // only after leaving it. Where instructions overlap, the one in force therefore lasts
            // to its end, and a search takes the first match in list order.
            if (current < 0 || !instructions[current]->timeRange().contains(time)) {
                current = -1;
                for (int i = 0; i < instructions.size(); ++i) {
                    if (instructions[i] && instructions[i]->timeRange().contains(time)) {
                        current = i;
                        break;
                    }
                }
            }
            instructionOf[size_t(k)] = current;
        }
        for (const MediaCompositionTrack* track : composition->tracks(MediaTrackKind::video)) {
            auto lane = std::make_unique<VideoLane>();
            lane->track = track;
            bool required = false;
            for (const auto& instruction : instructions) {
                // A null instruction needs no track but still gets its entry, which keeps
                // requiredBy in line with the instruction list.
                const bool needed = instruction
                                    && (instruction->requiredSourceTrackIDs().contains(track->trackID())
                                        || instruction->passthroughTrackID() == track->trackID());
                lane->requiredBy.push_back(needed);
                required = required || needed;
            }
            // A track no instruction uses gets no lane, and so no thread, queue or decoder.
            if (required)
                videoLanes.push_back(std::move(lane));
        }
        // Looks for an output frame at which two lanes both have a clip, as in a crossfade, and
        // stops at the first. decode() uses the answer to decide whether a lane may wait for a
        // leased decoder.
        for (qint64 k = 0; k < frameCount && lanesTakeTurns && videoLanes.size() > 1; ++k) {
            const int index = instructionOf[size_t(k)];
            int active = 0;
            for (const auto& lane : videoLanes) {
                const MediaCompositionSegment* segment =
                    index >= 0 && lane->requiredBy[size_t(index)] ? lane->track->segmentAt(frameTime(k)) : nullptr;
                active += segment && !segment->isEmpty() ? 1 : 0;
            }
            lanesTakeTurns = active <= 1;
        }
        return true;
    }

    void prepareAudio()
    {
        audioFirst = MediaCompositionAudioRenderer::frameOf(range.start);
        audioEnd = std::max(audioFirst, MediaCompositionAudioRenderer::frameOf(range.end()));
        // Rounded up like the video frames; an empty range gives 0 blocks, and the first
        // copyNextAudioBlock() then reports the end.
        audioBlocks = (audioEnd - audioFirst + audioBlockFrames - 1) / audioBlockFrames;
        for (qint32 id : audioTrackIDs) {
            auto lane = std::make_unique<AudioLane>();
            // Not null, because addAudioMixOutput() checked the same ids against this composition.
            lane->track = composition->track(id);
            if (const MediaAudioMixInputParameters* parameters = audioMix.parameters(id))
                lane->parameters = *parameters;
            audioLanes.push_back(std::move(lane));
        }
    }

    // Lets dispatch() give requests a weak reference. It must itself be weak, or the State would
    // keep itself alive.
    std::weak_ptr<State> self;
};

MediaAssetReader::MediaAssetReader(const MediaComposition& composition) : d(std::make_shared<State>())
{
    d->self = d;
    // The workers read this const copy without locking, apart from the composition the caller
    // holds.
    d->composition = composition.copy();
    d->range = {MediaTime{}, d->composition->duration()};
}

MediaAssetReader::~MediaAssetReader()
{
    // Joins the worker threads first; they hold plain references to the State and use the
    // compositors.
    cancelReading();
    // The compositors go here, on the owner's thread: the state may outlive the reader for a
    // moment on a compositor thread that is finishing a request.
    std::vector<std::shared_ptr<VideoCompositing>> compositors;
    // Declared after the local list, so the mutex is released before the list goes and the
    // compositors are destroyed without it held.
    std::lock_guard lock(d->mutex);
    compositors.swap(d->compositors);
}

MediaTimeRange MediaAssetReader::timeRange() const
{
    std::lock_guard lock(d->mutex);
    return d->range;
}

void MediaAssetReader::setTimeRange(const MediaTimeRange& range)
{
    std::lock_guard lock(d->mutex);
    // Ignored after reading has started, because the frame plan and the lanes are built from the
    // range. A duration of 0 is accepted and gives no frames.
    if (d->status == Status::unknown && range.start.value >= 0 && range.duration.value >= 0)
        d->range = range;
}

int MediaAssetReader::compositorInstances() const
{
    std::lock_guard lock(d->mutex);
    return d->compositorCount;
}

void MediaAssetReader::setFrameBroker(std::shared_ptr<MediaDecodedFrameBroker> broker)
{
    std::lock_guard lock(d->mutex);
    if (d->status == Status::unknown)
        d->broker = std::move(broker);
}

void MediaAssetReader::setSourceShortEdgeLimit(int shortEdge)
{
    std::lock_guard lock(d->mutex);
    if (d->status == Status::unknown)
        d->shortEdgeLimit = std::max(0, shortEdge);
}

void MediaAssetReader::setCompositorInstances(int count)
{
    std::lock_guard lock(d->mutex);
    if (d->status == Status::unknown && count >= 1)
        d->compositorCount = std::min(count, maximumCompositorInstances);
}

bool MediaAssetReader::addVideoCompositionOutput(const MediaVideoComposition& videoComposition,
                                                 MediaPixelFormat pixelFormat)
{
    std::lock_guard lock(d->mutex);
    const QSize size = videoComposition.renderSize;
    // The frame duration must be positive because prepareVideo() and videoFrameCount() divide by
    // it.
    if (d->status != Status::unknown || d->hasVideo || !videoComposition.customVideoCompositor || size.width() < 1
        || size.height() < 1 || videoComposition.frameDuration.value <= 0 || !MediaPixelBuffer::isSupported(pixelFormat))
        return false;
    d->hasVideo = true;
    d->videoComposition = videoComposition;
    d->pixelFormat = pixelFormat;
    return true;
}

bool MediaAssetReader::addAudioMixOutput(const QList<qint32>& audioTrackIDs, const MediaAudioMix& audioMix)
{
    std::lock_guard lock(d->mutex);
    if (d->status != Status::unknown || d->hasAudio || audioTrackIDs.isEmpty())
        return false;
    // The ids are checked before anything is stored, so a refused call leaves the reader as it
    // was. An id given twice passes, gets two lanes and is mixed in twice.
    for (qint32 id : audioTrackIDs) {
        const MediaCompositionTrack* track = d->composition->track(id);
        if (!track || track->kind() != MediaTrackKind::audio)
            return false;
    }
    d->hasAudio = true;
    d->audioTrackIDs = audioTrackIDs;
    d->audioMix = audioMix;
    return true;
}

bool MediaAssetReader::startReading()
{
    State& s = *d;
    {
        std::lock_guard lock(s.mutex);
        if (s.status != Status::unknown || (!s.hasVideo && !s.hasAudio))
            return false;
        // Everything the workers read without a lock is built here, before the status becomes
        // reading and before a thread exists. A failure leaves the status at failed, so a reader
        // cannot be started a second time.
        try {
            if (s.hasVideo && !s.prepareVideo()) {
                s.status = Status::failed;
                return false;
            }
        } catch (const UserFacingError& failure) {
            s.status = Status::failed;
            s.error = failure.message();
            return false;
        }
        if (s.hasAudio)
            s.prepareAudio();
        s.status = Status::reading;
    }
    std::lock_guard lock(s.threadsMutex);
    // The threads refer to the State without owning it, which holds because the destructor joins
    // them through cancelReading(). If a cancellation comes in after the mutex above is released,
    // they find their queues aborted and end.
    for (const auto& lane : s.videoLanes)
        s.threads.emplace_back([&s, lane = lane.get()] { s.decode(*lane); });
    if (s.hasVideo)
        s.threads.emplace_back([&s] { s.dispatch(); });
    for (const auto& lane : s.audioLanes)
        s.threads.emplace_back([&s, lane = lane.get()] { s.mix(*lane); });
    return true;
}

void MediaAssetReader::cancelReading()
{
    State& s = *d;
    bool cancelled = false;
    {
        std::lock_guard lock(s.mutex);
        // A completed or failed reading keeps its status; the workers are stopped in either case.
        if (s.status == Status::unknown || s.status == Status::reading)
            s.status = Status::cancelled;
        s.changed.notify_all();
        s.stopWorkers();
        cancelled = s.compositorsCancelled;
    }
    {
        // Held while joining, so a second caller also returns only when the threads are gone. For
        // that reason this must not be called from one of the worker threads.
        std::lock_guard lock(s.threadsMutex);
        for (std::thread& thread : s.threads)
            thread.join();
        s.threads.clear();
    }
    // After the dispatcher stopped, so no request starts after this call.
    if (!cancelled)
        cancelCompositors();
}

// Asks for the end without waiting for it: the threads are still joined later, by cancelReading()
// or the destructor.
void MediaAssetReader::requestCancellation()
{
    State& s = *d;
    {
        std::lock_guard lock(s.mutex);
        if (s.status == Status::unknown || s.status == Status::reading)
            s.status = Status::cancelled;
        s.changed.notify_all();
        s.stopWorkers();
    }
    cancelCompositors();
}

void MediaAssetReader::cancelCompositors()
{
    std::vector<std::shared_ptr<VideoCompositing>> compositors;
    {
        std::lock_guard lock(d->mutex);
        if (d->compositorsCancelled)
            return;
        d->compositorsCancelled = true;
        // Copied so that the calls below run without the mutex; a compositor that answers its
        // pending requests during the call enters finishRequest(), which locks it.
        compositors = d->compositors;
    }
    for (const auto& compositor : compositors)
        compositor->cancelAllPendingRequests();
}

MediaAssetReader::Status MediaAssetReader::status() const
{
    std::lock_guard lock(d->mutex);
    return d->status;
}

QString MediaAssetReader::error() const
{
    std::lock_guard lock(d->mutex);
    return d->status == Status::failed ? d->error : QString();
}

qint64 MediaAssetReader::videoFrameCount() const
{
    std::lock_guard lock(d->mutex);
    // Works from the range and the step instead of State::frameCount, which is filled only by
    // startReading(), so the count can be asked for beforehand.
    if (!d->hasVideo || d->videoComposition.frameDuration.value <= 0 || d->range.duration.value <= 0)
        return 0;
    const qint64 step = d->videoComposition.frameDuration.value;
    return (d->range.duration.value + step - 1) / step;
}

// Hands out frames strictly in order: it waits for nextFrame even when later ones are finished. An
// empty answer means the end, a failure or a cancellation, which status() tells apart.
std::optional<MediaCompositedFrame> MediaAssetReader::copyNextVideoFrame()
{
    State& s = *d;
    std::unique_lock lock(s.mutex);
    if (!s.hasVideo)
        return std::nullopt;
    const auto ready = [&] {
        return s.status != Status::reading || s.nextFrame >= s.frameCount || s.finished.count(s.nextFrame)
               || s.nextFrame == s.uncovered;
    };
    s.changed.wait(lock, ready);
    // Frames passed over leave nothing to hand out.
    for (auto found = s.finished.find(s.nextFrame); s.status == Status::reading && found != s.finished.end()
                                                    && found->second.isNull();
         found = s.finished.find(s.nextFrame)) {
        // Moving past the frame makes room for another request, so the dispatcher is notified
        // before this thread waits again.
        s.finished.erase(found);
        ++s.nextFrame;
        s.changed.notify_all();
        s.changed.wait(lock, ready);
    }
    // Reached only after the frames before the gap have been handed out or passed over, so the
    // failure appears at its place in the film.
    if (s.status == Status::reading && s.nextFrame == s.uncovered) {
        const QString sentence = s.uncoveredError;
        // fail() locks the mutex itself.
        lock.unlock();
        s.fail(sentence);
        return std::nullopt;
    }
    if (s.status != Status::reading)
        return std::nullopt;
    if (s.nextFrame >= s.frameCount) {
        // The status becomes completed here only if there is no audio or its end has been taken as
        // well. Later calls come back empty too.
        s.videoDone = true;
        s.updateCompleted();
        return std::nullopt;
    }
    // Present and not null at this point: the wait ended with the status at reading, before the
    // end and before any gap, and the loop above removed frames passed over.
    auto found = s.finished.find(s.nextFrame);
    MediaCompositedFrame frame{s.frameTime(s.nextFrame), std::move(found->second)};
    s.finished.erase(found);
    ++s.nextFrame;
    // One frame fewer is outstanding, so the dispatcher may start the next request.
    s.changed.notify_all();
    return frame;
}

void MediaAssetReader::setPaced(bool paced)
{
    d->paced = paced;
}

void MediaAssetReader::skipVideoFramesBefore(MediaTime time)
{
    std::lock_guard lock(d->mutex);
    // Only ever moves forward, so an earlier time has no effect. It applies to frames the
    // dispatcher has yet to start; those already started are still handed out.
    d->skipBefore = std::max(d->skipBefore, time.value);
}

std::optional<MediaAudioBuffer> MediaAssetReader::copyNextAudioBlock()
{
    State& s = *d;
    {
        std::lock_guard lock(s.mutex);
        if (!s.hasAudio || s.status != Status::reading)
            return std::nullopt;
        // The end is noted when a block after the last is asked for, not with the last block, so a
        // caller has to read until nothing comes back for the status to become completed.
        if (s.audioDelivered >= s.audioBlocks) {
            s.audioDone = true;
            s.updateCompleted();
            return std::nullopt;
        }
    }
    std::optional<MediaAudioBuffer> mixed;
    for (const auto& lane : s.audioLanes) {
        // Popped without the mutex, so that stopWorkers() can abort the queue while this thread
        // waits on it. An empty answer here means a lane was stopped or ended early.
        std::optional<MediaAudioBuffer> block = lane->queue.pop();
        if (!block)
            return std::nullopt;
        if (!mixed) {
            mixed = std::move(block);
            continue;
        }
        // A plain sum without scaling or limiting. The sizes match because mix() gives block b the
        // same length in each lane.
        for (size_t i = 0; i < mixed->samples.size(); ++i)
            mixed->samples[i] += block->samples[i];
    }
    std::lock_guard lock(s.mutex);
    // Checked again because the mutex was free during the pops; a block finished after a
    // cancellation or failure is dropped and not counted.
    if (s.status != Status::reading)
        return std::nullopt;
    ++s.audioDelivered;
    return mixed;
}
