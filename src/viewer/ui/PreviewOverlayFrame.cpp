/*
 * Keeps two widgets over a preview tile in step with the host: the editable overlay and the
 * platform crop guides. Host signals lead to a sync that reads the state afresh, so no change has
 * to be passed along with the signal. For the overlay, a sync first follows the current
 * controller, then lays out and feeds the overlay, and last decides where and whether presses are
 * taken. The crop guides are recomputed in their sync and only drawn in the paint event.
 */
#include "viewer/ui/PreviewOverlayFrame.h"

#include "controller/VideoEditorControllerInterface.h"
#include "viewer/OverlayMotionRecorder.h"
#include "viewer/PreviewOverlayActions.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/VideoPreviewOverlay.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

PreviewOverlayFrame::PreviewOverlayFrame(ViewerHost& host, VideoOutputProfile profile, QSize tile,
                                         PreviewRasterSource rasters, QWidget* parent)
    : QWidget(parent), m_host(host), m_profile(std::move(profile)), m_tile(tile)
{
    setFixedSize(tile);
    setAttribute(Qt::WA_TranslucentBackground);
    // Created before the connections and the first sync, which both use it without a null check.
    m_overlay = new VideoPreviewOverlay(host, {}, std::move(rasters), this);
    // Items can move during a gesture without any host signal, so the scene itself also triggers
    // the mask update.
    connect(m_overlay->scene(), &QGraphicsScene::changed, this, &PreviewOverlayFrame::updatePointerArea);
    connect(&host, &ViewerHost::designChanged, this, &PreviewOverlayFrame::sync);
    connect(&host, &ViewerHost::stateChanged, this, &PreviewOverlayFrame::sync);
    connect(&host, &ViewerHost::motionSessionBusyChanged, this, &PreviewOverlayFrame::sync);
    sync();
}

void PreviewOverlayFrame::updatePointerArea()
{
    // Presses off the items reach the layers below.
    QRegion area;
    // The mask limits drawing as well as presses, so every visible item's rectangle has to be in
    // it. Rectangles go from scene to overlay to frame coordinates, with a margin of 2 on each
    // side.
    for (const QGraphicsItem* item : m_overlay->scene()->items())
        if (item->isVisible())
            area += m_overlay->mapFromScene(item->sceneBoundingRect())
                        .boundingRect()
                        .translated(m_overlay->geometry().topLeft())
                        .adjusted(-2, -2, 2, 2);
    // Controls the items place over the view, such as the 3D orientation control.
    for (const QWidget* control : m_overlay->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisibleTo(m_overlay))
            area += control->geometry().translated(m_overlay->geometry().topLeft());
    // An empty mask would mean no mask; a point outside keeps every press off the frame.
    setMask(area.isEmpty() ? QRegion(-1, -1, 1, 1) : area);
}

PreviewHitTesting::PointerState PreviewOverlayFrame::pointerState() const
{
    const VideoEditorControllerInterface* controller = m_host.controller();
    const OverlayMotionRecorder* recorder = m_host.motionRecorder();
    const ViewerState state = m_host.state();
    PreviewHitTesting::PointerState pointer;
    // Without a controller or a recorder, playing and recording count as off.
    pointer.playing = controller && controller->playing();
    pointer.motionActive = recorder && recorder->active();
    pointer.locked = m_host.locked();
    pointer.preparingMotion = m_host.preparingMotion();
    pointer.pendingMotionStart = m_host.pendingMotionStart();
    pointer.tool = m_host.tool();
    pointer.framingOpen = state.editingFormatID.has_value();
    pointer.workspace = state.creativeWorkspace;
    return pointer;
}

// Moves the position and playing connections to the host's current controller. It runs at the
// start of each sync, so a replaced controller is picked up at the next host signal; an unchanged
// one returns early and is not connected twice.
void PreviewOverlayFrame::followController()
{
    VideoEditorControllerInterface* controller = m_host.controller();
    if (controller == m_controller)
        return;
    // The held pointer becomes null when its controller is destroyed, so only a living one is
    // disconnected. Left connected, the old controller would go on triggering syncs.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (!controller)
        return;
    connect(controller, &VideoEditorControllerInterface::positionChanged, this, &PreviewOverlayFrame::sync);
    connect(controller, &VideoEditorControllerInterface::playingChanged, this, &PreviewOverlayFrame::sync);
}

void PreviewOverlayFrame::sync()
{
    followController();
    const VideoDesign design = m_host.design();
    const ViewerState state = m_host.state();
    const QString profileID = m_profile.id();
    VideoEditorControllerInterface* controller = m_host.controller();

    const Geometry::Size size = PreviewHitTesting::overlaySize(
        {double(m_tile.width()), double(m_tile.height())}, design.guidedCanvas,
        ViewerFormatGroups::referenceCanvas(design, state));
    // Rounded up so a fractional size loses no edge: 320.4 becomes 321.
    const QSize extent(int(std::ceil(size.width)), int(std::ceil(size.height)));
    // The offset is negative when the overlay is larger than the tile: 300 - 534 halved is -117.
    // The frame then clips an equal part on both sides.
    m_overlay->setGeometry((m_tile.width() - extent.width()) / 2, (m_tile.height() - extent.height()) / 2,
                           extent.width(), extent.height());

    VideoPreviewOverlay::Inputs inputs;
    inputs.profileID = profileID;
    inputs.size = size;
    inputs.position = controller ? controller->position() : 0;
    inputs.selection = m_host.overlaySelection(profileID);
    // The callbacks below stay in the overlay after this call, so they capture the host pointer
    // and a copy of the profile id, not locals by reference. The host must outlive this frame.
    ViewerHost* host = &m_host;
    inputs.manipulating = {[host] { return host->previewManipulating(); },
                           [host](const bool& value) { host->setPreviewManipulating(value); }};
    inputs.captionWholeSequence = m_host.captionWholeSequence();
    inputs.renderedDesign = m_host.motionDraft();
    inputs.motionRecorder = m_host.motionRecorder();
    // Adds this output's id to the pose, so the host knows which preview the recording came from.
    inputs.recordMotion = [host, profileID](const CreatorMotionPose& pose, const CreatorMotionItem& item) {
        host->recordMotionValue(pose, profileID, item);
    };
    inputs.isPlaying = controller && controller->playing();
    inputs.compositedContent = controller && controller->compositesOverlays(design);
    // Outside the animation workspace, or with another capture mode, the frame editing item stays
    // unset.
    if (state.creativeWorkspace == CreatorEditingWorkspace::animation
        && m_host.motionCapture() == CreatorMotionCapture::frames)
        inputs.frameEditingItem = m_host.selectedMotionItem();
    inputs.frameMotionPreview = m_host.frameMotionPreview();
    inputs.frameMotionChanged = [host](const CreatorMotionPose& pose) {
        PreviewOverlayActions::frameMotionChanged(*host, pose);
    };
    inputs.motionTouch = [host](bool touching) { host->motionTouch(touching); };
    inputs.onSelect = [host, profileID] { host->overlaySelect(profileID); };
    m_overlay->setInputs(std::move(inputs));

    setEnabled(!m_host.locked());
    // This attribute covers the frame and its children, so a refused pointer passes through
    // whatever the mask contains.
    setAttribute(Qt::WA_TransparentForMouseEvents, !PreviewHitTesting::takesPointer(pointerState()));
    // Runs after the inputs are set, since the mask is built from the items they produce.
    updatePointerArea();
}

PreviewOverlayFrame* previewOverlay(ViewerHost& host, const VideoOutputProfile& profile, QSize size, QWidget* parent)
{
    // The caller owns the result when no parent is given; otherwise the parent does.
    return new PreviewOverlayFrame(host, profile, size, PreviewRasterSource::shared(), parent);
}

PreviewCropGuides::PreviewCropGuides(ViewerHost& host, VideoOutputProfile profile, QSize tile, QWidget* parent)
    : QWidget(parent), m_host(host), m_profile(std::move(profile))
{
    // Set before the first sync, which places the guides by the widget's own width and height.
    setFixedSize(tile);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&host, &ViewerHost::designChanged, this, &PreviewCropGuides::sync);
    connect(&host, &ViewerHost::stateChanged, this, &PreviewCropGuides::sync);
    sync();
}

void PreviewCropGuides::sync()
{
    const VideoDesign design = m_host.design();
    const bool shown = ViewerFormatGroups::referenceCanvas(design, m_host.state()) && m_host.platformCropGuides();
    // The list is emptied when hidden, so guides() does not report rectangles from an earlier
    // state.
    m_guides = shown ? PreviewHitTesting::cropGuides(design, m_profile, {double(width()), double(height())})
                     : QList<PreviewHitTesting::CropGuide>{};
    setVisible(shown);
    update();
}

void PreviewCropGuides::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor cyan(Qt::cyan);
    cyan.setAlphaF(0.8f);
    QPen outline(cyan, 1);
    // Dash lengths count in pen widths; at width 1 that is 6 drawn and 4 skipped.
    outline.setDashPattern({6, 4});
    QFont font = painter.font();
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    for (const PreviewHitTesting::CropGuide& guide : m_guides) {
        // Set again for each guide, because the label badge replaces both pen and brush.
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(guide.rect.origin.x, guide.rect.origin.y, guide.rect.size.width, guide.rect.size.height));

        const QSizeF text = metrics.size(Qt::TextSingleLine, guide.label);
        // Leaves 3 on each side of the text: a label 40 wide gets a badge of 46 that starts 23
        // left of its centre.
        const QSizeF badge(text.width() + 6, text.height() + 6);
        const QRectF box(guide.labelCenter.x - badge.width() / 2, guide.labelCenter.y - badge.height() / 2,
                         badge.width(), badge.height());
        painter.setPen(Qt::NoPen);
        // An opacity of 65 percent: 255 * 0.65 = 165.75, rounded to 166.
        painter.setBrush(QColor(0, 0, 0, int(std::lround(255 * 0.65))));
        painter.drawRect(box);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, guide.label);
    }
}

PreviewCropGuides* cropGuides(ViewerHost& host, const VideoOutputProfile& profile, QSize size, QWidget* parent)
{
    return new PreviewCropGuides(host, profile, size, parent);
}
