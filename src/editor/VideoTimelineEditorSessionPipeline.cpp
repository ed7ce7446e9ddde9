/*
 * Reacts to design changes while the editor is shown and decides how much preview work each one
 * needs. designValueChanged passes a change to designChanged, which settles takes, settings,
 * linked attributes and history, then picks the cheapest preview update that covers it. Only the
 * last resort marks a refresh as needed and starts the delayed rebuild. Undo and redo write a
 * stored design through the same path and mark it as a replay, so it isn't recorded again. appear
 * and disappear open and close the period in which all this runs.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "settings/CreatorTimelineSettingsContext.h"

#include "timeline/ClipAttributeLinks.h"
#include "timeline/VideoTimelineAppend.h"
#include "timeline/VideoTimelineEditing.h"

#include "base/EditorTextBuffers.h"

#include <chrono>

namespace {

constexpr std::chrono::milliseconds refreshDelay{550};

// `before` with the fields that only touch overlays and their presentation taken from `after`.
VideoDesign withOverlaysOf(VideoDesign before, const VideoDesign& after)
{
    before.titles = after.titles;
    before.graphics = after.graphics;
    before.titleTracks = after.titleTracks;
    before.graphicsTrackEffects = after.graphicsTrackEffects;
    before.snap = after.snap;
    before.bypassedProjectStyles = after.bypassedProjectStyles;
    before.projectStyles = after.projectStyles;
    before.combinedPreviewPlatforms = after.combinedPreviewPlatforms;
    before.previewOrder = after.previewOrder;
    before.previewPresentation = after.previewPresentation;
    return before;
}

bool sameTimelineSettings(const VideoDesign& a, const VideoDesign& b)
{
    return a.timelineShortEdge == b.timelineShortEdge && a.timelineFPS == b.timelineFPS && a.overrides == b.overrides;
}

} // namespace

bool VideoTimelineEditorSession::motionBlocks() const
{
    return preparingMotion() || pendingMotionStart().has_value() || motionRecording();
}

void VideoTimelineEditorSession::designValueChanged()
{
    if (!editorActive())
        return; // the screen observes its design only while shown
    designChanged();
    if (noteShownPreviews())
        syncViewerFocus();
}

// The order matters. Steps 1 to 8 keep the session's state in line with the new design; from step
// 9 on, the first step that handles the change returns, so cheaper updates must stay ahead of the
// rebuild.
void VideoTimelineEditorSession::designChanged()
{
    const VideoDesign next = design();
    const std::optional<VideoDesign> previous = observedDesign();
    VideoEditorControllerInterface& controller = *m_controller;

    // 1. A project change ends a take.
    if (motionRecording() || preparingMotion()) {
        abortMotionRecording(false);
        setNotice(QStringLiteral("Movement take canceled because the project changed."));
    }
    // 2. The caption timing window follows.
    if (const std::optional<VideoDesign> document = m_captionTimingWindow->documentDesign();
        document && *document != next)
        m_captionTimingWindow->setDocumentDesign(next);
    // 3.
    controller.setRenderOverlaysInPreview(next.masterVideoEffects.requiresCompositedPreview());
    // 4. Keys of removed tracks are dropped.
    const QStringList order = trackOrder();
    setSelectedTrackKeys(selectedTrackKeys() & QSet<QString>(order.begin(), order.end()));
    // 5.
    if (!previous || !sameTimelineSettings(*previous, next))
        m_settingsContext->refresh(settingsOwner());
    // 6. Linked clip attributes: the cascaded value runs the pipeline again, against the same earlier state.
    if (historyReplay() != next && previous) {
        VideoDesign cascaded = next;
        ClipAttributeLinks::cascade(*previous, cascaded);
        if (cascaded != next) {
            m_design.write(cascaded);
            return;
        }
    }
    // 7.
    setObservedDesign(next);
    // 8.
    const bool replay = historyReplay() == next;
    setHistoryReplay(std::nullopt);
    if (!replay && previous)
        m_history.record(*previous, next, VideoEditHistory::now(*m_clock));
    // 9.
    if (resumePendingMotionRecording())
        return;
    // 10. A take that asked for its previews back gets them at once.
    if (restoreMotionAfterCommit()) {
        setRestoreMotionAfterCommit(false);
        cancelScheduledRefresh();
        setPreviewRefreshNeeded(false);
        controller.prepare(next, outputDirectory());
        return;
    }
    // 11.
    if (controller.guidedReferencePreview() != referenceCanvas()) {
        syncViewerFocus();
        return;
    }
    // 12. Overlay and presentation changes of unchanged length re-configure only.
    if (!controller.compositesOverlays(next) && previous && withOverlaysOf(*previous, next) == next
        && previous->duration() == next.duration() && !controller.busy()) {
        controller.configure(next);
        return;
    }
    // 13. Live updates inside the running players.
    if (controller.updateVisuals(next) || controller.updateAudioSwitches(next)
        || controller.updateSourceAudio(next, outputDirectory())) {
        cancelScheduledRefresh();
        setPreviewRefreshNeeded(false);
        return;
    }
    // 14. A rebuild; a change of the shown previews alone needs none.
    if (controller.busy() && !exporting())
        controller.cancel();
    controller.designChanged(next, outputDirectory(), false);
    if (previous) {
        // The previous design takes over the new hidden set; if it then equals the new design,
        // only preview visibility changed and no rebuild is scheduled.
        VideoDesign visibilityOnly = *previous;
        visibilityOnly.hiddenPreviewProfiles = next.hiddenPreviewProfiles;
        if (visibilityOnly == next)
            return;
    }
    setPreviewRefreshNeeded(true);
    schedulePreviewRefresh();
}

// Restarts the wait on each call, so a burst of edits leads to one rebuild: edits at 0 and 300 ms
// fire once, at 850 ms. When a condition blocks scheduling, previewRefreshNeeded() stays set and a
// later call can pick the refresh up.
void VideoTimelineEditorSession::schedulePreviewRefresh()
{
    cancelScheduledRefresh();
    if (!editorActive() || !previewRefreshNeeded() || locked() || exporting() || voiceVisible()
        || previewManipulating() || preparingMotion() || pendingMotionStart() || motionRecording() || !hasContent()
        || design().profiles().isEmpty())
        return;
    // Read after cancelScheduledRefresh has renewed the ID, so the callback carries the current
    // one.
    const QUuid requestID = previewRefreshID();
    m_previewRefreshTask = m_scheduler->after(refreshDelay, this, [this, requestID] { refreshFired(requestID); });
}

void VideoTimelineEditorSession::refreshFired(const QUuid& requestID)
{
    if (previewRefreshID() != requestID)
        return;
    // Conditions are tested again because they may have changed during the delay. Giving up here
    // keeps the needed flag, which is cleared only just before prepare.
    if (!editorActive() || !previewRefreshNeeded() || m_controller->busy() || importing() || exporting()
        || voiceVisible() || previewManipulating() || preparingMotion() || pendingMotionStart() || motionRecording())
        return;
    setPreviewRefreshNeeded(false);
    m_previewRefreshTask.reset();
    m_controller->prepare(design(), outputDirectory());
}

void VideoTimelineEditorSession::cancelScheduledRefresh()
{
    // The new ID turns a callback that still carries the old one into a no-op in refreshFired,
    // even if stopping the task comes too late.
    m_previewRefreshID = QUuid::createUuid();
    if (m_previewRefreshTask) {
        m_previewRefreshTask->stop();
        m_previewRefreshTask.reset();
    }
}

void VideoTimelineEditorSession::restoreHistory(bool redo)
{
    if (exporting() || exportQueued() || importing())
        return;
    EditorTextBuffers::flushAll();
    const VideoDesign current = design();
    // Text flushed above may have changed the design without designChanged having observed it.
    // Recording it first makes it the newest undo step, so an undo takes back that text and
    // doesn't skip past it.
    if (observedDesign() && *observedDesign() != current) {
        m_history.record(*observedDesign(), current, VideoEditHistory::now(*m_clock));
        setObservedDesign(current);
    }
    const std::optional<VideoDesign> restored = redo ? m_history.redo(current) : m_history.undo(current);
    if (!restored)
        return;
    cancelScheduledRefresh();
    m_controller->pause(true);
    // Must be set before the write: designChanged compares this marker with the incoming design to
    // recognize the replay.
    setHistoryReplay(*restored);
    m_design.write(*restored);
    // The restored design may no longer contain the selected element.
    if (selection() && !VideoTimelineEditing::range(*selection(), design()))
        setSelection(std::nullopt);
}

void VideoTimelineEditorSession::onHistory(bool redo)
{
    // While a take is being prepared, pending or running, undo and redo cancel it and leave the
    // history alone.
    if (motionRecording() || preparingMotion() || pendingMotionStart()) {
        abortMotionRecording(true);
        return;
    }
    if (previewManipulating())
        return;
    restoreHistory(redo);
    // The frame-by-frame pose follows the path that came back.
    refreshFrameMotion();
}

void VideoTimelineEditorSession::onSplit()
{
    if (creativeWorkspace() != CreatorEditingWorkspace::edit || locked() || motionRecording() || preparingMotion()
        || pendingMotionStart() || previewManipulating())
        return;
    EditorTextBuffers::flushAll();
    splitSelected();
}

void VideoTimelineEditorSession::appear()
{
    setEditorActive(true);
    m_settingsContext->attach(settingsOwner(), EditorBinding<VideoDesign>{
                                                   [this] { return design(); },
                                                   [this](const VideoDesign& next) {
                                                       // Settings changes that arrive while the session is
                                                       // locked are dropped, not queued.
                                                       if (!locked())
                                                           m_design.write(next);
                                                   },
                                               });
    VideoDesign separated = design();
    VideoTimelineEditing::separateKnownAudio(separated);
    if (separated != design())
        m_design.write(separated);
    // Taken after the audio separation, so the next edit is compared with and recorded against the
    // separated design.
    setObservedDesign(design());
    setPreviewAudioOutputUID(savedPreviewAudioOutputUID());
    const QStringList shown = displayedProfileIDs();
    m_controller->setWorkspacePreviewIDs(QSet<QString>(shown.begin(), shown.end()));
    m_controller->setRenderOverlaysInPreview(design().masterVideoEffects.requiresCompositedPreview());
    m_controller->setPreviewAudioOutput(previewAudioOutputUID().isEmpty()
                                            ? std::nullopt
                                            : std::optional<QString>(previewAudioOutputUID()));
    m_registerFonts();
    m_controller->configure(design());
    // The destinations panel opens by itself only the first time, and only for a project without
    // clips.
    if (!initialSetupShown()) {
        setInitialSetupShown(true);
        if (design().clips.isEmpty())
            setDestinationsVisible(true);
    }
    if (hasContent()) {
        setPreviewRefreshNeeded(true);
        if (referenceCanvas())
            syncViewerFocus();
        else
            schedulePreviewRefresh();
    }
}

void VideoTimelineEditorSession::disappear()
{
    abortMotionRecording(false);
    m_captionTimingWindow->close();
    m_settingsContext->detach(settingsOwner());
    // Flushed before the editor goes inactive, because designValueChanged ignores changes from
    // then on and the last typed text would miss the history.
    EditorTextBuffers::flushAll();
    emit reviewWindowCloseRequested();
    cancelWhiteBalance();
    setEditorActive(false);
    setExportQueued(false);
    cancelScheduledRefresh();
    m_controller->cancel();
    setImportID(QUuid::createUuid());
    if (importTask) {
        importTask->request_stop();
        importTask.reset();
    }
    setImporting(false);
}
