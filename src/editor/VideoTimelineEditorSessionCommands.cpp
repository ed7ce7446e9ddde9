/*
 * Carries out the editor's commands: splitting, deleting, speed, transport, and opening the
 * caption, caption timing and hook panels, as well as listing audio devices. Most commands first
 * test whether the session is locked or busy with motion, and several flush pending text before
 * they read the design. Edits are made on a copy that goes back through setDesign, while playback
 * goes through the controller. Listing audio outputs is the asynchronous part: it resumes later
 * and must check that the session and the request still stand.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "controller/VideoTimelineEditorQueries.h"

#include "hooks/CreatorHooks.h"

#include "timeline/VideoTimelineDelete.h"
#include "timeline/VideoTimelineSplit.h"

#include "base/EditorTextBuffers.h"
#include "base/UserFacingError.h"

#include <exception>

namespace Queries = VideoTimelineEditorQueries;

namespace {

const QString splitRefused =
    QStringLiteral("Move the playhead inside the selected clip and its linked audio before splitting.");
const QString audioOutputsUnreadable = QStringLiteral("Audio outputs could not be read. Try Refresh devices.");

} // namespace

// ---- key monitor actions ----

void VideoTimelineEditorSession::onRetime()
{
    if (creativeWorkspace() != CreatorEditingWorkspace::edit || locked() || motionSessionBusy())
        return;
    if (selectedVideo() || selectedAudio())
        openSpeed();
}

// The result is true while a motion session is busy, though nothing is deleted, and also in the
// animation workspace, whether or not a point was there to delete. The mask workspace returns
// false. In the edit workspace the result tells whether regions were deleted.
bool VideoTimelineEditorSession::onDelete()
{
    if (motionSessionBusy())
        return true;
    switch (creativeWorkspace()) {
    case CreatorEditingWorkspace::animation:
        deleteMotionPoint();
        return true;
    case CreatorEditingWorkspace::mask:
        return false;
    case CreatorEditingWorkspace::edit:
        break;
    }
    return deleteSelectedRegions();
}

void VideoTimelineEditorSession::select(EditorTool tool)
{
    if (creativeWorkspace() != CreatorEditingWorkspace::edit || locked() || motionSessionBusy()
        || previewManipulating())
        return;
    setTool(tool);
}

// ---- commands ----

void VideoTimelineEditorSession::splitSelected()
{
    if (!m_selection)
        return;
    // A copy, because the split item must stay the same whatever the later calls do to
    // m_selection.
    const VideoTimelineSelection item = *m_selection;
    VideoDesign next = design();
    // The playhead is quantized with the project's snap setting and frame rate first, so the cut
    // falls on the quantized time and not on the raw position.
    const double time = next.snap.quantized(m_controller->position(), next.timelineFPS);
    const std::optional<VideoTimelineSelection> right = VideoTimelineEditing::split(item, time, next);
    setDesign(next);
    if (right)
        setSelection(right);
    else
        setMessage(splitRefused);
}

void VideoTimelineEditorSession::openSpeed()
{
    // Speed is a factor while the panel takes a percentage: 1.5 is shown as 150. With no video or
    // audio clip selected it shows 100.
    double speed = 1;
    if (const std::optional<VideoClip> clip = selectedVideo())
        speed = clip->speed;
    else if (const std::optional<VideoAudioClip> sound = selectedAudio())
        speed = sound->speed;
    setSpeedPercent(100 * speed);
    setSpeedVisible(true);
}

bool VideoTimelineEditorSession::deleteSelectedRegions()
{
    if (locked() || previewManipulating())
        return false;
    EditorTextBuffers::flushAll();
    SelectionSet items = timelineSelection();
    // The set of selected regions takes precedence; the single selection is used only when that
    // set is empty. Both are cleared after the delete, so neither still names a removed item.
    if (items.isEmpty() && m_selection)
        items.insert(*m_selection);
    if (items.isEmpty())
        return false;
    VideoDesign next = design();
    VideoTimelineEditing::deleteSelection(items, editedProfileID(), next);
    setDesign(next);
    setTimelineSelection({});
    setSelection(std::nullopt);
    return true;
}

void VideoTimelineEditorSession::deleteMotionPoint()
{
    if (motionSessionBusy())
        return;
    const std::optional<CreatorMotionItem> item = selectedMotionItem();
    const std::optional<QString> edited = editedProfileID();
    if (!item || !edited)
        return;
    // Kept for comparison, so the frame motion is refreshed only if a key was really removed. A
    // playhead with no key under it causes no refresh.
    const VideoDesign before = design();
    deleteMotionKey(m_controller->position(), *item, *edited);
    if (design() != before)
        refreshFrameMotion();
}

void VideoTimelineEditorSession::handleTransport(const EditorTransportCommand& command)
{
    // While motion is being recorded, any transport command just ends the recording and is not
    // carried out itself. This test must come before the busy checks.
    if (motionRecording()) {
        finishMotionRecording();
        return;
    }
    if (locked() || preparingMotion() || pendingMotionStart() || previewManipulating())
        return;
    EditorTextBuffers::flushAll();
    const double fps = design().timelineFPS;
    const double position = m_controller->position();
    using Kind = EditorTransportCommand::Kind;
    switch (command.kind) {
    case Kind::shuttle:
        m_controller->shuttle(command.n);
        break;
    case Kind::step:
        m_controller->pause(true);
        m_controller->seek(Queries::stepTarget(position, fps, command.n));
        break;
    case Kind::edge:
        m_controller->pause(true);
        // A negative n goes to the start; zero or a positive n goes to the end of the design.
        m_controller->seek(command.n < 0 ? 0 : design().duration());
        break;
    case Kind::cut:
        m_controller->pause(true);
        // With no cut in that direction the playhead stays put, but playback has been paused all
        // the same.
        if (const std::optional<double> target = Queries::cutTarget(design(), position, command.n))
            m_controller->seek(*target);
        break;
    case Kind::toggle:
        m_controller->toggle();
        break;
    case Kind::pause:
        m_controller->pause(true);
        break;
    }
}

void VideoTimelineEditorSession::openCaptionTiming()
{
    const std::optional<QString> edited = editedProfileID();
    if (motionSessionBusy() || !edited)
        return;
    const QString id = *edited;
    m_controller->pause(true);
    setCaptionStylesVisible(false);
    m_controller->focusPreview(id, design(), outputDirectory(), QSet<QString>{id});
    // The window keeps this callback and may call it after the session is gone, so it holds a
    // guarded pointer that becomes null by then.
    const QPointer<VideoTimelineEditorSession> self(this);
    m_captionTimingWindow->open(m_design, *m_controller, id, titleID(), [self](bool redo) {
        if (self)
            self->restoreHistory(redo);
    });
}

void VideoTimelineEditorSession::openCaptions(const Selection& item)
{
    if (motionSessionBusy())
        return;
    m_controller->pause(true);
    setCaptionProfileID(editedProfileID());
    // An item passed by the caller wins over the current selection.
    const Selection target = item ? item : m_selection;
    std::optional<ClipCaptionSource> source;
    if (target) {
        try {
            source = ClipCaptionSource::selected(*target, design());
        } catch (const UserFacingError&) {
            // The sheet explains a missing source itself.
        }
    }
    setCaptionSource(source);
    // Remembers which captions the clip has now; applyClipCaptions compares against this set
    // before it adds new ones. Without a source the set is empty.
    setCaptionBaseline(source ? design().sourceCaptionIDs(source->item) : QSet<QUuid>{});
    setCaptionsVisible(true);
}

void VideoTimelineEditorSession::openHook(CreatorHook kind, const Selection& item)
{
    if (motionSessionBusy())
        return;
    EditorTextBuffers::flushAll();
    m_controller->pause(true);
    setHooksVisible(false);
    // A design holds one hook at a time through this path: if one exists, the user gets a notice
    // and no request is made.
    if (CreatorHooks::hasHook(design())) {
        setNotice(CreatorHooks::existingMessage());
        return;
    }
    const Selection target = item ? item : m_selection;
    std::optional<QUuid> clipID;
    // Only a video clip is passed on as the hook's clip; for another kind of item, or none, the
    // request carries no clip ID. The fresh request ID tells two requests of the same kind apart.
    if (target && target->kind == VideoTimelineSelection::Kind::video)
        clipID = target->id;
    setHookRequest(CreatorHookRequest{QUuid::createUuid(), kind, clipID});
}

// Inputs are read at once, outputs in a task. Either lister may be absent, and without one for
// outputs the listing ends here.
void VideoTimelineEditorSession::refreshAudioOutputs()
{
    if (m_audioDevices.inputs)
        setVoiceoverInputs(m_audioDevices.inputs());
    if (!m_audioDevices.outputs)
        return;
    // A newer listing supersedes one still running.
    m_audioOutputsTask.cancel();
    const PreviewAudioOutput::Discover outputs = m_audioDevices.outputs;
    m_audioOutputsTask = VideoEditorTask::start([this, outputs](std::stop_token stop) {
        return listAudioOutputs(this, outputs, std::move(stop));
    });
}

// The parameters are taken by value, so they live in the coroutine frame and stay valid across the
// suspension.
QCoro::Task<> VideoTimelineEditorSession::listAudioOutputs(QPointer<VideoTimelineEditorSession> self,
                                                          PreviewAudioOutput::Discover outputs, std::stop_token stop)
{
    std::optional<QList<PreviewAudioOutput>> listed;
    try {
        listed = co_await outputs();
    } catch (const std::exception&) {
    }
    // The session may have been destroyed or a newer listing started during the wait. Stopping
    // here keeps an old result from replacing a newer one.
    if (!self || stop.stop_requested())
        co_return;
    // A listing that threw leaves the value empty and sets the error; an empty list still counts
    // as success and clears it.
    if (listed) {
        self->setPreviewAudioOutputs(*listed);
        self->setAudioOutputDiscoveryError(std::nullopt);
    } else {
        self->setAudioOutputDiscoveryError(audioOutputsUnreadable);
    }
}
