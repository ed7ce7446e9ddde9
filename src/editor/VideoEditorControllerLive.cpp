/*
 * Carries an edit to the players in two stages: updateVisuals derives new compositions and stores
 * them in pendingVisualCompositions, then commitVisualComposition puts them on the player items.
 * While playing, a delayed task commits whatever has gathered; while paused, the commit comes at
 * once and starts a seek, with one tracked seek per preview in visualRefreshRunning. The
 * completion of that seek commits a composition that arrived meanwhile, or repeats the redraw if
 * one was asked for.
 */
#include "VideoEditorController.h"

#include "VideoLiveRecomposition.h"

#include "base/Cancellation.h"

#include <exception>

// Edits of the look that reach the running previews as new video compositions: one swap per
// preview per frame of 1/30 s while playing, at once and followed by a redraw while paused.

namespace {

constexpr double commitInterval = 33'333'333 / 1e9; // seconds

} // namespace

void VideoEditorController::configure(const VideoDesign& design)
{
    lastDesign = design;
    // The duration goes first because it limits the playhead: at 12 s in a design cut to 8 s, the
    // playhead moves to 8.
    setDuration(design.duration());
    setPosition(std::min(m_position, m_duration));
    if (m_nativePlaybackOverlays && m_playing)
        setPlaybackOverlays(design);
}

bool VideoEditorController::updateVisuals(const VideoDesign& design)
{
    if (!m_ready || m_busy || !lastDesign)
        return false;
    const bool overlays = compositesOverlays(design);
    const std::optional<bool> lookChanged = VideoLiveRecomposition::admit(*lastDesign, design, overlays);
    if (!lookChanged)
        return false;

    // Collected here and stored only after the loop, so a failure at the second preview does not
    // leave the first one edited; lastDesign also stays as it was.
    QMap<QString, std::pair<std::shared_ptr<MediaPlayerItem>, std::shared_ptr<MediaVideoComposition>>> made;
    try {
        for (auto it = m_players.cbegin(); it != m_players.cend(); ++it) {
            const std::shared_ptr<MediaPlayerItem> item = it.value()->currentItem();
            if (!item)
                return false;
            // Edits within one throttle interval build on each other.
            std::shared_ptr<const MediaVideoComposition> base = item->videoComposition();
            // A waiting composition already contains the edits up to lastDesign, which the item's
            // own still lacks; starting from the item's would lose them. An entry made for a
            // replaced item is passed over.
            const auto pending = pendingVisualCompositions.constFind(it.key());
            if (pending != pendingVisualCompositions.cend() && pending->first == item)
                base = pending->second;
            if (!base)
                return false;
            const std::optional<std::shared_ptr<MediaVideoComposition>> composition = VideoLiveRecomposition::recompose(
                *base, *lastDesign, design, it.key(), *lookChanged, overlays);
            // No value means there is nothing to swap in this preview; the edit still counts as
            // applied.
            if (composition)
                made.insert(it.key(), {item, *composition});
        }
    } catch (const std::exception&) {
        return false;
    }

    lastDesign = design;
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        pendingVisualCompositions.insert(it.key(), it.value());
    if (m_playing) {
        scheduleVisualCompositionCommit();
    } else {
        for (const QString& id : made.keys())
            commitVisualComposition(id);
    }
    return true;
}

void VideoEditorController::scheduleVisualCompositionCommit()
{
    // The waiting task takes later edits along: three edits 10 ms apart lead to one swap per
    // preview, about 33 ms after the first.
    if (visualCommitTask || pendingVisualCompositions.isEmpty())
        return;
    visualCommitTask =
        VideoEditorTask::start([&](std::stop_token stop) { return runVisualCommit(this, std::move(stop)); });
}

QCoro::Task<> VideoEditorController::runVisualCommit(Self self, std::stop_token stop)
{
    const std::shared_ptr<VideoEditorSleep> sleep = self->m_seams.sleep;
    try {
        co_await sleep->sleep(commitInterval, stop);
    } catch (const CancellationError&) {
        co_return;
    }
    if (!self)
        co_return;
    // Cleared so that the next edit can start a new wait; scheduleVisualCompositionCommit returns
    // early while a task is set.
    self->visualCommitTask.reset();
    // Goes over a copy of the keys, since the commits erase entries from the map.
    for (const QString& id : self->pendingVisualCompositions.keys())
        self->commitVisualComposition(id);
}

void VideoEditorController::commitVisualComposition(const QString& profileID)
{
    if (!m_ready || m_busy)
        return;
    // A redraw in flight commits the entry when it completes.
    if (!m_playing && visualRefreshRunning.contains(profileID))
        return;
    const auto pending = pendingVisualCompositions.constFind(profileID);
    if (pending == pendingVisualCompositions.cend())
        return;
    // Copied out before the erase, which invalidates the iterator. The entry is used up even if
    // the player has since moved to another item.
    const auto [item, composition] = *pending;
    pendingVisualCompositions.erase(pending);
    const std::shared_ptr<MediaPlayer> player = m_players.value(profileID);
    if (!player || player->currentItem() != item)
        return;
    // A clip drawn larger than the previews decode: every preview decodes larger from its next
    // start, this one from the run its new composition starts.
    if (const int shortEdge = composition ? VideoPreviewPlanner::sourceShortEdge(*composition) : 0;
        shortEdge > item->sourceShortEdgeLimit())
        VideoPreviewPlanner::shareSourceDecoding(VideoPreviewPlanner::items(m_players.values()), shortEdge);
    item->setVideoComposition(composition);
    ++m_visualCompositionCommitCount;
    if (!m_playing)
        refreshVisualFrame(profileID);
}

void VideoEditorController::refreshVisualFrame(const QString& profileID)
{
    if (m_playing || !m_ready || m_busy)
        return;
    const std::shared_ptr<MediaPlayer> player = m_players.value(profileID);
    const std::shared_ptr<MediaPlayerItem> item = player ? player->currentItem() : nullptr;
    if (!item)
        return;
    if (visualRefreshRunning.contains(profileID)) {
        // Requests during a seek collapse into one: five of them cause a single further redraw.
        visualRefreshPending.insert(profileID);
        return;
    }
    // Names this one seek, so that its completion can be told from that of a later seek on the
    // same preview.
    const QUuid run = QUuid::createUuid();
    visualRefreshRunning.insert(profileID, run);
    // A paused player shows a new composition only once it seeks.
    const Self self(this);
    const std::weak_ptr<MediaPlayerItem> seekItem = item;
    player->seek(MediaTime::fromSeconds(m_position), {}, {}, [self, profileID, run, seekItem](bool) {
        if (self)
            self->visualRefreshCompleted(profileID, run, seekItem);
    });
}

void VideoEditorController::visualRefreshCompleted(const QString& profileID, const QUuid& run,
                                                   const std::weak_ptr<MediaPlayerItem>& item)
{
    // A missing entry yields a null id, which does not match either, so the completion of a
    // dropped or replaced redraw ends here.
    if (visualRefreshRunning.value(profileID) != run)
        return;
    // Must come before the calls below: commitVisualComposition holds back while a paused preview
    // is listed, and refreshVisualFrame would just mark another redraw as pending.
    visualRefreshRunning.remove(profileID);
    const bool again = visualRefreshPending.remove(profileID);
    const std::shared_ptr<MediaPlayer> player = m_players.value(profileID);
    if ((player ? player->currentItem() : nullptr) != item.lock())
        return;
    // A commit while paused redraws by itself, so it also covers a repeated request.
    if (pendingVisualCompositions.contains(profileID))
        commitVisualComposition(profileID);
    else if (again)
        refreshVisualFrame(profileID);
}
