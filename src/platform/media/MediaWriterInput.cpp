/*
 * Builds a writer's tracks and forwards what is appended to them to the writer's core. The
 * factories fill a MediaWriterTrack that has no core yet. Apart from isVideo, the calls on an
 * input first lock the track's weak pointer, which keeps the core alive until they return; without
 * a core they return false or do nothing.
 */
#include "MediaWriterInput.h"

#include "MediaEncodedAudio.h"
#include "MediaWriterCore.h"

MediaWriterInput::MediaWriterInput(std::shared_ptr<MediaWriterTrack> track) : m_track(std::move(track)) {}

MediaWriterInput::~MediaWriterInput() = default;

std::shared_ptr<MediaWriterInput> MediaWriterInput::video(const MediaVideoTrackSettings& settings)
{
    auto track = std::make_shared<MediaWriterTrack>();
    track->video = true;
    track->videoSettings = settings;
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<MediaWriterInput>(new MediaWriterInput(std::move(track)));
}

std::shared_ptr<MediaWriterInput> MediaWriterInput::audio(const MediaAudioTrackSettings& settings)
{
    auto track = std::make_shared<MediaWriterTrack>();
    track->audioSettings = settings;
    return std::shared_ptr<MediaWriterInput>(new MediaWriterInput(std::move(track)));
}

std::shared_ptr<MediaWriterInput> MediaWriterInput::encodedAudio(std::shared_ptr<const MediaEncodedAudio> encoded)
{
    auto track = std::make_shared<MediaWriterTrack>();
    // Set even when `encoded` is null, which tells such a track from an ordinary audio track,
    // whose `encoded` is null too.
    track->carriesEncoded = true;
    if (encoded)
        track->audioSettings = encoded->settings();
    track->encoded = std::move(encoded);
    return std::shared_ptr<MediaWriterInput>(new MediaWriterInput(std::move(track)));
}

bool MediaWriterInput::isVideo() const
{
    return m_track->video;
}

bool MediaWriterInput::isReadyForMoreMediaData() const
{
    const auto core = m_track->core.lock();
    if (!core)
        return false;
    std::lock_guard lock(core->mutex);
    return core->readyLocked(*m_track);
}

void MediaWriterInput::requestMediaDataWhenReady(SerialQueue& queue, std::function<void()> block)
{
    if (const auto core = m_track->core.lock())
        core->request(m_track, queue, std::move(block));
}

bool MediaWriterInput::append(const MediaPixelBuffer& buffer, MediaTime time)
{
    const auto core = m_track->core.lock();
    if (!core)
        return false;
    qint64 pts = 0;
    {
        // Guards the read of sessionStart and ends with this scope, before appendPicture runs. A
        // picture at the session's start gets pts 0.
        std::lock_guard lock(core->mutex);
        pts = (time - core->sessionStart).value;
    }
    return core->appendPicture(*m_track, buffer, pts, false);
}

bool MediaWriterInput::append(const MediaAudioBuffer& block)
{
    const auto core = m_track->core.lock();
    if (!core)
        return false;
    // A mismatch, such as a mono block on a 2-channel track, still reaches the core, but as a null
    // pointer with -1 frames in place of its samples.
    if (m_track->video || block.channels != m_track->audioSettings.channels)
        return core->appendSamples(*m_track, nullptr, -1, std::nullopt, false);
    return core->appendSamples(*m_track, block.samples.data(), block.frames(), block.start, false);
}

bool MediaWriterInput::appendEncoded(qsizetype index)
{
    const auto core = m_track->core.lock();
    return core && core->appendPacket(*m_track, index);
}

void MediaWriterInput::markAsFinished()
{
    if (const auto core = m_track->core.lock())
        core->markFinished(*m_track);
}
