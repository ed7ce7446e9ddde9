/*
 * Shows one graphic by placing its latest raster with a transform, so moves and resizes are
 * visible before a new raster arrives. New inputs pass through the pose subscription, the render
 * request and the refresh of the selection boundary. A gesture either keeps a temporary offset and
 * writes the layout once at its end, or, during a recording, sends poses measured from the pose at
 * its start. The origins of recorded gestures outlast the recording itself, so a gesture begun in
 * a recording does not turn into a layout edit halfway.
 */
#include "viewer/ui/PreviewGraphicItem.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "model/CreatorMotionGestureCompletion.h"

#include <QPainter>

PreviewGraphicItem::PreviewGraphicItem(Inputs inputs, PreviewRasterSource rasters, QGraphicsItem* parent)
    : PreviewOverlayItem(parent), m_inputs(std::move(inputs)), m_rasters(std::move(rasters))
{
    // The item may have no view yet, so this first request can use a display scale of 1; the base
    // class asks again once the item is in a scene.
    followPose(m_inputs.motionPreview);
    requestRender();
    refresh();
}

void PreviewGraphicItem::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    followPose(m_inputs.motionPreview);
    requestRender();
    refresh();
}

QString PreviewGraphicItem::accessibleName() const
{
    return PreviewGraphicGeometry::accessibleName(m_inputs.item);
}


VideoGraphicLayout PreviewGraphicItem::layout() const
{
    return m_inputs.layout ? m_inputs.layout.value() : VideoGraphicLayout();
}

CreatorMotionPose PreviewGraphicItem::pose() const
{
    // The live pose is passed only during a recording; otherwise the pose depends on the item and
    // the time alone.
    return PreviewGraphicGeometry::pose(m_inputs.item, m_inputs.seconds,
                                        m_inputs.recordMotion ? std::optional(currentPose()) : std::nullopt);
}

PreviewGraphicRenderInput PreviewGraphicItem::renderInput() const
{
    return PreviewGraphicRenderInput::make(m_inputs.item, m_inputs.seconds, m_inputs.effects, layout(), m_inputs.size,
                                           displayScale(), m_inputs.rendersContent);
}

Geometry::Point PreviewGraphicItem::center() const
{
    return PreviewGraphicGeometry::center(m_inputs.size, layout(), pose(), m_translation);
}

Geometry::Size PreviewGraphicItem::extent() const
{
    return PreviewGraphicGeometry::extent(m_inputs.size, layout(), pose(), m_resizing);
}

double PreviewGraphicItem::shownAngle() const
{
    return PreviewItemGeometry::shownAngle(m_inputs.selected, m_inputs.previewRotation, layout().rotation,
                                           pose().rotation);
}

PreviewOverlayItem::Frame PreviewGraphicItem::frame() const
{
    return {center(), extent(), shownAngle()};
}

void PreviewGraphicItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const Frame shown = frame();
    // The raster may have been made for an earlier layout. It is stretched to the shown size and
    // shifted by the difference between the layouts: with a preview 400 wide, a raster made at x
    // 0.5 and a layout now at 0.6, the shift is 40, plus the pose and any drag in progress.
    if (m_inputs.rendersContent && m_raster) {
        const VideoGraphicLayout bound = layout();
        const CreatorMotionPose p = pose();
        const Geometry::Size size = m_inputs.size;
        const Geometry::Size stretch = PreviewGraphicGeometry::rasterScale(shown.size, size, m_rasterLayout);
        const Geometry::Size offset{m_translation.width + size.width * (bound.x - m_rasterLayout.x + p.x),
                                    m_translation.height + size.height * (bound.y - m_rasterLayout.y + p.y)};
        paintRaster(painter, *m_raster,
                    PreviewItemGeometry::rasterPlacement(size, {m_rasterLayout.x, m_rasterLayout.y}, stretch.width,
                                                         stretch.height, shown.angle, offset));
    }
    if (m_inputs.selected)
        paintSelection(painter);
    // A failed request leaves the earlier raster in place, so the symbol can appear on top of an
    // older picture.
    if (m_rasterError) {
        constexpr int side = 20;
        const QRect at(int(shown.center.x) - side / 2, int(shown.center.y) - side / 2, side, side);
        SymbolIcons::icon(warningSymbol, side, AppStyle::colors().orange).paint(painter, at);
    }
}

void PreviewGraphicItem::setManipulating(bool value)
{
    PreviewOverlayItem::setManipulating(m_inputs.manipulating, value);
}

void PreviewGraphicItem::select()
{
    if (m_inputs.select)
        m_inputs.select();
}

void PreviewGraphicItem::clicked()
{
    select();
}

void PreviewGraphicItem::dragChanged(Geometry::Size translation)
{
    // While the flag reads true, later moves of the same drag skip the claim and the selection.
    if (!(m_inputs.manipulating && m_inputs.manipulating.value())) {
        setManipulating(true);
        select();
    }
    if (!m_inputs.recordMotion) {
        // An origin without a recorder means the recording stopped during this drag; the rest of
        // the drag then changes nothing.
        if (!m_recordedOrigin) {
            m_translation = translation;
            refresh();
        }
        return;
    }
    if (!m_recordedOrigin) {
        // Taken once per gesture. Each translation is the total since the press, so poses are
        // computed from this origin and steps do not add up.
        m_recordedOrigin = currentPose();
        if (m_inputs.motionTouch)
            m_inputs.motionTouch(true);
    }
    m_inputs.recordMotion(PreviewItemGeometry::recordedMove(*m_recordedOrigin, translation, m_inputs.size));
}

void PreviewGraphicItem::dragEnded(Geometry::Size translation)
{
    // The result depends on whether the drag began as a recorded one and whether a recorder is
    // still there.
    const auto completion = CreatorMotionGestureCompletion::resolve(m_recordedOrigin, bool(m_inputs.recordMotion));
    switch (completion.kind) {
    case CreatorMotionGestureCompletion::Kind::recorded:
        m_inputs.recordMotion(PreviewItemGeometry::recordedMove(*completion.origin, translation, m_inputs.size));
        break;
    case CreatorMotionGestureCompletion::Kind::ordinary:
        if (m_inputs.layout) {
            // The layout is read again at the end, so the move applies to its current value and
            // the other fields are kept.
            VideoGraphicLayout next = m_inputs.layout.value();
            const Geometry::Point moved = PreviewItemGeometry::movedCenter({next.x, next.y}, translation, m_inputs.size);
            next.x = moved.x;
            next.y = moved.y;
            m_inputs.layout.setValue(next);
        }
        break;
    case CreatorMotionGestureCompletion::Kind::discarded:
        break;
    }
    m_recordedOrigin.reset();
    // The layout or the recording now holds the move; keeping the offset would count it twice in
    // the next paint.
    m_translation = {};
    if (m_inputs.motionTouch)
        m_inputs.motionTouch(false);
    setManipulating(false);
    refresh();
}

void PreviewGraphicItem::resizeChanged(Geometry::Size delta)
{
    setManipulating(true);
    if (m_inputs.recordMotion) {
        recordResize(delta);
    } else {
        m_resizing = delta;
        refresh();
    }
}

void PreviewGraphicItem::resizeEnded(Geometry::Size delta)
{
    // The origin is tested too, so a resize whose recording stopped midway comes here, where
    // nothing is recorded, and leaves the layout unchanged.
    if (m_inputs.recordMotion || m_resizeOrigin) {
        recordResize(delta);
        m_resizeOrigin.reset();
        if (m_inputs.motionTouch)
            m_inputs.motionTouch(false);
    } else if (m_inputs.layout) {
        m_inputs.layout.setValue(PreviewGraphicGeometry::resized(m_inputs.layout.value(), delta, m_inputs.size));
    }
    // Reset on both paths, so the next frame is sized from the layout and pose alone.
    m_resizing = {};
    setManipulating(false);
    refresh();
}

void PreviewGraphicItem::recordResize(Geometry::Size delta)
{
    if (!m_inputs.recordMotion)
        return;
    if (!m_resizeOrigin) {
        m_resizeOrigin = currentPose();
        if (m_inputs.motionTouch)
            m_inputs.motionTouch(true);
    }
    const VideoGraphicLayout bound = layout();
    // The layout's width and height are fractions of the preview: 0.25 of a preview 400 wide is
    // 100. The pose's own scale is not included here.
    const Geometry::Size drawn{m_inputs.size.width * bound.width, m_inputs.size.height * bound.height};
    m_inputs.recordMotion(PreviewItemGeometry::recordedResize(*m_resizeOrigin, delta, drawn,
                                                              PreviewGraphicGeometry::minimumSide));
}


void PreviewGraphicItem::requestRender()
{
    const PreviewGraphicRenderInput input = renderInput();
    // Position updates arrive often, and an equal input needs no new raster. This also holds after
    // a failure: another request needs a changed input.
    if (m_requested == input)
        return;
    m_requested = input;
    // With the content drawn elsewhere, a running request is stopped and the old raster and error
    // are dropped, leaving just the selection to paint.
    if (!input.rendersContent) {
        m_requests.stop();
        m_raster.reset();
        m_rasterError = false;
        update();
        emit rasterChanged();
        return;
    }
    auto source = m_rasters.graphic;
    if (!source)
        return;
    // The work holds copies of the source and the input and does not touch the item; the item's
    // state changes in the two callbacks.
    m_requests.start(
        this, [source, input](std::stop_token stop) { return source(input, std::move(stop)); },
        [this, input](std::optional<OverlayRaster> raster) {
            m_raster = std::move(raster);
            // Taken from the request, not from the current inputs, because the layout may have
            // moved on while the raster was made; paint needs the layout the picture belongs to.
            m_rasterLayout = input.layout;
            m_rasterError = false;
            refresh();
            emit rasterChanged();
        },
        [this](bool cancelled) {
            // A cancelled request says nothing about the graphic, so the raster and the error flag
            // stay as they were.
            if (cancelled)
                return;
            m_rasterError = true;
            update();
            emit rasterChanged();
        });
}

void PreviewGraphicItem::refresh()
{
    prepareGeometryChange();
    update();
    // A boundary exists only while the item is selected, and during a recording it offers the
    // corners alone.
    if (m_inputs.selected)
        placeBoundary(BoundaryPlacement{frame(), bool(m_inputs.recordMotion), false});
    else
        placeBoundary(std::nullopt);
}
