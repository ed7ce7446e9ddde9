/*
 * Connects playback, preview gestures and masks to the motion recorder and the frame-by-frame pose
 * editor. Controller signals drive a take: position changes advance it, and a stop or an error
 * finishes or aborts it. Outside a take, a pose passes through publishPose, which clamps it, marks
 * it changed and redraws the draft; saveFramePose stores it when the gesture ends or the playhead
 * steps on. The previewManipulating flag keeps position changes from refreshing the frame motion
 * during a gesture. Title grouping, mask targets and motion origins are worked out from the
 * design.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "editor/EditorWorkspaceElements.h"

#include "timeline/TitlePieceLinks.h"

#include "base/UserFacingError.h"

// ---- takes driven by playback ----

void VideoTimelineEditorSession::observeMotionTake()
{
    // Call this once per session: Qt would add a second set of connections on a repeated call, and
    // the handlers would run twice for each signal.
    connect(m_controller, &VideoEditorControllerInterface::positionChanged, this,
            &VideoTimelineEditorSession::motionPositionChanged);
    connect(m_controller, &VideoEditorControllerInterface::playingChanged, this,
            &VideoTimelineEditorSession::motionPlayingChanged);
    connect(m_controller, &VideoEditorControllerInterface::errorChanged, this,
            &VideoTimelineEditorSession::motionErrorChanged);
}

void VideoTimelineEditorSession::motionPositionChanged()
{
    // Outside a take the frame motion follows the playhead, except during a gesture, when a
    // refresh could replace the pose being dragged.
    if (!motionRecording()) {
        if (!previewManipulating())
            refreshFrameMotion();
        return;
    }
    bool ended = false;
    try {
        ended = m_motion->advance(*this, controller().position());
    } catch (const UserFacingError& error) {
        // The take is aborted first and the message set afterwards, so the error text is the last
        // thing written.
        abortMotionRecording(true);
        setMessage(error.message());
        return;
    } catch (const std::exception& error) {
        abortMotionRecording(true);
        setMessage(QString::fromUtf8(error.what()));
        return;
    }
    if (ended)
        finishMotionRecording();
    else
        m_motion->updateMotionDraft(*this);
}

void VideoTimelineEditorSession::motionPlayingChanged()
{
    if (!motionRecording())
        return;
    if (controller().playing()) {
        setMotionPlaybackStarted(true);
        return;
    }
    // A stop reported before playback has begun is not the end of the take, so it is ignored until
    // playing has been seen once.
    if (!motionPlaybackStarted())
        return;
    const std::optional<QString> error = controller().error();
    // A stop without an error, with the controller ready and not busy, is a normal end and keeps
    // the take. Other stops abort it.
    if (!error && !controller().busy() && controller().ready()) {
        finishMotionRecording();
        return;
    }
    abortMotionRecording(true);
    if (error)
        setMessage(error);
}

void VideoTimelineEditorSession::motionErrorChanged()
{
    const std::optional<QString> error = controller().error();
    if (!error || !motionSessionBusy())
        return;
    abortMotionRecording(true);
    setMessage(error);
}

// ---- frame-by-frame capture, key strip and path overlay ----

void VideoTimelineEditorSession::stepMotionFrame(int direction)
{
    if (motionSessionBusy())
        return;
    // The changed pose belongs to the current frame, so it is saved before the step moves the
    // playhead.
    if (framePoseChanged())
        saveFramePose();
    // Just the sign counts: -5 steps back one frame, while 0 and positive values step forward one.
    handleTransport(EditorTransportCommand::step(direction < 0 ? -1 : 1));
}

void VideoTimelineEditorSession::seekMotionKey(double time)
{
    controller().pause(true);
    controller().seek(time);
}

std::optional<double> VideoTimelineEditorSession::motionKeyTime(qsizetype index) const
{
    const QList<TitleMotionKeyframe> keys = m_motion->motionKeys(*this);
    const std::optional<EditorMotion::Range> range = m_motion->motionRange(*this);
    if (index < 0 || index >= keys.size() || !range)
        return std::nullopt;
    // Keys hold fractions of the motion range, not times. With a range from 4 to 10, a fraction of
    // 0.25 gives 4 + 6 * 0.25 = 5.5.
    return range->lower + (range->upper - range->lower) * keys[index].fraction;
}

void VideoTimelineEditorSession::selectMotionPathKey(qsizetype index)
{
    if (const std::optional<double> time = motionKeyTime(index))
        seekMotionKey(*time);
}

void VideoTimelineEditorSession::dragMotionPathKey(qsizetype index, bool finished, const CreatorMotionPose& pose)
{
    const std::optional<double> time = motionKeyTime(index);
    if (!time)
        return;
    // The playhead moves to the key before the pose is published, so that the pose applies at the
    // key's time and a refresh caused by the seek does not come after it.
    seekMotionKey(*time);
    setPreviewManipulating(!finished);
    publishPose(pose);
    if (finished) {
        saveFramePose();
        setPreviewManipulating(false);
    }
}

void VideoTimelineEditorSession::changePreviewPose(const CreatorMotionPose& pose)
{
    // During a take every pose feeds it, as the edited output shows the element.
    if (motionRecording()) {
        recordMotionValue(pose, editedProfileID(), selectedMotionItem());
        return;
    }
    publishPose(pose);
}

void VideoTimelineEditorSession::publishPose(const CreatorMotionPose& pose)
{
    // An invalid pose is dropped before it can replace the previewed one or set the changed flag.
    if (!pose.valid())
        return;
    const std::optional<CreatorMotionLimits> limits = m_motion->motionLimits(*this);
    m_motion->setPreviewedPose(*this, limits ? limits->clamped(pose) : pose);
    // This flag is what stepMotionFrame and motionTouch test to decide whether there is a pose to
    // save.
    setFramePoseChanged(true);
    m_motion->updateMotionDraft(*this);
}

// ---- framing, title groups and masks ----

FramingBinding VideoTimelineEditorSession::frameBinding(const QUuid& clipID, const QString& profileID) const
{
    if (m_frameBindingSource)
        return m_frameBindingSource(clipID, profileID);
    // Without a source, callers still get a usable binding: it reads default framing and ignores
    // writes.
    return {[] { return VideoFraming(); }, [](const VideoFraming&) {}};
}

void VideoTimelineEditorSession::groupSelectedTitles()
{
    VideoDesign next = design();
    TitlePieceLinks::link(timelineSelection(), next);
    setDesign(next);
}

void VideoTimelineEditorSession::ungroupTitlePieces()
{
    if (!m_selection || m_selection->kind != VideoTimelineSelection::Kind::title)
        return;
    VideoDesign next = design();
    TitlePieceLinks::unlink(*m_selection, next);
    setDesign(next);
}

void VideoTimelineEditorSession::removeTitleFromGroup()
{
    if (!m_selection || m_selection->kind != VideoTimelineSelection::Kind::title)
        return;
    // nullopt means there is nothing to remove, and the design is then not republished.
    if (const std::optional<VideoDesign> next = EditorWorkspaceElements::removingFromGroup(design(), m_selection->id))
        setDesign(*next);
}

void VideoTimelineEditorSession::chooseWorkspaceElement(const Selection& item)
{
    // The selection is set first because the refreshed motion has to describe the newly chosen
    // element.
    setRegionSelection(item);
    refreshFrameMotion();
}

std::optional<VideoTimelineEditorSession::MaskTarget> VideoTimelineEditorSession::maskTarget() const
{
    const std::optional<VideoClip> clip = selectedVideo();
    const std::optional<VideoOutputProfile> output = profile();
    if (!clip || !output)
        return std::nullopt;
    return MaskTarget{clip->id, output->id(), clip->source.name()};
}

void VideoTimelineEditorSession::maskEditingChanged(bool editing)
{
    // Preview refreshes are held back while the mask is edited; one is scheduled when editing
    // ends.
    setPreviewManipulating(editing);
    if (editing) {
        controller().pause(true);
        cancelScheduledRefresh();
    } else {
        schedulePreviewRefresh();
    }
}

void VideoTimelineEditorSession::motionTouch(bool touching)
{
    if (motionRecording()) {
        m_motion->touchMotionTake(*this, touching);
    } else if (creativeWorkspace() == CreatorEditingWorkspace::animation) {
        if (touching) {
            controller().pause(true);
            cancelScheduledRefresh();
            // Remembers whether a framing preview was really begun, so that the release finishes
            // one just in that case.
            if (selectedVideo() || controller().compositesOverlays(design()))
                setMotionFrameCached(controller().beginFramingPreview());
        } else {
            // The pose is saved before the framing preview is closed, and previewManipulating is
            // lowered after both, so a position change in between does not refresh the pose away.
            if (framePoseChanged())
                saveFramePose();
            if (motionFrameCached()) {
                controller().finishFramingPreview();
                setMotionFrameCached(false);
            }
        }
    }
    setPreviewManipulating(touching);
}

FramingBinding VideoTimelineEditorSession::motionVideoBinding(const VideoClip& clip, const QString& profileID)
{
    // The id is captured, not the clip, so each read finds the clip as it now stands. A deleted
    // clip reads as default framing.
    const QUuid clipID = clip.id;
    return {
        [this, clipID, profileID] {
            const VideoDesign& current = design();
            const auto found = std::find_if(current.clips.begin(), current.clips.end(),
                                            [&](const VideoClip& candidate) { return candidate.id == clipID; });
            if (found == current.clips.end())
                return VideoFraming();
            // Starts from the clip's framing at the playhead's source time, then replaces pan,
            // zoom and rotation with the motion pose, so the other framing values are kept.
            VideoFraming framing = frameBinding(clipID, profileID)
                                       .get()
                                       .atSourceTime(found->sourceTime(controller().position()));
            const CreatorMotionPose pose = m_motion->framingPose(*this, clipID, profileID);
            framing.panX = pose.x;
            framing.panY = pose.y;
            framing.zoom = pose.scale;
            framing.rotation = pose.rotation;
            framing.reframeEnabled = false;
            return framing;
        },
        [this, clipID, profileID](const VideoFraming& framing) {
            CreatorMotionPose pose(framing.panX, framing.panY, framing.zoom, framing.rotation);
            if (const std::optional<VideoMotionGesture> gesture = videoMotionGesture()) {
                // Drops writes from a gesture whose token has changed, or which began during a
                // take that has since ended; otherwise a late drag would alter the frame pose.
                if (gesture->token != motionGestureToken() || (gesture->recording && !motionRecording()))
                    return;
            }
            const std::optional<CreatorMotionLimits> limits = m_motion->motionLimits(*this);
            if (limits)
                pose = limits->clamped(pose);
            if (motionRecording()) {
                // The clip is named explicitly, so the value goes to the clip this binding was
                // made for, whatever is selected.
                m_motion->recordMotionValue(*this, pose, profileID, CreatorMotionItem::video(clipID));
                return;
            }
            publishPose(pose);
        },
    };
}

void VideoTimelineEditorSession::motionVideoTouch(bool touching)
{
    if (touching) {
        // Records at touch-down whether a take was running and which token applied; later writes
        // and the release are judged against this.
        setVideoMotionGesture(VideoMotionGesture{motionRecording(), motionGestureToken()});
        motionTouch(true);
        return;
    }
    const std::optional<VideoMotionGesture> gesture = videoMotionGesture();
    // A release that still matches its gesture ends normally and may save the pose. An outdated
    // one merely lowers the manipulating flag.
    if (gesture && gesture->token == motionGestureToken() && !(gesture->recording && !motionRecording()))
        motionTouch(false);
    else
        setPreviewManipulating(false);
    setVideoMotionGesture(std::nullopt);
}

Geometry::Point VideoTimelineEditorSession::motionOrigin(const VideoDesign& design, const CreatorMotionItem& item,
                                                         const QString& profileID)
{
    // Titles and graphics are resolved for the destination before their layout is read, so the
    // origin is the position used in that output. An id not found gives the default layout's
    // position, and video starts from the centre, 0.5 and 0.5.
    const std::optional<VideoDestination> destination = design.destination(profileID);
    switch (item.kind) {
    case CreatorMotionItem::Kind::title:
        for (const VideoTitle& title : design.titles)
            if (title.id == item.id) {
                const VideoTextLayout layout = title.resolved(destination).layout(profileID);
                return {layout.x, layout.y};
            }
        return {VideoTextLayout().x, VideoTextLayout().y};
    case CreatorMotionItem::Kind::graphic:
        for (const VideoGraphic& graphic : design.graphics)
            if (graphic.id == item.id) {
                const VideoGraphicLayout layout = graphic.resolved(destination).layout(profileID);
                return {layout.x, layout.y};
            }
        return {VideoGraphicLayout().x, VideoGraphicLayout().y};
    case CreatorMotionItem::Kind::video:
        break;
    }
    return {0.5, 0.5};
}
