#pragma once

#include "model/CreatorMotionPreview.h"
#include "model/VideoTitle.h"
#include "render/overlays/OverlayRaster.h"
#include "viewer/PreviewItemGeometry.h"
#include "viewer/PreviewRasterSource.h"
#include "viewer/PreviewTitleGeometry.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/PreviewOverlayItem.h"

#include <QPointer>

#include <functional>
#include <optional>

class BufferedTitleInput;
class PreviewTitleToolBar;

// One title or caption over a preview, drawn from a raster of the title centred and unrotated and
// placed by a transform. Click selects, a drag moves, a corner drag changes the font size and a
// double click edits the text in place; during a recording of this title, drags and corner drags
// record poses instead. Writes the project only through its bindings and `resizeFont`.
class PreviewTitleItem final : public PreviewOverlayItem {
    Q_OBJECT
public:
    struct Inputs {
        VideoTitle item;
        double seconds = 0;
        std::optional<VideoVisualEffects> effects;
        EditorBinding<VideoTextLayout> layout;
        EditorBinding<QString> text;
        std::function<void(double)> resizeFont;
        Geometry::Size size;
        bool selected = false;
        EditorBinding<bool> manipulating;
        std::optional<double> previewRotation;
        QPointer<CreatorMotionPreview> motionPreview;
        PreviewItemGeometry::PoseMap previewMotion;
        std::function<void(const CreatorMotionPose&)> recordMotion;
        std::function<void(bool)> motionTouch;
        std::optional<EditorBinding<Creator3DTextConfiguration>> orientation;
        EditorBinding<bool> orientationActive;
        bool showsOrientationTools = false;
        bool rendersContent = true;
        std::function<void()> select;
        ViewerHost::OrientationControlFactory makeOrientationControl;
    };

    explicit PreviewTitleItem(Inputs inputs, PreviewRasterSource rasters = PreviewRasterSource::shared(),
                              QGraphicsItem* parent = nullptr);
    ~PreviewTitleItem() override;

    // Takes the host's newest inputs; a changed render input asks for a new raster.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    PreviewTitleRenderInput renderInput() const;
    CaptionPresentation presentation() const;
    Geometry::Rect bounds() const;
    Geometry::Point center() const;
    double shownAngle() const;
    double fontScale(Geometry::Size delta) const;
    Frame frame() const override;

    bool editing() const { return m_editing; }
    // Selected 3D title turned with the orientation control.
    bool orientationMode() const;
    const std::optional<OverlayRaster>& raster() const { return m_raster; }
    const VideoTextLayout& rasterLayout() const { return m_rasterLayout; }
    double resizeScale() const { return m_resizeScale; }
    BufferedTitleInput* editor() const { return m_editor; }
    QWidget* orientationControl() const { return m_orientationControl; }
    PreviewTitleToolBar* toolBar() const { return m_toolBar; }

    static QString accessibleName();
    static QString editorAccessibleName();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // A raster or its bounds arrived.
    void rasterChanged();

protected:
    Geometry::Size previewSize() const override { return m_inputs.size; }
    bool takesHits() const override;
    void clicked() override;
    void doubleClicked() override;
    void dragChanged(Geometry::Size translation) override;
    void dragEnded(Geometry::Size translation) override;
    void resizeChanged(Geometry::Size delta) override;
    void resizeEnded(Geometry::Size delta) override;
    void requestRender() override;
    void refresh() override;

private:
    friend class PreviewTitleToolBar;
    std::optional<CreatorMotionPose> recordingPose() const;
    CreatorMotionPose currentPose() const { return publishedPose(m_inputs.motionPreview, m_inputs.previewMotion); }
    void recordResize(Geometry::Size delta);
    void setManipulating(bool value);
    void select();
    void endGesture();
    void setEditing(bool editing);
    void setOrientationActive(bool active);
    void placeEditor();
    void placeOrientationControl();
    // Across the 3D orientation control: 0.45 of the preview's width within 84 ... 120.
    double orientationDiameter() const;

    Inputs m_inputs;
    PreviewRasterSource m_rasters;
    PreviewRasterRequests m_requests;
    std::optional<PreviewTitleRenderInput> m_requested;

    std::optional<OverlayRaster> m_raster;
    bool m_editing = false;
    double m_resizeScale = 1;
    std::optional<Geometry::Rect> m_measuredBounds;
    VideoTextLayout m_rasterLayout;
    std::optional<CreatorMotionPose> m_recordedDragOrigin;
    std::optional<CreatorMotionPose> m_recordedResizeOrigin;
    Geometry::Size m_translation;

    QPointer<BufferedTitleInput> m_editor;
    QUuid m_editorTitle;
    QPointer<QWidget> m_orientationControl;
    PreviewTitleToolBar* m_toolBar = nullptr;
};

// The two buttons under a selected 3D title: move and resize, and turn in 3D.
class PreviewTitleToolBar final : public QGraphicsObject {
    Q_OBJECT
public:
    enum class Button { moveAndResize, rotate3D };

    explicit PreviewTitleToolBar(PreviewTitleItem* owner);

    // The button's rectangle in scene points.
    QRectF buttonRect(Button button) const;
    static QString accessibleName(Button button);
    static QString helpText(Button button);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF localRect(Button button) const;
    PreviewTitleItem* m_owner;
};
