/*
 * Takes pictures, samples and ready-made packets into a queue per track, encodes them on a thread
 * per track and writes the packets through one muxer. `mutex` guards status, queues and flags, and
 * `muxMutex` serialises the writing; `changed` wakes waiting threads, and `generation` lets a
 * dispatcher tell news from none. A dispatcher thread calls a track's block while the track is
 * ready, the block appends, and the encoder thread takes the items off. Finishing drains the
 * encoders, writes the held last video packets and the trailer, then releases codecs and file.
 */
#include "MediaWriterCore.h"

#include "MediaEncodedAudio.h"

#include "base/SerialQueue.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr AVRational videoTimeBase{1, int(MediaTime::timescale)};
// How far one input may run ahead of another unfinished one, in seconds.
constexpr double interleaveWindow = 0.5;
// Pause before asking again a block that appended nothing while its input stayed ready.
constexpr auto idleRecall = std::chrono::milliseconds(20);

// A thread that drops the last reference to its own owner ends up here and cannot join itself,
// while destroying a joinable std::thread ends the program; detaching serves that case.
void joinOrDetach(std::thread& thread)
{
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

} // namespace

void MediaWriterPacketFree::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

// The threads stop before the codec and frames they use are freed. After release() the codec,
// audio encoder and scaler are null already, and freeing them again does nothing.
MediaWriterTrack::~MediaWriterTrack()
{
    joinOrDetach(encoder);
    joinOrDetach(dispatcher);
    avcodec_free_context(&codec);
    audio.reset();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    av_packet_free(&held);
}

MediaWriterCore::~MediaWriterCore()
{
    release();
    joinOrDetach(finisher);
    for (std::thread& reporter : reporters)
        joinOrDetach(reporter);
}

QString MediaWriterCore::sentence() const
{
    return QStringLiteral("The media file \u201c%1\u201d could not be written.").arg(QFileInfo(path).fileName());
}

// The caller holds `mutex`. A completed or cancelled writer keeps its status and gets the error
// text alone. The notification wakes appends, encoders and dispatchers, which then read the status
// for themselves.
void MediaWriterCore::failLocked()
{
    if (status == Status::unknown || status == Status::writing)
        status = Status::failed;
    error = sentence();
    ++generation;
    changed.notify_all();
}

// The item being encoded counts against the capacity with those waiting. A track may also not run
// more than half a second ahead of an unfinished one: with video appended to 2.0 s, audio at 2.6 s
// waits, since 2.6 > 2.5, and goes on once video reaches 2.2 s or is marked finished.
bool MediaWriterCore::readyLocked(const MediaWriterTrack& track) const
{
    if (status != Status::writing || finishing || closing || track.finished)
        return false;
    if (int(track.pending.size()) + (track.encoding ? 1 : 0) >= track.capacity())
        return false;
    for (const auto& other : tracks) {
        if (other.get() != &track && !other->finished && track.appendedEnd > other->appendedEnd + interleaveWindow)
            return false;
    }
    return true;
}

bool MediaWriterCore::canAddLocked(const MediaWriterTrack& track) const
{
    if (status != Status::unknown || track.added || !context || (track.carriesEncoded && !track.encoded))
        return false;
    const AVCodecID wanted = track.video ? AV_CODEC_ID_H264
        : track.audioSettings.codec == MediaAudioCodec::pcmFloat ? AV_CODEC_ID_PCM_F32LE
                                                                 : AV_CODEC_ID_AAC;
    // The query answers 1 for yes, 0 for no and a negative error when the muxer cannot tell, so
    // comparing with 1 takes no error for a yes.
    return avcodec_find_encoder(wanted) && avformat_query_codec(context->oformat, wanted, FF_COMPLIANCE_NORMAL) == 1;
}

void MediaWriterCore::add(const std::shared_ptr<MediaWriterTrack>& track)
{
    std::lock_guard lock(mutex);
    if (!canAddLocked(*track)) {
        failLocked();
        return;
    }
    track->added = true;
    // Weak, because the core owns the track: a strong reference back would keep both alive.
    track->core = weak_from_this();
    tracks.push_back(track);
    openEncoder(*track);
}

// Runs under `mutex` and before the header is written, since the muxer needs the stream's
// parameters for it. The stream belongs to the context and is not freed with the track.
void MediaWriterCore::openEncoder(MediaWriterTrack& track)
{
    track.stream = avformat_new_stream(context, nullptr);
    track.frame = av_frame_alloc();
    track.packet = av_packet_alloc();
    track.held = av_packet_alloc();
    if (!track.stream || !track.frame || !track.packet || !track.held)
        return failLocked();
    const bool globalHeader = context->oformat->flags & AVFMT_GLOBALHEADER;
    if (!track.video) {
        const MediaAudioTrackSettings& settings = track.audioSettings;
        if (track.encoded) {
            if (avcodec_parameters_copy(track.stream->codecpar, track.encoded->parameters()) < 0)
                return failLocked();
        } else {
            track.audio = MediaAudioEncoder::open(settings, globalHeader);
            if (!track.audio || avcodec_parameters_from_context(track.stream->codecpar, track.audio->context()) < 0)
                return failLocked();
        }
        track.stream->time_base = AVRational{1, settings.sampleRate};
        // A fixture track placed later than 0 starts there.
        track.nextPts = qint64(std::llround(settings.start * settings.sampleRate));
        track.appendedEnd = settings.start;
        return;
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    track.codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    if (!track.codec)
        return failLocked();
    AVCodecContext* codec = track.codec;
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const MediaVideoTrackSettings& settings = track.videoSettings;
    codec->width = settings.width;
    codec->height = settings.height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = videoTimeBase;
    codec->framerate = AVRational{settings.frameRate, 1};
    codec->gop_size = settings.maxKeyFrameInterval > 0 ? settings.maxKeyFrameInterval : 2 * settings.frameRate;
    if (settings.averageBitRate > 0)
        codec->bit_rate = settings.averageBitRate;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->thread_count = std::max(settings.encoderThreads, 0); // 0: x264 picks its frame threads
    AVDictionary* options = nullptr;
    av_dict_set(&options, "profile", "high", 0);
    av_dict_set(&options, "preset", settings.preset.isEmpty() ? "medium" : settings.preset.toUtf8().constData(), 0);
    const int opened = avcodec_open2(codec, encoder, &options);
    av_dict_free(&options);
    if (opened < 0 || avcodec_parameters_from_context(track.stream->codecpar, codec) < 0)
        return failLocked();
    track.stream->time_base = codec->time_base;
    track.stream->avg_frame_rate = codec->framerate;
    if (settings.rotation != 0) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(track.stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
        if (!matrix)
            return failLocked();
        av_display_rotation_set(matrix, settings.rotation); // takes the clockwise angle
    }
}

bool MediaWriterCore::startWriting()
{
    std::unique_lock lock(mutex);
    if (status != Status::unknown || tracks.empty()) {
        if (status == Status::unknown)
            failLocked();
        return false;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int opened = avio_open2(&context->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    options = nullptr;
    // Edit lists in the media timescale, so that session ends and audio lengths stay exact.
    av_dict_set(&options, "movie_timescale", "60000", 0);
    const bool written = opened >= 0 && avformat_write_header(context, &options) >= 0;
    av_dict_free(&options);
    if (!written) {
        failLocked();
        return false;
    }
    status = Status::writing;
    ++generation;
    // The threads begin by locking `mutex`, so they wait until this call lets go of it. Holding
    // the core and the track by shared pointer keeps both alive while a loop runs.
    for (const auto& track : tracks)
        track->encoder = std::thread([self = shared_from_this(), track] { self->encodeLoop(*track); });
    changed.notify_all();
    return true;
}

// With `wait` the call blocks until there is room or the writing ends. Without it the item is
// queued even beyond the capacity; keeping to it is then a matter of readyLocked, which says no
// until the queue shrinks.
bool MediaWriterCore::enqueue(MediaWriterTrack& track, MediaWriterItem item, bool wait)
{
    std::unique_lock lock(mutex);
    if (wait) {
        changed.wait(lock, [&] {
            return status != Status::writing || closing
                || int(track.pending.size()) + (track.encoding ? 1 : 0) < track.capacity();
        });
    }
    if (status != Status::writing || finishing || closing || track.finished)
        return false;
    if (track.video) {
        // For video `nextPts` holds the last stamp, not the next. Stamps must rise strictly: one
        // that repeats or goes back fails the whole writer, whereas an append after finishing is
        // just refused.
        if (track.placed && item.pts <= track.nextPts) {
            failLocked();
            return false;
        }
        track.nextPts = item.pts;
        track.appendedEnd = double(item.pts) / MediaTime::timescale + 1.0 / track.videoSettings.frameRate;
    } else if (item.packet) {
        // Encoded packets keep their own stamps.
        track.nextPts = item.packet->pts + item.packet->duration;
        track.appendedEnd = double(track.nextPts) / track.audioSettings.sampleRate;
    } else {
        const qint64 frames = qint64(item.samples.size()) / track.audioSettings.channels;
        // The first block places the track, and later ones follow it without gap or overlap
        // whatever stamp they bring: 1024 frames placed at 0 put the next block at 1024 even if it
        // says 1030.
        if (!track.placed)
            track.nextPts = item.pts;
        item.pts = track.nextPts;
        track.nextPts += frames;
        track.appendedEnd = double(track.nextPts) / track.audioSettings.sampleRate;
    }
    track.placed = true;
    track.pending.push_back(std::move(item));
    ++generation;
    changed.notify_all();
    return true;
}

// The stamp is used as given; unlike in appendSamples, the session's start is not taken off here.
// A picture of another size than the track's fails the writer, because the encoder and the scaler
// are set up once for that size.
bool MediaWriterCore::appendPicture(MediaWriterTrack& track, const MediaPixelBuffer& buffer, qint64 pts, bool wait)
{
    const bool usable = track.video && !buffer.isNull() && MediaPixelBuffer::isSupported(buffer.pixelFormat())
        && buffer.width() == track.videoSettings.width && buffer.height() == track.videoSettings.height;
    if (!usable) {
        std::lock_guard lock(mutex);
        if (status == Status::writing && !track.finished)
            failLocked();
        return false;
    }
    MediaWriterItem item;
    item.picture = buffer;
    item.pts = pts;
    return enqueue(track, std::move(item), wait);
}

bool MediaWriterCore::appendSamples(MediaWriterTrack& track, const float* samples, qint64 frames,
                                    std::optional<qint64> pts, bool wait)
{
    if (track.video || track.encoded || frames < 0 || (frames > 0 && !samples)) {
        std::lock_guard lock(mutex);
        if (status == Status::writing && !track.finished)
            failLocked();
        return false;
    }
    if (frames == 0) {
        std::lock_guard lock(mutex);
        return status == Status::writing && !finishing && !track.finished;
    }
    MediaWriterItem item;
    item.samples.assign(samples, samples + frames * track.audioSettings.channels);
    {
        std::lock_guard lock(mutex);
        const AVRational rate{1, track.audioSettings.sampleRate};
        // Stamps count sample frames and are made relative to the session: at 48000 Hz a session
        // starting at 1 s takes 48000 off, so 52800 becomes 4800.
        item.pts = pts ? *pts - av_rescale_q(sessionStart.value, videoTimeBase, rate) : track.nextPts;
    }
    return enqueue(track, std::move(item), wait);
}

bool MediaWriterCore::appendPacket(MediaWriterTrack& track, qsizetype index)
{
    MediaWriterItem item;
    if (track.encoded)
        item.packet.reset(track.encoded->packet(index));
    if (!item.packet) {
        std::lock_guard lock(mutex);
        if (status == Status::writing && !track.finished)
            failLocked();
        return false;
    }
    return enqueue(track, std::move(item), false);
}

void MediaWriterCore::markFinished(MediaWriterTrack& track)
{
    std::lock_guard lock(mutex);
    track.finished = true;
    ++generation;
    changed.notify_all();
}

// Encodes with `mutex` released, so that appends and other tracks go on meanwhile. A finished
// track is flushed after its queue is empty, so items queued before markFinished() are still
// encoded. Leaving through closing or a changed status skips the flush, and `drained` stays false.
void MediaWriterCore::encodeLoop(MediaWriterTrack& track)
{
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [&] {
            return closing || status != Status::writing || !track.pending.empty() || track.finished;
        });
        if (closing || status != Status::writing)
            return;
        if (track.pending.empty()) {
            lock.unlock();
            const bool flushed = track.video ? send(track, nullptr)
                : track.audio          ? track.audio->flush([&](AVPacket* packet) { return writeAudio(track, packet); })
                                       : true;
            lock.lock();
            if (!flushed)
                failLocked();
            track.drained = true;
            ++generation;
            changed.notify_all();
            return;
        }
        MediaWriterItem item = std::move(track.pending.front());
        track.pending.pop_front();
        track.encoding = true;
        lock.unlock();
        const bool encoded = encodeItem(track, item);
        // Frees the picture or samples before locking again, so that other threads do not wait for
        // it.
        item = {};
        lock.lock();
        track.encoding = false;
        if (!encoded)
            failLocked();
        ++generation;
        changed.notify_all();
    }
}

bool MediaWriterCore::encodeItem(MediaWriterTrack& track, MediaWriterItem& item)
{
    if (item.packet)
        return writeAudio(track, item.packet.get());
    if (!track.video) {
        const qint64 frames = qint64(item.samples.size()) / track.audioSettings.channels;
        return track.audio->encode(item.samples.data(), frames, item.pts,
                                   [&](AVPacket* packet) { return writeAudio(track, packet); });
    }
    AVFrame* frame = track.frame;
    av_frame_unref(frame);
    const MediaPixelBuffer& picture = item.picture;
    if (picture.pixelFormat() == MediaPixelFormat::yuv420p) {
        // Shares the picture's planes instead of copying them; the stamp and type set below go on
        // the track's own frame, not on the caller's picture.
        if (av_frame_ref(frame, picture.avFrame()) < 0)
            return false;
    } else {
        if (!track.scaler) {
            track.scaler = sws_getContext(picture.width(), picture.height(), AV_PIX_FMT_BGRA, track.codec->width,
                                          track.codec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                          nullptr);
            if (!track.scaler)
                return false;
            const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
            // Full-range BGRA in, video-range BT.709 out, to match what the stream declares;
            // swscale's default coefficients are those of BT.601 and would shift the colours. The
            // last three arguments leave brightness, contrast and saturation unchanged.
            sws_setColorspaceDetails(track.scaler, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
        }
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = track.codec->width;
        frame->height = track.codec->height;
        if (av_frame_get_buffer(frame, 0) < 0)
            return false;
        const uint8_t* source[1] = {picture.plane(0)};
        const int strides[1] = {picture.bytesPerLine(0)};
        sws_scale(track.scaler, source, strides, 0, picture.height(), frame->data, frame->linesize);
        frame->color_primaries = AVCOL_PRI_BT709;
        frame->color_trc = AVCOL_TRC_BT709;
        frame->colorspace = AVCOL_SPC_BT709;
        frame->color_range = AVCOL_RANGE_MPEG;
    }
    frame->pts = item.pts;
    // A decoded picture can carry its old type, which the encoder would take as an order, such as
    // forcing a key frame.
    frame->pict_type = AV_PICTURE_TYPE_NONE;
    const bool sent = send(track, frame);
    av_frame_unref(frame);
    return sent;
}

// A null frame starts the flush. One frame may yield no packet or several, as the encoder looks
// ahead and reorders, so packets are fetched until it wants input (EAGAIN) or has ended (EOF).
bool MediaWriterCore::send(MediaWriterTrack& track, AVFrame* frame)
{
    if (avcodec_send_frame(track.codec, frame) < 0)
        return false;
    AVPacket* packet = track.packet;
    while (true) {
        const int received = avcodec_receive_packet(track.codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        // The muxer may change a stream's time base when it writes the header, so the stream's
        // value is read here and not assumed equal to the codec's.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // Each video packet lasts until the next one's decoding time; the last one is written at
        // the end, when the session's end is known.
        if (track.holding) {
            track.held->duration = packet->dts - track.held->dts;
            if (!write(track.held))
                return false;
        }
        else {
            track.firstDts = packet->dts;
            track.firstPts = packet->pts;
        }
        // This overwrites its target without freeing it, which works because `held` is still blank
        // or was emptied by write(). `packet` is left blank for the next round.
        av_packet_move_ref(track.held, packet);
        track.holding = true;
    }
}

bool MediaWriterCore::writeAudio(MediaWriterTrack& track, AVPacket* packet)
{
    av_packet_rescale_ts(packet, AVRational{1, track.audioSettings.sampleRate}, track.stream->time_base);
    packet->stream_index = track.stream->index;
    return write(packet);
}

// The encoder threads share one context, which FFmpeg does not lock, hence the mutex. The muxer
// takes over the packet's data and may keep it to sort the tracks by time; the unref leaves the
// packet blank for reuse after a failure too.
bool MediaWriterCore::write(AVPacket* packet)
{
    std::lock_guard lock(muxMutex);
    const bool written = av_interleaved_write_frame(context, packet) >= 0;
    av_packet_unref(packet);
    return written;
}

// The first request wins; a later one for the same track is ignored. The queue is held by pointer,
// so it must outlive the dispatcher thread.
void MediaWriterCore::request(const std::shared_ptr<MediaWriterTrack>& track, SerialQueue& queue,
                              std::function<void()> block)
{
    std::lock_guard lock(mutex);
    if (track->queue || !block || closing)
        return;
    track->queue = &queue;
    track->block = std::move(block);
    track->dispatcher = std::thread([self = shared_from_this(), track] { self->dispatchLoop(*track); });
}

void MediaWriterCore::dispatchLoop(MediaWriterTrack& track)
{
    dispatchCalls(track);
    // The block is never called again: let go of what it holds (often its own input), outside the lock.
    std::function<void()> released;
    {
        std::lock_guard lock(mutex);
        released = std::move(track.block);
        track.block = nullptr;
    }
}

// Calls the block again while it makes progress. `seen` is set before the call, so an append
// inside it moves `generation` on and brings the next call at once if the track is still ready.
// When nothing changed, the idle pause runs out, wait_for answers false and `recall` asks for
// another call.
void MediaWriterCore::dispatchCalls(MediaWriterTrack& track)
{
    const auto call = [&](std::unique_lock<std::mutex>& lock) {
        // The block may append, which locks `mutex`, so the lock must be free while it runs. An
        // exception leaving this thread would end the program; it becomes a failure of the writer
        // instead.
        lock.unlock();
        bool thrown = false;
        try {
            track.queue->sync(track.block);
        } catch (...) {
            thrown = true;
        }
        lock.lock();
        if (thrown)
            failLocked();
    };
    std::unique_lock lock(mutex);
    quint64 seen = ~quint64(0);
    bool recall = false;
    while (true) {
        // Checked first, so a finished track or a closing writer gets no last call.
        if (closing || track.finished || status == Status::completed)
            return;
        if (status == Status::failed || status == Status::cancelled) {
            call(lock); // lets the block see the end
            return;
        }
        const bool ready = readyLocked(track);
        if (ready && (generation != seen || recall)) {
            seen = generation;
            recall = false;
            call(lock);
            continue;
        }
        const auto woken = [&] {
            return closing || track.finished || generation != seen || status == Status::failed
                || status == Status::cancelled || status == Status::completed;
        };
        if (ready) {
            recall = !changed.wait_for(lock, idleRecall, woken);
        } else {
            seen = generation;
            changed.wait(lock, [&] { return woken() || readyLocked(track); });
        }
    }
}

// A call made when nothing is being written, or during another finish, reports from a thread of
// its own without waiting for that finish. Otherwise `finishing` turns new appends away and
// `finished` lets the encoder loops flush.
void MediaWriterCore::finishWriting(std::function<void()> completion)
{
    std::lock_guard lock(mutex);
    if (status != Status::writing || finishing) {
        reporters.emplace_back([completion = std::move(completion)] {
            if (completion)
                completion();
        });
        return;
    }
    finishing = true;
    for (const auto& track : tracks)
        track->finished = true;
    ++generation;
    changed.notify_all();
    finisher = std::thread([self = shared_from_this(), completion = std::move(completion)] {
        const bool completed = self->completeFile();
        // Released before the status changes, so that whoever sees completed finds the file
        // closed. A failure recorded meanwhile keeps its status.
        self->release();
        {
            std::lock_guard lock(self->mutex);
            if (self->status == Status::writing) {
                if (completed)
                    self->status = Status::completed;
                else
                    self->failLocked();
            }
            self->changed.notify_all();
        }
        // Called with no lock held, so it may ask the writer for its status or destroy it.
        if (completion)
            completion();
    });
}

bool MediaWriterCore::completeFile()
{
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
            return status != Status::writing || closing
                || std::all_of(tracks.begin(), tracks.end(), [](const auto& track) { return track->drained; });
        });
        if (status != Status::writing || closing)
            return false;
    }
    for (const auto& track : tracks) {
        if (!track->holding)
            continue;
        const AVRational base = track->stream->time_base;
        qint64 duration = av_rescale_q(1, AVRational{1, track->videoSettings.frameRate}, base);
        if (sessionEnd) {
            // In ticks of 1/60000, take an end at 9000, a first decoding time of -2000, a first
            // presentation time of 0 and the held packet at 2000: 9000 - 4000 - 0 leaves it 5000,
            // where one frame at 30 fps would be 2000. An end before the last frame would give
            // zero or less and becomes 1.
            const qint64 end = av_rescale_q((*sessionEnd - sessionStart).value, videoTimeBase, base);
            // The track runs from its first decoding time; the edit list shows it from the first
            // presentation time.
            duration = std::max<qint64>(1, end - (track->held->dts - track->firstDts) - track->firstPts);
        }
        track->held->duration = duration;
        track->holding = false;
        if (!write(track->held))
            return false;
    }
    std::lock_guard lock(muxMutex);
    // The trailer flushes packets the muxer still keeps and writes the index, so it comes after
    // the held ones. The close counts too, as buffered data may fail to reach the disk there; it
    // also clears `pb`, so release() does not close it again.
    return av_write_trailer(context) >= 0 && avio_closep(&context->pb) >= 0;
}

// A finish under way is not cancelled. release() comes after the lock's scope because it takes the
// same mutex, which is not recursive.
void MediaWriterCore::cancelWriting()
{
    {
        std::lock_guard lock(mutex);
        if (finishing || (status != Status::writing && status != Status::unknown))
            return;
        status = Status::cancelled;
        ++generation;
        changed.notify_all();
    }
    release();
}

// The first call does the work and later ones return at once. The encoder threads are joined with
// `mutex` free, since they need it to leave their loops, and their codecs are freed after that.
// The context goes last because the threads write packets to it until they end, and it frees the
// streams that the tracks pointed to.
void MediaWriterCore::release()
{
    std::vector<std::shared_ptr<MediaWriterTrack>> stopped;
    {
        std::lock_guard lock(mutex);
        if (released)
            return;
        released = true;
        closing = true;
        stopped = tracks;
        changed.notify_all();
    }
    for (const auto& track : stopped) {
        joinOrDetach(track->encoder);
        std::lock_guard lock(mutex);
        track->pending.clear();
        avcodec_free_context(&track->codec);
        track->audio.reset();
        sws_freeContext(track->scaler);
        track->scaler = nullptr;
        track->stream = nullptr;
    }
    std::lock_guard lock(muxMutex);
    if (context) {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
        context = nullptr;
    }
}
