/*
 * Routes an edited project to the smallest update that can show it. designChanged tries the live
 * updates first, then compares the design with lastDesign and either marks the previews as out of
 * date through invalidate or only removes and adds single players. Missing players are built by
 * runAddPreviews, a coroutine tied to runID: once that id is renewed, an older run gives up at its
 * next check. cancel renews it too and clears the seek, scrub and refresh state along with it.
 */
#include "VideoEditorController.h"
#include "controller/VideoTimelineEditorQueries.h"

#include "base/Cancellation.h"

#include <exception>

// Edits of the project: live paths, adding and removing single previews, stale previews and
// stopping everything.

void VideoEditorController::designChanged(const VideoDesign& design, const QString& directory, bool visibilityOnly)
{
    if (!m_busy && !VideoTimelineEditorQueries::hasContent(design)) {
        lastDesign = design;
        showNothingToPreview();
        return;
    }
    // Tried in order until one returns true and has taken the edit over. They run before
    // lastDesign is replaced below, because updateSourceAudio finds its change by comparing the
    // new design with it.
    if (!visibilityOnly &&
        (updateVisuals(design) || updateAudioSwitches(design) || updateSourceAudio(design, directory)))
        return;
    setDuration(design.duration());
    // Keeps the playhead inside a shortened project: at 12 s in a project cut to 10 s it moves to
    // 10 s.
    setPosition(std::min(m_position, m_duration));
    const std::optional<VideoDesign> old = std::exchange(lastDesign, design);
    if (!old) {
        invalidate();
        return;
    }
    // Equal but for what the previews do not show: the set of hidden previews, and overlays that
    // are not drawn into the previews as long as the length stays.
    VideoDesign comparison = *old;
    comparison.hiddenPreviewProfiles = design.hiddenPreviewProfiles;
    if (!compositesOverlays(design) && old->duration() == design.duration()) {
        comparison.titles = design.titles;
        comparison.graphics = design.graphics;
        comparison.titleTracks = design.titleTracks;
    }
    if (comparison != design) {
        invalidate();
        return;
    }

    const QList<VideoOutputProfile> profiles = previewProfiles(design);
    QSet<QString> visible;
    for (const VideoOutputProfile& profile : profiles)
        visible.insert(profile.id());
    // keys() returns a list of its own, so removePlayer may replace m_players during the loop.
    for (const QString& id : m_players.keys()) {
        if (!visible.contains(id))
            removePlayer(id);
    }
    selectMaster(design.profiles());
    if (!m_ready)
        return;
    QList<VideoOutputProfile> missing;
    for (const VideoOutputProfile& profile : profiles) {
        if (!m_players.contains(profile.id()))
            missing.append(profile);
    }
    if (missing.isEmpty()) {
        if (m_players.isEmpty()) {
            pause(true);
            setPhase(QStringLiteral("Previews hidden. Outputs are still selected for export."));
        }
        return;
    }
    // Read before pause, which clears m_playing; runAddPreviews uses it to resume playback.
    const bool wasPlaying = m_playing;
    pause(true);
    setBusy(true);
    setReady(false);
    setError(std::nullopt);
    runID = QUuid::createUuid();
    const QUuid run = runID;
    task = VideoEditorTask::start([&](std::stop_token stop) {
        return runAddPreviews(this, missing, design, directory, run, wasPlaying, std::move(stop));
    });
}

QCoro::Task<> VideoEditorController::runAddPreviews(Self self, QList<VideoOutputProfile> missing, VideoDesign design,
                                                    QString directory, QUuid run, bool wasPlaying,
                                                    std::stop_token stop)
{
    std::exception_ptr failure;
    try {
        co_await self->resolvePreviewAudioOutput(self->m_seams.discoverAudioOutputs, stop);
        Cancellation::check(stop);
        // The controller may be gone or the run replaced after a suspension, so both are tested
        // before the members are used again.
        if (!self || self->runID != run)
            co_return;
        // Each new player is shown at once; the others stay as they are.
        const PlayerAdopter adopt = [&](const QString& id, std::shared_ptr<MediaPlayer> player, const VideoRenderPlan&,
                                        qsizetype) {
            VideoPreviewPlayers players = self->m_players;
            players.insert(id, std::move(player));
            self->setPlayers(players);
        };
        if (!co_await makePlayers(self, missing, design, directory, run, stop, adopt) || !self || self->runID != run)
            co_return;
        VideoEditorController& controller = *self;
        VideoPreviewPlanner::shareSourceDecoding(VideoPreviewPlanner::items(controller.m_players.values()));
        controller.setReady(true);
        controller.setBusy(false);
        controller.selectMaster(design.profiles());
        // Brings the new players to the shared playhead. While this seek is under way playAll only
        // notes its rate, and seekCompleted then starts all players together.
        controller.seek(controller.m_position);
        controller.setPhase(controller.readyPhase(design, QStringLiteral("Previews ready.")));
        if (wasPlaying)
            controller.playAll(1);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A replaced run ends silently here, so it cannot overwrite the state of the run that
    // followed.
    if (self && self->runID == run)
        self->endFailedRun(failure, QStringLiteral("Preview loading canceled."));
}

void VideoEditorController::invalidate()
{
    if (m_busy)
        return;
    // Comes before setReady(false), since pause redraws the frame without playback overlays only
    // while m_ready holds.
    pause(true);
    setReady(false);
    setPhase(QStringLiteral("Update previews to see your edits."));
}

void VideoEditorController::cancel()
{
    cancelSourceAudio();
    cancelFramingPreview();
    if (visualCommitTask)
        visualCommitTask->cancel();
    visualCommitTask.reset();
    pendingVisualCompositions.clear();
    visualRefreshRunning.clear();
    visualRefreshPending.clear();
    interactiveSeek = false;
    finalSeek.reset();
    setScrubbing(false);
    seekID.reset();
    seekQueue.reset();
    seeksRemaining = 0;
    seekTargets.clear();
    driftSeekIDs.clear();
    // Together with the seekID reset above, this turns late results away: runAddPreviews and
    // seekCompleted both return when their id no longer matches.
    runID = QUuid::createUuid();
    if (task)
        task->cancel();
    stopExport();
    // No redraw, which could issue a new seek just after the seek state was cleared.
    pause(false);
    setBusy(false);
    setPhase(QStringLiteral("Canceled."));
}

void VideoEditorController::removePlayer(const QString& profileID)
{
    previewMixes.remove(profileID);
    meterSources.remove(profileID);
    visualRefreshRunning.remove(profileID);
    visualRefreshPending.remove(profileID);
    pendingVisualCompositions.remove(profileID);
    dropObservation(profileID);
    observedTimes.remove(profileID);
    seekTargets.remove(profileID);
    driftSeekIDs.remove(profileID);
    const auto found = m_players.constFind(profileID);
    if (found == m_players.cend())
        return;
    const std::shared_ptr<MediaPlayer> player = *found;
    player->pause();
    player->replaceCurrentItem(nullptr);
    VideoPreviewPlayers players = m_players;
    players.remove(profileID);
    setPlayers(players);
}
