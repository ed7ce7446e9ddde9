#pragma once

#include "MediaAudioReader.h"
#include "MediaPixelBuffer.h"
#include "base/MediaTime.h"

#include <QString>

#include <functional>
#include <memory>

class MediaEncodedAudio;
class SerialQueue;
struct MediaWriterCore;
struct MediaWriterTrack;

enum class MediaAudioCodec { aac, pcmFloat };

struct MediaAudioTrackSettings {
    int channels = 2;
    int sampleRate = 48000;
    MediaAudioCodec codec = MediaAudioCodec::aac;
    double start = 0;      // asset seconds of the first sample; a later start leaves the track silent until then
    int bitRate = 192000;  // compressed codecs only
};

// H.264 High (level chosen by the encoder), 4:2:0, BT.709 primaries, transfer and matrix, video range.
struct MediaVideoTrackSettings {
    int width = 0;          // even
    int height = 0;         // even
    int frameRate = 30;     // expected frame rate
    double rotation = 0;    // degrees clockwise that a player turns the picture for display
    int averageBitRate = 0; // bits per second; 0 leaves the rate to the encoder
    int maxKeyFrameInterval = 0; // frames; 0 means 2 × frameRate
    QString preset = QStringLiteral("medium"); // x264 preset
    int encoderThreads = 0; // x264's frame threads; 0 lets it pick (1.5 per core)
};

// One track of a MediaWriter. Made with its settings, added to a writer before startWriting, then
// fed while it is ready for more media data, then marked as finished. Each input encodes on its own
// thread; all its calls are thread safe.
class MediaWriterInput {
public:
    static std::shared_ptr<MediaWriterInput> video(const MediaVideoTrackSettings& settings);
    static std::shared_ptr<MediaWriterInput> audio(const MediaAudioTrackSettings& settings);
    // An AAC track that carries `encoded`'s packets as they are, appended with appendEncoded.
    static std::shared_ptr<MediaWriterInput> encodedAudio(std::shared_ptr<const MediaEncodedAudio> encoded);
    ~MediaWriterInput();
    MediaWriterInput(const MediaWriterInput&) = delete;
    MediaWriterInput& operator=(const MediaWriterInput&) = delete;

    bool isVideo() const;

    // False while the writer is not writing, after markAsFinished, while the encoder's queue is
    // full, or while this input is more than half a second ahead of another unfinished input.
    bool isReadyForMoreMediaData() const;

    // Runs `block` on `queue` whenever the input becomes ready (again after a call that appended
    // while the input stays ready, and after a short pause when the call appended nothing), and
    // once more when the writer stops writing before the input was finished. No call follows
    // markAsFinished. The queue must outlive the writer. One request per input.
    void requestMediaDataWhenReady(SerialQueue& queue, std::function<void()> block);

    // A picture of the track's size in BGRA (converted) or YUV 4:2:0 (encoded as it is) at a
    // presentation time after the previous one. False when refused; the writer's error says why.
    bool append(const MediaPixelBuffer& buffer, MediaTime time);
    // Interleaved float samples in the track's channel count; the first block's start (in
    // 1/sampleRate s) places the track, later blocks follow it without a gap whatever their stamps.
    bool append(const MediaAudioBuffer& block);
    // Packet `index` of the encoded audio the input carries, after the previous one.
    bool appendEncoded(qsizetype index);

    void markAsFinished();

private:
    friend class MediaWriter;
    explicit MediaWriterInput(std::shared_ptr<MediaWriterTrack> track);
    std::shared_ptr<MediaWriterTrack> m_track;
};
