/*
 * Moves a set of players, plus the optional source audio player, as one. m_position is the shared
 * playhead: seek sets it at once and the players follow, while in forward playback observeTime
 * takes it from the master player. A round of seeks is done when each player has reported back
 * under the current seekID, and a start asked for meanwhile waits in pendingPlayRate. Followers
 * that stray from the playhead are corrected by seeks of their own. Reverse play is a timed series
 * of seeks, run by runReverse until it is stopped or reaches 0.
 */
#include "VideoEditorController.h"

#include "render/compositor/VideoFrameCompositor.h"

#include "base/Cancellation.h"

#include <cmath>

// The previews as one transport: starts on one host instant, coalesced seeks, scrubbing, drift
// correction of the followers and shuttle.

namespace {

constexpr double startDelay = 0.08;    // seconds ahead on the host clock
constexpr double endMargin = 0.05;     // a start this close to the end plays from 0
constexpr double scrubTolerance = 1.0 / 15;
// A follower may be off by up to 0.2 s before it is moved; the correcting seek is then allowed a
// tolerance of 0.03 s.
constexpr double driftLimit = 0.2;
constexpr double driftTolerance = 0.03;
constexpr double reverseStep = 1.0 / 30;
// Names the source audio player in seekCompleted. It gets no entry in seekTargets, and
// correctDrift does not visit it.
const QString overrideKey = QStringLiteral("source-audio");

VideoFrameCompositor* frameCompositor(const MediaPlayer& player)
{
    const std::shared_ptr<MediaPlayerItem> item = player.currentItem();
    return item ? dynamic_cast<VideoFrameCompositor*>(item->customVideoCompositor().get()) : nullptr;
}

} // namespace

void VideoEditorController::stopReverse()
{
    if (reverseTask)
        reverseTask->cancel();
    reverseTask.reset();
}

void VideoEditorController::playAll(float rate)
{
    stopReverse();
    cancelFramingPreview();
    if (!m_ready || m_players.isEmpty())
        return;
    // With a length of 10 s, play at 9.96 s seeks to 0. While that seek is open the rate is stored
    // just below, and seekCompleted calls playAll again from 0.
    if (m_position >= m_duration - endMargin)
        seek(0);
    if (seekID) {
        pendingPlayRate = rate;
        return;
    }
    if (lastDesign && !compositesOverlays(*lastDesign) && !m_interactiveOverlayPlayback) {
        setPlaybackOverlays(lastDesign);
        setNativePlaybackOverlays(true);
    }
    // One start time for all players, slightly ahead, so that the calls can be made one after
    // another and still take effect together.
    const double start = m_seams.clock->now() + startDelay;
    for (const std::shared_ptr<MediaPlayer>& player : std::as_const(m_players))
        player->setRate(rate, std::nullopt, start);
    if (audioOverride)
        audioOverride->setRate(rate, std::nullopt, start);
    m_playbackRate = rate;
    setPlaying(true);
}

void VideoEditorController::setPlaybackOverlays(const std::optional<VideoDesign>& design)
{
    for (const std::shared_ptr<MediaPlayer>& player : std::as_const(m_players)) {
        if (VideoFrameCompositor* compositor = frameCompositor(*player))
            compositor->setPlaybackOverlays(design);
    }
}

void VideoEditorController::setScrubbing(bool scrubbing)
{
    for (const std::shared_ptr<MediaPlayer>& player : std::as_const(m_players)) {
        if (VideoFrameCompositor* compositor = frameCompositor(*player))
            compositor->setScrubbing(scrubbing);
    }
}

void VideoEditorController::pause(bool redraw)
{
    // Otherwise a seek still under way would start playback when it completes.
    pendingPlayRate.reset();
    stopReverse();
    for (const std::shared_ptr<MediaPlayer>& player : std::as_const(m_players))
        player->pause();
    if (audioOverride)
        audioOverride->pause();
    if (m_playing)
        returnFreedMemoryLater();
    setPlaying(false);
    m_playbackRate = 0;
    if (!m_nativePlaybackOverlays)
        return;
    setPlaybackOverlays(std::nullopt);
    if (redraw && m_ready && !m_busy && !m_players.isEmpty())
        seek(m_position); // the redraw's completion clears the flag
    else
        setNativePlaybackOverlays(false);
}

void VideoEditorController::toggle()
{
    // A start waiting for a seek counts as playing, so a second toggle takes it back.
    if (!m_playing && !pendingPlayRate)
        playAll(1);
    else
        pause(true);
}

void VideoEditorController::seek(double time)
{
    if (!std::isfinite(time))
        return;
    cancelFramingPreview();
    setPosition(std::max(std::min(time, m_duration), 0.0));
    if (const std::optional<double> now = seekQueue.request(m_position))
        performSeek(*now);
}

void VideoEditorController::performSeek(double time)
{
    const QUuid token = QUuid::createUuid();
    seekID = token;
    // Set in full before the first seek goes out: with three previews and source audio it is 4, so
    // an early completion cannot end the round.
    seeksRemaining = m_players.size() + (audioOverride ? 1 : 0);
    driftSeekIDs.clear();
    seekTargets.clear();
    for (const QString& id : m_players.keys())
        seekTargets.insert(id, time);
    if (m_players.isEmpty()) {
        seekID.reset();
        seekQueue.reset();
        return;
    }
    const MediaTime tolerance = MediaTime::fromSeconds(interactiveSeek ? scrubTolerance : 0);
    const MediaTime target = MediaTime::fromSeconds(time);
    const Self self(this);
    const auto issue = [&](MediaPlayer& player, const QString& key) {
        player.seek(target, tolerance, tolerance, [self, token, key, time](bool finished) {
            if (self)
                self->seekCompleted(token, key, time, finished);
        });
    };
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it)
        issue(*it.value(), it.key());
    if (audioOverride)
        issue(*audioOverride, overrideKey);
}

void VideoEditorController::seekCompleted(const QUuid& token, const QString& key, double time, bool finished)
{
    if (seekID != token)
        return;
    seekTargets.remove(key);
    if (finished)
        observedTimes.insert(key, time);
    // Interrupted seeks count as well, or the round would never end.
    if (--seeksRemaining != 0)
        return;
    if (const std::optional<double> next = seekQueue.complete()) {
        performSeek(*next);
        return;
    }
    // The scrub's last position is sought once more with zero tolerance; the exchange empties
    // finalSeek so that this does not repeat.
    if (finalSeek) {
        const double exact = *std::exchange(finalSeek, std::nullopt);
        interactiveSeek = false;
        performSeek(exact);
        return;
    }
    // Has to be cleared before playAll, which would otherwise put the rate back into
    // pendingPlayRate and wait.
    seekID.reset();
    if (!m_playing)
        setNativePlaybackOverlays(false);
    if (pendingPlayRate)
        playAll(*std::exchange(pendingPlayRate, std::nullopt));
}

void VideoEditorController::scrub(double time, bool finished)
{
    if (m_playing)
        pause(true);
    interactiveSeek = !finished;
    setScrubbing(!finished);
    if (finished)
        finalSeek = std::max(std::min(time, m_duration), 0.0);
    seek(time);
}

void VideoEditorController::observeTime(double time, const QString& profileID, const QUuid& observation)
{
    const auto found = observations.constFind(profileID);
    if (found == observations.cend() || (*found)->id != observation)
        return;
    // While a seek is open, a reported time may still be from before it and would look like drift.
    if (!std::isfinite(time) || seekTargets.contains(profileID))
        return;
    observedTimes.insert(profileID, std::max(time, 0.0));
    // Followers stop here with their time recorded; just the master moves the playhead. Reverse
    // play stops here too, as runReverse sets the position itself.
    if (!m_playing || m_playbackRate <= 0 || !m_ready || m_busy || seekID || profileID != masterID)
        return;
    const double t = std::min(time, m_duration);
    if (std::abs(m_position - t) > 0.0001)
        setPosition(t);
    ++tick;
    if (m_playing && tick % 5 == 0)
        correctDrift();
}

void VideoEditorController::correctDrift()
{
    const MediaTime tolerance = MediaTime::fromSeconds(driftTolerance);
    const Self self(this);
    const VideoPreviewPlayers players = m_players;
    for (auto it = players.cbegin(); it != players.cend(); ++it) {
        const QString& id = it.key();
        if (id == masterID || !observedTimes.contains(id) || seekTargets.contains(id))
            continue;
        // With the playhead at 5.0 s, a follower at 4.85 s is left alone and one at 4.7 s is sent
        // to 5.0 s.
        if (std::abs(observedTimes.value(id) - m_position) <= driftLimit)
            continue;
        const QUuid token = QUuid::createUuid();
        const double target = m_position;
        seekTargets.insert(id, target);
        driftSeekIDs.insert(id, token);
        it.value()->seek(MediaTime::fromSeconds(target), tolerance, tolerance, [self, id, token, target](bool finished) {
            if (self)
                self->driftSeekCompleted(id, token, target, finished);
        });
    }
}

void VideoEditorController::driftSeekCompleted(const QString& profileID, const QUuid& token, double target,
                                               bool finished)
{
    // performSeek clears driftSeekIDs, so a drift seek it overtook returns here and leaves the new
    // entry in seekTargets alone.
    const auto found = driftSeekIDs.constFind(profileID);
    if (found == driftSeekIDs.cend() || *found != token)
        return;
    driftSeekIDs.remove(profileID);
    seekTargets.remove(profileID);
    if (finished)
        observedTimes.insert(profileID, target);
}

void VideoEditorController::shuttle(int direction)
{
    if (!m_ready || m_busy || m_players.isEmpty())
        return;
    const bool forward = direction >= 1;
    float speed = 1;
    // Read before pause sets the rate to 0. Repeated calls in one direction during playback give
    // 2, then 4, and stay at 4; a change of direction starts at 1 again.
    if (m_playing && (forward ? m_playbackRate > 0 : m_playbackRate < 0))
        speed = std::min(2 * std::abs(m_playbackRate), 4.0f);
    pause(true);
    if (forward) {
        playAll(speed);
        return;
    }
    if (m_position <= 0)
        seek(m_duration);
    m_playbackRate = -speed;
    setPlaying(true);
    const double startPosition = m_position;
    const double startUptime = m_seams.clock->now();
    reverseTask = VideoEditorTask::start([&](std::stop_token stop) {
        return runReverse(this, startPosition, startUptime, speed, std::move(stop));
    });
}

QCoro::Task<> VideoEditorController::runReverse(Self self, double startPosition, double startUptime, float speed,
                                                std::stop_token stop)
{
    const std::shared_ptr<MediaHostClock> clock = self->m_seams.clock;
    const std::shared_ptr<VideoEditorSleep> sleep = self->m_seams.sleep;
    for (;;) {
        if (stop.stop_requested() || !self)
            co_return;
        // Computed from the elapsed time, not by adding steps, so late wakeups do not slow it:
        // from 10 s at speed 2, after 1.5 s it is at 7 s.
        const double t = std::max(startPosition - (clock->now() - startUptime) * speed, 0.0);
        self->seek(t);
        if (t <= 0) {
            self->pause(true);
            co_return;
        }
        try {
            co_await sleep->sleep(reverseStep, stop);
        } catch (const CancellationError&) {
            co_return;
        }
    }
}
