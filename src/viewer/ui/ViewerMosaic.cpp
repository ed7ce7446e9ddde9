/*
 * Shows the preview groups as a horizontally scrolling row of columns, each a narrow strip when
 * collapsed or tabs, a picture tile and a button bar when expanded. Host signals drive it: the
 * mosaic matches its columns to the displayed groups, a column rebuilds or refreshes itself, and a
 * tile re-reads host and controller to update its stacked layers. Input goes back through the
 * host, whose signals bring the result round again. Widths are worked out for all columns together
 * and may be animated, during which a tile keeps its size. Replaced widgets are hidden and freed
 * later, since one of them may have caused the change.
 */
#include "viewer/ui/ViewerMosaic.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "settings/ui/CreatorSafeAreaGuide.h"
#include "ui/SymbolIcons.h"
#include "base/EnumRaw.h"
#include "base/UserDefaultsNotifier.h"
#include "controller/VideoEditorControllerInterface.h"
#include "effects/CreatorGuidedGeometry.h"
#include "viewer/MosaicLayout.h"
#include "viewer/FramingSession.h"
#include "viewer/PreviewHitTesting.h"
#include "viewer/PreviewOverlayActions.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/FootagePanControl.h"
#include "viewer/ui/FootagePanView.h"
#include "viewer/ui/FormatLinkControl.h"
#include "viewer/ui/FramingImageSurface.h"
#include "viewer/ui/PlatformTabs.h"
#include "viewer/ui/PreviewDragHandle.h"
#include "viewer/ui/PreviewOverlayFrame.h"
#include "viewer/ui/TimelinePlayerSurface.h"

#include <algorithm>
#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

// Shape of the tile on the reference canvas, whatever the output's own proportions are.
constexpr double canvasAspect = 16.0 / 9.0;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A host without a controller counts as not playing.
bool playing(const ViewerHost& host)
{
    const VideoEditorControllerInterface* controller = host.controller();
    return controller && controller->playing();
}

// Null both without a controller and when the controller has no player for this profile;
// PreviewTile::sync() shows the placeholder in either case.
std::shared_ptr<MediaPlayer> playerFor(const ViewerHost& host, const QString& profileID)
{
    const VideoEditorControllerInterface* controller = host.controller();
    return controller ? controller->players().value(profileID) : nullptr;
}

QString aspectText(const VideoPreviewGroup& group)
{
    return rawValue(group.settings.aspect);
}

// The select button's width for a label: the icon, the text beside it and the button's padding.
int selectWidth(const QToolButton* button, const QString& label)
{
    // An empty label also drops the 4-pixel gap, so selectWidth(button, {}) is the button's fixed
    // part. With a 16-pixel icon and 100 pixels of text the width is 16 + 104 + 12 = 132; without
    // text it is 28.
    const int text = label.isEmpty() ? 0 : 4 + button->fontMetrics().horizontalAdvance(label);
    return button->iconSize().width() + text + 12;
}

QToolButton* barButton(const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol, 14));
    button->setFixedSize(22, 22);
    return button;
}

void setFilled(QToolButton* button, bool filled)
{
    // HexArgb keeps the 30 % alpha in the colour's name, which the default format would drop.
    // Clearing the style sheet takes the fill away again.
    const QColor fill = withAlpha(AppStyle::colors().accent, 0.3);
    button->setStyleSheet(filled ? QStringLiteral("QToolButton { background: %1; border-radius: 4px; }")
                                       .arg(fill.name(QColor::HexArgb))
                                 : QString());
}

// The single-tap layer of a tile: a press and release without a drag selects under the point.
class TapLayer final : public QWidget {
public:
    TapLayer(ViewerHost& host, QString profileID, QWidget* parent)
        : QWidget(parent), m_host(host), m_profileID(std::move(profileID))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Remembered for the distance check on release. Accepting the press makes this layer
        // receive the matching release instead of passing the event on to the tile.
        m_press = event->position();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The Manhattan length adds both axes: 2 pixels right and 2 down make 4 and still count as
        // a tap, 3 and 2 make 5 and do not.
        if (event->button() != Qt::LeftButton || (event->position() - m_press).manhattanLength() > 4)
            return;
        // The point goes along with the layer's size, both in the layer's own pixels, so the hit
        // test can relate one to the other.
        PreviewOverlayActions::selectPreviewClip(m_host, {event->position().x(), event->position().y()}, m_profileID,
                                                 {double(width()), double(height())});
    }

private:
    ViewerHost& m_host;
    QString m_profileID;
    QPointF m_press;
};

} // namespace

// ---- tile ----

PreviewTile::PreviewTile(ViewerHost& host, VideoOutputProfile profile, QSize size, QWidget* parent)
    : QWidget(parent), m_host(host), m_profile(std::move(profile))
{
    // The size holds for the tile's whole life. The layers below take their geometry from it once,
    // and MosaicColumn::placeTile() makes a new tile when another size is needed.
    setFixedSize(size);
    // Qt does not clear the background of an opaque widget, so paintEvent() has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QString id = m_profile.id();

    // Children stack in the order they are made, later ones on top: the picture lies lowest, the
    // tap layer above the placeholder, the editing frames above that, then overlay, guides, button
    // and safe area. Path and mask layers come later and are put in their place by restack().
    m_surface = new TimelinePlayerSurface(this);
    m_surface->setGeometry(rect());
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a controller there is no framing surface, which is why sync() tests the pointer.
    if (VideoEditorControllerInterface* controller = host.controller()) {
        auto* framing = new FramingImageSurface(controller, id, this);
        framing->setGeometry(rect());
        framing->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_framingSurface = framing;
    }

    m_placeholderBox = new QWidget(this);
    m_placeholderBox->setGeometry(rect());
    m_placeholderBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* placeholder = new QVBoxLayout(m_placeholderBox);
    placeholder->setSpacing(10);
    placeholder->addStretch(1);
    m_placeholderIcon = new QLabel(m_placeholderBox);
    placeholder->addWidget(m_placeholderIcon, 0, Qt::AlignHCenter);
    m_placeholder = new QLabel(m_placeholderBox);
    m_placeholder->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 50%);"));
    m_placeholder->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    placeholder->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    placeholder->addStretch(1);

    m_tap = new TapLayer(host, id, this);
    m_tap->setGeometry(rect());

    // Empty hosts for the framing and motion controls. They stay hidden until syncFraming() or
    // syncMotionFraming() has something to edit, as they cover the tap layer when shown.
    m_framingFrame = new QWidget(this);
    m_framingFrame->setGeometry(rect());
    m_framingFrame->hide();
    m_motionFrame = new QWidget(this);
    m_motionFrame->setGeometry(rect());
    m_motionFrame->hide();

    m_overlay = previewOverlay(host, m_profile, size, this);

    m_guides = new PreviewCropGuides(host, m_profile, size, this);
    m_guides->move(0, 0);
    m_guides->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_animation = new QToolButton(this);
    m_animation->setText(QStringLiteral("Animation"));
    m_animation->setIcon(SymbolIcons::icon(symbol(CreatorEditingWorkspace::animation), 12));
    m_animation->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_animation->setAccessibleName(QStringLiteral("Animation"));
    m_animation->adjustSize();
    // A tile too narrow for the label shows the symbol alone, with the label as its tip.
    if (m_animation->width() + 12 > width()) {
        m_animation->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_animation->setToolTip(QStringLiteral("Animation"));
        m_animation->adjustSize();
    }
    // Bottom right with a 6-pixel margin. The lower bound keeps the button's left and top edge
    // inside a tiny tile: 40 pixels wide with a 50-pixel button would give -16 and becomes 0.
    m_animation->move(std::max(width() - m_animation->width() - 6, 0), std::max(height() - m_animation->height() - 6, 0));
    connect(m_animation, &QToolButton::clicked, this,
            [this] { m_host.openCreativeWorkspace(CreatorEditingWorkspace::animation); });

    // The height is raised to at least 1 against a division by zero. An output of 1080 by 1920
    // gives 0.5625 and counts as portrait; a square one gives 1 and does not.
    const double aspect = double(m_profile.settings.width()) / std::max(m_profile.settings.height(), 1);
    m_safeArea = new CreatorSafeAreaGuide(aspect < 1, nullptr);
    m_safeArea->setParent(this);
    m_safeArea->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(&host, &ViewerHost::designChanged, this, &PreviewTile::sync);
    connect(&host, &ViewerHost::stateChanged, this, &PreviewTile::sync);
    connect(&host, &ViewerHost::motionSessionBusyChanged, this, &PreviewTile::sync);
    if (VideoEditorControllerInterface* controller = host.controller()) {
        connect(controller, &VideoEditorControllerInterface::playersChanged, this, &PreviewTile::sync);
        connect(controller, &VideoEditorControllerInterface::playingChanged, this, &PreviewTile::sync);
        // Playhead moves come often and reach the path layer alone, whose inputs include the
        // playhead's place in the motion range.
        connect(controller, &VideoEditorControllerInterface::positionChanged, this,
                [this] { syncPath(m_host.state(), playing(m_host)); });
    }
    // Only these three guide settings lead to a sync; changes to other keys are ignored.
    connect(&UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed, this, [this](const QString& key) {
        if (key == QStringLiteral("creator.platformCropGuides") || key == QStringLiteral("creator.safeAreas")
            || key == QStringLiteral("creator.animationPathGuides"))
            sync();
    });
    sync();
}

// Brings every layer in line with the design, the state and the playback. It reads all of them
// anew and sets absolute values, so it may run repeatedly and from whichever signal comes first.
// The constructor calls it last, when the layers it touches exist.
void PreviewTile::sync()
{
    const VideoDesign design = m_host.design();
    const ViewerState state = m_host.state();
    const QString id = m_profile.id();
    const bool hidden = design.hiddenPreviewProfiles.contains(id);
    const bool isPlaying = playing(m_host);
    const bool busy = m_host.motionSessionBusy();

    const std::shared_ptr<MediaPlayer> player = playerFor(m_host, id);
    m_surface->setPlayer(player);
    m_surface->setVisible(player != nullptr);
    if (m_framingSurface)
        m_framingSurface->setVisible(player != nullptr);
    m_placeholderBox->setVisible(player == nullptr);
    if (!player) {
        const QString symbolName = hidden ? QStringLiteral("eye.slash") : QStringLiteral("play.rectangle");
        m_placeholderIcon->setPixmap(
            SymbolIcons::icon(symbolName, 28, withAlpha(Qt::white, 0.5)).pixmap(QSize(28, 28), devicePixelRatioF()));
        m_placeholderIcon->setProperty("symbol", symbolName);
        m_placeholder->setText(hidden ? QStringLiteral("Viewer hidden") : QStringLiteral("Update previews"));
        // A tile too small for the words keeps the symbol, with the words as its tip.
        const bool fits = m_placeholder->sizeHint().width() + 8 <= width();
        m_placeholder->setVisible(fits);
        m_placeholderIcon->setToolTip(fits ? QString() : m_placeholder->text());
    }

    // Tapping to select is switched off during playback, a busy motion session, mask drawing and
    // framing, so that a click meant for one of these does not change the selection.
    m_tap->setAttribute(Qt::WA_TransparentForMouseEvents,
                        isPlaying || busy || m_host.maskDrawing() || state.editingFormatID.has_value());

    // A hidden output loses its overlay and its editing layers, unless a single viewer is shown.
    const bool layers = ViewerFormatGroups::oneViewer(design, state) || !hidden;
    const VideoEditorControllerInterface* controller = m_host.controller();
    // The previews draw titles and graphics themselves while playing.
    const bool native = controller && controller->playing() && controller->compositesOverlays(design);
    m_overlay->setVisible(layers && !native);
    syncFraming(design, state, layers, isPlaying);
    syncMotionFraming(state, layers, isPlaying);

    const bool reference = ViewerFormatGroups::referenceCanvas(design, state);
    m_guides->sync();
    syncPath(state, isPlaying);
    syncMask(design, state, isPlaying);

    m_animation->setVisible(m_host.overlaySelection(id).get().has_value() && !busy && !isPlaying
                            && state.creativeWorkspace == CreatorEditingWorkspace::edit);

    // Fractions of the tile. The guide is the whole tile by default, and stays so if
    // normalizedGuide() gives nothing; on the reference canvas it is the part of the 16:9 picture
    // that belongs to this output's format.
    QRectF guide(0, 0, 1, 1);
    if (reference) {
        if (const std::optional<Geometry::Rect> normalized = CreatorGuidedGeometry::normalizedGuide(
                {16, 9}, {double(m_profile.settings.width()), double(m_profile.settings.height())}))
            guide = QRectF(normalized->origin.x, normalized->origin.y, normalized->size.width,
                           normalized->size.height);
    }
    m_safeArea->setGeometry(MosaicLayout::safeAreaRect(size(), guide).toRect());
    m_safeArea->setVisible(m_host.safeAreas());
}

PreviewTile::~PreviewTile()
{
    // The mask layer stops drawing as it goes, which the host reports at once: the tile, half
    // destroyed by its children's turn, must not hear it.
    disconnect(&m_host, nullptr, this, nullptr);
    if (VideoEditorControllerInterface* controller = m_host.controller())
        disconnect(controller, nullptr, this, nullptr);
    // Deleted here, while the tile's own members are still alive; the remaining children are left
    // to the QWidget destructor, which runs after those members are gone.
    delete m_mask.widget;
}

// Shows the control for moving the selected video during animation work. It needs a framing
// session, visible layers, the animation workspace, a motion range and a selected video; if one is
// missing, the control is destroyed and its frame hidden.
void PreviewTile::syncMotionFraming(const ViewerState& state, bool layers, bool isPlaying)
{
    const QString id = m_profile.id();
    FramingSession* session = m_host.framingSession();
    const std::optional<VideoClip> clip = session && layers && state.creativeWorkspace == CreatorEditingWorkspace::animation
                                                  && m_host.motionRange()
                                              ? m_host.selectedVideo()
                                              : std::nullopt;
    // Without a clip the binding is empty and fails the test below just like a host binding that
    // lacks a getter or setter, so both cases leave by the same path.
    const FramingBinding binding = clip ? m_host.motionVideoBinding(*clip, id) : FramingBinding{};
    if (!binding.get || !binding.set) {
        m_motionFraming.reset();
        m_motionFrame->hide();
        return;
    }
    // Made on first need and kept from one sync to the next, so a sync that arrives in the middle
    // of a drag updates the control in use instead of replacing it.
    if (!m_motionFraming)
        m_motionFraming = std::make_unique<FootagePanControl>(m_motionFrame);
    m_motionFraming->update(FormatEditTool::transform, true, session->framingSourceSize(clip->id, id),
                            session->draft(), id, binding,
                            [this](bool touching) { m_host.motionVideoTouch(touching); });
    // During a take the control feeds it, playing or not.
    const bool takesPointer
        = (!isPlaying || m_host.motionRecording()) && !m_host.locked() && !m_host.preparingMotion();
    FootagePanView* view = m_motionFraming->view();
    view->setGeometry(rect());
    view->show();
    // The frame covers the whole tile above the tap layer. It has to let the mouse through
    // whenever the view does not take it, or clicks would end in an empty widget.
    m_motionFrame->setAttribute(Qt::WA_TransparentForMouseEvents, !takesPointer);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !takesPointer);
    m_motionFrame->show();
}

void PreviewTile::syncPath(const ViewerState& state, bool isPlaying)
{
    // Runs on every playhead move: the cheap conditions first.
    const bool candidate = state.creativeWorkspace == CreatorEditingWorkspace::animation
                           && !m_host.motionRecording() && m_host.motionPathGuides();
    const std::optional<CreatorMotionItem> item = candidate ? m_host.selectedMotionItem() : std::nullopt;
    const std::optional<ViewerHost::MotionRange> range = item ? m_host.motionRange() : std::nullopt;
    const bool shown = item && range;
    // The layer is dropped rather than kept hidden, and resetting m_path also clears its input
    // function, so the next need starts with a fresh one. Deletion is deferred because the change
    // may come from a key being dragged in this very layer.
    if (!shown) {
        if (m_path.widget) {
            m_path.widget->hide();
            m_path.widget->deleteLater();
        }
        m_path = {};
        return;
    }
    if (!m_path.widget) {
        const ViewerHost::MotionPathOverlayFactory factory = m_host.motionPathOverlayFactory();
        // A host without a factory simply shows no path. The same holds for a factory that returns
        // no widget, and both are tried again on the next sync.
        if (!factory)
            return;
        // The callbacks capture the host and not the tile, so they depend on the host alone
        // outliving the layer.
        ViewerHost* host = &m_host;
        m_path = factory([host](qsizetype index) { host->selectMotionPathKey(index); },
                         [host](qsizetype index, const CreatorMotionPose& pose, bool finished) {
                             host->dragMotionPathKey(index, pose, finished);
                         },
                         this);
        if (!m_path.widget)
            return;
        m_path.widget->setGeometry(rect());
        m_path.widget->show();
        restack();
    }
    const VideoEditorControllerInterface* controller = m_host.controller();
    // Passed on every call, also to a layer made just above, so keys, origin and playhead stay
    // current. Without a controller the playhead counts as 0. Item and range are both set here, as
    // the early return has dealt with the rest.
    m_path.setInputs({m_host.motionKeys(), m_host.motionOrigin(*item, m_profile.id()),
                      MosaicLayout::activeFraction(controller ? controller->position() : 0, range->lower,
                                                   range->upper)});
    // During playback or when locked the path stays visible but cannot be dragged.
    m_path.widget->setAttribute(Qt::WA_TransparentForMouseEvents, isPlaying || m_host.locked());
}

// Keeps at most one mask layer, for the video selected in the mask workspace. A layer whose clip
// and output stay the same is reused and gets new inputs; otherwise it is replaced or removed.
void PreviewTile::syncMask(const VideoDesign& design, const ViewerState& state, bool isPlaying)
{
    const QString id = m_profile.id();
    const std::optional<VideoClip> clip
        = state.creativeWorkspace == CreatorEditingWorkspace::mask ? m_host.selectedVideo() : std::nullopt;
    const VideoEditorControllerInterface* controller = m_host.controller();
    // Asked for at the tile's size. It is empty without a clip, without a controller or when the
    // controller has no geometry to give, and then no layer is shown.
    const std::optional<CreatorMaskGeometry> geometry
        = clip && controller ? controller->maskGeometry(clip->id, id, {double(width()), double(height())}, design)
                             : std::nullopt;
    // Another clip or output gets a layer of its own.
    const QString key = clip ? clip->id.toString(QUuid::WithoutBraces) + id : QString();
    // The old layer goes before a new one is made, both when there is no geometry any more and
    // when m_maskKey belongs to another clip or output.
    if (m_mask.widget && (!geometry || key != m_maskKey)) {
        m_mask.widget->hide();
        m_mask.widget->deleteLater();
        m_mask = {};
    }
    if (!geometry)
        return;
    if (!m_mask.widget) {
        const ViewerHost::MaskOverlayFactory factory = m_host.maskOverlayFactory();
        m_mask = factory ? factory(this) : ViewerHost::MaskLayer{};
        if (!m_mask.widget)
            return;
        // Recorded once the layer exists, so the key names the clip and output this widget was
        // made for.
        m_maskKey = key;
        m_mask.widget->setGeometry(rect());
        m_mask.widget->show();
        restack();
    }
    ViewerHost* host = &m_host;
    // The clip is set whenever the geometry is, so its id can be used without a check. The second
    // group is a getter and setter pair through which the layer shares the host's drawing flag.
    m_mask.setInputs({*geometry, m_host.maskBinding(clip->id, id),
                      {[host] { return host->maskDrawing(); }, [host](const bool& on) { host->setMaskDrawing(on); }},
                      [host](bool editing) { host->maskEditingChanged(editing); }});
    m_mask.widget->setAttribute(Qt::WA_TransparentForMouseEvents, isPlaying || m_host.locked());
}

// Raises the listed layers one after the other, so the last ends on top: overlay, guides, path,
// mask, button, safe area. It must follow the making of a path or mask layer, because a new child
// starts above all its siblings and would cover the button. Picture, tap layer and editing frames
// are not listed and stay below.
void PreviewTile::restack()
{
    for (QWidget* layer : {static_cast<QWidget*>(m_overlay), static_cast<QWidget*>(m_guides), m_path.widget,
                           m_mask.widget, static_cast<QWidget*>(m_animation), static_cast<QWidget*>(m_safeArea)})
        if (layer)
            layer->raise();
}

// Shows the handles for framing the session's clip while a format is being edited. That format
// need not be this tile's own: each tile that formatIsAffected() names for it shows handles too.
// When the conditions end, the control is destroyed and its frame hidden.
void PreviewTile::syncFraming(const VideoDesign& design, const ViewerState& state, bool layers, bool isPlaying)
{
    const QString id = m_profile.id();
    FramingSession* session = m_host.framingSession();
    const std::optional<VideoClip> clip = session && layers && state.editingFormatID ? session->framingClip()
                                                                                      : std::nullopt;
    // A clip is present only if editingFormatID is set, so the dereference here is valid.
    if (!clip || !PreviewHitTesting::formatIsAffected(design, id, *state.editingFormatID)) {
        m_framing.reset();
        m_framingFrame->hide();
        return;
    }
    if (!m_framing)
        m_framing = std::make_unique<FootagePanControl>(m_framingFrame);
    const VideoEditorControllerInterface* controller = m_host.controller();
    // When locked, playing or without a ready controller the handles remain on view but take no
    // input.
    const bool interactive = !m_host.locked() && controller && controller->ready() && !isPlaying;
    const QUuid clipID = clip->id;
    // On touch the callback first makes this output the selected one and then begins framing, so
    // the state already names the output being changed. On release it ends the session's framing,
    // which needs no ids. The session is captured as a plain pointer and has to outlive the
    // control.
    m_framing->update(m_host.formatTool(), interactive, session->framingSourceSize(clipID, id), session->draft(), id,
                      session->frameBinding(clipID, id), [this, session, clipID, id](bool editing) {
                          if (!editing) {
                              session->endFraming();
                              return;
                          }
                          m_host.updateState([&](ViewerState& next) { next.profileID = id; });
                          session->beginFraming(clipID, id);
                      });
    // Off the reference canvas of a guided project the handles cover the whole 16:9 canvas.
    const QSizeF laid = design.guidedCanvas && !ViewerFormatGroups::referenceCanvas(design, state)
                            ? MosaicLayout::coverSize(size())
                            : QSizeF(size());
    FootagePanView* view = m_framing->view();
    // Centred on the tile, and allowed to reach beyond it. If the laid size is 284 by 160 on a
    // tile of 90 by 160, the view starts at x = (90 - 284) / 2 = -97.
    view->setGeometry(QRectF(QPointF((width() - laid.width()) / 2, (height() - laid.height()) / 2), laid).toRect());
    view->setEnabled(interactive);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    view->show();
    m_framingFrame->setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    m_framingFrame->show();
}

void PreviewTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

// ---- column ----

MosaicColumn::MosaicColumn(ViewerHost& host, VideoPreviewGroup group, QWidget* parent)
    : QWidget(parent), m_host(host), m_group(std::move(group))
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&host, &ViewerHost::designChanged, this, &MosaicColumn::refresh);
    connect(&host, &ViewerHost::stateChanged, this, &MosaicColumn::refresh);
    connect(&host, &ViewerHost::motionSessionBusyChanged, this, &MosaicColumn::refresh);
    rebuild();
}

// The one output of this group that tile and bar stand for. It is worked out from design and state
// on each call instead of being stored, so callers have to expect an empty result.
std::optional<VideoOutputProfile> MosaicColumn::output() const
{
    return ViewerFormatGroups::outputInGroup(m_host.design(), m_host.state(), m_group);
}

// Tabs, strip, link control and labels are built from the group, so a changed group needs new
// content. An equal one returns early, which spares the tile on the mosaic's frequent rebuilds.
void MosaicColumn::setGroup(const VideoPreviewGroup& group)
{
    if (group == m_group)
        return;
    m_group = group;
    rebuild();
}

// Rebuilds the content when the group has been collapsed or opened since; otherwise it swaps the
// tile if the output changed and refreshes the bar. A collapsed strip needs nothing here, as it
// shows the group's own data and setGroup() handles a change of that.
void MosaicColumn::refresh()
{
    const bool collapsed = ViewerFormatGroups::groupCollapsed(m_host.design(), m_host.state(), m_group);
    if (collapsed != m_collapsed || !m_built) {
        rebuild();
        return;
    }
    if (!m_collapsed) {
        const std::optional<VideoOutputProfile> profile = output();
        if (m_tile && (!profile || !(*profile == m_tile->profile())))
            placeTile();
        refreshBar();
    }
}

void MosaicColumn::rebuild()
{
    m_built = true;
    m_collapsed = ViewerFormatGroups::groupCollapsed(m_host.design(), m_host.state(), m_group);
    // Later: a button of the old content may be what asked for this.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    // These pointed into the old content, which lives on until its deferred deletion. Clearing
    // them first keeps placeTile() and refreshBar() off those widgets and leaves null whatever the
    // new content does not have.
    m_tile = nullptr;
    m_area = m_bar = nullptr;
    m_restore = m_select = m_expand = m_edit = m_collapse = nullptr;
    if (m_collapsed)
        buildStrip();
    else
        buildExpanded();
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_content->show();
}

void MosaicColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label in the bar is shortened to the column's width, so it has to be fitted again. The
    // tile follows through the resize of m_area in eventFilter().
    refreshBar();
}

// Builds the collapsed form: drag handle, restore button, aspect and number of destinations from
// top to bottom. It sets no bar or area, so refreshBar() and placeTile() have nothing to work on.
void MosaicColumn::buildStrip()
{
    const QColor primary = AppStyle::colors().text;
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, withAlpha(primary, 0.04));
    m_content->setPalette(palette);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(new PreviewDragHandle(m_host, m_group, m_content), 0, Qt::AlignHCenter);

    const QString aspect = aspectText(m_group);
    m_restore = barButton(QStringLiteral("eye.slash"), m_content);
    creatorHelp(m_restore, QStringLiteral("Restore this format group"));
    m_restore->setAccessibleName(QStringLiteral("Show ") + aspect + QStringLiteral(" group"));
    connect(m_restore, &QToolButton::clicked, this,
            [this] { ViewerFormatGroups::setGroupCollapsed(m_host, m_group, false); });
    layout->addWidget(m_restore, 0, Qt::AlignHCenter);

    auto* aspectLabel = new QLabel(aspect, m_content);
    QFont bold = AppStyle::font(AppStyle::TextStyle::caption);
    bold.setBold(true);
    aspectLabel->setFont(bold);
    layout->addWidget(aspectLabel, 0, Qt::AlignHCenter);

    auto* count = new QLabel(QString::number(m_group.destinations.size()), m_content);
    count->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    QPalette secondary = count->palette();
    secondary.setColor(QPalette::WindowText, AppStyle::colors().secondaryText);
    count->setPalette(secondary);
    layout->addWidget(count, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// Builds the open form: tabs and bar with fixed heights and between them the picture area, which
// takes the rest. No tile is made here, because its size is not known until the area has been laid
// out.
void MosaicColumn::buildExpanded()
{
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tabs = new PlatformTabs(m_host, m_group, m_content);
    tabs->setFixedHeight(32);
    layout->addWidget(tabs);

    m_area = new QWidget(m_content);
    m_area->setAutoFillBackground(true);
    QPalette dark = m_area->palette();
    dark.setColor(QPalette::Window, QColor::fromRgbF(0.11f, 0.11f, 0.13f));
    m_area->setPalette(dark);
    m_area->setMinimumSize(1, 1);
    // The area's resize and paint events go to eventFilter(), which places the tile and draws its
    // outline. The first resize is what normally brings the tile into being.
    m_area->installEventFilter(this);
    layout->addWidget(m_area, 1);

    m_bar = new QWidget(m_content);
    m_bar->setFixedHeight(30);
    m_bar->setAutoFillBackground(true);
    QPalette tint = m_bar->palette();
    tint.setColor(QPalette::Window, withAlpha(AppStyle::colors().text, 0.045));
    m_bar->setPalette(tint);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(9, 0, 9, 0);
    bar->setSpacing(6);

    const QString aspect = aspectText(m_group);
    m_select = new QToolButton(m_bar);
    m_select->setAutoRaise(true);
    m_select->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Ignored lets the layout squeeze the button below its text's width and give it whatever the
    // others leave. The label's real need is therefore measured apart, in barWidthNeeded().
    m_select->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_select->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    creatorHelp(m_select, QStringLiteral("Select output for framing and text placement"));
    // The output is looked up at the time of the click, as it can change while the button stays.
    connect(m_select, &QToolButton::clicked, this, [this] {
        if (const std::optional<VideoOutputProfile> profile = output())
            m_host.updateState([id = profile->id()](ViewerState& state) { state.profileID = id; });
    });
    bar->addWidget(m_select, 1);
    bar->addSpacing(2);
    bar->addWidget(new FormatLinkControl(m_host, m_group, m_bar));

    m_expand = barButton(QStringLiteral("arrow.up.left.and.arrow.down.right"), m_bar);
    connect(m_expand, &QToolButton::clicked, this, [this] {
        if (const std::optional<VideoOutputProfile> profile = output())
            ViewerFormatGroups::toggleFormat(m_host, *profile);
    });
    bar->addWidget(m_expand);

    m_edit = barButton(QStringLiteral("viewfinder"), m_bar);
    creatorHelp(m_edit, QStringLiteral("Edit in format · drag, zoom, rotate, Fit or Fill"));
    m_edit->setAccessibleName(QStringLiteral("Edit in format ") + aspect);
    connect(m_edit, &QToolButton::clicked, this, [this] {
        const std::optional<VideoOutputProfile> profile = output();
        if (!profile)
            return;
        // A second click on the output already being edited ends the framing; on another output it
        // moves the framing there.
        if (m_host.state().editingFormatID == profile->id())
            m_host.updateState([](ViewerState& state) { state.editingFormatID.reset(); });
        else
            m_host.showFraming(*profile);
    });
    bar->addWidget(m_edit);

    m_collapse = barButton(QStringLiteral("eye"), m_bar);
    creatorHelp(m_collapse, QStringLiteral("Collapse this format group; keep all its exports"));
    m_collapse->setAccessibleName(QStringLiteral("Collapse ") + aspect + QStringLiteral(" group"));
    connect(m_collapse, &QToolButton::clicked, this,
            [this] { ViewerFormatGroups::setGroupCollapsed(m_host, m_group, true); });
    bar->addWidget(m_collapse);
    layout->addWidget(m_bar);

    // Fills in what depends on the state: label, icons, and which buttons are enabled.
    refreshBar();
}

// The width at which the bar shows its whole label, or 0 for a collapsed column. The select button
// counts with the full m_selectLabel and not with its size hint, which follows the text it shows
// and would shrink once that is shortened. Hidden widgets add nothing, and the spacer adds its
// width but no gap.
int MosaicColumn::barWidthNeeded() const
{
    if (!m_bar || m_collapsed)
        return 0;
    auto* row = static_cast<QHBoxLayout*>(m_bar->layout());
    const QMargins margins = row->contentsMargins();
    int needed = margins.left() + margins.right();
    int widgets = 0;
    for (int index = 0; index < row->count(); ++index) {
        QLayoutItem* item = row->itemAt(index);
        if (item->widget() == m_select) {
            needed += selectWidth(m_select, m_selectLabel);
            ++widgets;
        } else if (item->spacerItem()) {
            needed += item->sizeHint().width();
        } else if (!item->isEmpty()) {
            needed += item->sizeHint().width();
            ++widgets;
        }
    }
    // Gaps lie between widgets only. With a 132-pixel select button, the 2-pixel spacer, a link
    // control of 30 and three buttons of 22, the sum is 18 + 132 + 2 + 30 + 66 = 248; four gaps of
    // 6 make it 272.
    return needed + std::max(widgets - 1, 0) * row->spacing();
}

void MosaicColumn::refreshBar()
{
    const std::optional<VideoOutputProfile> profile = output();
    // A collapsed column has no bar, and without an output there is nothing to describe.
    if (!m_bar || !profile)
        return;
    const VideoDesign design = m_host.design();
    const ViewerState state = m_host.state();
    const bool locked = m_host.locked();
    // Expanding and framing need the edit workspace and no manipulation in progress. Collapsing
    // below asks only that the host is not locked.
    const bool editable = !locked && !m_host.previewManipulating()
                          && state.creativeWorkspace == CreatorEditingWorkspace::edit;
    const bool one = ViewerFormatGroups::oneViewer(design, state);
    const QString aspect = aspectText(m_group);
    m_bar->setEnabled(!m_host.motionSessionBusy());

    // The dot is filled when this column's output is the one selected in the state, and a bare
    // ring otherwise.
    const std::optional<VideoOutputProfile> edited = ViewerFormatGroups::profile(design, state);
    const bool selected = edited && edited->id() == profile->id();
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppStyle::colors().secondaryText, 1));
        painter.setBrush(selected ? AppStyle::colors().accent : QColor(Qt::transparent));
        painter.drawEllipse(QRectF(2.5, 2.5, 5, 5));
    }
    m_select->setIcon(QIcon(dot));
    QStringList names;
    for (const VideoDestination destination : m_group.destinations)
        names.append(displayName(destination));
    const QString label = aspect + QStringLiteral("  ") + names.join(QStringLiteral(" · "));
    const bool labelChanged = label != m_selectLabel;
    // Stored before the measuring below, because barWidthNeeded() reads m_selectLabel.
    m_selectLabel = label;
    // The mosaic keeps the column wide enough for the whole label; only a column caught narrower
    // in a width animation shortens it for the moment.
    const int room = selectWidth(m_select, label) - (barWidthNeeded() - width());
    // The room is the column's width less everything but this button. With 272 needed, 132 of it
    // for the button, and a column of 240, the room is 132 - 32 = 100, and the text gets 100 - 28
    // = 72 pixels. It gets at least 30, however narrow the column is.
    m_select->setText(room >= selectWidth(m_select, label)
                          ? label
                          : m_select->fontMetrics().elidedText(label, Qt::ElideRight,
                                                               std::max(room - selectWidth(m_select, {}), 30)));
    m_select->setToolTip(label);
    // Announced for a new label only. The mosaic answers with a new layout, which can resize this
    // column and lead back here, and the comparison ends that round.
    if (labelChanged)
        emit barWidthChanged();

    m_expand->setIcon(SymbolIcons::icon(one ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                                            : QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                        14, one ? AppStyle::colors().accent : AppStyle::colors().secondaryText));
    setFilled(m_expand, one);
    creatorHelp(m_expand, one ? QStringLiteral("Return to all formats") : QStringLiteral("Expand this format"));
    m_expand->setAccessibleName(one ? QStringLiteral("Return to all formats") : QStringLiteral("Expand ") + aspect);
    m_expand->setEnabled(editable);

    setFilled(m_edit, state.editingFormatID == profile->id());
    m_edit->setEnabled(editable && !design.clips.isEmpty());

    const bool hidden = design.hiddenPreviewProfiles.contains(profile->id());
    m_collapse->setIcon(SymbolIcons::icon(hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 14));
    m_collapse->setProperty("symbol", hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_collapse->setEnabled(!locked);
}

// Between true and false, placeTile() leaves a tile of the same output at its size. The flag is
// changed before the last call, so that call fits the tile to the final width.
void MosaicColumn::setWidthAnimating(bool animating)
{
    if (animating == m_widthAnimating)
        return;
    m_widthAnimating = animating;
    if (!animating)
        placeTile();
}

// Fits a tile for the current output into the area. Size and profile of a tile are fixed, so a
// change in either means a new one with all its layers; if both match, the tile is just centred
// again. Without an area or an output the tile is removed.
void MosaicColumn::placeTile()
{
    const std::optional<VideoOutputProfile> profile = output();
    const auto dropTile = [this] {
        if (m_tile) {
            m_tile->hide();
            // Deferred, since a signal sent from one of the tile's own layers can lead here.
            m_tile->deleteLater();
        }
        m_tile = nullptr;
    };
    if (!m_area || !profile) {
        dropTile();
        return;
    }
    const VideoDesign design = m_host.design();
    const double aspect = ViewerFormatGroups::referenceCanvas(design, m_host.state())
                              ? canvasAspect
                              : double(profile->settings.width()) / std::max(profile->settings.height(), 1);
    const QSizeF size = MosaicLayout::surfaceSize(QSizeF(m_area->size()), aspect);
    QSize pixels = size.toSize();
    // While the width animates the tile keeps its size and only stays centred.
    if (m_tile && m_widthAnimating && m_tile->profile() == *profile)
        pixels = m_tile->size();
    if (!m_tile || m_tile->size() != pixels || !(m_tile->profile() == *profile)) {
        dropTile();
        m_tile = new PreviewTile(m_host, *profile, pixels, m_area);
        m_tile->show();
    }
    m_tile->move((m_area->width() - pixels.width()) / 2, (m_area->height() - pixels.height()) / 2);
    // The outline is painted on the area and not by the tile, so the area has to be redrawn when
    // the tile moves or changes.
    m_area->update();
}

bool MosaicColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        placeTile();
    if (watched == m_area && event->type() == QEvent::Paint && m_tile) {
        QPainter painter(m_area);
        painter.setPen(QPen(withAlpha(Qt::white, 0.14), 1));
        // Half a pixel outside the tile, so the 1-pixel line lies around the tile and is not
        // covered by it. A tile of 100 by 50 at (10, 10) gives a rectangle from (9.5, 9.5) to
        // (110.5, 60.5).
        painter.drawRect(QRectF(m_tile->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    // The events are watched and not consumed, so the area still handles them itself.
    return QWidget::eventFilter(watched, event);
}

void MosaicColumn::dragEnterEvent(QDragEnterEvent* event)
{
    // While dragging, any text is welcome; whether it stands for something this group can take is
    // decided by the host on drop.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MosaicColumn::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MosaicColumn::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const std::optional<QString> text = data->hasText() ? std::optional<QString>(data->text()) : std::nullopt;
    if (m_host.dropPreview(text, m_group)) {
        event->acceptProposedAction();
    } else {
        // Tells the drag's source that nothing was taken when the host refuses the drop.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

// ---- mosaic ----

ViewerMosaic::ViewerMosaic(ViewerHost& host, QWidget* parent) : QScrollArea(parent), m_host(host)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row's size is set in placeColumns(), so the scroll area must not stretch it to the
    // viewport; a row wider than that scrolls.
    setWidgetResizable(false);
    // The tiles' controls are the stops of the Tab chain, not the row around them.
    setFocusPolicy(Qt::NoFocus);
    m_row = new QWidget;
    setWidget(m_row);
    m_widthAnimation = new QVariantAnimation(this);
    m_widthAnimation->setStartValue(0.0);
    m_widthAnimation->setEndValue(1.0);
    m_widthAnimation->setDuration(160);
    m_widthAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { stepWidths(value.toDouble()); });
    // The last step sets the exact target widths before the columns are released, so each tile is
    // fitted once, at its final size. A column deleted in the meantime reads as null and is
    // skipped.
    connect(m_widthAnimation, &QVariantAnimation::finished, this, [this] {
        stepWidths(1);
        for (MosaicColumn* column : std::as_const(m_animatedColumns))
            if (column)
                column->setWidthAnimating(false);
    });
    connect(&host, &ViewerHost::designChanged, this, &ViewerMosaic::rebuild);
    connect(&host, &ViewerHost::stateChanged, this, &ViewerMosaic::rebuild);
    rebuild();
}

// m_columns is keyed by group id and m_order holds the ids from left to right. Entries whose
// column is already gone are left out.
QList<MosaicColumn*> ViewerMosaic::columns() const
{
    QList<MosaicColumn*> result;
    for (const QString& id : m_order)
        if (MosaicColumn* column = m_columns.value(id))
            result.append(column);
    return result;
}

// Matches the columns to the displayed groups by id. Known groups keep their column, new ones get
// one, and columns of groups no longer shown are removed. This runs on every design or state
// change, so keeping a column also keeps its tile and layers.
void ViewerMosaic::rebuild()
{
    const QList<VideoPreviewGroup> groups = ViewerFormatGroups::displayedGroups(m_host.design(), m_host.state());
    QStringList order;
    for (const VideoPreviewGroup& group : groups) {
        const QString id = group.id();
        order.append(id);
        if (MosaicColumn* column = m_columns.value(id)) {
            column->setGroup(group);
            column->refresh();
        } else {
            auto* created = new MosaicColumn(m_host, group, m_row);
            // A longer or shorter label changes the width all columns need, so the whole row is
            // laid out again, without animation.
            connect(created, &MosaicColumn::barWidthChanged, this, [this] { relayout(false); });
            created->show();
            m_columns.insert(id, created);
        }
    }
    for (auto it = m_columns.begin(); it != m_columns.end();) {
        if (!order.contains(it.key())) {
            if (MosaicColumn* column = it.value()) {
                column->hide();
                column->deleteLater();
            }
            // erase() returns the next valid iterator, so the loop advances by hand in the other
            // branch alone.
            it = m_columns.erase(it);
        } else {
            ++it;
        }
    }
    // Set after the loops: a label change during them lays out by the old order, and the layout
    // below then settles the new one.
    m_order = order;
    relayout(true);
}

// Works out a target width for each shown column and either places them at once or starts the
// animation towards it. The widest bar sets the bar width for all, with collapsed columns counting
// as 0.
void ViewerMosaic::relayout(bool animated)
{
    const QList<MosaicColumn*> shown = columns();
    QList<bool> collapsed;
    for (const MosaicColumn* column : shown)
        collapsed.append(column->collapsed());
    int barWidth = 0;
    for (const MosaicColumn* column : shown)
        barWidth = std::max(barWidth, column->barWidthNeeded());
    const QList<double> widths = MosaicLayout::columnWidths(viewport()->width(), collapsed, barWidth);
    QList<int> targets;
    for (const double width : widths)
        targets.append(int(width));

    QList<int> starts;
    bool changes = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A column that was not laid out yet starts at its width.
        const int current = shown.at(i)->property("laid").toBool() ? shown.at(i)->width() : targets.at(i);
        starts.append(current);
        changes = changes || current != targets.at(i);
    }
    if (m_widthAnimation->state() == QAbstractAnimation::Running) {
        // A rebuild while the same change animates leaves it running.
        const bool sameChange = std::ranges::equal(targets, m_animatedTargets)
                                && std::equal(shown.begin(), shown.end(), m_animatedColumns.begin(),
                                              m_animatedColumns.end());
        if (animated && sameChange)
            return;
        // Stopping part-way sends no finished(), so the columns have to be released here, or their
        // tiles would stay at the old size.
        m_widthAnimation->stop();
        for (MosaicColumn* column : std::as_const(m_animatedColumns))
            if (column)
                column->setWidthAnimating(false);
    }
    // Columns are placed even when no width changes, because the viewport's height or the order
    // may have.
    if (!animated || !changes || m_widthAnimation->duration() <= 0) {
        placeColumns(shown, targets);
        return;
    }
    m_animatedColumns.clear();
    for (MosaicColumn* column : shown)
        m_animatedColumns.append(column);
    // The starts are the widths on screen now, so a new change in the middle of an animation
    // carries on from there without a jump.
    m_animatedStarts = starts;
    m_animatedTargets = targets;
    // Set before the start, because the animation reports its first value from within start() and
    // that already resizes the columns.
    for (MosaicColumn* column : shown)
        column->setWidthAnimating(true);
    m_widthAnimation->start();
}

// Sets the columns side by side with 1 pixel between them and sizes the row to fit. Widths of 300,
// 40 and 300 start at 0, 301 and 342, and the row is 643 - 1 = 642 wide. No columns at all give a
// width of 0.
void ViewerMosaic::placeColumns(const QList<MosaicColumn*>& shown, const QList<int>& widths)
{
    const int height = viewport()->height();
    int x = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        MosaicColumn* column = shown.at(i);
        if (!column)
            continue;
        column->setGeometry(x, 0, widths.at(i), height);
        // Marks the width as a real one, so that relayout() may animate from it next time.
        column->setProperty("laid", true);
        x += widths.at(i) + 1;
    }
    m_row->resize(std::max(x - 1, 0), height);
}

// Places the animated columns part of the way from start to target, where 0 is the start and 1 the
// target. At 0.5 a column going from 100 to 201 and one going from 201 to 100 both get 150, which
// is 300 together against 301 at either end.
void ViewerMosaic::stepWidths(double progress)
{
    QList<MosaicColumn*> shown;
    QList<int> widths;
    for (qsizetype i = 0; i < m_animatedColumns.size(); ++i) {
        shown.append(m_animatedColumns.at(i));
        const double start = m_animatedStarts.at(i);
        // Rounded down, so the row never grows past its start and end widths on the way.
        widths.append(int(std::floor(start + (m_animatedTargets.at(i) - start) * progress)));
    }
    placeColumns(shown, widths);
}

// A duration of 0, which negative values become, makes relayout() place the columns at once.
void ViewerMosaic::setWidthAnimationDuration(int milliseconds)
{
    m_widthAnimation->setDuration(std::max(milliseconds, 0));
}

// Runs a full sync on each tile present; collapsed columns have none.
void ViewerMosaic::refreshGuides()
{
    for (MosaicColumn* column : columns())
        if (PreviewTile* tile = column->tile())
            tile->sync();
}

void ViewerMosaic::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Follows the viewport without animation, and ends one that is running.
    relayout(false);
}
