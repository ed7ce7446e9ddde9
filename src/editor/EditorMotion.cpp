/*
 * Carries a movement recording from the start command to one committed design change or a
 * cancelled take, and handles posing an element frame by frame between takes. A start goes one of
 * three ways: it waits as a pending start until the session has observed the current design, it
 * waits for a preview build, or it begins at once. A running take lives in the recorder and is fed
 * by playback positions, touches and poses; its end commits a new design, and errors along the way
 * go through the abort. The phase flags live in the session, so the methods here read and clear
 * them in a fixed order. Two generation counters, one for the design and one for the take, tell
 * the cached queries at the end when to compute again.
 */
#include "editor/EditorMotion.h"

#include "editor/EditorWorkspaceElements.h"
#include "editor/VideoEditorSleep.h"
#include "editor/VideoTimelineEditorSession.h"

#include "motion/CreatorMotionKeyEditing.h"
#include "motion/CreatorMotionRecorder.h"

#include "model/CreatorMotionPreview.h"
#include "model/VideoEditorError.h"

#include "base/Cancellation.h"
#include "base/EditorTextBuffers.h"
#include "base/UserFacingError.h"

#include <QPointer>

namespace {

const QString preparationChanged = QStringLiteral("The project changed while preparing movement recording.");
const QString recordedNotice = QStringLiteral("Movement recorded. Edit its points in Animation, or Undo the whole take.");
const QString nothingRecordedNotice = QStringLiteral("No movement was recorded.");

// The wait between two looks at a busy controller.
constexpr double preparationPoll = 0.02;

bool needsCompositedPreview(const VideoDesign& design)
{
    return design.masterVideoEffects.requiresCompositedPreview();
}

// Gives the text to show for a caught exception: the message of a UserFacingError, otherwise
// what() read as UTF-8. The pointer form of dynamic_cast yields null for other exception types
// instead of throwing.
QString sentence(const std::exception& error)
{
    if (const auto* facing = dynamic_cast<const UserFacingError*>(&error))
        return facing->message();
    return QString::fromUtf8(error.what());
}

// Waits for the preview build that a start asked for, then starts the take when nothing changed
// meanwhile. A stale preparation id or a stop ends it without any change.
QCoro::Task<> prepareMotionTake(QPointer<VideoTimelineEditorSession> self, std::shared_ptr<VideoEditorSleep> sleep,
                                QUuid preparationID, VideoDesign started, CreatorMotionItem item, QString profileID,
                                double time, std::stop_token stop)
{
    try {
        // The session can be destroyed while this coroutine is suspended, so the QPointer is
        // tested on each round before the controller is touched.
        while (self && self->controller().busy())
            co_await sleep->sleep(preparationPoll, stop);
    } catch (const CancellationError&) {
        // A stop during the wait surfaces as CancellationError. Whoever asked for it has already
        // dealt with the session, so nothing is restored or reported here.
        co_return;
    }
    // The abort stores a fresh id, so a task left over from an earlier start no longer matches and
    // must not touch the session's newer state.
    if (!self || stop.stop_requested() || self->motionPreparationID() != preparationID)
        co_return;

    QString failure;
    VideoEditorControllerInterface& controller = self->controller();
    // The take may start only on the very design, selection and editor state it was prepared for.
    // Any difference, or a controller that did not become ready, falls to the failure branch.
    if (self->editorActive() && self->design() == started && self->selection() == item.selection()
        && controller.ready()) {
        // The preparation ends before the take begins, so the session is not in both phases.
        // Resetting the stop source asks for no stop; it only drops it.
        self->setPreparingMotion(false);
        self->motionPreparationTask.reset();
        try {
            self->motion().startMotionTake(*self, item, profileID, time);
            co_return;
        } catch (const std::exception& error) {
            failure = sentence(error);
        }
    } else {
        // A failed build explains itself through the controller's error; without one, the cause
        // was a change in the session.
        failure = controller.error().value_or(preparationChanged);
    }
    // The id is compared again because the failed start ran session code in between. The abort
    // comes first and the message last, so the text describes a session that is already restored.
    if (self && self->motionPreparationID() == preparationID) {
        self->abortMotionRecording(true);
        self->setMessage(failure);
    }
}

} // namespace

EditorMotion::EditorMotion()
    : m_recorder(std::make_unique<CreatorMotionRecorder>()), m_framePreview(std::make_unique<CreatorMotionPreview>())
{
}

// Defined here because the header only forward-declares the recorder and the preview, and
// unique_ptr needs the complete types to delete them.
EditorMotion::~EditorMotion() = default;

void EditorMotion::attach(VideoTimelineEditorSession& session)
{
    // The recorder serves as the connection's context object. This object owns it, so the
    // connection ends with it and the lambda cannot run on a destroyed `this`.
    QObject::connect(&session.designBinding(), &VideoDesignBinding::changed, m_recorder.get(),
                     [this] { ++m_designGeneration; });
}

bool EditorMotion::recording(const VideoTimelineEditorSession&) const
{
    return m_recorder->active();
}

QSet<CreatorMotionItem> EditorMotion::takeItems(const VideoTimelineEditorSession& session) const
{
    // Both the active state and the take are checked before the optional is dereferenced; the
    // start time below does the same.
    if (!recording(session) || !m_recorder->take())
        return {};
    return m_recorder->take()->items();
}

std::optional<double> EditorMotion::takeStartTime(const VideoTimelineEditorSession& session) const
{
    if (!recording(session) || !m_recorder->take())
        return std::nullopt;
    return m_recorder->take()->startTime();
}

bool EditorMotion::motionSessionBusy(const VideoTimelineEditorSession& session) const
{
    // Covers the three phases of a start: waiting for the design to be observed, preparing the
    // preview, and recording. Starts, resets, pose saves and workspace changes refuse while one of
    // them holds.
    return recording(session) || session.preparingMotion() || session.pendingMotionStart().has_value();
}

// ---- the take ----

void EditorMotion::beginMotionRecording(VideoTimelineEditorSession& session, const CreatorMotionItem& item)
{
    VideoEditorControllerInterface& controller = session.controller();
    // All refusals stand before the first change to the session, so a refused start leaves no
    // trace.
    if (session.exporting() || session.exportQueued() || session.importing() || motionSessionBusy(session))
        return;
    if (!controller.ready() || controller.busy() || controller.players().isEmpty())
        return;
    const std::optional<VideoOutputProfile> profile = session.profile();
    if (!profile)
        return;
    const std::optional<CreatorMotionLimits::Range> span = CreatorMotionKeyEditing::range(item, session.design());
    if (!span)
        return;

    session.setMotionPlaybackStarted(false);
    // The flush runs before the design is compared below, so an edit it writes into the project
    // counts as not yet observed and makes the start wait.
    EditorTextBuffers::flushAll();
    session.cancelScheduledRefresh();
    controller.pause(true);

    const QString profileID = profile->id();
    // The design is ahead of what the session has observed. The start is parked with its item and
    // output, and resumePendingMotionRecording runs it through all the checks here again once the
    // two agree.
    if (session.observedDesign() != session.design()) {
        session.setPendingMotionStart(VideoTimelineEditorSession::PendingMotionStart{item, profileID});
        return;
    }

    const double position = controller.position();
    // The span includes its start but not its end. For a span from 2 to 5 seconds, a playhead at
    // 3.5 stays, while one at 1 or at exactly 5 moves to 2.
    const double time = span->lowerBound <= position && position < span->upperBound ? position : span->lowerBound;
    controller.seek(time);

    const bool master = needsCompositedPreview(session.design());
    // Short way: the current preview is up to date and needs no compositing, so the take starts
    // without a build.
    if (!master && !session.previewRefreshNeeded()) {
        try {
            startMotionTake(session, item, profileID, time);
        } catch (const std::exception& error) {
            const QString failure = sentence(error);
            abortMotionRecording(session, true);
            session.setMessage(failure);
        }
        return;
    }

    const QUuid preparationID = QUuid::createUuid();
    session.setMotionPreparationID(preparationID);
    session.setPreparingMotion(true);
    // Remembers that the take runs without the composited preview, so that the abort and the
    // finish know they must bring it back.
    session.setMotionBypassedMaster(master);
    session.setPreviewRefreshNeeded(false);
    controller.setRenderOverlaysInPreview(false);
    // Overlay rendering is switched off before the build is requested. The coroutine below then
    // polls the controller until this build is no longer busy.
    controller.prepare(session.design(), session.outputDirectory());
    // The stop source is in place before the task runs: it may finish before it first waits.
    session.motionPreparationTask.emplace();
    // The token is taken before the call because the coroutine may reset the optional before the
    // call returns. The returned task is not kept; from here the preparation is controlled through
    // the token and the id.
    const std::stop_token stop = session.motionPreparationTask->get_token();
    prepareMotionTake(&session, session.sleep(), preparationID, session.design(), item, profileID, time, stop);
}

void EditorMotion::startMotionTake(VideoTimelineEditorSession& session, const CreatorMotionItem& item,
                                   const QString& profileID, double time)
{
    session.setMotionGestureToken(QUuid::createUuid());
    session.setFramePoseChanged(false);
    session.setMotionDraft(std::nullopt);
    // This can throw, for instance with a UserFacingError, before the tool, workspace or playback
    // are touched. Callers catch it and abort.
    m_recorder->begin(session.design(), item, profileID, time, session.motionMode());
    // Must follow the begin and precede the first draft, so that limits cached for an earlier
    // state are not reused for this take.
    takeChanged();

    session.setTool(EditorTool::select);
    session.setEditingFormatID(std::nullopt);
    session.setInspectorVisible(false);
    session.setCreativeWorkspace(CreatorEditingWorkspace::animation);
    // The recorder already holds the take and the animation workspace is set, so the first draft
    // is shown before playback moves the playhead.
    updateMotionDraft(session);

    VideoEditorControllerInterface& controller = session.controller();
    controller.setInteractiveOverlayPlayback(true);
    controller.playAll();
    // Stores whether playback really runs, read back from the controller rather than assumed from
    // the play command.
    session.setMotionPlaybackStarted(controller.playing());
}

bool EditorMotion::abortMotionRecording(VideoTimelineEditorSession& session, bool restorePreview)
{
    // Both flags are read before they are cleared below, because they decide at the end how much
    // of the preview must be rebuilt.
    const bool bypassed = session.motionBypassedMaster();
    const bool wasPreparing = session.preparingMotion();
    // The bypass flag counts on its own: when a prepared take fails to begin, the preparing flag
    // is already cleared, yet the composited preview still has to return.
    if (!recording(session) && !wasPreparing && !session.pendingMotionStart() && !bypassed)
        return false;

    session.setPendingMotionStart(std::nullopt);
    // Makes a preparation that is still waiting fail its id comparison, in addition to the stop
    // requested next.
    session.setMotionPreparationID(QUuid::createUuid());
    if (session.motionPreparationTask) {
        session.motionPreparationTask->request_stop();
        session.motionPreparationTask.reset();
    }
    session.setPreparingMotion(false);
    session.setMotionGestureToken(QUuid::createUuid());

    VideoEditorControllerInterface& controller = session.controller();
    m_recorder->cancel();
    takeChanged();
    session.setMotionDraft(std::nullopt);
    // Puts the unchanged project back on screen in place of whatever draft the take was showing.
    controller.updateVisuals(session.design());
    session.setMotionPlaybackStarted(false);
    controller.pause(true);
    controller.setInteractiveOverlayPlayback(false);
    session.setPreviewManipulating(false);
    session.setMotionBypassedMaster(false);
    session.setRestoreMotionAfterCommit(false);
    controller.setRenderOverlaysInPreview(needsCompositedPreview(session.design()));

    // A preparation has a build in flight, which is cancelled and needs a full rebuild. A bypassed
    // preview needs the rebuild too. A plain take left the built preview in place, so a scheduled
    // refresh is enough and the method ends here.
    if (wasPreparing) {
        controller.cancel();
    } else if (!bypassed) {
        if (restorePreview)
            session.schedulePreviewRefresh();
        return true;
    }
    if (!restorePreview)
        return true;
    // An active editor gets its rebuild at once, and the scheduled refresh is cancelled so the
    // work is not done twice. Otherwise the rebuild is left to the schedule.
    if (session.editorActive()) {
        session.cancelScheduledRefresh();
        session.setPreviewRefreshNeeded(false);
        controller.prepare(session.design(), session.outputDirectory());
    } else {
        session.schedulePreviewRefresh();
    }
    return true;
}

bool EditorMotion::resumePendingMotionRecording(VideoTimelineEditorSession& session)
{
    const std::optional<VideoTimelineEditorSession::PendingMotionStart> pending = session.pendingMotionStart();
    // While the design is still not observed, the pending start stays in place for a later call.
    if (!pending || session.observedDesign() != session.design())
        return false;
    // Cleared before beginMotionRecording, which would otherwise see the session as busy and
    // refuse. From here a start that no longer fits the selection, output or span is dropped, not
    // parked again.
    session.setPendingMotionStart(std::nullopt);
    if (!session.editorActive() || session.selection() != pending->item.selection()
        || session.editedProfileID() != pending->profileID
        || !CreatorMotionKeyEditing::range(pending->item, session.design()))
        return false;
    // Forces the way through a preview build, since the short way in beginMotionRecording requires
    // that no refresh is needed.
    session.setPreviewRefreshNeeded(true);
    beginMotionRecording(session, pending->item);
    // The start command returns nothing and refuses silently, so its outcome is read from the
    // session's state.
    return session.preparingMotion() || recording(session) || session.pendingMotionStart().has_value();
}

void EditorMotion::finishMotionRecording(VideoTimelineEditorSession& session)
{
    if (!recording(session))
        return;
    VideoEditorControllerInterface& controller = session.controller();
    const VideoDesign before = session.design();
    VideoDesign committed;
    try {
        // Brings the take up to the playhead before it is committed, so the movement since the
        // last playback step is included. A throw here or in the commit discards the whole take.
        m_recorder->advance(controller.position());
        committed = m_recorder->commit(before);
    } catch (const std::exception& error) {
        const QString failure = sentence(error);
        abortMotionRecording(session, true);
        session.setMessage(failure);
        return;
    }
    takeChanged();
    session.setMotionGestureToken(QUuid::createUuid());
    const bool unchanged = committed == before;

    session.setMotionPlaybackStarted(false);
    controller.pause(true);
    controller.setInteractiveOverlayPlayback(false);
    // Must be cleared before refreshFrameMotion below, which returns early while an element is
    // held.
    session.setPreviewManipulating(false);
    controller.setRenderOverlaysInPreview(needsCompositedPreview(before));

    // Hands the pending return of the composited preview from the take's flag to the commit's
    // flag, so it is carried out for the committed design.
    session.setRestoreMotionAfterCommit(session.motionBypassedMaster());
    session.setMotionBypassedMaster(false);

    session.history().recordDiscrete(before, committed);
    // The replay design is set before the design itself, so it is already in place when anything
    // reacts to the change. commitMotionEdit keeps the same order.
    session.setHistoryReplay(committed);
    session.setDesign(committed);

    // An empty take leaves the design equal, so there is no design change to carry the restore. It
    // is done here directly and its flag cleared.
    if (unchanged && session.restoreMotionAfterCommit()) {
        session.setRestoreMotionAfterCommit(false);
        controller.prepare(committed, session.outputDirectory());
    }
    session.setMotionDraft(std::nullopt);
    controller.updateVisuals(committed);
    refreshFrameMotion(session);
    // An empty take added no undo step: an Undo now would revert an earlier, unrelated edit.
    session.setNotice(unchanged ? nothingRecordedNotice : recordedNotice);
}

void EditorMotion::resetMotionRecording(VideoTimelineEditorSession& session)
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (motionSessionBusy(session) || !item || !profileID)
        return;
    // The edit works on a copy, so an error thrown halfway leaves the project as it was. Deleting
    // a key and saving a pose follow the same pattern.
    VideoDesign next = session.design();
    try {
        CreatorMotionKeyEditing::reset(*item, *profileID, next);
    } catch (const UserFacingError& error) {
        session.setMessage(error.message());
        return;
    }
    commitMotionEdit(session, next);
    refreshFrameMotion(session);
}

void EditorMotion::touchMotionTake(VideoTimelineEditorSession& session, bool touching)
{
    if (!recording(session))
        return;
    bool finished = false;
    try {
        // The recorder answers whether this grab or release ended the take; if so, it is committed
        // right away.
        finished = m_recorder->setManipulating(touching, session.controller().position());
    } catch (const std::exception& error) {
        const QString failure = sentence(error);
        abortMotionRecording(session, true);
        session.setMessage(failure);
        return;
    }
    if (finished)
        finishMotionRecording(session);
}

// ---- workspaces and frame-by-frame posing ----

void EditorMotion::alignWorkspacePlayhead(VideoTimelineEditorSession& session)
{
    const CreatorEditingWorkspace workspace = session.creativeWorkspace();
    if (workspace == CreatorEditingWorkspace::edit || motionSessionBusy(session))
        return;
    std::optional<Range> span;
    // In the mask workspace the span is that of the selected clip: one at 4 seconds lasting 5
    // covers 4 to 9. Without such a clip, and in the other workspaces, the motion range is used.
    const std::optional<VideoClip> clip =
        workspace == CreatorEditingWorkspace::mask ? session.selectedVideo() : std::nullopt;
    if (clip)
        span = Range{clip->position, clip->position + clip->duration()};
    else
        span = motionRange(session);
    if (!span)
        return;
    VideoEditorControllerInterface& controller = session.controller();
    const double position = controller.position();
    // The end is exclusive, as at the start of a take: a playhead at exactly 9 in a span from 4 to
    // 9 goes back to 4.
    if (position < span->lower || position >= span->upper) {
        controller.pause(true);
        controller.seek(span->lower);
    }
}

void EditorMotion::refreshFrameMotion(VideoTimelineEditorSession& session)
{
    if (recording(session) || session.previewManipulating())
        return;
    // The stored project is shown again before the draft is dropped; the pose is then read from
    // that project, not from the draft.
    if (session.motionDraft()) {
        session.controller().updateVisuals(session.design());
        session.setMotionDraft(std::nullopt);
    }
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (item && profileID)
        setPreviewedPose(session, CreatorMotionKeyEditing::pose(session.controller().position(), *item, *profileID,
                                                                session.design()));
    session.setFramePoseChanged(false);
}

void EditorMotion::commitMotionEdit(VideoTimelineEditorSession& session, const VideoDesign& design)
{
    const VideoDesign before = session.design();
    // An edit that changes nothing adds no undo step and triggers no design change.
    if (before == design)
        return;
    session.history().recordDiscrete(before, design);
    session.setHistoryReplay(design);
    session.setDesign(design);
}

void EditorMotion::deleteMotionKey(VideoTimelineEditorSession& session, double time, const CreatorMotionItem& item,
                                   const QString& profileID)
{
    VideoDesign next = session.design();
    try {
        if (CreatorMotionKeyEditing::deleteKey(time, item, profileID, next))
            commitMotionEdit(session, next);
    } catch (const UserFacingError& error) {
        session.setMessage(error.message());
    }
}

void EditorMotion::openCreativeWorkspace(VideoTimelineEditorSession& session, CreatorEditingWorkspace workspace)
{
    if (session.locked() || motionSessionBusy(session))
        return;
    session.controller().pause(true);
    session.setCreativeWorkspace(workspace);
    session.setMaskDrawing(false);
    session.setEditingFormatID(std::nullopt);
    session.selectSelectTool();
    if (workspace == CreatorEditingWorkspace::edit) {
        session.setSingleViewer(false);
    } else {
        session.setInspectorVisible(false);
        session.setSingleViewer(true);
        session.setExpandedViewer(false);
        const VideoDesign& design = session.design();
        // A selection that suits the workspace is kept. Otherwise the workspace's default element
        // is chosen, with the playhead and the selected clip as hints.
        if (!EditorWorkspaceElements::keepsSelection(design, workspace, session.selection())) {
            const std::optional<VideoClip> video = session.selectedVideo();
            // The workspace is already set, so the inspector stays closed.
            session.setRegionSelection(EditorWorkspaceElements::defaultElement(
                design, workspace, session.controller().position(),
                video ? std::optional<QUuid>(video->id) : std::nullopt));
        }
    }
    // Done here although refreshFrameMotion also drops a draft, because that method returns early
    // while an element is held.
    if (session.motionDraft()) {
        // A previewed pose is discarded.
        session.controller().updateVisuals(session.design());
        session.setMotionDraft(std::nullopt);
    }
    // The playhead is aligned first, so the pose is then read at a time inside the element's span.
    alignWorkspacePlayhead(session);
    refreshFrameMotion(session);
    session.syncViewerFocus();
}

bool EditorMotion::advance(VideoTimelineEditorSession&, double position)
{
    // Only reports that the end was reached; unlike a touch or a fed pose, it does not commit the
    // take itself.
    return m_recorder->advance(position);
}

void EditorMotion::updateMotionDraft(VideoTimelineEditorSession& session)
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (!item || !profileID)
        return;
    VideoEditorControllerInterface& controller = session.controller();
    std::optional<VideoDesign> draft;
    try {
        // During a take the draft comes from the recorded movement; outside one it is the stored
        // path with the previewed pose applied at the playhead.
        if (const std::optional<CreatorMotionRecording>& take = m_recorder->take()) {
            if (const std::optional<VideoDestination> destination = session.design().destination(*profileID))
                setPreviewedPose(session, take->previewPose(m_recorder->preview()->pose(), *destination, *item));
            if (item->kind != CreatorMotionItem::Kind::video)
                return; // the overlay draws titles and graphics from the pose
            draft = take->previewDesign(std::nullopt, controller.position(), session.design());
        } else {
            draft = CreatorMotionKeyEditing::preview(controller.position(), previewedPose(session), *item, *profileID,
                                                     session.design());
        }
    } catch (const UserFacingError&) {
        return; // the previous preview stays
    }
    session.setMotionDraft(draft);
    // Titles and graphics reach the controller only when it composites overlays for this design;
    // otherwise the stored draft is enough.
    if (item->kind != CreatorMotionItem::Kind::video && !controller.compositesOverlays(session.design()))
        return;
    // With the frame cached, only the framing is updated instead of all visuals.
    if (session.motionFrameCached())
        controller.updateFramingPreview(*draft);
    else
        controller.updateVisuals(*draft);
}

void EditorMotion::saveFramePose(VideoTimelineEditorSession& session)
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (motionSessionBusy(session) || !item || !profileID)
        return;
    VideoEditorControllerInterface& controller = session.controller();
    VideoDesign next = session.design();
    double time = 0;
    try {
        time = CreatorMotionKeyEditing::updateKey(controller.position(), previewedPose(session), *item, *profileID,
                                                  next);
    } catch (const UserFacingError& error) {
        session.setMessage(error.message());
        return;
    }
    session.setMotionDraft(std::nullopt);
    commitMotionEdit(session, next);
    controller.updateVisuals(next);
    // The playhead goes to the time updateKey returned, which need not equal the position read
    // before the edit.
    controller.seek(time);
    session.setFramePoseChanged(false);
}

CreatorMotionPose EditorMotion::previewedPose(const VideoTimelineEditorSession&) const
{
    return m_framePreview->pose();
}

void EditorMotion::recordMotionValue(VideoTimelineEditorSession& session, const CreatorMotionPose& pose,
                                     const std::optional<QString>& profileID,
                                     const std::optional<CreatorMotionItem>& item)
{
    if (!recording(session))
        return;
    const double time = session.controller().position();
    CreatorMotionPose fed = pose;
    // The pose arrives as the output shows it. It is first clamped to the limits at this time and
    // then converted to the take's own pose. Without an output it is fed unchanged.
    if (profileID) {
        const std::optional<VideoDestination> destination = session.design().destination(*profileID);
        const std::optional<CreatorMotionRecording>& take = m_recorder->take();
        if (destination && take)
            fed = take->activePose(limitsFor(session, time, item, profileID).clamped(pose), *destination, item);
    }
    bool finished = false;
    try {
        finished = m_recorder->change(fed, time);
    } catch (const std::exception& error) {
        const QString failure = sentence(error);
        abortMotionRecording(session, true);
        session.setMessage(failure);
        return;
    }
    // A finished take is committed, which refreshes the preview itself; a draft is needed only
    // while the take goes on.
    if (finished)
        finishMotionRecording(session);
    else
        updateMotionDraft(session);
}

void EditorMotion::setPreviewedPose(VideoTimelineEditorSession&, const CreatorMotionPose& pose)
{
    m_framePreview->setPose(pose);
}

CreatorMotionPose EditorMotion::framingPose(const VideoTimelineEditorSession& session, const QUuid& clipID,
                                            const QString& profileID) const
{
    if (m_recorder->take()) {
        // An output missing from the design falls through to the previewed pose, even during a
        // take.
        if (const std::optional<VideoDestination> destination = session.design().destination(profileID))
            return m_recorder->previewPose(m_recorder->preview()->pose(), *destination,
                                           CreatorMotionItem::video(clipID));
    }
    return previewedPose(session);
}

// ---- derived queries ----

QList<TitleMotionKeyframe> EditorMotion::motionKeys(const VideoTimelineEditorSession& session) const
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (!item || !profileID)
        return {};
    // Fields the keys do not depend on stay at zero or empty, so a moving playhead or a new take
    // does not discard the cached list.
    const QueryKey key{m_designGeneration, 0, 0, item, profileID, std::nullopt};
    if (m_keys.key != key) {
        m_keys.value = CreatorMotionKeyEditing::keys(*item, *profileID, session.design());
        m_keys.key = key;
    }
    return m_keys.value;
}

std::optional<EditorMotion::Range> EditorMotion::motionRange(const VideoTimelineEditorSession& session) const
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    if (!item)
        return std::nullopt;
    // The span is the same in each output, so the output is left out and switching it keeps the
    // cached value.
    const QueryKey key{m_designGeneration, 0, 0, item, std::nullopt, std::nullopt};
    if (m_range.key != key) {
        const std::optional<CreatorMotionLimits::Range> range = CreatorMotionKeyEditing::range(*item, session.design());
        m_range.value = range ? std::optional<Range>(Range{range->lowerBound, range->upperBound}) : std::nullopt;
        m_range.key = key;
    }
    return m_range.value;
}

std::optional<CreatorMotionLimits> EditorMotion::motionLimits(const VideoTimelineEditorSession& session) const
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    // A take knows its own elements, so its limits are available even with no selection or edited
    // output.
    if (m_recorder->take())
        return limitsFor(session, session.controller().position(), item, profileID);
    if (!item || !profileID)
        return std::nullopt;
    return limitsFor(session, session.controller().position(), item, profileID);
}

CreatorMotionLimits EditorMotion::limitsFor(const VideoTimelineEditorSession& session, double time,
                                            const std::optional<CreatorMotionItem>& item,
                                            const std::optional<QString>& profileID) const
{
    // Without a take, both item and profileID must be set, because they are dereferenced below.
    // The callers ensure this.
    const std::optional<CreatorMotionRecording>& take = m_recorder->take();
    const std::optional<VideoDestination> destination =
        take && profileID ? session.design().destination(*profileID) : std::nullopt;
    // The take generation keeps takes apart: a first take caches under 1, its commit raises the
    // counter to 2, and the next take uses 3. Zero marks limits computed outside a take. During a
    // take, the destination stands in for the output's id.
    const QueryKey key{m_designGeneration, take ? m_takeGeneration : 0, time, item,
                       take ? std::nullopt : profileID, destination};
    if (m_limits.key != key) {
        m_limits.value = take ? take->limits(time, destination, item, session.design())
                              : CreatorMotionKeyEditing::limits(time, *item, *profileID, session.design());
        // The key is stored after the value, so if the computation throws, the old key and value
        // still belong together.
        m_limits.key = key;
    }
    return m_limits.value;
}
