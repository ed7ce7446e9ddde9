/*
 * Carries a caller's requests to a shared MediaWriterCore, which holds the state, the lock, the
 * encoder threads and the muxer. Status, error and session times are read or set here under the
 * core's mutex; adding, starting, finishing and cancelling go to core methods that lock for
 * themselves. The fixture calls use the same path: they check their arguments, append with waiting
 * instead of asking for readiness, and turn a refusal into a MediaError. Tracks are added before
 * start(), which also begins the session at 0.
 */
#include "MediaWriter.h"

#include "MediaError.h"
#include "MediaInput.h"
#include "MediaWriterCore.h"
#include "base/SerialQueue.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
}

#include <future>

namespace {

// Without a format name the container is guessed from the file name's extension; with one, the
// guess gets no file name, so the extension has no say. No file is created yet: the output context
// exists first so that canAdd() can ask what the container holds.
std::shared_ptr<MediaWriterCore> makeCore(const QString& path, const char* formatName)
{
    MediaInput::quietLibraryLog();
    auto core = std::make_shared<MediaWriterCore>();
    core->path = path;
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    const AVOutputFormat* format = av_guess_format(formatName, formatName ? nullptr : name.constData(), nullptr);
    if (!format || avformat_alloc_output_context2(&core->context, format, nullptr, nullptr) < 0)
        throw MediaError(core->sentence());
    return core;
}

} // namespace

MediaWriter::MediaWriter(const QString& path) : d(makeCore(path, nullptr)) {}

MediaWriter::MediaWriter(const QString& path, MediaFileType type)
    : d(makeCore(path, type == MediaFileType::mpeg4 ? "mp4" : "mov"))
{
}

MediaWriter::~MediaWriter()
{
    // A finish under way completes first; anything else stops where it is.
    if (d->finisher.joinable() && d->finisher.get_id() != std::this_thread::get_id())
        d->finisher.join();
    d->release();
    std::vector<std::shared_ptr<MediaWriterTrack>> tracks;
    {
        std::lock_guard lock(d->mutex);
        tracks = d->tracks;
    }
    // Waits for a block under way, unless it is the caller.
    for (const auto& track : tracks) {
        // A writer destroyed from inside its own block runs while the dispatcher waits for that
        // block, so joining there would wait for ever.
        if (track->dispatcher.joinable() && !(track->queue && track->queue->isCurrent()))
            track->dispatcher.join();
    }
}

MediaWriter::Status MediaWriter::status() const
{
    std::lock_guard lock(d->mutex);
    return d->status;
}

QString MediaWriter::error() const
{
    std::lock_guard lock(d->mutex);
    return d->error;
}

bool MediaWriter::canAdd(const MediaWriterInput& input) const
{
    std::lock_guard lock(d->mutex);
    return d->canAddLocked(*input.m_track);
}

void MediaWriter::add(const std::shared_ptr<MediaWriterInput>& input)
{
    d->add(input->m_track);
}

bool MediaWriter::startWriting()
{
    return d->startWriting();
}

void MediaWriter::startSession(MediaTime time)
{
    std::lock_guard lock(d->mutex);
    d->sessionStart = time;
}

void MediaWriter::endSession(MediaTime time)
{
    std::lock_guard lock(d->mutex);
    d->sessionEnd = time;
}

void MediaWriter::finishWriting(std::function<void()> completion)
{
    d->finishWriting(std::move(completion));
}

void MediaWriter::cancelWriting()
{
    d->cancelWriting();
}

int MediaWriter::addAudioTrack(const MediaAudioTrackSettings& settings)
{
    if (settings.channels < 1 || settings.channels > 64 || settings.sampleRate < 1 || !std::isfinite(settings.start)
        || settings.start < 0)
        throw MediaError(d->sentence());
    const auto input = MediaWriterInput::audio(settings);
    if (!canAdd(*input))
        throw MediaError(d->sentence());
    add(input);
    // add() returns nothing, so an encoder that did not open shows in the status.
    if (status() == Status::failed)
        throw MediaError(d->sentence());
    return int(d->tracks.size()) - 1;
}

int MediaWriter::addVideoTrack(const MediaVideoTrackSettings& settings)
{
    if (settings.width < 2 || settings.height < 2 || settings.width % 2 || settings.height % 2 || settings.frameRate < 1
        || !std::isfinite(settings.rotation))
        throw MediaError(d->sentence());
    const auto input = MediaWriterInput::video(settings);
    if (!canAdd(*input))
        throw MediaError(d->sentence());
    add(input);
    if (status() == Status::failed)
        throw MediaError(d->sentence());
    return int(d->tracks.size()) - 1;
}

void MediaWriter::start()
{
    if (!startWriting())
        throw MediaError(d->sentence());
    startSession({});
}

namespace {

// The reference outlives the lock because the core's list holds the track by shared pointer. A
// number of the other kind is refused like one out of range.
MediaWriterTrack& fixtureTrack(MediaWriterCore& core, int number, bool video)
{
    std::lock_guard lock(core.mutex);
    if (number < 0 || size_t(number) >= core.tracks.size() || core.tracks[size_t(number)]->video != video)
        throw MediaError(core.sentence());
    return *core.tracks[size_t(number)];
}

} // namespace

void MediaWriter::appendAudio(int number, const float* samples, qint64 frames)
{
    MediaWriterTrack& track = fixtureTrack(*d, number, false);
    if (!d->appendSamples(track, samples, frames, std::nullopt, true))
        throw MediaError(d->sentence());
}

void MediaWriter::appendVideoFrame(int number, const uchar* bgra, int bytesPerLine)
{
    MediaWriterTrack& track = fixtureTrack(*d, number, true);
    const MediaVideoTrackSettings& settings = track.videoSettings;
    MediaPixelBuffer buffer = MediaPixelBuffer::create({settings.width, settings.height}, MediaPixelFormat::bgra, {});
    for (int y = 0; y < settings.height; ++y)
        std::copy_n(bgra + qptrdiff(y) * bytesPerLine, settings.width * 4,
                    buffer.mutablePlane(0) + qptrdiff(y) * buffer.bytesPerLine(0));
    // Computed from the frame count, not by adding a rounded step, so rounding does not build up:
    // at 30 fps frame 45 lies at 1.5 s. The count goes up after a successful append.
    const qint64 pts = MediaTime::fromSeconds(double(track.legacyFrames) / settings.frameRate).value;
    if (!d->appendPicture(track, buffer, pts, true))
        throw MediaError(d->sentence());
    ++track.legacyFrames;
}

void MediaWriter::finish()
{
    std::promise<void> done;
    // The completion also runs when nothing is being written, so the wait ends then too and the
    // status check throws.
    finishWriting([&done] { done.set_value(); });
    done.get_future().wait();
    if (status() != Status::completed)
        throw MediaError(d->sentence());
}
