/*
 * Ties each drag to a session id: beginning stores one snapshot per preview, every update hands
 * those snapshots to the renderer, and the images come back through the event queue and go to the
 * listeners. A result counts only while its session id is still the current one, so replacing the
 * id is how late results are turned away. Finishing keeps the stills up while redraws are listed
 * in visualRefreshRunning, whereas cancelling takes them down at once.
 */
#include "VideoEditorController.h"

#include "controller/VideoPlayheadFrame.h"

#include "base/Cancellation.h"

// Framing drags over paused previews: the frames under the playhead are captured once, each
// intermediate framing is rendered from them on the framing renderer's queue, and the stills are
// shown in place of the players until the players' own redraws caught up.

namespace {

constexpr double refreshWait = 3;      // seconds at most for the running redraws
constexpr double refreshPoll = 0.01;
constexpr double settleDelay = 0.05;   // after the redraws, before the stills go

} // namespace

// All or nothing: the session is replaced only after each preview gave a snapshot, so a false
// return leaves an earlier session and its stills as they were.
bool VideoEditorController::beginFramingPreview()
{
    if (!m_ready || m_busy || m_playing)
        return false;
    QMap<QString, VideoFrameSnapshot> snapshots;
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it) {
        const std::shared_ptr<MediaPlayerItem> item = it.value()->currentItem();
        if (!item)
            return false;
        if (const VideoFrameCompositor* compositor = VideoPlayheadFrame::compositor(*item)) {
            if (std::optional<VideoFrameSnapshot> cached = compositor->snapshot(m_position)) {
                snapshots.insert(it.key(), std::move(*cached));
                continue;
            }
        }
        // Without a cached snapshot the frame is described by the instruction at the playhead plus
        // a source request for each layer that reads a composition track; one missing request
        // fails the whole start.
        std::shared_ptr<const VideoFrameInstruction> instruction = VideoPlayheadFrame::instruction(*item, m_position);
        if (!instruction || !lastDesign)
            return false;
        VideoFrameSnapshot snapshot{m_position, instruction, {}, {}};
        for (const VideoFrameLayer& layer : instruction->layers()) {
            if (!layer.readsCompositionTrack())
                continue;
            const std::optional<VideoFrameSourceRequest> request =
                VideoPlayheadFrame::sourceRequest(layer, *lastDesign, m_position);
            if (!request)
                return false;
            snapshot.requests.insert(layer.trackID, *request);
        }
        snapshots.insert(it.key(), std::move(snapshot));
    }
    if (snapshots.isEmpty())
        return false;
    framingRenderer.cancel();
    framingSession = QUuid::createUuid();
    m_framingSnapshots = std::move(snapshots);
    m_framingRenderSeconds = 0;
    m_framingRenderedCount = 0;
    return true;
}

void VideoEditorController::updateFramingPreview(const VideoDesign& design)
{
    if (m_framingSnapshots.isEmpty())
        return;
    const QUuid session = framingSession;
    // The renderer finishes its work before it is destroyed, and it is destroyed with the
    // controller's members, so the controller outlives every completion that posts to it.
    VideoEditorController* target = this;
    const Self self(this);
    framingRenderer.submit(m_framingSnapshots, design, [target, self, session](QMap<QString, QImage> images,
                                                                               double seconds) {
        QMetaObject::invokeMethod(
            target,
            [self, session, images = std::move(images), seconds] {
                // Runs later from the event loop, when the controller may be gone or the session
                // replaced, hence the checks here rather than before posting.
                if (!self || self->framingSession != session)
                    return;
                self->setFramingImages(images);
                self->m_framingRenderSeconds += seconds;
                ++self->m_framingRenderedCount;
            },
            Qt::QueuedConnection);
    });
}

void VideoEditorController::finishFramingPreview()
{
    const QUuid session = framingSession;
    // Later updates now return early, but the id stays, so a still that is already being rendered
    // can be shown during the wait.
    m_framingSnapshots.clear();
    framingFinishTask = VideoEditorTask::start(
        [&](std::stop_token stop) { return runFramingFinish(this, session, std::move(stop)); });
}

QCoro::Task<> VideoEditorController::runFramingFinish(Self self, QUuid session, std::stop_token stop)
{
    if (!self)
        co_return;
    // Held by the coroutine itself, since the controller may be destroyed during a sleep.
    const std::shared_ptr<MediaHostClock> clock = self->m_seams.clock;
    const std::shared_ptr<VideoEditorSleep> sleep = self->m_seams.sleep;
    const double deadline = clock->now() + refreshWait;
    try {
        // A redraw that does not complete cannot hold the stills for good: begun at clock time 10,
        // the loop gives up at about 13.
        while (self && self->framingSession == session && !self->visualRefreshRunning.isEmpty()
               && clock->now() < deadline)
            co_await sleep->sleep(refreshPoll, stop);
        co_await sleep->sleep(settleDelay, stop);
    } catch (const CancellationError&) {
        co_return;
    }
    // A new session may have begun during the last sleep, and its stills must stay.
    if (!self || self->framingSession != session)
        co_return;
    self->framingRenderer.cancel();
    // Changed before the images are emptied, so that a queued result cannot bring a still back.
    self->framingSession = QUuid::createUuid();
    self->setFramingImages({});
}

void VideoEditorController::cancelFramingPreview()
{
    if (framingFinishTask)
        framingFinishTask->cancel();
    framingFinishTask.reset();
    framingSession = QUuid::createUuid();
    m_framingSnapshots.clear();
    framingRenderer.cancel();
    setFramingImages({});
}

void VideoEditorController::setFramingImages(const FramingImages& images)
{
    m_framingImages = images;
    // A listener may add or remove listeners.
    const QMap<QUuid, FramingListener> listeners = framingListeners;
    // Running over the copy means a listener removed meanwhile is still called this once, and one
    // added waits for the next change.
    for (const FramingListener& listener : listeners)
        listener(m_framingImages);
}

// The same id replaces the earlier listener; the present images are not sent to it until they next
// change.
void VideoEditorController::setFramingListener(const QUuid& id, FramingListener listener)
{
    framingListeners.insert(id, std::move(listener));
}

void VideoEditorController::removeFramingListener(const QUuid& id)
{
    framingListeners.remove(id);
}
