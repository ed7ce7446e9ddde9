#pragma once

// The shared state behind MediaWriter and its inputs; not for use outside them.

#include "MediaAudioEncoder.h"
#include "MediaWriter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

extern "C" {
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
}

class MediaEncodedAudio;
class SerialQueue;

struct MediaWriterPacketFree {
    void operator()(AVPacket* packet) const;
};

struct MediaWriterItem {
    MediaPixelBuffer picture;
    std::vector<float> samples; // interleaved
    std::unique_ptr<AVPacket, MediaWriterPacketFree> packet; // encoded audio, in 1/sampleRate s
    qint64 pts = 0;             // in the codec's time base
};

struct MediaWriterTrack {
    bool video = false;
    MediaVideoTrackSettings videoSettings;
    MediaAudioTrackSettings audioSettings;
    bool carriesEncoded = false;                     // made to carry packets: refused without them
    std::shared_ptr<const MediaEncodedAudio> encoded; // audio written from these packets as they are
    std::weak_ptr<MediaWriterCore> core;

    // Guarded by the core's mutex.
    bool added = false;
    bool finished = false;         // marked as finished
    bool drained = false;          // encoder flushed, its thread done
    bool placed = false;           // something was appended
    qint64 nextPts = 0;            // video: last appended pts; audio: pts of the next sample
    double appendedEnd = 0;        // seconds of the file's timeline reached by the appended media
    std::deque<MediaWriterItem> pending;
    bool encoding = false;
    qint64 legacyFrames = 0;

    // The encoder thread's own, and the finishing thread's once that thread is done.
    AVCodecContext* codec = nullptr; // video
    std::unique_ptr<MediaAudioEncoder> audio; // audio, unless encoded
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AVPacket* held = nullptr; // video: the last packet, written with its duration at the end
    bool holding = false;
    qint64 firstDts = 0; // video: of the first packet, in the stream's time base
    qint64 firstPts = 0;
    std::thread encoder;

    SerialQueue* queue = nullptr;
    std::function<void()> block;
    std::thread dispatcher;

    // Items waiting for the encoder: video frames are whole pictures, which the encoder copies
    // in as it takes them, so two are enough.
    int capacity() const { return video ? 2 : 4; }
    ~MediaWriterTrack();
};

struct MediaWriterCore : std::enable_shared_from_this<MediaWriterCore> {
    using Status = MediaWriter::Status;

    QString path;
    AVFormatContext* context = nullptr;

    mutable std::mutex mutex;
    std::condition_variable changed;
    Status status = Status::unknown;
    QString error;
    std::vector<std::shared_ptr<MediaWriterTrack>> tracks;
    MediaTime sessionStart;
    std::optional<MediaTime> sessionEnd;
    quint64 generation = 0;
    bool finishing = false;
    bool closing = false;  // the writer is going away or done: threads leave
    bool released = false;
    std::thread finisher;
    std::vector<std::thread> reporters;

    std::mutex muxMutex;

    ~MediaWriterCore();

    QString sentence() const;
    void failLocked();
    bool readyLocked(const MediaWriterTrack& track) const;
    bool canAddLocked(const MediaWriterTrack& track) const;
    void add(const std::shared_ptr<MediaWriterTrack>& track);
    bool startWriting();
    bool enqueue(MediaWriterTrack& track, MediaWriterItem item, bool wait);
    bool appendPicture(MediaWriterTrack& track, const MediaPixelBuffer& buffer, qint64 pts, bool wait);
    bool appendSamples(MediaWriterTrack& track, const float* samples, qint64 frames, std::optional<qint64> pts,
                       bool wait);
    bool appendPacket(MediaWriterTrack& track, qsizetype index);
    void markFinished(MediaWriterTrack& track);
    void request(const std::shared_ptr<MediaWriterTrack>& track, SerialQueue& queue, std::function<void()> block);
    void finishWriting(std::function<void()> completion);
    void cancelWriting();
    // Stops the threads and frees codecs, muxer and file. Safe to call more than once.
    void release();

private:
    void encodeLoop(MediaWriterTrack& track);
    void dispatchLoop(MediaWriterTrack& track);
    void dispatchCalls(MediaWriterTrack& track);
    bool encodeItem(MediaWriterTrack& track, MediaWriterItem& item);
    bool send(MediaWriterTrack& track, AVFrame* frame);
    bool writeAudio(MediaWriterTrack& track, AVPacket* packet);
    bool write(AVPacket* packet);
    bool completeFile();
    void openEncoder(MediaWriterTrack& track);
};
