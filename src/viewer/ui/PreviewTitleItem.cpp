/*
 * Shows one title over a preview and turns the user's gestures into layout, font size, text or
 * recorded motion poses. Inputs arrive whole through the constructor or `setInputs`;
 * `requestRender` then asks for a raster if the render input changed, and `refresh` places the
 * resize boundary, tool bar, orientation control and text editor from the current state. During a
 * gesture the change lives in `m_translation` and `m_resizeScale`, which move or scale the last
 * raster, and the bindings are written when the gesture ends. While `recordMotion` is set, the
 * same gestures send poses measured from the pose held at their start. The tool bar is a child
 * item that calls back into its owner to switch between moving and turning.
 */
#include "viewer/ui/PreviewTitleItem.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"
#include "model/CreatorMotionGestureCompletion.h"
#include "platform/scene3d/FontResolver.h"
#include "render/overlays/VideoTextRaster.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/OverlayHandles.h"

#include <QApplication>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr double toolBarInset = 5;
constexpr double toolBarSpacing = 2;
constexpr double toolBarHeight = 23;
constexpr double moveButtonWidth = 25;

// Used both to measure the label in `threeDButtonWidth` and to draw it, so the button's width
// keeps matching its text.
QFont threeDButtonFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    return font;
}

// `paint` repeats the 4, 12 and 3 as offsets for the icon and label, so a change here has to be
// made there too.
double threeDButtonWidth()
{
    // Icon, gap and the label, with a little room each side.
    return 4 + 12 + 3 + QFontMetricsF(threeDButtonFont()).horizontalAdvance(QStringLiteral("3D")) + 4;
}

} // namespace

// The class is final, so the virtual calls here reach its own overrides. `refresh` is still needed
// after `requestRender`, which calls it only once bounds are known: at once when no content is
// rendered, otherwise when the raster arrives.
PreviewTitleItem::PreviewTitleItem(Inputs inputs, PreviewRasterSource rasters, QGraphicsItem* parent)
    : PreviewOverlayItem(parent), m_inputs(std::move(inputs)), m_rasters(std::move(rasters))
{
    followPose(m_inputs.motionPreview);
    requestRender();
    refresh();
}

// Both widgets are children of the view's viewport, not of this item, so they would outlive it
// without this. The `QPointer`s read null if the viewport was destroyed first, and deleting null
// does nothing.
PreviewTitleItem::~PreviewTitleItem()
{
    delete m_editor.data();
    delete m_orientationControl.data();
}

QString PreviewTitleItem::accessibleName()
{
    return tr("Move title; double-click to edit");
}

QString PreviewTitleItem::editorAccessibleName()
{
    return tr("Edit title on preview");
}

void PreviewTitleItem::setInputs(Inputs inputs)
{
    // These three transitions compare old and new inputs, so they must be read before `m_inputs`
    // is overwritten.
    const bool recordingStarted = !m_inputs.recordMotion && inputs.recordMotion;
    const bool deselected = m_inputs.selected && !inputs.selected;
    const bool otherTitle = m_inputs.item.id != inputs.item.id;
    m_inputs = std::move(inputs);
    followPose(m_inputs.motionPreview);
    if (otherTitle && m_editor) {
        delete m_editor.data();
        // With the id cleared as well, `placeEditor` builds a new editor for the new title instead
        // of reusing one bound to the old text.
        m_editorTitle = {};
    }
    // Starting a recording or losing the selection ends text editing and gives up the manipulating
    // claim, even when no editor was open.
    if ((recordingStarted || deselected) && m_editing) {
        setEditing(false);
        setManipulating(false);
    } else if (recordingStarted || deselected) {
        setManipulating(false);
    }
    requestRender();
    refresh();
}

// The published pose enters the title's geometry only while recording; otherwise the presentation
// is computed with no pose.
std::optional<CreatorMotionPose> PreviewTitleItem::recordingPose() const
{
    if (!m_inputs.recordMotion)
        return std::nullopt;
    return currentPose();
}


namespace {

VideoTextLayout boundLayout(const EditorBinding<VideoTextLayout>& layout)
{
    return layout ? layout.value() : VideoTextLayout();
}

} // namespace

// Bound text wins over the item's own text. The display scale is part of the input, so a change in
// the view's scale counts as a new render request.
PreviewTitleRenderInput PreviewTitleItem::renderInput() const
{
    const QString text = m_inputs.text ? m_inputs.text.value() : m_inputs.item.text;
    return PreviewTitleRenderInput::make(m_inputs.item, text, m_inputs.seconds, m_inputs.effects,
                                         boundLayout(m_inputs.layout), m_inputs.size, displayScale(),
                                         m_inputs.rendersContent);
}

CaptionPresentation PreviewTitleItem::presentation() const
{
    return PreviewTitleGeometry::presentation(m_inputs.item, m_inputs.seconds, recordingPose());
}

// The measured bounds belong to `m_rasterLayout`, the layout of the last raster, which can lag
// behind the bound layout; that is why both are passed. The running drag and resize are not
// included and are added by `center` and `frame`.
Geometry::Rect PreviewTitleItem::bounds() const
{
    return PreviewTitleGeometry::bounds(m_measuredBounds, m_inputs.size, boundLayout(m_inputs.layout), m_rasterLayout,
                                        presentation());
}

Geometry::Point PreviewTitleItem::center() const
{
    return PreviewTitleGeometry::center(bounds(), m_translation);
}

double PreviewTitleItem::shownAngle() const
{
    return PreviewItemGeometry::shownAngle(m_inputs.selected, m_inputs.previewRotation,
                                           boundLayout(m_inputs.layout).rotation, presentation().rotation);
}

// Measured against `bounds`, which leaves out `m_resizeScale`, so each step of a corner drag
// starts from the unscaled size and the factors do not compound.
double PreviewTitleItem::fontScale(Geometry::Size delta) const
{
    return PreviewTitleGeometry::fontScale(delta, bounds(), m_inputs.item.size);
}

// Includes the unfinished drag and resize, so the hit frame and the resize boundary follow the
// title before anything is written to the project.
PreviewOverlayItem::Frame PreviewTitleItem::frame() const
{
    const Geometry::Rect rect = bounds();
    return {PreviewTitleGeometry::center(rect, m_translation),
            PreviewTitleGeometry::frameSize(rect, m_resizeScale * presentation().scale), shownAngle()};
}

bool PreviewTitleItem::orientationMode() const
{
    return m_inputs.selected && m_inputs.showsOrientationTools && m_inputs.orientation && m_inputs.orientationActive
           && m_inputs.orientationActive.value() && !m_inputs.recordMotion;
}

// The hit frame gives way while the text editor or the orientation control is in use, so clicks
// there neither select nor drag the title.
bool PreviewTitleItem::takesHits() const
{
    return !m_editing && !orientationMode();
}

void PreviewTitleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The editor widget stands in for the title while editing, so neither the raster nor the
    // selection outline is drawn beneath it.
    if (m_editing)
        return;
    if (m_inputs.rendersContent && m_raster) {
        const CaptionPresentation p = presentation();
        const VideoTextLayout layout = boundLayout(m_inputs.layout);
        const Geometry::Size size = m_inputs.size;
        const double scale = m_resizeScale * p.scale;
        // The raster was drawn at `m_rasterLayout`, so only the difference from the current layout
        // is added. With a width of 400, a raster made at x 0.5 and a layout now at 0.6, it shifts
        // 40 points right. An old raster therefore sits in the right place until its replacement
        // arrives.
        const Geometry::Size offset{m_translation.width + size.width * (layout.x - m_rasterLayout.x + p.x),
                                    m_translation.height + size.height * (layout.y - m_rasterLayout.y + p.y)};
        paintRaster(painter, *m_raster,
                    PreviewItemGeometry::rasterPlacement(size, {m_rasterLayout.x, m_rasterLayout.y}, scale, scale,
                                                         shownAngle(), offset));
    }
    if (m_inputs.selected)
        paintSelection(painter);
}

void PreviewTitleItem::setManipulating(bool value)
{
    PreviewOverlayItem::setManipulating(m_inputs.manipulating, value);
}

void PreviewTitleItem::select()
{
    if (m_inputs.select)
        m_inputs.select();
}

void PreviewTitleItem::clicked()
{
    select();
}

void PreviewTitleItem::doubleClicked()
{
    // Text cannot be edited during a recording; the double click is ignored there.
    if (m_inputs.recordMotion)
        return;
    setManipulating(true);
    select();
    setEditing(true);
}

void PreviewTitleItem::dragChanged(Geometry::Size translation)
{
    // An origin without `recordMotion` means the recording stopped in mid-drag. The rest of that
    // drag is ignored, so it does not turn into a layout move.
    if (!m_inputs.recordMotion && m_recordedDragOrigin)
        return;
    // Once the binding reads true, later steps skip this, so the title is claimed and selected at
    // the start of the drag. With no binding it runs at every step.
    if (!(m_inputs.manipulating && m_inputs.manipulating.value())) {
        setManipulating(true);
        select();
    }
    if (!m_inputs.recordMotion) {
        m_translation = translation;
        refresh();
        return;
    }
    // The origin is taken once per drag because `translation` is the total since the press. Adding
    // totals of 10 and then 20 to a pose that already moved would give 30 instead of 20.
    if (!m_recordedDragOrigin) {
        m_recordedDragOrigin = currentPose();
        if (m_inputs.motionTouch)
            m_inputs.motionTouch(true);
    }
    m_inputs.recordMotion(PreviewItemGeometry::recordedMove(*m_recordedDragOrigin, translation, m_inputs.size));
}

void PreviewTitleItem::dragEnded(Geometry::Size translation)
{
    // The held origin and whether recording is still on together decide whether the drag ends as a
    // last recorded pose, a layout change or nothing.
    const auto completion
        = CreatorMotionGestureCompletion::resolve(m_recordedDragOrigin, bool(m_inputs.recordMotion));
    switch (completion.kind) {
    case CreatorMotionGestureCompletion::Kind::recorded:
        m_inputs.recordMotion(PreviewItemGeometry::recordedMove(*completion.origin, translation, m_inputs.size));
        break;
    case CreatorMotionGestureCompletion::Kind::ordinary:
        if (m_inputs.layout) {
            // The whole layout is read, changed in x and y and written back, so its other values,
            // such as the rotation, are kept.
            VideoTextLayout layout = m_inputs.layout.value();
            const Geometry::Point moved = PreviewItemGeometry::movedCenter({layout.x, layout.y}, translation, m_inputs.size);
            layout.x = moved.x;
            layout.y = moved.y;
            m_inputs.layout.setValue(layout);
        }
        break;
    case CreatorMotionGestureCompletion::Kind::discarded:
        break;
    }
    // An origin left behind would make `dragChanged` ignore the next drag made outside a
    // recording.
    m_recordedDragOrigin.reset();
    endGesture();
}

// Shared end of drags and corner drags. The callers write their result first, so the final
// `refresh` places the title from the new values with no leftover translation.
// `motionTouch(false)` is sent even when the gesture recorded nothing.
void PreviewTitleItem::endGesture()
{
    m_translation = {};
    if (m_inputs.motionTouch)
        m_inputs.motionTouch(false);
    setManipulating(false);
    refresh();
}

void PreviewTitleItem::resizeChanged(Geometry::Size delta)
{
    setManipulating(true);
    // Outside a recording the existing raster is only scaled, and the font size is written at the
    // end. If a recording stopped in mid-resize, the origin is still set and `recordResize`
    // returns without doing anything.
    if (!m_inputs.recordMotion && !m_recordedResizeOrigin) {
        m_resizeScale = fontScale(delta);
        refresh();
    } else {
        recordResize(delta);
    }
}

void PreviewTitleItem::resizeEnded(Geometry::Size delta)
{
    const auto completion
        = CreatorMotionGestureCompletion::resolve(m_recordedResizeOrigin, bool(m_inputs.recordMotion));
    switch (completion.kind) {
    case CreatorMotionGestureCompletion::Kind::recorded:
        recordResize(delta);
        break;
    case CreatorMotionGestureCompletion::Kind::ordinary:
        if (m_inputs.resizeFont)
            m_inputs.resizeFont(fontScale(delta) * m_inputs.item.size);
        break;
    case CreatorMotionGestureCompletion::Kind::discarded:
        break;
    }
    m_recordedResizeOrigin.reset();
    // The new font size already holds the growth; keeping the factor would enlarge the title a
    // second time.
    m_resizeScale = 1;
    endGesture();
}

// Holds the pose from the first recorded step and measures each later delta from it, as
// `dragChanged` does for moves. `motionTouch(true)` is sent once, together with taking that pose.
void PreviewTitleItem::recordResize(Geometry::Size delta)
{
    if (!m_inputs.recordMotion)
        return;
    if (!m_recordedResizeOrigin) {
        m_recordedResizeOrigin = currentPose();
        if (m_inputs.motionTouch)
            m_inputs.motionTouch(true);
    }
    m_inputs.recordMotion(PreviewItemGeometry::recordedResize(*m_recordedResizeOrigin, delta, bounds().size, 15));
}

void PreviewTitleItem::setEditing(bool editing)
{
    // Repeated calls end here. `m_editing` changes before the flush, so a nested request to stop
    // editing also returns at once.
    if (m_editing == editing)
        return;
    m_editing = editing;
    if (!editing && m_editor) {
        // Flushed before hiding, while the editor still exists and is bound to its text.
        m_editor->flush();
        m_editor->hide();
    }
    // When editing starts, this call creates the editor through `placeEditor`, so showing and
    // focusing it must come afterwards. Outside a view there is still no editor, hence the check
    // below.
    refresh();
    if (editing && m_editor) {
        m_editor->show();
        m_editor->raise();
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

void PreviewTitleItem::setOrientationActive(bool active)
{
    if (m_inputs.orientationActive)
        m_inputs.orientationActive.setValue(active);
    refresh();
}


// Compares the full render input with the last one requested, so it can be called after any change
// without repeating work. A new raster arrives later through a callback, and the old one stays on
// screen until then.
void PreviewTitleItem::requestRender()
{
    const PreviewTitleRenderInput input = renderInput();
    if (m_requested == input)
        return;
    m_requested = input;
    // Without content there is nothing to wait for: running requests are stopped and the bounds
    // are measured directly, so the title still has a frame to click and drag.
    if (!input.rendersContent) {
        m_requests.stop();
        m_raster.reset();
        m_rasterLayout = input.layout;
        m_measuredBounds = VideoTextRaster::bounds(input.item, input.size, input.layout);
        refresh();
        emit rasterChanged();
        return;
    }
    auto source = m_rasters.title;
    if (!source)
        return;
    m_requests.start(
        this, [source, input](std::stop_token stop) { return source(input, std::move(stop)); },
        [this, input](std::optional<OverlayRaster> raster) {
            m_raster = std::move(raster);
            // Layout and bounds come from the input that was rendered, not from `m_inputs`, which
            // may have changed since. `paint` relies on this pairing to work out its offset.
            m_rasterLayout = input.layout;
            m_measuredBounds = VideoTextRaster::bounds(input.item, input.size, input.layout);
            refresh();
            emit rasterChanged();
        },
        [](bool) {});
}

// Brings the item and everything attached to it in line with the current state, and is called
// after each change. It creates and removes the tool bar itself, so callers only change state.
void PreviewTitleItem::refresh()
{
    prepareGeometryChange();
    update();
    const bool selected = m_inputs.selected;
    if (selected && !orientationMode() && !m_editing)
        placeBoundary(BoundaryPlacement{frame(), true, true});
    else
        placeBoundary(std::nullopt);

    const bool tools = selected && !m_editing && m_inputs.showsOrientationTools && m_inputs.orientation
                       && !m_inputs.recordMotion;
    if (tools && !m_toolBar)
        m_toolBar = new PreviewTitleToolBar(this);
    if (!tools && m_toolBar) {
        // Its own button may be what asked for this.
        m_toolBar->hide();
        m_toolBar->deleteLater();
        // Cleared at once, so a later refresh can make a new bar while the old one waits for the
        // event loop to delete it.
        m_toolBar = nullptr;
    }
    if (m_toolBar) {
        const Geometry::Point c = center();
        const double w = m_inputs.size.width;
        const double h = m_inputs.size.height;
        // Keeps the bar's centre at least 48 points from the sides: in a preview 320 wide, a title
        // centred at 300 gets its bar at 272. The inner maximum keeps the upper limit from falling
        // below the lower one, so previews narrower than 96 use 48. The vertical limits work the
        // same way with 16.
        const double x = std::min(std::max(c.x, 48.0), std::max(w - 48, 48.0));
        double y = std::min(std::max(bounds().maxY() + 22, 16.0), std::max(h - 16, 16.0));
        const QRectF bar = m_toolBar->boundingRect();
        if (m_inputs.orientationActive && m_inputs.orientationActive.value() && m_inputs.makeOrientationControl) {
            // The round control over the title would cover the bar's buttons: the bar goes below
            // it, or above it where the preview ends first.
            const double reach = orientationDiameter() / 2 + 4 + bar.height() / 2;
            // For a preview 320 by 200 the control is 120 across and `reach` is 60 + 4 + 11.5 =
            // 75.5. A title centred at y 100 puts the bar at 175.5 or lower, within the limit of
            // 184. One centred at 150 would need 225.5, so the bar goes above, at 74.5. If neither
            // side has room, the earlier position stays.
            if (c.y + reach <= h - 16)
                y = std::max(y, c.y + reach);
            else if (c.y - reach >= 16)
                y = c.y - reach;
        }
        m_toolBar->setPos(x - bar.width() / 2, y - bar.height() / 2);
        m_toolBar->update();
    }
    // Must follow the tool bar step, because the control is shown only while `m_toolBar` exists.
    placeOrientationControl();
    placeEditor();
}

void PreviewTitleItem::placeEditor()
{
    QGraphicsView* shown = view();
    if (!m_editing || !shown) {
        if (m_editor)
            m_editor->hide();
        return;
    }
    const double w = m_inputs.size.width;
    const double h = m_inputs.size.height;
    // Plain 14-point application font, used when the title's own font cannot be resolved.
    QFont font = QApplication::font();
    font.setPointSizeF(14);
    if (std::optional<QFont> named = FontResolver::resolve(m_inputs.item.font)) {
        font = *named;
        font.setPointSizeF(PreviewTitleGeometry::editorPointSize(m_inputs.item.size, {w, h}));
    }
    // Holds the item weakly, so a finish that comes after the item is gone does nothing.
    auto finish = [item = QPointer<PreviewTitleItem>(this)] {
        if (!item)
            return;
        item->setEditing(false);
        item->setManipulating(false);
    };
    // Refreshes happen while the user types, so the editor is kept for the same title and rebuilt
    // only when the id differs.
    if (m_editor && m_editorTitle == m_inputs.item.id) {
        m_editor->update(m_inputs.text, font, finish);
    } else {
        delete m_editor.data();
        m_editor = new BufferedTitleInput(m_inputs.text, BufferedTitleInput::Form::inlined, font, finish,
                                          shown->viewport());
        m_editorTitle = m_inputs.item.id;
        m_editor->setAccessibleName(editorAccessibleName());
    }
    const Geometry::Rect rect = bounds();
    // At least 60 wide, so an empty or very short title still leaves room to type.
    const int width = int(std::ceil(std::max(rect.size.width, 60.0)));
    QTextDocument* document = m_editor->textView()->document();
    // The wrap width has to be set before the height is read, because the document's height
    // depends on where its lines break. A width of 124 with a frame of 1 leaves 122 for text.
    document->setTextWidth(width - 2 * m_editor->textView()->frameWidth());
    const int height = int(std::ceil(document->size().height())) + 2 * m_editor->textView()->frameWidth();
    // The editor is a child of the viewport, so the scene position is mapped to viewport
    // coordinates.
    const QPoint middle = shown->mapFromScene(mapToScene(QPointF(rect.midX(), rect.midY())));
    m_editor->setGeometry(middle.x() - width / 2, middle.y() - height / 2, width, height);
    if (!m_editor->isVisible()) {
        m_editor->show();
        m_editor->raise();
    }
}

double PreviewTitleItem::orientationDiameter() const
{
    return std::min(std::max(0.45 * m_inputs.size.width, 84.0), 120.0);
}

// Creates, moves or deletes the round control as needed. Deleting it also clears the `QPointer`,
// so the next wanted refresh makes a new one.
void PreviewTitleItem::placeOrientationControl()
{
    QGraphicsView* shown = view();
    const bool wanted = m_toolBar && m_inputs.orientationActive && m_inputs.orientationActive.value() && shown
                        && m_inputs.makeOrientationControl;
    if (!wanted) {
        delete m_orientationControl.data();
        return;
    }
    if (!m_orientationControl) {
        // Reading `orientation` needs no check here: `refresh` keeps a tool bar only while it is
        // set, and `wanted` requires the bar.
        m_orientationControl = m_inputs.makeOrientationControl(
            *m_inputs.orientation, orientationDiameter(),
            [item = QPointer<PreviewTitleItem>(this)](bool editing) {
                if (!item)
                    return;
                // Both the start and the end of a turn update the manipulating state, but only the
                // start selects the title.
                item->setManipulating(editing);
                if (editing)
                    item->select();
            },
            shown->viewport());
        // A factory may return no widget; nothing is placed then, and the next refresh asks again.
        if (!m_orientationControl)
            return;
        m_orientationControl->show();
    }
    const Geometry::Point c = center();
    const QPoint middle = shown->mapFromScene(mapToScene(QPointF(c.x, c.y)));
    const QSize size = m_orientationControl->size();
    m_orientationControl->move(middle.x() - size.width() / 2, middle.y() - size.height() / 2);
}

// ---- tool bar ----

PreviewTitleToolBar::PreviewTitleToolBar(PreviewTitleItem* owner) : QGraphicsObject(owner), m_owner(owner)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    // Above sibling items left at the default z value of 0.
    setZValue(2);
}

void PreviewTitleToolBar::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Splits the bar at the 3D button's left edge, x 32, so the gap and insets also show help,
    // although clicks there do nothing.
    const Button over = event->pos().x() < localRect(Button::rotate3D).left() ? Button::moveAndResize : Button::rotate3D;
    setToolTip(helpText(over));
}

QString PreviewTitleToolBar::accessibleName(Button button)
{
    return button == Button::moveAndResize ? tr("Move and resize selected title")
                                           : tr("Rotate selected 3D title on canvas");
}

QString PreviewTitleToolBar::helpText(Button button)
{
    return button == Button::moveAndResize ? tr("Move and resize the title")
                                           : tr("Drag the center ball to tilt and turn. Drag its outer ring to roll.");
}

// In the bar's own coordinates, shared by painting, hovering and hit tests. The move button spans
// x 5 to 30 and the 3D button starts at 32, after the 2-point gap.
QRectF PreviewTitleToolBar::localRect(Button button) const
{
    if (button == Button::moveAndResize)
        return {toolBarInset, 0, moveButtonWidth, toolBarHeight};
    return {toolBarInset + moveButtonWidth + toolBarSpacing, 0, threeDButtonWidth(), toolBarHeight};
}

QRectF PreviewTitleToolBar::buttonRect(Button button) const
{
    return mapRectToScene(localRect(button));
}

QRectF PreviewTitleToolBar::boundingRect() const
{
    return {0, 0, localRect(Button::rotate3D).right() + toolBarInset, toolBarHeight};
}

void PreviewTitleToolBar::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const AppStyle::Colors& colors = AppStyle::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor background = colors.window;
    background.setAlphaF(0.94f);
    QColor outline = colors.text;
    outline.setAlphaF(0.16f);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(background);
    // The half-point inset keeps the 1-wide outline, which is centred on its path, inside
    // `boundingRect`.
    painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    // The accent colour marks the active mode: the 3D button while orienting, the move button
    // otherwise.
    const bool orienting = m_owner->m_inputs.orientationActive && m_owner->m_inputs.orientationActive.value();
    const QColor moveColor = orienting ? colors.secondaryText : colors.accent;
    const QColor threeDColor = orienting ? colors.accent : colors.secondaryText;

    const QRectF move = localRect(Button::moveAndResize);
    SymbolIcons::icon(QStringLiteral("arrow.up.left.and.arrow.down.right"), 14, moveColor)
        .paint(painter, QRectF(move.center() - QPointF(7, 7), QSizeF(14, 14)).toRect());

    const QRectF threeD = localRect(Button::rotate3D);
    SymbolIcons::icon(QStringLiteral("rotate.3d"), 12, threeDColor)
        .paint(painter, QRect(int(threeD.left() + 4), int(threeD.center().y() - 6), 12, 12));
    painter->setFont(threeDButtonFont());
    painter->setPen(threeDColor);
    painter->drawText(threeD.adjusted(4 + 12 + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("3D"));
    painter->restore();
}

void PreviewTitleToolBar::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // An ignored press would go to the item beneath, and the bar would never receive the release
    // that triggers its buttons.
    event->accept();
}

// The button under the release point acts, wherever the press began; a release on the gap or
// outside the buttons does nothing.
void PreviewTitleToolBar::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = event->pos();
    // The owner may remove the bar while it handles the button.
    QPointer<PreviewTitleItem> owner(m_owner);
    if (localRect(Button::moveAndResize).contains(at)) {
        owner->setOrientationActive(false);
    } else if (localRect(Button::rotate3D).contains(at)) {
        owner->select();
        // `select` runs a callback from the host that may delete the title, so the weak pointer is
        // checked again before it is used.
        if (owner)
            owner->setOrientationActive(true);
    }
}
