#pragma once

#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionPreview.h"
#include "model/VideoDesign.h"
#include "viewer/PreviewRasterSource.h"
#include "viewer/ViewerHost.h"

#include "base/EditorBinding.h"
#include "base/Geometry.h"

#include <QGraphicsView>
#include <QHash>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class OverlayMotionRecorder;
class OverlayRotationHandle;
class PreviewGraphicItem;
class PreviewTitleItem;

// The editing layer over one output's preview at the playhead: a title or graphic item for every
// element showing in the output (graphics below titles) and the rotation knob of the selected one
// on top. Items live per element id across updates. Every edit is one design write through the
// host. GUI thread.
class VideoPreviewOverlay final : public QGraphicsView {
    Q_OBJECT
public:
    struct Inputs {
        QString profileID;
        Geometry::Size size;
        double position = 0;
        EditorBinding<ViewerHost::Selection> selection;
        EditorBinding<bool> manipulating;
        bool captionWholeSequence = true;
        // Items come from this project when set (the movement draft).
        std::optional<VideoDesign> renderedDesign;
        OverlayMotionRecorder* motionRecorder = nullptr;
        std::function<void(const CreatorMotionPose&, const CreatorMotionItem&)> recordMotion;
        bool isPlaying = false;
        // The preview frames already show the titles and graphics.
        bool compositedContent = false;
        std::optional<CreatorMotionItem> frameEditingItem;
        QPointer<CreatorMotionPreview> frameMotionPreview;
        std::function<void(const CreatorMotionPose&)> frameMotionChanged;
        std::function<void(bool)> motionTouch;
        std::function<void()> onSelect;
    };

    VideoPreviewOverlay(ViewerHost& host, Inputs inputs, PreviewRasterSource rasters = PreviewRasterSource::shared(),
                        QWidget* parent = nullptr);
    ~VideoPreviewOverlay() override;

    // Takes the newest inputs; the items follow on the next turn of the event loop.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    // The element bindings for this output.
    EditorBinding<VideoGraphicLayout> layout(const VideoGraphic& graphic) const;
    EditorBinding<VideoTextLayout> titleLayout(const VideoTitle& title) const;
    EditorBinding<QString> titleText(const VideoTitle& title) const;
    EditorBinding<Creator3DTextConfiguration> titleOrientation(const VideoTitle& title) const;

    PreviewGraphicItem* graphicItem(const QUuid& id) const { return m_graphics.value(id); }
    PreviewTitleItem* titleItem(const QUuid& id) const { return m_titles.value(id); }
    QList<QUuid> graphicIDs() const { return m_graphicOrder; }
    QList<QUuid> titleIDs() const { return m_titleOrder; }
    // The knob of the selected element; null when none shows.
    OverlayRotationHandle* rotationHandle() const { return m_knob; }
    std::optional<double> rotationDraft() const { return m_rotationDraft; }
    std::optional<QUuid> orientationTitleID() const { return m_orientationTitleID; }

private:
    struct Motion {
        QPointer<CreatorMotionPreview> preview;
        std::function<CreatorMotionPose(const CreatorMotionPose&)> previewMotion;
        std::function<void(const CreatorMotionPose&)> record;
        bool recorded = false;
    };
    Motion motion(const CreatorMotionItem& item, const VideoDesign& current) const;
    bool recorderActive() const;
    void scheduleRebuild();
    void rebuild();
    void placeKnob(const VideoDesign& current, const ViewerHost::Selection& selection);
    std::function<void()> selectAction(const VideoTimelineSelection& item) const;

    ViewerHost& m_host;
    Inputs m_inputs;
    PreviewRasterSource m_rasters;
    QGraphicsScene* m_scene;
    QHash<QUuid, PreviewGraphicItem*> m_graphics;
    QHash<QUuid, PreviewTitleItem*> m_titles;
    QList<QUuid> m_graphicOrder;
    QList<QUuid> m_titleOrder;
    OverlayRotationHandle* m_knob = nullptr;
    std::optional<double> m_rotationDraft;
    std::optional<QUuid> m_orientationTitleID;
    ViewerHost::Selection m_lastSelection;
    bool m_wasPlaying = false;
    bool m_rebuildQueued = false;
};
