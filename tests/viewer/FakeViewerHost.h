/*
 * Stands in for the editor behind the viewer's host interface, so viewer code can run without the
 * full screen. Tests set the public fields to steer what the getters answer, and read the counters
 * and lists to see what the viewer asked for. Design changes pass through writeDesign and view
 * state changes through updateState, which record first and then signal. The platform actions edit
 * a copy of the design with the real model functions and write the copy back.
 */
#pragma once

#include "controller/VideoEditorControllerInterface.h"
#include "viewer/OverlayMotionRecorder.h"
#include "viewer/PlatformLinks.h"
#include "viewer/PreviewDragPayload.h"
#include "viewer/PreviewHitTesting.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"

#include "base/EditorTextBuffers.h"

#include <QList>
#include <QSet>

// The editor screen as the viewer sees it: the project and view state in memory, every design
// write and state update recorded.
class FakeViewerHost : public ViewerHost {
public:
    explicit FakeViewerHost(VideoDesign design = {}, ViewerState state = {})
        : m_design(std::move(design)), m_state(std::move(state))
    {
    }

    VideoDesign design() const override { return m_design; }
    // Records every call, even one with an equal design. The signal comes last, so a slot that
    // reads design() or writes already sees the new value.
    void writeDesign(const VideoDesign& design) override
    {
        writes.append(design);
        m_design = design;
        emit designChanged();
    }

    ViewerState state() const override { return m_state; }
    // The callback edits the state in place. The count and the signal follow even when it changes
    // nothing.
    void updateState(const std::function<void(ViewerState&)>& change) override
    {
        change(m_state);
        ++stateUpdates;
        emit stateChanged();
    }

    bool motionSessionBusy() const override { return busy; }

    FramingEditorState framingState() const override { return m_framingState; }
    // Unlike updateState, this neither counts nor signals, so a test has to read framingState() to
    // see the effect.
    void updateFramingState(const std::function<void(FramingEditorState&)>& change) override
    {
        change(m_framingState);
    }
    void cancelScheduledRefresh() override { ++refreshCancels; }
    VideoEditorControllerInterface* controller() const override { return editorController; }
    bool locked() const override { return isLocked; }
    bool previewManipulating() const override { return manipulating; }

    // The editor's actions, run on the model as the editor runs them.
    bool canMovePreview(const QString& groupID, int step) const override
    {
        return PlatformLinks::canMovePreview(m_design, groupID, step);
    }
    void movePreviewStep(const QString& groupID, int step) override
    {
        // The move is tried on a copy, so a refused step leaves the design alone and records no
        // write.
        VideoDesign next = m_design;
        if (PlatformLinks::movePreviewStep(next, groupID, step))
            writeDesign(next);
    }
    void setDestinationEnabled(VideoDestination destination, bool enabled) override
    {
        // Flushing must precede the copy: a design written by the flush would otherwise be
        // overwritten by the older copy further down.
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        // Looked up in the design as it was before the change, while the output being edited still
        // exists there. Without such an output the model gets an empty id.
        const std::optional<VideoOutputProfile> edited = ViewerFormatGroups::profile(m_design, m_state);
        PlatformLinks::setDestinationEnabled(next, destination, enabled,
                                             edited ? std::optional<QString>(edited->id()) : std::nullopt);
        writeDesign(next);
    }
    void setPlatformLinked(VideoDestination destination, bool linked) override
    {
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        next.setPreviewLinked(linked, destination);
        writeDesign(next);
    }
    void useSelectedPlatforms() override
    {
        // With no platforms chosen, it returns before the flush, so nothing at all is touched.
        if (m_state.variationDestinations.isEmpty())
            return;
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        if (!PlatformLinks::makeVariations(next, m_state.variationDestinations))
            return;
        writeDesign(next);
        // The state follows the design write because the new profile id comes from the new design.
        // In the other order, listeners would look up an output the project does not have yet.
        updateState([&](ViewerState& state) {
            state.profileID = PlatformLinks::firstProfileID(next);
            state.singleViewer = false;
            state.platformLinksVisible = false;
        });
    }
    void linkSelectedPlatforms() override
    {
        EditorTextBuffers::flushAll();
        VideoDesign next = m_design;
        PlatformLinks::linkAll(next);
        writeDesign(next);
    }

    bool dropPreview(const std::optional<QString>& text, const VideoPreviewGroup& target) override
    {
        // Locked, busy, missing text or an empty target refuse the drop before decoding. The check
        // on destinations also guards the first() call below.
        if (isLocked || busy || !text || target.destinations.isEmpty())
            return false;
        const std::optional<QList<VideoDestination>> moved = PreviewDragPayload::decode(*text);
        if (!moved)
            return false;
        VideoDesign next = m_design;
        const bool result = next.movePreview(*moved, target.destinations.first());
        // Each drop with a readable payload records one write, whatever movePreview returned; the
        // result goes to the caller.
        writeDesign(next);
        return result;
    }
    FramingSession* framingSession() const override { return framing; }
    void showFraming(const VideoOutputProfile& profile) override
    {
        framingShown.append(profile.id());
        updateState([&](ViewerState& state) { state.editingFormatID = profile.id(); });
    }

    // The binding captures this host, so it must not outlive it. Reading gives the shared
    // selection if the edited format affects this profile, else an empty one; with no profile in
    // the state, the profile counts as its own edited format. Writing replaces the one shared
    // selection for all profiles.
    EditorBinding<Selection> overlaySelection(const QString& profileID) override
    {
        return {[this, profileID]() -> Selection {
                    const QString edited = m_state.profileID.value_or(profileID);
                    return PreviewHitTesting::formatIsAffected(m_design, profileID, edited) ? selection : Selection{};
                },
                [this](const Selection& value) { setRegionSelection(value); }};
    }
    void overlaySelect(const QString& profileID) override
    {
        // Counted before the recorder check, so calls ignored during an active recording still
        // show up in the count.
        ++overlaySelects;
        if (motionRecorder() && motionRecorder()->active())
            return;
        timelineSelection.clear();
        updateState([&](ViewerState& state) { state.profileID = profileID; });
        if (editorController)
            editorController->pause(true);
    }
    void setRegionSelection(const Selection& value) override
    {
        selection = value;
        regionSelections.append(value);
        // Signals like updateState but leaves stateUpdates alone; regionSelections is the record
        // for these changes.
        emit stateChanged();
    }
    void revealRegionInspector() override { ++inspectorReveals; }
    void setPreviewManipulating(bool value) override { manipulating = value; }
    EditorTool tool() const override { return editorTool; }
    OverlayMotionRecorder* motionRecorder() const override { return recorder; }
    bool preparingMotion() const override { return preparing; }
    bool pendingMotionStart() const override { return pendingStart; }
    std::optional<VideoDesign> motionDraft() const override { return draft; }
    void recordMotionValue(const CreatorMotionPose& pose, const QString& profileID,
                           const CreatorMotionItem& item) override
    {
        recorded.append({pose, profileID, item});
    }

    // ---- movement and mask layers ----
    bool motionRecording() const override { return recordingTake; }
    std::optional<CreatorMotionItem> selectedMotionItem() const override { return motionItem; }
    QList<TitleMotionKeyframe> motionKeys() const override { return keys; }
    std::optional<MotionRange> motionRange() const override { return range; }
    Geometry::Point motionOrigin(const CreatorMotionItem&, const QString&) const override { return origin; }
    // Notes the profile, then passes on the framing session's own binding, so edits through it
    // follow the session's rules. Without a session the caller gets an empty binding.
    FramingBinding motionVideoBinding(const VideoClip& clip, const QString& profileID) override
    {
        motionBindings.append(profileID);
        return framing ? framing->frameBinding(clip.id, profileID) : FramingBinding{};
    }
    void motionVideoTouch(bool touching) override { motionVideoTouches.append(touching); }
    void saveFramePose() override { ++framePoseSaves; }
    bool maskDrawing() const override { return drawing; }
    void setMaskDrawing(bool on) override { drawing = on; }
    void schedulePreviewRefresh() override { ++refreshSchedules; }
    MotionPathOverlayFactory motionPathOverlayFactory() const override { return pathFactory; }
    MaskOverlayFactory maskOverlayFactory() const override { return maskFactory; }
    OrientationControlFactory orientationControlFactory() const override { return orientationFactory; }

    // From here on, plain fields hold the answers to return or the calls received. Tests may set
    // them at any time, and setting them sends no signal.
    bool recordingTake = false;
    std::optional<CreatorMotionItem> motionItem;
    QList<TitleMotionKeyframe> keys;
    std::optional<MotionRange> range;
    Geometry::Point origin{0.5, 0.5};
    QStringList motionBindings;
    QList<bool> motionVideoTouches;
    int framePoseSaves = 0;
    bool drawing = false;
    int refreshSchedules = 0;
    MotionPathOverlayFactory pathFactory;
    MaskOverlayFactory maskFactory;
    OrientationControlFactory orientationFactory;

    Selection selection;
    QList<Selection> regionSelections;
    // Separate from the selection inside the framing state; overlaySelect clears this one only.
    QSet<VideoTimelineSelection> timelineSelection;
    int overlaySelects = 0;
    int inspectorReveals = 0;
    EditorTool editorTool = EditorTool::select;
    // Not owned, like the framing and controller pointers below; the test keeps the objects alive
    // while the host uses them.
    OverlayMotionRecorder* recorder = nullptr;
    bool preparing = false;
    bool pendingStart = false;
    std::optional<VideoDesign> draft;
    // The arguments of one recordMotionValue call, kept together so a test can check which pose
    // went to which profile and item.
    struct Recorded {
        CreatorMotionPose pose;
        QString profileID;
        CreatorMotionItem item;
    };
    QList<Recorded> recorded;

    QStringList framingShown;
    // Null until a test sets it, since a session is itself constructed from a host and so has to
    // come second.
    FramingSession* framing = nullptr;
    // Full snapshots in call order. Clear the list after preparing a project through writeDesign,
    // or the preparation counts as a write.
    QList<VideoDesign> writes;
    int stateUpdates = 0;
    // Reported as a busy motion session, and it also makes dropPreview refuse.
    bool busy = false;
    int refreshCancels = 0;
    VideoEditorControllerInterface* editorController = nullptr;
    bool isLocked = false;
    bool manipulating = false;

private:
    VideoDesign m_design;
    ViewerState m_state;
    FramingEditorState m_framingState;
};
