/*
 * Encodes one audio stream on a background thread into a growing list of packets that callers read
 * by index. start() prepares the encoder, the settings and the codec parameters before the thread
 * exists, so the last two are read without the lock. The thread then pulls blocks from the source,
 * encodes and flushes them, and publishes its outcome last; packets, state and failure are shared
 * under one mutex.
 */
#include "MediaEncodedAudio.h"

#include "MediaAudioEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

struct MediaEncodedAudio::Stream {
    MediaAudioTrackSettings settings;
    std::unique_ptr<MediaAudioEncoder> encoder; // the thread's own
    AVCodecParameters* parameters = nullptr;
    Source source;
    std::atomic<bool> stopping{false};
    std::thread thread;

    mutable std::mutex lock;
    // Under the lock.
    std::vector<AVPacket*> packets;
    State state = State::encoding;
    std::exception_ptr failure;

    ~Stream()
    {
        for (AVPacket*& packet : packets)
            av_packet_free(&packet);
        avcodec_parameters_free(&parameters);
    }

    void run()
    {
        const std::function<bool()> stopped = [this] { return stopping.load(); };
        const MediaAudioEncoder::Sink keep = [this](AVPacket* made) {
            AVPacket* copy = av_packet_clone(made);
            if (!copy)
                return false;
            std::lock_guard guard(lock);
            packets.push_back(copy);
            return true;
        };
        bool encoded = true;
        std::exception_ptr thrown;
        try {
            std::optional<qint64> next;
            while (encoded && !stopping) {
                std::optional<MediaAudioBuffer> block = source(stopped);
                if (!block)
                    break;
                if (block->channels != settings.channels) {
                    encoded = false;
                    break;
                }
                // Only the first block's start counts: a start of 480 with 1024 frames puts the
                // next block at 1504, whatever start it carries.
                const qint64 pts = next.value_or(block->start);
                next = pts + block->frames();
                encoded = encoder->encode(block->samples.data(), block->frames(), pts, keep);
            }
            // A stop or a channel mismatch skips the flush and ends as failed, though packets
            // already kept stay readable.
            encoded = encoded && !stopping && encoder->flush(keep);
        } catch (...) {
            // An exception leaving the thread's function would terminate the program.
            thrown = std::current_exception();
            encoded = false;
        }
        // Frees what the source captured before the final state becomes visible.
        source = nullptr;
        std::lock_guard guard(lock);
        state = encoded ? State::complete : State::failed;
        failure = thrown;
    }
};

MediaEncodedAudio::MediaEncodedAudio() : d(std::make_unique<Stream>()) {}

MediaEncodedAudio::~MediaEncodedAudio()
{
    stop();
    // There is no thread to join when start() gave up early.
    if (d->thread.joinable())
        d->thread.join();
}

void MediaEncodedAudio::stop()
{
    d->stopping = true;
}

std::shared_ptr<MediaEncodedAudio> MediaEncodedAudio::start(const MediaAudioTrackSettings& settings, Source source)
{
    MediaAudioTrackSettings aac = settings;
    aac.codec = MediaAudioCodec::aac;
    std::shared_ptr<MediaEncodedAudio> made(new MediaEncodedAudio);
    Stream& state = *made->d;
    state.settings = aac;
    state.source = std::move(source);
    // Files that take the stream keep the codec's setup in their header.
    state.encoder = MediaAudioEncoder::open(aac, true);
    state.parameters = avcodec_parameters_alloc();
    if (!state.encoder || !state.source || !state.parameters
        || avcodec_parameters_from_context(state.parameters, state.encoder->context()) < 0)
        return nullptr;
    // The thread holds a plain reference, so it doesn't keep the object alive; the destructor's
    // join keeps the reference valid.
    state.thread = std::thread([&state] {
        pthread_setname_np(pthread_self(), "vt.soundtrack");
        state.run();
    });
    return made;
}

const MediaAudioTrackSettings& MediaEncodedAudio::settings() const
{
    return d->settings;
}

MediaEncodedAudio::Status MediaEncodedAudio::status() const
{
    std::lock_guard guard(d->lock);
    // Read under one lock, so once the state is complete the count is final.
    return {qsizetype(d->packets.size()), d->state, d->failure};
}

const AVCodecParameters* MediaEncodedAudio::parameters() const
{
    return d->parameters;
}

AVPacket* MediaEncodedAudio::packet(qsizetype index) const
{
    std::lock_guard guard(d->lock);
    if (index < 0 || index >= qsizetype(d->packets.size()))
        return nullptr;
    // Cloned under the lock, since a concurrent push_back may move the list's storage.
    return av_packet_clone(d->packets[size_t(index)]);
}
