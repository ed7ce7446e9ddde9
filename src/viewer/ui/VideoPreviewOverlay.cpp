/*
 * Keeps a graphics scene in step with the host's design and the given inputs. A change to either
 * queues one rebuild, which creates, updates or retires an item per showing element and then
 * places the rotation knob. The items are handed bindings and callbacks; a write through a design
 * binding fetches the host's design afresh, changes one element for the current profile and hands
 * the whole design back. A turn of the knob lives in a draft angle that items and knob show, and
 * reaches the design when the drag ends.
 */
#include "viewer/ui/VideoPreviewOverlay.h"

#include "render/overlays/VideoTextRaster.h"
#include "viewer/OverlayMotionRecorder.h"
#include "viewer/PreviewHitTesting.h"
#include "viewer/ui/BufferedTitleInput.h"
#include "viewer/ui/OverlayHandles.h"
#include "viewer/ui/PreviewGraphicItem.h"
#include "viewer/ui/PreviewTitleItem.h"

#include <QGraphicsScene>

namespace {

const QString sharedKey = QStringLiteral("shared");

// The layers lie 1 apart while rebuild adds less than 0.001 inside a layer, so a graphic cannot
// rise above a title.
constexpr double graphicLayer = 0;
constexpr double titleLayer = 1;
constexpr double knobLayer = 2;

template <typename Element>
std::optional<Element> byID(const QList<Element>& elements, const QUuid& id)
{
    for (const Element& element : elements) {
        if (element.id == id)
            return element;
    }
    return std::nullopt;
}

// The profile's own layout wins, then the one under the shared key, then a default-built layout.
template <typename Layout>
Layout placement(const QMap<QString, Layout>& layouts, const QString& profileID)
{
    if (const auto found = layouts.find(profileID); found != layouts.end())
        return *found;
    return layouts.value(sharedKey, Layout());
}

// Takes an item out of the scene; it goes once the event that may be running in it returned.
void retire(QGraphicsObject* item)
{
    // Removal hides the item at once and ends the scene's ownership, so deleteLater is the one
    // deletion left.
    if (QGraphicsScene* scene = item->scene())
        scene->removeItem(item);
    item->deleteLater();
}

void setTakesPointer(QGraphicsObject* item, bool takes)
{
    // Both settings are needed: Qt discards a press on a disabled item that accepts the button,
    // while one that accepts no buttons lets the press through to the items beneath.
    item->setAcceptedMouseButtons(takes ? Qt::LeftButton : Qt::NoButton);
    item->setEnabled(takes);
}

} // namespace

VideoPreviewOverlay::VideoPreviewOverlay(ViewerHost& host, Inputs inputs, PreviewRasterSource rasters, QWidget* parent)
    : QGraphicsView(parent), m_host(host), m_inputs(std::move(inputs)), m_rasters(std::move(rasters)),
      m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    // A canvas: a click gives it the keys (editing a title in place); Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QStringLiteral("Titles and graphics over the preview"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setStyleSheet(QStringLiteral("background: transparent"));
    // View and viewport both have to leave their background unpainted, or the preview beneath
    // would be covered.
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    connect(&m_host, &ViewerHost::designChanged, this, &VideoPreviewOverlay::scheduleRebuild);
    // The first build runs directly, so the items exist when the constructor returns; later ones
    // go through the queue.
    rebuild();
}

VideoPreviewOverlay::~VideoPreviewOverlay()
{
    // The items may still write the manipulating flag as they go; the host outlives them.
    m_scene->clear();
}

void VideoPreviewOverlay::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    scheduleRebuild();
}

void VideoPreviewOverlay::scheduleRebuild()
{
    // Several changes in one turn of the event loop share one rebuild.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // Queuing lets an item's handler finish before its inputs are replaced or the item is retired.
    // The call is bound to this view, so Qt drops it if the view is destroyed first.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

bool VideoPreviewOverlay::recorderActive() const
{
    return m_inputs.motionRecorder && m_inputs.motionRecorder->active();
}

// The getter answers from the graphic captured here, so its value stays the same after a write
// until a rebuild hands out a new binding. The setter starts from the host's design at the time of
// the call, which keeps edits made in between.
EditorBinding<VideoGraphicLayout> VideoPreviewOverlay::layout(const VideoGraphic& graphic) const
{
    // The closures hold the host and not the overlay, so a binding may outlive this view but not
    // the host.
    ViewerHost* host = &m_host;
    const QString profileID = m_inputs.profileID;
    return {[graphic, profileID] { return placement(graphic.layouts, profileID); },
            [host, graphic, profileID](const VideoGraphicLayout& value) {
                VideoDesign next = host->design();
                // The placements of the other outputs as the project holds them now, not as the
                // element was drawn (which may be a movement draft).
                const std::optional<VideoGraphic> current = byID(next.graphics, graphic.id);
                // If the project no longer holds the graphic, the layouts captured with it are
                // used.
                QMap<QString, VideoGraphicLayout> layouts
                    = current ? current->resolved(next.destination(profileID)).layouts : graphic.layouts;
                // Replaces just this profile's entry; the other entries go back as they were
                // resolved.
                layouts.insert(profileID, value);
                next.setGraphic(graphic.id, &VideoGraphic::layouts, layouts, profileID);
                host->writeDesign(next);
            }};
}

// Works like the graphic's binding, with a captured getter and a fresh design for the setter, but
// leaves merging the layout to the design's title group call.
EditorBinding<VideoTextLayout> VideoPreviewOverlay::titleLayout(const VideoTitle& title) const
{
    ViewerHost* host = &m_host;
    const QString profileID = m_inputs.profileID;
    return {[title, profileID] { return placement(title.layouts, profileID); },
            [host, id = title.id, profileID](const VideoTextLayout& value) {
                VideoDesign next = host->design();
                next.setTitleGroupLayout(id, value, profileID);
                host->writeDesign(next);
            }};
}

namespace {

// The title as the output shows it now; the given one when the project no longer holds it.
VideoTitle shownTitle(const VideoDesign& design, const VideoTitle& built, const QString& profileID)
{
    const std::optional<VideoTitle> current = byID(design.titles, built.id);
    return current ? current->resolved(design.destination(profileID)) : built;
}

} // namespace

EditorBinding<QString> VideoPreviewOverlay::titleText(const VideoTitle& title) const
{
    ViewerHost* host = &m_host;
    const QString profileID = m_inputs.profileID;
    // Unlike the layout getters, this one asks the host on each call, so new text is seen without
    // waiting for a rebuild.
    return {[host, title, profileID] { return shownTitle(host->design(), title, profileID).text; },
            [host, id = title.id, profileID](const QString& value) {
                VideoDesign next = host->design();
                next.setTitle(id, &VideoTitle::text, value, profileID);
                host->writeDesign(next);
            }};
}

EditorBinding<Creator3DTextConfiguration> VideoPreviewOverlay::titleOrientation(const VideoTitle& title) const
{
    ViewerHost* host = &m_host;
    const QString profileID = m_inputs.profileID;
    return {[host, title, profileID] {
                const VideoTitle shown = shownTitle(host->design(), title, profileID);
                // The project's current value comes first, then the one the title had when the
                // binding was made, then a default configuration.
                if (shown.threeD)
                    return *shown.threeD;
                return title.threeD.value_or(Creator3DTextConfiguration());
            },
            [host, id = title.id, profileID](const Creator3DTextConfiguration& value) {
                VideoDesign next = host->design();
                next.setTitle(id, &VideoTitle::threeD, std::optional(value), profileID);
                host->writeDesign(next);
            }};
}

// Chooses how an item previews and records movement. A recorder that affects the item takes
// precedence; otherwise the item gets the frame preview, and a record callback just when it is the
// one being frame edited. `current` is the project's design, not the movement draft.
VideoPreviewOverlay::Motion VideoPreviewOverlay::motion(const CreatorMotionItem& item, const VideoDesign& current) const
{
    OverlayMotionRecorder* recorder = m_inputs.motionRecorder;
    Motion result;
    result.recorded = recorder && recorder->affects(item, m_inputs.profileID, current);
    if (result.recorded) {
        result.preview = recorder->preview();
        const std::optional<VideoDestination> destination = current.destination(m_inputs.profileID);
        result.previewMotion = [recorder, destination, item](const CreatorMotionPose& pose) {
            // Without a destination, or when the recorder has no pose to offer, the pose passes
            // through unchanged.
            if (destination) {
                if (const std::optional<CreatorMotionPose> shown = recorder->previewPose(pose, *destination, item))
                    return *shown;
            }
            return pose;
        };
        // This closure is set even if the inputs have no recordMotion, so the test for an empty
        // callback happens inside it.
        result.record = [record = m_inputs.recordMotion, item](const CreatorMotionPose& pose) {
            if (record)
                record(pose, item);
        };
        return result;
    }
    // Frame editing needs a paused preview and an idle recorder; the frame preview on the next
    // line is handed over regardless.
    const bool frameEdited = m_inputs.frameEditingItem == item && !m_inputs.isPlaying && !recorderActive();
    result.preview = m_inputs.frameMotionPreview;
    if (frameEdited)
        result.record = m_inputs.frameMotionChanged;
    return result;
}

std::function<void()> VideoPreviewOverlay::selectAction(const VideoTimelineSelection& item) const
{
    // The callbacks are copied as they stand at this rebuild. onSelect runs before the selection
    // is written, and either may be empty.
    return [onSelect = m_inputs.onSelect, selection = m_inputs.selection, item] {
        if (onSelect)
            onSelect();
        if (selection)
            selection.setValue(item);
    };
}

void VideoPreviewOverlay::rebuild()
{
    // Cleared first, so that a change arriving during this rebuild can queue another.
    m_rebuildQueued = false;
    const Geometry::Size size = m_inputs.size;
    m_scene->setSceneRect(0, 0, size.width, size.height);

    const ViewerHost::Selection selection = m_inputs.selection ? m_inputs.selection.value() : std::nullopt;
    // The draft is a bare angle with no element id; kept across a selection change, it would
    // appear on the knob of the newly selected element.
    if (selection != m_lastSelection) {
        m_lastSelection = selection;
        m_rotationDraft.reset();
        m_orientationTitleID.reset();
    }
    // Closes the orientation tools on the step from paused to playing, not on each rebuild during
    // playback.
    if (m_inputs.isPlaying && !m_wasPlaying)
        m_orientationTitleID.reset();
    m_wasPlaying = m_inputs.isPlaying;

    const VideoDesign current = m_host.design();
    // Elements and their order come from the movement draft when there is one, while effects,
    // recording and the knob use the project's own design.
    const VideoDesign& source = m_inputs.renderedDesign ? *m_inputs.renderedDesign : current;
    const bool active = recorderActive();
    // Items leave out their content when the frames already show it, since it would appear twice.
    // An active recorder makes them draw it again.
    const bool rendersContent = !m_inputs.compositedContent || active;
    // While the recorder is active, elements it does not affect let the pointer through.
    const auto takesPointer = [&](const Motion& wiring) { return !active || wiring.recorded; };

    QList<QUuid> graphicOrder;
    const QList<VideoGraphic> graphics = source.visibleGraphics(m_inputs.profileID);
    for (const VideoGraphic& graphic : graphics) {
        // A skipped element does not enter graphicOrder, so an item it still has is retired
        // further down.
        if (!PreviewHitTesting::showsAt(graphic.start, graphic.end, m_inputs.position))
            continue;
        const CreatorMotionItem item = CreatorMotionItem::graphic(graphic.id);
        const Motion wiring = motion(item, current);
        PreviewGraphicItem::Inputs inputs;
        inputs.item = graphic;
        inputs.effects = current.graphicsTrackEffects;
        inputs.seconds = m_inputs.position;
        inputs.layout = layout(graphic);
        inputs.size = size;
        inputs.selected = selection == item.selection();
        inputs.manipulating = m_inputs.manipulating;
        inputs.previewRotation = m_rotationDraft;
        inputs.motionPreview = wiring.preview;
        inputs.previewMotion = wiring.previewMotion;
        inputs.recordMotion = wiring.record;
        inputs.motionTouch = m_inputs.motionTouch;
        inputs.rendersContent = rendersContent;
        inputs.select = selectAction(item.selection());
        // An existing item gets new inputs instead of being replaced, so a drag in progress in it
        // can go on through a rebuild.
        PreviewGraphicItem* shown = m_graphics.value(graphic.id);
        if (shown) {
            shown->setInputs(std::move(inputs));
        } else {
            shown = new PreviewGraphicItem(std::move(inputs), m_rasters);
            m_scene->addItem(shown);
            m_graphics.insert(graphic.id, shown);
        }
        // The order list still holds just the earlier items here. With four visible graphics, the
        // third one shown gets 0.001 * 2 / 4 = 0.0005 above its layer.
        shown->setZValue(graphicLayer + 0.001 * double(graphicOrder.size()) / double(graphics.size()));
        setTakesPointer(shown, takesPointer(wiring));
        graphicOrder.append(graphic.id);
    }

    QList<QUuid> titleOrder;
    const QList<VideoTitle> titles = source.visibleTitles(m_inputs.profileID);
    for (const VideoTitle& title : titles) {
        if (!PreviewHitTesting::showsAt(title.start, title.end, m_inputs.position))
            continue;
        const CreatorMotionItem item = CreatorMotionItem::title(title.id);
        const Motion wiring = motion(item, current);
        PreviewTitleItem::Inputs inputs;
        inputs.item = title;
        inputs.seconds = m_inputs.position;
        inputs.effects = current.titleEffects(title.id);
        inputs.layout = titleLayout(title);
        inputs.text = titleText(title);
        // The profile and the whole-sequence choice are fixed at this rebuild, but the design is
        // fetched when the size is written.
        inputs.resizeFont = [host = &m_host, id = title.id, profileID = m_inputs.profileID,
                             whole = m_inputs.captionWholeSequence](double points) {
            VideoDesign next = host->design();
            next.setTitleGroupAppearance(id, &VideoTitle::size, points, profileID, whole);
            host->writeDesign(next);
        };
        inputs.size = size;
        inputs.selected = selection == item.selection();
        inputs.manipulating = m_inputs.manipulating;
        inputs.previewRotation = m_rotationDraft;
        inputs.motionPreview = wiring.preview;
        inputs.previewMotion = wiring.previewMotion;
        inputs.recordMotion = wiring.record;
        inputs.motionTouch = m_inputs.motionTouch;
        // A flat title or a caption keeps an unset orientation binding; a title whose caption flag
        // is missing counts as no caption.
        if (title.threeD && !title.isCaption.value_or(false))
            inputs.orientation = titleOrientation(title);
        // Copies of these closures may be called after the view has gone, so they hold a guarded
        // pointer that turns null.
        QPointer<VideoPreviewOverlay> self(this);
        inputs.orientationActive = {[self, id = title.id] { return self && self->m_orientationTitleID == id; },
                                    [self, id = title.id](const bool& on) {
                                        if (!self)
                                            return;
                                        // One id is held for the whole overlay, so switching the
                                        // tools on for one title switches them off for another.
                                        if (on)
                                            self->m_orientationTitleID = id;
                                        else
                                            self->m_orientationTitleID.reset();
                                        // The call may come from inside a title item, whose inputs
                                        // an immediate rebuild would replace while it runs.
                                        self->scheduleRebuild();
                                    }};
        inputs.showsOrientationTools = !m_inputs.isPlaying && !active;
        inputs.rendersContent = rendersContent;
        inputs.select = selectAction(item.selection());
        inputs.makeOrientationControl = m_host.orientationControlFactory();
        PreviewTitleItem* shown = m_titles.value(title.id);
        if (shown) {
            shown->setInputs(std::move(inputs));
        } else {
            shown = new PreviewTitleItem(std::move(inputs), m_rasters);
            m_scene->addItem(shown);
            m_titles.insert(title.id, shown);
        }
        shown->setZValue(titleLayer + 0.001 * double(titleOrder.size()) / double(titles.size()));
        setTakesPointer(shown, takesPointer(wiring));
        titleOrder.append(title.id);
    }

    // Retires the items whose element was deleted, hidden or left the playhead. erase returns the
    // next position, so the iterator is advanced by hand just for the items that stay.
    for (auto it = m_graphics.begin(); it != m_graphics.end();) {
        if (graphicOrder.contains(it.key())) {
            ++it;
            continue;
        }
        retire(it.value());
        it = m_graphics.erase(it);
    }
    for (auto it = m_titles.begin(); it != m_titles.end();) {
        if (titleOrder.contains(it.key())) {
            ++it;
            continue;
        }
        retire(it.value());
        it = m_titles.erase(it);
    }
    m_graphicOrder = graphicOrder;
    m_titleOrder = titleOrder;

    // Comes last because it depends on the selection, draft angle and orientation title settled
    // above.
    placeKnob(current, selection);
}

// Shows one knob for the selected element, or none. Recording, frame editing and open orientation
// tools hide it, as does an element that is not visible at the playhead.
void VideoPreviewOverlay::placeKnob(const VideoDesign& current, const ViewerHost::Selection& selection)
{
    const Geometry::Size size = m_inputs.size;
    std::optional<OverlayRotationHandle::Value> value;
    std::function<void(double)> write;
    if (!recorderActive() && !m_inputs.frameEditingItem && !m_orientationTitleID && selection) {
        if (selection->kind == VideoTimelineSelection::Kind::graphic) {
            const std::optional<VideoGraphic> graphic = byID(current.visibleGraphics(m_inputs.profileID), selection->id);
            if (graphic && PreviewHitTesting::showsAt(graphic->start, graphic->end, m_inputs.position)) {
                const EditorBinding<VideoGraphicLayout> binding = layout(*graphic);
                const VideoGraphicLayout placed = binding.value();
                // Layouts are fractions of the preview. In an 800x400 preview, a graphic at 0.5,
                // 0.5 with height 0.25 puts the centre at 400, 200 and the distance at 0.25 * 400
                // * 0.5 + 20 = 70.
                value = OverlayRotationHandle::Value{{placed.x * size.width, placed.y * size.height},
                                                     placed.height * size.height * 0.5 + 20,
                                                     m_rotationDraft.value_or(placed.rotation),
                                                     {},
                                                     {}};
                // Starts from the placement captured in this binding and changes the angle alone,
                // so position and size are written back as they were at this rebuild.
                write = [binding](double angle) {
                    VideoGraphicLayout turned = binding.value();
                    turned.rotation = angle;
                    binding.setValue(turned);
                };
            }
        } else if (selection->kind == VideoTimelineSelection::Kind::title) {
            const std::optional<VideoTitle> title = byID(current.visibleTitles(m_inputs.profileID), selection->id);
            if (title && PreviewHitTesting::showsAt(title->start, title->end, m_inputs.position)) {
                const EditorBinding<VideoTextLayout> binding = titleLayout(*title);
                const VideoTextLayout placed = binding.value();
                const Geometry::Point anchor{placed.x * size.width, placed.y * size.height};
                // Without text bounds, a 40x20 box centred on the anchor stands in, which gives a
                // distance of 10 + 20 = 30.
                const Geometry::Rect text = VideoTextRaster::bounds(*title, size, placed)
                                                .value_or(Geometry::Rect{{anchor.x - 20, anchor.y - 10}, {40, 20}});
                // The knob turns about the middle of the text box, which need not be the anchor.
                value = OverlayRotationHandle::Value{{text.midX(), text.midY()},
                                                     text.size.height * 0.5 + 20,
                                                     m_rotationDraft.value_or(placed.rotation),
                                                     {},
                                                     {}};
                write = [binding](double angle) {
                    VideoTextLayout turned = binding.value();
                    turned.rotation = angle;
                    binding.setValue(turned);
                };
            }
        }
    }
    // The pointer is cleared along with the knob, as deleteLater would leave it dangling for the
    // next call.
    if (!value) {
        if (m_knob) {
            retire(m_knob);
            m_knob = nullptr;
        }
        return;
    }
    QPointer<VideoPreviewOverlay> self(this);
    // A drag step changes the draft and the manipulating flag but not the design, so a whole turn
    // costs one design write.
    value->changed = [self](double angle) {
        if (!self)
            return;
        self->m_rotationDraft = angle;
        if (self->m_inputs.manipulating)
            self->m_inputs.manipulating.setValue(true);
        self->scheduleRebuild();
    };
    // `write` is set wherever `value` is, so it is not empty here. The rebuild is queued and finds
    // the angle written and the draft gone.
    value->ended = [self, write](double angle) {
        if (!self)
            return;
        write(angle);
        self->m_rotationDraft.reset();
        if (self->m_inputs.manipulating)
            self->m_inputs.manipulating.setValue(false);
        self->scheduleRebuild();
    };
    // Each drag step leads back here through a rebuild; creating a new knob would cut off the drag
    // that is under way.
    if (m_knob) {
        m_knob->setValue(std::move(*value));
    } else {
        m_knob = new OverlayRotationHandle(std::move(*value));
        m_knob->setZValue(knobLayer);
        m_scene->addItem(m_knob);
    }
}
