#include "VideoEditorController.h"

#include "VideoSeekCompletion.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <exception>
#include <utility>

// A change of an audio clip's source channels, heard without a rebuild: one audio-only player of the
// whole project's audio, planned with the new channels, starts in step with the previews and is
// heard in their place while they keep their pictures.

namespace {

constexpr double joinDelay = 0.04; // seconds ahead on the host clock
constexpr double loadPoll = 0.02;
constexpr double loadLimit = 20;

// Pauses the player and takes its item away.
void retire(const std::shared_ptr<MediaPlayer>& player)
{
    if (!player)
        return;
    player->pause();
    player->replaceCurrentItem(nullptr);
}

// The audio of the plan over the project's length, on tracks with the plan's ids so that its mixes
// still address them.
void copyAudio(const MediaComposition& plan, double length, MediaComposition& audio)
{
    const MediaTimeRange whole{MediaTime{}, plan.duration()};
    for (const MediaCompositionTrack* source : plan.tracks(MediaTrackKind::audio)) {
        MediaCompositionTrack* track = audio.addTrack(MediaTrackKind::audio, source->trackID());
        if (!track)
            throw VideoEditorError(QStringLiteral("Could not prepare source audio."));
        track->insertTimeRange(whole, *source, MediaTime{});
    }
    const MediaTime end = MediaTime::fromSeconds(length);
    if (audio.duration() < end)
        audio.insertEmptyTimeRange(MediaTimeRange::fromStartEnd(audio.duration(), end));
}

} // namespace

void VideoEditorController::setSwitchingSourceAudio(bool switching)
{
    if (m_switchingSourceAudio == switching)
        return;
    m_switchingSourceAudio = switching;
    emit switchingSourceAudioChanged();
}

bool VideoEditorController::updateSourceAudio(const VideoDesign& design, const QString& directory)
{
    if (!m_ready || m_busy || !lastDesign)
        return false;
    if (design.audio.isEmpty() || lastDesign->audio.size() != design.audio.size())
        return false;
    VideoDesign switched = *lastDesign;
    bool changed = false;
    for (qsizetype i = 0; i < design.audio.size(); ++i) {
        VideoAudioClip& clip = switched.audio[i];
        if (clip.id != design.audio[i].id)
            return false;
        changed = changed || clip.sourceChannels != design.audio[i].sourceChannels;
        clip.sourceChannels = design.audio[i].sourceChannels;
    }
    if (!changed || switched != design)
        return false;
    const QList<VideoOutputProfile> profiles = design.profiles();
    if (profiles.isEmpty())
        return false;

    lastDesign = design;
    if (sourceAudioTask)
        sourceAudioTask->cancel();
    sourceAudioRun = QUuid::createUuid();
    setSwitchingSourceAudio(true);
    const QUuid run = sourceAudioRun;
    sourceAudioTask = VideoEditorTask::start([&](std::stop_token stop) {
        return runSourceAudio(this, design, profiles.first(), directory, run, std::move(stop));
    });
    return true;
}

QCoro::Task<> VideoEditorController::runSourceAudio(Self self, VideoDesign design, VideoOutputProfile profile,
                                                    QString directory, QUuid run, std::stop_token stop)
{
    const std::shared_ptr<VideoPreviewPlanner> planner = self->m_seams.planner;
    const std::shared_ptr<MediaHostClock> clock = self->m_seams.clock;
    const std::shared_ptr<VideoEditorSleep> sleep = self->m_seams.sleep;
    const auto current = [&] { return self && self->sourceAudioRun == run; };
    // The new player until it is installed; any other ending stops it.
    struct Loading {
        std::shared_ptr<MediaPlayer> player;
        ~Loading() { retire(player); }
    } loading;
    std::exception_ptr failure;
    try {
        const VideoRenderPlan plan = co_await planner->prepare(design, profile, directory, false, false, stop);
        Cancellation::check(stop);
        if (!current())
            co_return;
        MediaComposition audio;
        if (plan.composition)
            copyAudio(*plan.composition, design.duration(), audio);

        if (audio.tracks(MediaTrackKind::audio).isEmpty()) {
            // Nothing is heard: an empty override keeps the previews muted.
            self->installSourceAudio(self->makeEmptyPlayer(), plan, design);
        } else {
            const auto item = std::make_shared<MediaPlayerItem>(audio, nullptr, plan.audioMix);
            loading.player = self->makeEmptyPlayer();
            loading.player->replaceCurrentItem(item);
            const double deadline = clock->now() + loadLimit;
            while (item->status() != MediaPlayerItem::Status::readyToPlay) {
                Cancellation::check(stop);
                if (!current())
                    co_return;
                if (item->status() == MediaPlayerItem::Status::failed)
                    throw VideoEditorError(item->error().isEmpty() ? QStringLiteral("Source audio could not load.")
                                                                   : item->error());
                if (clock->now() >= deadline)
                    throw VideoEditorError(QStringLiteral("Source audio is still loading. Check the playback output."));
                co_await sleep->sleep(loadPoll, stop);
            }
            co_await VideoSeekCompletion(*loading.player, MediaTime::fromSeconds(self->m_position));
            Cancellation::check(stop);
            if (!current())
                co_return;
            self->installSourceAudio(std::exchange(loading.player, nullptr), plan, design);
        }
        self->setSwitchingSourceAudio(false);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    retire(std::exchange(loading.player, nullptr));
    if (!current())
        co_return;
    if (const std::optional<QString> message = failureSentence(failure)) {
        self->setError(message);
        // The project now holds channels that are not heard: the next build brings them.
        self->invalidate();
    }
    self->setSwitchingSourceAudio(false);
}

void VideoEditorController::installSourceAudio(std::shared_ptr<MediaPlayer> player, const VideoRenderPlan& plan,
                                               const VideoDesign& design)
{
    const std::shared_ptr<MediaPlayerItem> item = player->currentItem();
    if (item && m_playing && m_playbackRate > 0) {
        // Joins the running previews where they will be when it starts.
        const double start = std::min(m_position + double(m_playbackRate) * joinDelay, m_duration);
        player->setRate(m_playbackRate, MediaTime::fromSeconds(start), m_seams.clock->now() + joinDelay);
    }
    retire(audioOverride);
    audioOverride = std::move(player);
    audioOverrideMix = plan.previewMix;
    overrideMeterSource = plan.meterSource;
    if (item && lastDesign && audioOverrideMix)
        item->setAudioMix(audioOverrideMix->mix(*lastDesign));
    audioOverride->setMuted(false);
    selectMaster(design.profiles());
    m_appliedSourceAudio.clear();
    for (const VideoAudioClip& clip : design.audio)
        m_appliedSourceAudio.insert(clip.id, clip.sourceChannels.value_or(QList<EmbeddedAudioChannel>{}));
}

void VideoEditorController::cancelSourceAudio()
{
    sourceAudioRun = QUuid::createUuid();
    if (sourceAudioTask)
        sourceAudioTask->cancel();
    sourceAudioTask.reset();
    setSwitchingSourceAudio(false);
    const bool removed = bool(audioOverride);
    retire(audioOverride);
    audioOverride.reset();
    audioOverrideMix.reset();
    overrideMeterSource.reset();
    // The previews are heard again, and the meters read the master preview.
    if (removed && lastDesign)
        selectMaster(lastDesign->profiles());
}
