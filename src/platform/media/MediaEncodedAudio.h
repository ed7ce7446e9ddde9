#pragma once

#include "MediaAudioReader.h"
#include "MediaWriterInput.h"

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

extern "C" {
struct AVCodecParameters;
struct AVPacket;
}

// One AAC stream encoded once, on a thread of its own that runs ahead of the files taking it:
// writers copy its packets as they are (MediaWriterInput::encodedAudio), so that several files
// carry the same soundtrack for the price of one encode. The thread is named "vt.soundtrack".
// Thread safe.
class MediaEncodedAudio {
public:
    // The next block of interleaved float samples in the settings' channel count, or none at the
    // end. The first block's start (in 1/sampleRate s) places the stream; later blocks follow it
    // without a gap. `stopped` turns true once the stream is going away. May throw: the stream
    // then fails with that error.
    using Source = std::function<std::optional<MediaAudioBuffer>(const std::function<bool()>& stopped)>;

    enum class State { encoding, complete, failed };
    struct Status {
        qsizetype packets = 0; // ready so far; they never change
        State state = State::encoding;
        std::exception_ptr failure; // what the source threw; none when the encoder failed
    };

    // Opens an AAC encoder with the settings' channels, sample rate and bit rate and starts
    // encoding what `source` gives; none when the encoder cannot be opened.
    static std::shared_ptr<MediaEncodedAudio> start(const MediaAudioTrackSettings& settings, Source source);
    // Stops the encoding and waits for its thread.
    ~MediaEncodedAudio();
    // Any thread: the encoding stops soon after (the stream then fails, with no error), without
    // waiting for it.
    void stop();
    MediaEncodedAudio(const MediaEncodedAudio&) = delete;
    MediaEncodedAudio& operator=(const MediaEncodedAudio&) = delete;

    const MediaAudioTrackSettings& settings() const;
    Status status() const;

    // The stream's codec setup, as a file's track declares it.
    const AVCodecParameters* parameters() const;
    // A new reference to packet `index` (< status().packets), stamped in 1/sampleRate s; the
    // caller frees it.
    AVPacket* packet(qsizetype index) const;

private:
    struct Stream;
    MediaEncodedAudio();
    std::unique_ptr<Stream> d;
};
