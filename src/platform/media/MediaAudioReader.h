#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// A block of decoded audio at 48 kHz, interleaved 32-bit float.
struct MediaAudioBuffer {
    qint64 start = 0; // frame position at 48 kHz in asset time; may be negative
    int channels = 0;
    std::vector<float> samples; // frames × channels

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
};

// Decodes one audio track of a local media file to 48 kHz float with a chosen channel count,
// in presentation order. Edit lists are applied and a track that starts late delivers its first
// block at its start time.
class MediaAudioReader {
public:
    // Opens the file; throws MediaError when it cannot be opened as media.
    explicit MediaAudioReader(const QString& path);
    ~MediaAudioReader();
    MediaAudioReader(const MediaAudioReader&) = delete;
    MediaAudioReader& operator=(const MediaAudioReader&) = delete;

    int audioTrackCount() const;

    // Chooses the track at `position` among the audio tracks and the output channel count
    // (0 keeps the track's own; the same count keeps the channels apart, another count remixes).
    // False when the file has no such track, its rate or channels are outside MediaStreamLimits or
    // it cannot be decoded.
    bool selectTrack(int position, int channels = 0);

    // Output channel count of the selected track.
    int channels() const;

    // The next block; false once the track has ended. Throws MediaError on a read or decode failure,
    // and when decoded sound is outside MediaStreamLimits.
    bool read(MediaAudioBuffer& buffer);

    // Makes the next block begin at 48 kHz asset frame `frame` exactly, as a decode from the
    // start would give it (later when the track has no audio there). The file is repositioned to
    // the nearest earlier key point a short pre-roll before the frame, and what decodes before it
    // is dropped; a frame near the start or a file that cannot be repositioned is decoded up to
    // from where the reader is. False when the reader is already past the frame and cannot go back,
    // or no track is selected; nothing changes then.
    bool seek(qint64 frame);

private:
    struct State;
    std::unique_ptr<State> d;
};
