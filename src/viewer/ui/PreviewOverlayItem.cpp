/*
 * Gives overlay items their shared pointer handling, hit area, resize boundary and painting
 * helpers. Mouse events become a click or a drag measured in scene coordinates, and subclasses
 * supply the frame and react to the gestures. The boundary is a child item whose callbacks can
 * lead back to replacing it, so such changes wait until the callback has returned. The item also
 * remembers whether it has claimed the manipulating flag, and releases it on leaving the scene or
 * being destroyed.
 */
#include "viewer/ui/PreviewOverlayItem.h"

#include "ui/AppStyle.h"
#include "render/overlays/OverlayRaster.h"
#include "viewer/OverlayHandleGeometry.h"
#include "viewer/ui/OverlayHandles.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

PreviewOverlayItem::PreviewOverlayItem(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

PreviewOverlayItem::~PreviewOverlayItem()
{
    // Uses the binding copied here, since the subclass and its inputs are already gone. Without
    // this, an item removed during a gesture would leave the flag set.
    if (m_claimedManipulating && m_manipulating)
        m_manipulating.setValue(false);
}

QPolygonF PreviewOverlayItem::framePolygon() const
{
    const Frame f = frame();
    QTransform turn;
    // The rectangle is turned about its own middle and then moved to the centre: a 100 by 40 frame
    // at (200, 100) turned by 90 degrees spans x 180 to 220 and y 50 to 150.
    turn.translate(f.center.x, f.center.y);
    turn.rotate(f.angle);
    const double w = f.size.width / 2;
    const double h = f.size.height / 2;
    return turn.map(QPolygonF(QRectF(-w, -h, 2 * w, 2 * h)));
}

QGraphicsView* PreviewOverlayItem::view() const
{
    if (!scene() || scene()->views().isEmpty())
        return nullptr;
    return scene()->views().constFirst();
}

double PreviewOverlayItem::displayScale() const
{
    const QGraphicsView* shown = view();
    return shown ? shown->devicePixelRatioF() : 1.0;
}

QRectF PreviewOverlayItem::boundingRect() const
{
    const Geometry::Size size = previewSize();
    // Covers the whole preview as well as the frame, which may reach beyond it, with a margin of 2
    // for the selection line.
    return QRectF(0, 0, size.width, size.height).united(framePolygon().boundingRect()).adjusted(-2, -2, 2, 2);
}

QPainterPath PreviewOverlayItem::shape() const
{
    QPainterPath path;
    // An empty shape lets presses reach the items below.
    if (takesHits())
        path.addPolygon(framePolygon());
    return path;
}

void PreviewOverlayItem::placeBoundary(std::optional<BoundaryPlacement> placement)
{
    m_placement = std::move(placement);
    // Applying now could delete the boundary, or replace the callback, while that callback is
    // still running. One queued call is enough for several changes, because it reads the newest
    // placement.
    if (m_boundaryCallbacks > 0) {
        if (!m_boundaryPending) {
            m_boundaryPending = true;
            QMetaObject::invokeMethod(this, [this] { applyBoundary(); }, Qt::QueuedConnection);
        }
        return;
    }
    applyBoundary();
}

std::function<void(Geometry::Size)> PreviewOverlayItem::boundaryCallback(std::function<void(Geometry::Size)> action)
{
    // A counter and not a flag, so a nested callback does not end the deferral of the outer one.
    return [this, action = std::move(action)](Geometry::Size delta) {
        ++m_boundaryCallbacks;
        action(delta);
        --m_boundaryCallbacks;
    };
}

void PreviewOverlayItem::applyBoundary()
{
    // Cleared first, so a later change can queue another call.
    m_boundaryPending = false;
    if (!m_placement) {
        delete m_boundary;
        m_boundary = nullptr;
        return;
    }
    OverlayResizeBoundary::Value value;
    value.center = m_placement->frame.center;
    value.extent = m_placement->frame.size;
    value.angle = m_placement->frame.angle;
    value.cornersOnly = m_placement->cornersOnly;
    value.showHoverCue = m_placement->hoverCue;
    value.anchors = OverlayHandleGeometry::boundaryAnchors();
    value.changed = boundaryCallback([this](Geometry::Size delta) { resizeChanged(delta); });
    value.ended = boundaryCallback([this](Geometry::Size delta) { resizeEnded(delta); });
    // An existing boundary gets new values and stays the same object.
    if (m_boundary)
        m_boundary->setValue(std::move(value));
    else
        m_boundary = new OverlayResizeBoundary(std::move(value), this);
}

void PreviewOverlayItem::setManipulating(const EditorBinding<bool>& binding, bool value)
{
    // Kept so that the destructor and a scene change can release the flag without the subclass.
    m_manipulating = binding;
    if (value)
        m_claimedManipulating = true;
    if (binding)
        binding.setValue(value);
    if (!value)
        m_claimedManipulating = false;
}

void PreviewOverlayItem::paintRaster(QPainter* painter, const OverlayRaster& raster, const QTransform& placement) const
{
    // Also keeps the divisions below away from a zero frame size.
    if (raster.image.isNull() || raster.frameSize.isEmpty())
        return;
    const Geometry::Size size = previewSize();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setTransform(placement, true);
    // Maps raster pixels to preview units: a frame 800 wide on a preview 400 wide is scaled by
    // 0.5. The raster's origin is therefore given in its own pixels.
    painter->scale(size.width / raster.frameSize.width(), size.height / raster.frameSize.height());
    painter->drawImage(raster.origin, raster.image);
    painter->restore();
}

void PreviewOverlayItem::paintSelection(QPainter* painter) const
{
    QPen pen(AppStyle::colors().accent, 1);
    pen.setDashPattern({4, 3});
    // A cosmetic pen keeps its width of 1 when the view is scaled.
    pen.setCosmetic(true);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(framePolygon());
    painter->restore();
}

void PreviewOverlayItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Scene coordinates do not shift with the item, so the translation stays the total distance
    // from the press.
    m_press = event->scenePos();
    m_dragging = false;
    event->accept();
}

void PreviewOverlayItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_press)
        return;
    const QPointF moved = event->scenePos() - *m_press;
    // The threshold counts only until the drag starts; a drag that returns close to its start
    // still reports its small translation.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) < dragThreshold)
        return;
    m_dragging = true;
    dragChanged({moved.x(), moved.y()});
}

void PreviewOverlayItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The second press of a double click arrives as a double click event and sets no press point,
    // so the release after it is ignored here.
    if (!m_press)
        return;
    const QPointF moved = event->scenePos() - *m_press;
    const bool dragged = m_dragging;
    // Cleared before the handlers run, so they find no gesture in progress.
    m_press.reset();
    m_dragging = false;
    if (dragged)
        dragEnded({moved.x(), moved.y()});
    else
        clicked();
}

void PreviewOverlayItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    doubleClicked();
}

void PreviewOverlayItem::followPose(CreatorMotionPreview* preview)
{
    if (m_followed == preview)
        return;
    // The previous preview must stop triggering refreshes before another one is followed; null
    // leaves the item following none.
    disconnect(m_poseConnection);
    m_followed = preview;
    if (preview)
        m_poseConnection = connect(preview, &CreatorMotionPreview::poseChanged, this, [this] { refresh(); });
}

CreatorMotionPose PreviewOverlayItem::publishedPose(const CreatorMotionPreview* preview,
                                                   const PreviewItemGeometry::PoseMap& map)
{
    // Without a preview, a default pose goes through the same mapping.
    return PreviewItemGeometry::recordingPose(preview ? preview->pose() : CreatorMotionPose(), map);
}

QVariant PreviewOverlayItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The view, and with it the display scale, may have changed.
    if (change == ItemSceneHasChanged && !scene() && m_claimedManipulating)
        setManipulating(m_manipulating, false);
    // Queued so that the scene change finishes before the subclass's overrides run; the call is
    // dropped if the item is destroyed first.
    if (change == ItemSceneHasChanged)
        QMetaObject::invokeMethod(this, [this] { requestRender(); refresh(); }, Qt::QueuedConnection);
    return QGraphicsObject::itemChange(change, value);
}
