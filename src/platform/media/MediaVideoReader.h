#pragma once

#include "MediaAsset.h"
#include "MediaInput.h"
#include "MediaVideoFrame.h"

#include "base/MediaTime.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <stop_token>

// How a reader's decoder uses threads. Frame threads decode several frames at once: the most
// frames per second when times advance, at the cost of a few frames of latency after every seek.
// Slice threads split one frame: less gain, no added latency, so a single frame comes soonest.
struct MediaVideoThreading {
    enum class Kind { frame, slice };
    Kind kind = Kind::frame;
    int threads = 0; // 0: one per core (FFmpeg's choice, at most 16)
    // Frame threading, but a stream whose pictures are coded as wavefronts of rows (HEVC with
    // entropy coding sync, as phones record it) decodes each picture on all the threads at once
    // after a seek, so that a frame comes several times sooner, and hands over to frame threads,
    // which cost less, at the next key frame read in order at the pace of playback.
    bool wavefronts = false;
    // Slice threads for such a stream, when more than `threads`: they wait on the rows above
    // them, so more of them than frame threads keep a picture's rows busy. 0: `threads`.
    int wavefrontThreads = 0;
    // Frame threads such a stream hands over to, whatever its size: paced reading needs few,
    // and each holds a picture in flight. 0: as for any other stream.
    int handOverThreads = 0;
    // Frame threads for a stream of at most 1920 × 1088 pixels, when more than `threads`: its
    // pictures cost little memory each, and more of them in flight bring the frame after a seek
    // sooner. 0: `threads` for every stream.
    int smallPictureThreads = 0;

    // Readers that pull frames in order (composition readers, export, playback).
    static MediaVideoThreading sequential(int threads = 0) { return {Kind::frame, threads}; }
    // Single frames at scattered times (image generators, thumbnails): at most 4 slice threads.
    static MediaVideoThreading scattered();
};

// Decodes one video track of a local media file and answers the frame shown at a media time, in
// any order. The frame at t is the last frame whose presentation time is at or before t in asset
// time (edit lists and late starts applied as by MediaAudioReader); before the first frame it is
// the first frame; at or past the track's end (MediaTrackInfo::end(), else the last frame's end)
// there is none and frame() throws. Times compare within half a MediaTime tick plus half a unit of
// the container's time base, so a frame stored at a rounded timestamp still answers its exact time.
//
// Reading is fastest when times advance: the decoder continues forward unless the key frame at or
// before t lies more than two frames past the last decoded frame; then, or when t goes back, it
// seeks to the key frame at or before t, empties the decoder and decodes forward. The first frame
// after a seek does not wait for the decoding of a key frame after it that starts a closed group
// (H.264 and HEVC IDR pictures): the decoder empties before it. Asking for the same frame again
// decodes nothing. Frames are shared handles of the decoder's output and stay valid after the
// reader is gone; a reader may be used by one thread at a time.
//
// Frames come in display pixels: a track whose pixels are not square (MediaTrackInfo::pixelAspect)
// is stretched across once here, so its frames have the width of the track's natural size and
// every consumer sees the picture as a player shows it.
class MediaVideoReader {
public:
    // Opens the video track at `videoTrack` among the file's picture tracks (cover art excluded).
    // Throws MediaError naming the file when it cannot be opened or has no such readable track.
    explicit MediaVideoReader(const QString& path, int videoTrack = 0,
                              MediaVideoThreading threading = MediaVideoThreading::sequential());
    // As above, with the file's streams as another reader of it found them (probed()): opens
    // without probing the file again where its container allows.
    MediaVideoReader(const QString& path, int videoTrack, MediaVideoThreading threading,
                     const std::shared_ptr<const MediaInput::Probed>& probed);
    ~MediaVideoReader();
    MediaVideoReader(const MediaVideoReader&) = delete;
    MediaVideoReader& operator=(const MediaVideoReader&) = delete;

    const QString& path() const;
    // The file's streams as opened, for other readers of it; none where its container needs a probe.
    std::shared_ptr<const MediaInput::Probed> probed() const;
    // The track as the probe describes it: natural size, preferred transform, frame rate, time range.
    const MediaTrackInfo& track() const;

    // The frame shown at `time`. Throws MediaError naming the file when `time` is at or past the
    // track's end or the track cannot be decoded.
    MediaVideoFrame frame(MediaTime time);

    // A frame shown between time - before and time + after, the cheapest to get: the frame at
    // hand, else the first frame of a key frame inside the window, else the first frame decoded
    // inside the window on the way to `time`. With both tolerances zero, the same as frame(time).
    // A requested stop ends the decoding between two frames with CancellationError.
    MediaVideoFrame frame(MediaTime time, MediaTime before, MediaTime after, std::stop_token stop = {});

    // With `skip`, pictures that the codec can leave out (FFmpeg's non-reference ones) are not
    // decoded when no time asked shows them: those that end before the time asked now and, while
    // the times asked advance by a steady step (a 60 fps track read at 30 fps), those between
    // two of its times. The answers stay the same for a track whose frames each last one frame
    // at its rate; pictures of other lengths are always decoded. A time whose picture was left
    // out after all (the times asked left their course: another step, a jump, a time behind a
    // stopped one) is decoded again from its key frame, leaving nothing out up to it. Off unless
    // set; may change between frames.
    void setSkipsUnshownFrames(bool skip);

    // Whether the times asked come at the pace of playback. Only then does a wavefront stream
    // hand over to frame threads (see MediaVideoThreading). Off unless set; may change between
    // frames.
    void setPaced(bool paced);

    // The times the frame answered last is known to be shown at, for sharing it with readers that
    // ask at other times (a 60 fps output of 30 fps footage asks between two frames): from its
    // presentation time (or the time asked, before the first frame) through `through`, the time
    // asked or, once the next picture came out of the decoder with none left out between, the last
    // time before that picture. `previous`, when the picture just before it came out of the
    // decoder too (since the last seek, none left out between): that picture's presentation time
    // and the last time it shows, just before the answer.
    struct Shown {
        MediaTime through;
        std::optional<std::pair<MediaTime, MediaTime>> previous;
    };
    Shown lastShown() const;

    // Lets go of every frame the reader and its decoder hold; the next frame seeks. The pictures
    // in flight are emptied as for a seek, beside the spare decoder where a seek would use one;
    // `seeksSoon` (the reader is about to serve again): the spare opens for it if need be, as a
    // seek's would, else only one already open takes over.
    void letGo(bool seeksSoon = false);
    // As letGo, and closes the decoder and its threads too; the next frame opens it again, with
    // the file already read.
    void rest();
    // Whether the path still names the file the reader opened, unchanged (MediaInput::fileUnchanged).
    bool fileUnchanged() const;

    // How the decoder's threads share the work: a picture each (frame) or each picture together
    // (slice, as for wavefronts after a seek).
    MediaVideoThreading::Kind threadingKind() const;

    // Frames that came out of the decoder since opening (for measurements).
    qint64 decodedFrames() const;
    // Seeks made since opening (for measurements).
    qint64 seeks() const;
    // Decoders (codec contexts) opened since the reader was made: the first one, the spare its
    // seeks take turns with, and each one opened again after rest() (for tests and measurements).
    qint64 decoderOpenings() const;
    // Hand-overs to frame threads since the reader was made (for tests and measurements).
    qint64 handOvers() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
