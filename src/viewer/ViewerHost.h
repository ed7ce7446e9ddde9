#pragma once

#include "model/Creator3DTextConfiguration.h"
#include "model/VideoDesign.h"
#include "viewer/FramingEditorState.h"
#include "viewer/ViewerState.h"

#include "base/EditorBinding.h"

#include <QObject>

#include <functional>

class QWidget;
class VideoEditorControllerInterface;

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
    // The editor's own actions for the platform controls: the preview moves of a workspace group
    // (step -1 left, 1 right), the destination toggle, and the link panel's edits.
    virtual bool canMovePreview(const QString& groupID, int step) const = 0;
    virtual void movePreviewStep(const QString& groupID, int step) = 0;
    virtual void setDestinationEnabled(VideoDestination destination, bool enabled) = 0;
    virtual void setPlatformLinked(VideoDestination destination, bool linked) = 0;
    virtual void useSelectedPlatforms() = 0;
    virtual void linkSelectedPlatforms() = 0;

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
};
