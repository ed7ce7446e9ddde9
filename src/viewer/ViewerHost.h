#pragma once

#include "effects/CreatorMaskGeometry.h"
#include "model/Creator3DTextConfiguration.h"
#include "model/CreatorMaskConfiguration.h"
#include "model/CreatorMotionCapture.h"
#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"
#include "timeline/EditorTool.h"
#include "viewer/FormatEditTool.h"
#include "viewer/FramingSession.h"
#include "viewer/FramingEditorState.h"
#include "viewer/ViewerState.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class CreatorMotionPreview;
class FramingSession;
class OverlayMotionRecorder;
class QWidget;
class VideoEditorControllerInterface;
class VideoReviewWindow;

// What the viewer needs of the editor screen that hosts it: the project, written whole, and the
// viewer's view state. Used on the GUI thread.
class ViewerHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ViewerHost() override;

    virtual VideoDesign design() const = 0;
    // Replaces the project through the editor's change pipeline; returns after the pipeline ran.
    virtual void writeDesign(const VideoDesign& design) = 0;

    virtual ViewerState state() const = 0;
    // Applies the change to the view state.
    virtual void updateState(const std::function<void(ViewerState&)>& change) = 0;

    // True while a movement take is active, being prepared or waiting to start.
    virtual bool motionSessionBusy() const = 0;

    // The editor state framing gestures use; a host without it keeps none.
    virtual FramingEditorState framingState() const { return {}; }
    virtual void updateFramingState(const std::function<void(FramingEditorState&)>& change) { (void)change; }
    // Drops the editor's scheduled preview rebuild.
    virtual void cancelScheduledRefresh() {}
    // The playback controller; none before the editor made one.
    virtual VideoEditorControllerInterface* controller() const { return nullptr; }

    // True while exporting, while an export is queued or while an import runs.
    virtual bool locked() const = 0;
    // True while a drag on a preview or a mask edit is under way.
    virtual bool previewManipulating() const { return false; }
    // The editor's framing gestures; none while the host keeps none.
    virtual FramingSession* framingSession() const { return nullptr; }
    virtual FormatEditTool formatTool() const { return FormatEditTool::transform; }
    // True while a mask shape is being drawn.
    virtual bool maskDrawing() const { return false; }
    // The editor's own actions for the platform controls: the preview moves of a workspace group
    // (step -1 left, 1 right), the destination toggle, and the link panel's edits.
    virtual bool canMovePreview(const QString& groupID, int step) const = 0;
    virtual void movePreviewStep(const QString& groupID, int step) = 0;
    virtual void setDestinationEnabled(VideoDestination destination, bool enabled) = 0;
    virtual void setPlatformLinked(VideoDestination destination, bool linked) = 0;
    virtual void useSelectedPlatforms() = 0;
    virtual void linkSelectedPlatforms() = 0;
    // A text dropped on a preview column of the group: true when it moved a preview.
    virtual bool dropPreview(const std::optional<QString>& text, const VideoPreviewGroup& target)
    {
        (void)text, (void)target;
        return false;
    }
    // Opens footage framing on the output.
    virtual void showFraming(const VideoOutputProfile& profile) { (void)profile; }

    // ---- preview overlays ----
    using Selection = std::optional<VideoTimelineSelection>;
    // The selection a preview's overlay shows, and what an overlay item calls before it selects.
    virtual EditorBinding<Selection> overlaySelection(const QString& profileID) = 0;
    virtual void overlaySelect(const QString& profileID) = 0;
    // Stores the selection and brings it into the inspector.
    virtual void setRegionSelection(const Selection& selection) = 0;
    virtual void revealRegionInspector() {}
    virtual void setPreviewManipulating(bool manipulating) { (void)manipulating; }
    virtual EditorTool tool() const { return EditorTool::select; }
    virtual bool captionWholeSequence() const { return true; }
    // The crop guides over the guided canvas are on: "creator.platformCropGuides", on by default.
    virtual bool platformCropGuides() const;

    // ---- movement ----
    // None while the editor records no movement.
    virtual OverlayMotionRecorder* motionRecorder() const { return nullptr; }
    virtual CreatorMotionCapture motionCapture() const { return CreatorMotionCapture::frames; }
    virtual bool preparingMotion() const { return false; }
    virtual bool pendingMotionStart() const { return false; }
    // The project as previewed during movement work.
    virtual std::optional<VideoDesign> motionDraft() const { return std::nullopt; }
    // The pose edited pose by pose; none without one.
    virtual CreatorMotionPreview* frameMotionPreview() const { return nullptr; }
    virtual void setFramePoseChanged(bool changed) { (void)changed; }
    virtual std::optional<CreatorMotionLimits> motionLimits() const { return std::nullopt; }
    virtual std::optional<CreatorMotionItem> selectedMotionItem() const { return std::nullopt; }
    virtual void updateMotionDraft() {}
    virtual void recordMotionValue(const CreatorMotionPose& pose, const QString& profileID,
                                   const CreatorMotionItem& item)
    {
        (void)pose, (void)profileID, (void)item;
    }
    virtual void motionTouch(bool touching) { (void)touching; }

    // ---- viewer column and actions ----
    // The project has a clip, audio clip, title or graphic.
    virtual bool hasContent() const;
    // The creation's folder, where previews and exports are written.
    virtual QString outputDirectory() const { return {}; }
    // The preview sound device's id; empty for the system output.
    virtual QString previewAudioOutputUID() const { return {}; }
    // The full-screen review; none while the host offers none.
    virtual VideoReviewWindow* reviewWindow() const { return nullptr; }
    // The editor's transport bar, placed at the foot of the viewer column; none without one.
    virtual QWidget* transportWidget() const { return nullptr; }
    virtual bool previewRefreshNeeded() const { return false; }
    virtual void setPreviewRefreshNeeded(bool needed) { (void)needed; }
    virtual void setFormatTool(FormatEditTool tool) { (void)tool; }
    // Resynchronises the previews with the viewer, and the movement pose preview.
    virtual void syncViewerFocus() {}
    virtual void refreshFrameMotion() {}
    // Starts the footage import.
    virtual void importFootage(bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs)
    {
        (void)fromAirDrop, (void)asOverlay, (void)suppliedURLs;
    }
    // Writes the preview presentation, then leaves a forced single viewer.
    virtual void choosePreviewMode(CreatorPreviewPresentation presentation);
    // Builds the previews again now, unless a movement take is busy.
    virtual void rebuildPreviews();
    // The settings of the viewer bar's toggles.
    virtual void setPlatformCropGuides(bool on) { (void)on; }
    virtual void setSafeAreas(bool on) { (void)on; }
    virtual bool sectionHelp() const { return false; }
    virtual void setSectionHelp(bool on) { (void)on; }

signals:
    void designChanged();
    void stateChanged();
    void motionSessionBusyChanged();

public:
    // Makes the 3D orientation control shown over a selected 3D title: a child of `parent`,
    // `diameter` points across, on the configuration binding, told true and false as a drag
    // starts and ends.
    using OrientationControlFactory
        = std::function<QWidget*(EditorBinding<Creator3DTextConfiguration> configuration, double diameter,
                                 std::function<void(bool)> editingChanged, QWidget* parent)>;
    // None while the host has no such control.
    virtual OrientationControlFactory orientationControlFactory() const { return {}; }

    // ---- movement and mask layers over the tiles ----
    // Opens a workspace; nothing while locked or while movement work is busy.
    virtual void openCreativeWorkspace(CreatorEditingWorkspace workspace);
    virtual void schedulePreviewRefresh() {}
    // A take records now (preparing or waiting does not count).
    virtual bool motionRecording() const { return false; }
    // The selected video clip; none when the selection is something else.
    virtual std::optional<VideoClip> selectedVideo() const;
    // A clip's framing for the movement framing control: reads show the pose being edited or
    // recorded, writes become poses of the take or the frame pose. Empty: no movement framing.
    virtual FramingBinding motionVideoBinding(const VideoClip& clip, const QString& profileID)
    {
        (void)clip, (void)profileID;
        return {};
    }
    // A drag on the movement framing control starts (true) or ends (false).
    virtual void motionVideoTouch(bool touching) { (void)touching; }
    // The selected element's path keys in the edited output and the timeline seconds it covers.
    virtual QList<TitleMotionKeyframe> motionKeys() const { return {}; }
    struct MotionRange {
        double lower = 0;
        double upper = 0;
    };
    virtual std::optional<MotionRange> motionRange() const { return std::nullopt; }
    // The element's placement in the output, in fractions of its width and height: where its path
    // keys are added.
    virtual Geometry::Point motionOrigin(const CreatorMotionItem& item, const QString& profileID) const
    {
        (void)item, (void)profileID;
        return {0.5, 0.5};
    }
    // Stores the pose edited pose by pose as the key at the playhead.
    virtual void saveFramePose() {}
    // A key of the movement path was clicked: pauses with a redraw and seeks to the key's time.
    // Nothing for an index outside the keys or without a range.
    virtual void selectMotionPathKey(qsizetype index);
    // A key of the path was dragged to `pose`: seeks to the key, shows the pose as the frame pose
    // and, when the drag finished, saves it. The preview counts as manipulated while it lasts.
    virtual void dragMotionPathKey(qsizetype index, const CreatorMotionPose& pose, bool finished);
    // A clip's mask in one output.
    using MaskBinding = EditorBinding<std::optional<CreatorMaskConfiguration>>;
    virtual MaskBinding maskBinding(const QUuid& clipID, const QString& profileID);
    virtual void setMaskDrawing(bool drawing) { (void)drawing; }
    // A mask edit over a preview starts (pause, no scheduled rebuild) or ends (rebuild scheduled).
    virtual void maskEditingChanged(bool editing);
    // The user defaults the tiles follow: "creator.animationPathGuides" (on by default) and
    // "creator.safeAreas" (off by default).
    virtual bool motionPathGuides() const;
    virtual bool safeAreas() const;

    // The movement path drawn over a tile: `widget` is a child of the tile sized to it by the
    // tile; `setInputs` takes the path anew.
    struct MotionPathInputs {
        QList<TitleMotionKeyframe> keys;
        Geometry::Point origin;
        double activeFraction = 0;
    };
    struct MotionPathLayer {
        QWidget* widget = nullptr;
        std::function<void(const MotionPathInputs&)> setInputs;
    };
    // `select` receives a clicked key's index; `changed` a dragged key's index, its pose and
    // whether the drag finished.
    using MotionPathOverlayFactory = std::function<MotionPathLayer(
        std::function<void(qsizetype)> select,
        std::function<void(qsizetype, const CreatorMotionPose&, bool)> changed, QWidget* parent)>;
    // None while the host draws no path.
    virtual MotionPathOverlayFactory motionPathOverlayFactory() const { return {}; }

    // The mask outline editor over a clip's picture in a tile.
    struct MaskInputs {
        CreatorMaskGeometry geometry;
        MaskBinding configuration;
        EditorBinding<bool> drawing;
        // A drag or drawing on the outline starts (true) or ends (false).
        std::function<void(bool)> editingChanged;
    };
    struct MaskLayer {
        QWidget* widget = nullptr;
        std::function<void(const MaskInputs&)> setInputs;
    };
    using MaskOverlayFactory = std::function<MaskLayer(QWidget* parent)>;
    // None while the host edits no masks over the preview.
    virtual MaskOverlayFactory maskOverlayFactory() const { return {}; }
};
