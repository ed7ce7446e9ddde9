#pragma once

#include "MediaAudioMix.h"
#include "MediaAudioReader.h"
#include "MediaComposition.h"
#include "MediaPixelBuffer.h"
#include "MediaVideoComposition.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class MediaDecodedFrameBroker;

// A composed output frame and its composition time.
struct MediaCompositedFrame {
    MediaTime time;
    MediaPixelBuffer buffer;
};

// Reads a composition over a time range: composed video frames through a video composition and
// its compositor, and mixed audio. Outputs are added before startReading; each is pulled with its
// blocking copyNext… call, which answers none at the end, after a failure or a cancellation. The
// two outputs may be pulled from two threads; status, error and cancelReading from any thread.
//
// Video-composition output, over all video tracks: frames at start + k × frameDuration while
// below the range's end, whether or not a track has media there. Frame k is drawn from the first
// instruction whose time range holds its time (none fails the reader) with the frames of the
// instruction's required tracks (none for a track whose segment is empty there; a source range
// past its file's track gives the track's last frame).
//
// Pipeline: each video track that some instruction requires has its own decoder thread, which
// reads ahead of the compositor into a bounded queue (`decodeAhead` frames); one dispatch thread
// gathers the frames of each request, keeps at most `requestsInFlight` requests (two per compositor
// when there are more than three) between the compositors and the consumer, and starts them in time order; the compositor finishes them in any
// order on its own threads and the frames leave in time order. The first request goes alone
// (VideoCompositionRequest::isAlone) and the next wait until it is finished, so that the first
// frame, a seek's, has the cores to itself. Frames travel as shared buffers,
// never copied. A compositor error fails the reader with its sentence unchanged; a decoding
// failure with the media layer's sentence naming the file.
//
// Audio-mix output over chosen audio tracks: 48,000 Hz, 2 channels, 32-bit float interleaved
// blocks of `audioBlockFrames` (the last one shorter), stamped in 1/48,000 s of composition time
// (MediaAudioBuffer::start) from the range's start to its end. Each track renders on its own
// thread into a bounded queue (MediaCompositionAudioRenderer: segments, resampling, the mix's
// volume ramps per sample); the consumer's call sums the tracks.
class MediaAssetReader {
public:
    enum class Status { unknown, reading, completed, failed, cancelled };

    static constexpr int requestsInFlight = 6;
    static constexpr int decodeAhead = 3;
    static constexpr qint64 audioBlockFrames = 4096;
    static constexpr int audioBlocksAhead = 4;
    static constexpr int maximumCompositorInstances = 16;

    // Reads a snapshot of the composition as it stands.
    explicit MediaAssetReader(const MediaComposition& composition);
    // Cancels a reading in progress and waits for its threads.
    ~MediaAssetReader();
    MediaAssetReader(const MediaAssetReader&) = delete;
    MediaAssetReader& operator=(const MediaAssetReader&) = delete;

    // The span to read; the whole composition unless set before startReading.
    MediaTimeRange timeRange() const;
    void setTimeRange(const MediaTimeRange& range);

    // How many compositors the video output makes from the factory (1 unless set before
    // startReading, at most maximumCompositorInstances). With more than one, consecutive frames are
    // composed side by side, request k by compositor k modulo the count; for compositors that keep
    // no state from one frame to the next, such as an export's.
    int compositorInstances() const;
    void setCompositorInstances(int count);

    // Decodes the video sources through `broker`, sharing their frames with the other readers
    // that lease the same decoders (set before startReading; none: each track decodes alone).
    // A reader that pulls several video tracks waits for another reader only where its tracks
    // take turns (at most one needs source frames at any frame: clips one after another) and the
    // broker bounds every wait (MediaDecodedFrameBroker::Window::patience); else it never waits.
    void setFrameBroker(std::shared_ptr<MediaDecodedFrameBroker> broker);
    // Source frames larger than `shortEdge` on their shorter side reach the compositors reduced to
    // it (MediaVideoFrame::reducedTo), once per frame before the compositors take it (set before
    // startReading; 0, the default: as decoded).
    void setSourceShortEdgeLimit(int shortEdge);
    // Whether its frames are taken at the pace of playback, which the broker's decoders read
    // more cheaply (MediaDecodedFrameBroker::Lease::frame); off unless set. From any thread,
    // at any time.
    void setPaced(bool paced);

    // False (nothing added) once reading has started, when a video output exists, the composition
    // has no compositor factory, the render size or frame duration is empty, or the layout is not
    // bgra or yuv420p.
    bool addVideoCompositionOutput(const MediaVideoComposition& videoComposition, MediaPixelFormat pixelFormat);
    // False (nothing added) once reading has started, when an audio output exists, the list is
    // empty or names no audio track of the composition.
    bool addAudioMixOutput(const QList<qint32>& audioTrackIDs, const MediaAudioMix& audioMix);

    // False when reading cannot start: already started, no output, or the compositor cannot render
    // the output's layout (status failed, with the error). Threads start here.
    bool startReading();
    // Sets the status cancelled (unless reading had already ended), stops the decoders and the
    // mixing and waits for the reader's threads, then asks the compositor to cancel its pending
    // requests; frames finished after that are dropped. Not to be called from a compositor's
    // finishing call.
    void cancelReading();
    // The same without waiting: the threads are told to stop and the compositor's pending requests
    // are cancelled now (a request the dispatcher was starting still composes, and is dropped);
    // cancelReading, or the destructor, then waits for the threads alone.
    void requestCancellation();

    Status status() const;
    // The failure's sentence; empty unless failed.
    QString error() const;

    // The frames the video output hands out in all, unless some are passed over.
    qint64 videoFrameCount() const;

    // The next composed frame in time order; none at the end or once reading stopped.
    std::optional<MediaCompositedFrame> copyNextVideoFrame();
    // For a consumer that has fallen behind its clock: frames not started yet that end by `time`
    // are passed over, neither composed nor handed out (the range's last frame always is). Only
    // ever moves forward; from any thread.
    void skipVideoFramesBefore(MediaTime time);
    // The next mixed block; none at the end or once reading stopped.
    std::optional<MediaAudioBuffer> copyNextAudioBlock();

private:
    struct State;
    // Asks the compositors, once, to cancel their pending requests.
    void cancelCompositors();
    std::shared_ptr<State> d;
};
