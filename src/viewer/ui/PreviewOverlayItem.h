#pragma once

#include "model/CreatorMotionPreview.h"
#include "viewer/PreviewItemGeometry.h"

#include "base/EditorBinding.h"
#include "base/Geometry.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class OverlayResizeBoundary;
class QGraphicsView;
struct OverlayRaster;

// What the titles and graphics over a preview share: a preview-sized item whose scene is the
// preview (points, top-left origin), an invisible hit frame turned about its centre, clicks and
// drags that start after 2 points, and the resize boundary placed as a child.
class PreviewOverlayItem : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 2;

    explicit PreviewOverlayItem(QGraphicsItem* parent = nullptr);
    ~PreviewOverlayItem() override;

    // The hit frame: centre, size and angle on the preview.
    struct Frame {
        Geometry::Point center;
        Geometry::Size size;
        double angle = 0;
    };
    virtual Frame frame() const = 0;
    // The frame's turned outline in scene points.
    QPolygonF framePolygon() const;

    OverlayResizeBoundary* resizeBoundary() const { return m_boundary; }
    // The view's display scale; 1 outside a view.
    double displayScale() const;
    QGraphicsView* view() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    virtual Geometry::Size previewSize() const = 0;
    // Whether the hit frame takes clicks now.
    virtual bool takesHits() const { return true; }
    virtual void clicked() = 0;
    virtual void doubleClicked() {}
    virtual void dragChanged(Geometry::Size translation) = 0;
    virtual void dragEnded(Geometry::Size translation) = 0;
    // The resize boundary's growth since its drag began.
    virtual void resizeChanged(Geometry::Size delta) = 0;
    virtual void resizeEnded(Geometry::Size delta) = 0;
    // Asks for a new raster when the render input changed.
    virtual void requestRender() = 0;
    // Redraws and places the children after a change.
    virtual void refresh() = 0;

    // Refreshes whenever the preview publishes a pose.
    void followPose(CreatorMotionPreview* preview);
    // The published pose through the element's map.
    static CreatorMotionPose publishedPose(const CreatorMotionPreview* preview, const PreviewItemGeometry::PoseMap& map);

    // Shows, moves or hides the resize boundary; while one of its callbacks runs the change waits
    // for the event loop, so a handle never replaces the callback it is running.
    struct BoundaryPlacement {
        Frame frame;
        bool cornersOnly = false;
        bool hoverCue = false;
    };
    void placeBoundary(std::optional<BoundaryPlacement> placement);
    // Wraps a resize callback so placements made inside it wait.
    std::function<void(Geometry::Size)> boundaryCallback(std::function<void(Geometry::Size)> action);

    // Writes the manipulating binding, and false when the item goes if it last wrote true.
    void setManipulating(const EditorBinding<bool>& binding, bool value);

    // Draws the raster (a frame of the preview at the display scale) under the transform.
    void paintRaster(QPainter* painter, const OverlayRaster& raster, const QTransform& placement) const;
    // The accent dashed outline of a selected frame.
    void paintSelection(QPainter* painter) const;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void applyBoundary();

    OverlayResizeBoundary* m_boundary = nullptr;
    std::optional<BoundaryPlacement> m_placement;
    int m_boundaryCallbacks = 0;
    bool m_boundaryPending = false;
    std::optional<QPointF> m_press;
    bool m_dragging = false;
    EditorBinding<bool> m_manipulating;
    bool m_claimedManipulating = false;
    QPointer<CreatorMotionPreview> m_followed;
    QMetaObject::Connection m_poseConnection;
};
