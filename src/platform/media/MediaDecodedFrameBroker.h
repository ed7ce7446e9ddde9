#pragma once

#include "MediaAsset.h"
#include "MediaVideoFrame.h"
#include "MediaVideoReader.h"

#include "base/MediaTime.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>

// Shares decoding between readers that read the same video track of the same file at the same
// source times, such as the several outputs of one export run or the previews of one editor. The
// frames of one source (file, track and frame size limit) come from one or more decoders; the
// first opens with the first lease and the last closes with the last lease; the frames a decoder
// answers are kept, as shared read-only handles, until every lease on it has passed them.
//
// Each lease asks for frames in its own order and sits on one decoder of its source at a time. A
// frame some decoder of the source still holds comes without decoding (the lease moves to that
// decoder) at every time the decoder's reader knows it to show: the times it answered, and those
// up to the next picture once that came out (MediaVideoReader::lastShown), so that a 60 fps output
// of 30 fps footage finds the frames between the ones a 30 fps output asked for. A time past the
// lease's decoder's frontier moves the frontier (one lease decodes at a time on a decoder); a time
// behind it moves the lease to the decoder whose frontier lies nearest behind that time, or to a
// new one when none does. Leases that ask for the same time after a jump (a seek of every
// preview) thus decode it once, together, and a lease that falls behind the others decodes on a
// decoder of its own until it meets their frames, holding back the decoder it left (within the
// window) so that it catches up there; a lease that starts behind them does so too unless
// `Window::lateLeasesHoldBack` is off and it is not `joining` (lease()).
// Answers are always MediaVideoReader::frame(time) of the same file and track, reduced by
// MediaVideoFrame::reducedTo the limit, so sharing never changes a pixel.
//
// Memory is bounded: a decoder holds at most `Window::frames` frames ahead of its slowest lease
// and stops at `Window::bytes` of frame buffers once it holds `Window::minimumFrames`; a faster
// lease waits for the slowest one rather than letting the window grow. Behind the slowest it keeps
// the latest `Window::history` frames (within `Window::bytes`), for a lease that comes in just
// behind, such as another preview sought to the same time a moment later. By default that is 8
// frames of 1080p or less (about 25 MB of 4:2:0 frames), about 5 of 2160p, 4 beyond: readers
// pull only a few frames ahead of their compositors, so a wider window holds memory and gains
// no speed.
// A decoder no lease uses any more leaves its reader open, holding no frame, for the next decoder
// the source needs (one per source), so that a seek of every preview, which leaves the old
// decoder as it moves to a new one, opens no file and no decoder: the reader is emptied and seeks.
// A lease whose first frame needs a new decoder while another decoder of the source still has
// leases (the previews a seek has not reached yet) waits `Window::spareMilliseconds` for that
// decoder's reader rather than opening one. With the source's last lease its reader rests, its
// decoder open but emptied, for the next lease of the same file and track (the broker keeps the
// latest few such, for `Window::restMilliseconds`, while the path names the same file unchanged),
// such as previews sought after they played to their end, or a cut back to the file; then the
// file, the decoder and its threads close.
// A lease that must not wait indefinitely (its reader pulls several tracks in lockstep, where
// waiting could close a circle through them) waits a moment, then decodes on its own for the
// rest of the lease and holds nobody back.
class MediaDecodedFrameBroker {
public:
    // How far a decoder may run ahead of its slowest lease.
    struct Window {
        int frames = 8;
        qint64 bytes = qint64(64) << 20;
        int minimumFrames = 4;
        int history = 0;
        // Whether a lease whose first frame lies behind the others' also holds them back until
        // it catches up (readers of one export that start a moment apart); off for previews,
        // where it is a preview sought alone and the others must not wait for it.
        bool lateLeasesHoldBack = true;
        // How long a lease waits for a slowest one that does not move before it decodes on a
        // decoder of its own (one that lies behind its time with no lease behind it there, which
        // could stand still too, else a new one), in milliseconds; -1: as long as it takes. For
        // previews, where a player that stands still (paused, or no longer pulled) must not stop
        // the others.
        int patience = -1;
        // How long a source's reader rests after its last lease, its file and decoder open for the
        // next lease of the same file, before it closes (timed on the application's thread, closed
        // on a thread of the broker's), so that the file's drive and the decoder's threads and
        // memory can be let go, in milliseconds.
        int restMilliseconds = 5000;
        // How long a lease's first frame waits for the reader of a decoder of its source that
        // other leases are about to leave, rather than opening a decoder, in milliseconds: about
        // what a new decoder costs before its first frame.
        int spareMilliseconds = 50;

        bool operator==(const Window&) const = default;
    };

    // Frame threads of each decoder: four decode 1080p several times faster than the readers of
    // one export use it.
    static constexpr int defaultDecoderThreads = 4;
    // Files whose readers rest after their last lease, at most.
    static constexpr int restingReaders = 4;

    MediaDecodedFrameBroker();
    // `threading`: of each decoder (previews, whose seeks wait for one frame, decode wavefronts a
    // picture at a time and small pictures on more threads). `skipUnshownFrames`: the decoders
    // leave out the pictures no lease is shown (MediaVideoReader::setSkipsUnshownFrames), for
    // previews of footage at a higher frame rate, while the leases of a source that move ask at
    // one step.
    explicit MediaDecodedFrameBroker(Window window,
                                     MediaVideoThreading threading = MediaVideoThreading::sequential(defaultDecoderThreads),
                                     bool skipUnshownFrames = false);
    ~MediaDecodedFrameBroker();
    MediaDecodedFrameBroker(const MediaDecodedFrameBroker&) = delete;
    MediaDecodedFrameBroker& operator=(const MediaDecodedFrameBroker&) = delete;

    struct Decoder;
    struct Source;

    // One reader's use of one source; ends its part when destroyed. Used by one thread.
    class Lease {
    public:
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        // The track as the probe describes it.
        const MediaTrackInfo& track() const;
        // The frame shown at `time` (as MediaVideoReader::frame, reduced to the lease's limit);
        // none once `stop` is requested while waiting or decoding. Throws MediaError as the
        // reader does. `paced`: asked at the pace of playback; a decoder reads paced while
        // every lease on it does (see MediaVideoReader::setPaced).
        std::optional<MediaVideoFrame> frame(MediaTime time, std::stop_token stop = {}, bool paced = false);

    private:
        friend class MediaDecodedFrameBroker;
        struct State;
        explicit Lease(std::unique_ptr<State> state);
        std::unique_ptr<State> d;
    };

    // Leases the frames of `videoTrack` in `path`, opening its first decoder for the first lease
    // (the leases of that source that come meanwhile wait for it; others do not).
    // Frames larger than `shortEdgeLimit` on their shorter side come reduced to it (0: as
    // decoded); leases with other limits share nothing. Throws MediaError naming the file when
    // it cannot be opened. `mayWait`: see above. `joining`: the reader comes into the file while
    // it reads on (a cut during playback), behind the others there by its own lead (a 60 fps
    // preview's reader runs fewer seconds ahead than a 30 fps one's): starting behind them by at
    // most `Window::frames` + `Window::history` frames of the track, it holds them back until it
    // catches up even where `Window::lateLeasesHoldBack` is off.
    std::unique_ptr<Lease> lease(const QString& path, int videoTrack, bool mayWait = true, int shortEdgeLimit = 0,
                                 bool joining = false);

    const Window& window() const;
    // Decoders open now, shared and a lease's own (for tests).
    int openDecoders() const;
    // Frames held for the leases now (for tests).
    int heldFrames() const;
    // Frames that came out of every decoder of this broker (for measurements).
    qint64 decodedFrames() const;
    // Readers (files and decoders) opened so far (for tests).
    int openedReaders() const;
    // Decoders (codec contexts) opened so far, by new readers and by readers whose decoder had
    // closed; a reader that serves another decoder of its source, rests or seeks opens none (for
    // tests and measurements).
    qint64 openedDecoderContexts() const;
    // Hand-overs of its decoders to frame threads (MediaVideoReader::handOvers; for tests).
    qint64 handOvers() const;
    // Times a lease gave up waiting for a slowest one and went its own way (for measurements):
    // a previews' lease that ran out of patience and moved to another decoder, and a lease that
    // must not wait indefinitely and detached for the rest of its use. Each counts once per
    // giving up.
    qint64 detaches() const;

private:
    struct State;
    std::shared_ptr<State> d;
};
