#pragma once

#include "MediaAsset.h"
#include "MediaVideoFrame.h"

#include "base/MediaTime.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>

// Shares decoding between readers that read the same video track of the same file at the same
// source times, such as the several outputs of one export run. One decoder per (file, track),
// opened by the first reader that leases it and closed when its last lease ends; the frames it
// decodes are kept, as shared read-only handles, until every reader of the decoder has passed them.
//
// Each lease asks for frames in its own order. A frame at a time the shared decoder has answered
// and still holds comes without decoding; a time past the decoder's frontier moves the frontier
// (one lease decodes at a time); any other time (behind the frontier, not held) is decoded by the
// lease on a private decoder of its own. Answers are always MediaVideoReader::frame(time) of the
// same file and track, so sharing never changes a pixel.
//
// Memory is bounded: the decoder holds at most `Window::frames` frames ahead of its slowest lease
// and stops at `Window::bytes` of frame buffers once it holds `Window::minimumFrames`; a faster
// lease waits for the slowest one rather than letting the window grow. By default that is 8
// frames of 1080p or less (about 25 MB of 4:2:0 frames), about 5 of 2160p, 4 beyond: readers
// pull only a few frames ahead of their compositors, so a wider window holds memory and gains
// no speed.
// A lease that must not wait indefinitely (its reader pulls several tracks in lockstep, where
// waiting could close a circle through them) waits a moment, then decodes on its own for the
// rest of the lease and holds nobody back.
class MediaDecodedFrameBroker {
public:
    // How far the decoder may run ahead of its slowest lease.
    struct Window {
        int frames = 8;
        qint64 bytes = qint64(64) << 20;
        int minimumFrames = 4;

        bool operator==(const Window&) const = default;
    };

    MediaDecodedFrameBroker();
    explicit MediaDecodedFrameBroker(Window window);
    ~MediaDecodedFrameBroker();
    MediaDecodedFrameBroker(const MediaDecodedFrameBroker&) = delete;
    MediaDecodedFrameBroker& operator=(const MediaDecodedFrameBroker&) = delete;

    struct Decoder;

    // One reader's use of one shared decoder; ends its part when destroyed. Used by one thread.
    class Lease {
    public:
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        // The track as the probe describes it.
        const MediaTrackInfo& track() const;
        // The frame shown at `time` (as MediaVideoReader::frame); none once `stop` is requested
        // while waiting. Throws MediaError as the reader does.
        std::optional<MediaVideoFrame> frame(MediaTime time, std::stop_token stop = {});

    private:
        friend class MediaDecodedFrameBroker;
        struct State;
        explicit Lease(std::unique_ptr<State> state);
        std::unique_ptr<State> d;
    };

    // Leases the decoder of `videoTrack` in `path`, opening it for the first lease. Throws
    // MediaError naming the file when it cannot be opened. `mayWait`: see above.
    std::unique_ptr<Lease> lease(const QString& path, int videoTrack, bool mayWait = true);

    const Window& window() const;
    // Decoders open now (for tests).
    int openDecoders() const;
    // Frames that came out of every decoder of this broker, shared and private (for measurements).
    qint64 decodedFrames() const;

private:
    struct State;
    std::shared_ptr<State> d;
};
