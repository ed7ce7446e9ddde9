/*
 * Keeps one header widget for each title lane and graphics row in the timeline's overlay layout.
 * place() walks the layout rows, reuses or creates the header stored under the row's key,
 * positions it, and finally removes headers whose row has gone. The headers hold no design data
 * beyond a copy of their lane; their actions go through one TimelineOverlayTracks object that they
 * share by reference. setLane() on title headers and sync() on the graphics header pull the
 * current state back into the controls.
 */
#include "timeline/ui/TimelineOverlayHeaders.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/ui/TimelineEffectStrips.h"
#include "timeline/ui/TimelineTrackGrip.h"

#include "render/overlays/OverlayTrackFX.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace TimelineCaptionTrackStyleMenu {

// Returns a reference to a single slot created on first use, so assigning through it installs the
// menu. A title header reads the slot once, in its constructor, so a factory set later reaches
// only headers created after that.
Factory& factory()
{
    static Factory menu;
    return menu;
}

} // namespace TimelineCaptionTrackStyleMenu

namespace {

// The menu starts out empty; the caller fills it on aboutToShow. The button is the menu's parent
// and frees it, since setMenu() does not take ownership.
QToolButton* makeMenuButton(const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(SymbolIcons::icon(QStringLiteral("ellipsis"), 14));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setAccessibleName(label);
    button->setMenu(new QMenu(button));
    return button;
}

QToolButton* makeSelectButton(const QString& symbol, QFont::Weight weight, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(SymbolIcons::icon(symbol, 12));
    // Expanding lets the button take the row's spare width, which makes the wide label area
    // clickable too.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setWeight(weight);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { text-align: left; }"));
    return button;
}

QColor tinted(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Call it only from the widget's own paintEvent(), as Qt does not allow painting on a widget at
// other times. The headers here pass translucent colours, so what lies beneath shows through.
void paintBackground(QWidget* widget, const QColor& colour)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), colour);
}

} // namespace

// ---- eye button ----

TimelineOverlayVisibility::TimelineOverlayVisibility(TimelineOverlayTracks& tracks, const QString& key, QWidget* parent)
    : QToolButton(parent), m_tracks(tracks), m_key(key)
{
    setAutoRaise(true);
    creatorHelp(this, tr("Show or hide this track in previews and exports. V toggles selected tracks."));
    // The click only changes the track's state; the icon and accessible name follow at the next
    // sync().
    connect(this, &QToolButton::clicked, this, [this] { m_tracks.toggleVisibility(m_key); });
}

void TimelineOverlayVisibility::sync(const QString& name)
{
    const bool hidden = m_tracks.hidden(m_key);
    // The symbol name also serves as the record of what is shown. Going from visible to hidden
    // turns "eye" into "eye.slash" and sets a new icon, while a second call with the track still
    // hidden leaves it alone. The null test makes sure that the first call sets one.
    const QString symbol = hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    // Setting an icon repaints the button: only when it shows another one.
    if (symbol != m_symbol || icon().isNull())
        setIcon(SymbolIcons::icon(symbol, 12));
    m_symbol = symbol;
    // The name tells what a click will do, so a hidden track reads as Show.
    setAccessibleName(hidden ? tr("Show %1").arg(name) : tr("Hide %1").arg(name));
}

// ---- title lanes ----

TimelineTitleTrackHeader::TimelineTitleTrackHeader(TimelineOverlayTracks& tracks, TimelineTrackReorder& reorder,
                                                   TitleTimelineLane lane, QWidget* parent)
    : QWidget(parent), m_tracks(tracks), m_lane(std::move(lane))
{
    // Without this, neither dragEnterEvent() nor dropEvent() would be called.
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    column->addLayout(row);

    // From here on the constructor reads m_lane, because the lane parameter has been moved from.
    m_grip = new TimelineTrackGrip(reorder, m_lane.id, true, this);
    row->addWidget(m_grip);
    m_select = makeSelectButton(QStringLiteral("textformat"), QFont::Medium, this);
    // The lane's label gives way first (it elides), so the controls beside it keep their whole size.
    m_select->setMinimumWidth(24);
    creatorHelp(m_select, tr("Select this title track and inspect its effects."));
    // Reads m_lane at the time of the click, so after setLane() the button selects the lane as
    // last given.
    connect(m_select, &QToolButton::clicked, this, [this] { m_tracks.selectLane(m_lane); });
    row->addWidget(m_select, 1);
    m_eye = new TimelineOverlayVisibility(tracks, m_lane.id, this);
    row->addWidget(m_eye);
    // The style control is optional twice over: no factory may be installed, and an installed one
    // may return no widget. In both cases the row simply goes without it.
    if (const auto& styleMenu = TimelineCaptionTrackStyleMenu::factory()) {
        m_style = styleMenu(tracks.state(), m_lane);
        if (m_style.widget)
            row->addWidget(m_style.widget);
    }
    // The label can be empty here because setLane() supplies the accessible name before the
    // constructor ends.
    m_menu = makeMenuButton({}, this);
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] {
        m_menu->menu()->clear();
        fillMenu(*m_menu->menu());
    });
    row->addWidget(m_menu);

    // Both closures ask for the lane's effects anew at each call, so reads and writes follow
    // m_lane when setLane() replaces it.
    m_effects = new TimelineVisualSlots(
        {[this] { return m_tracks.laneEffects(m_lane).get(); },
         [this](const VideoVisualEffects& effects) { m_tracks.laneEffects(m_lane).set(effects); }},
        OverlayTrackFX::kinds(), [this] { m_tracks.state().inputs().onSelectOverlayTrack(m_lane.id); }, this);
    column->addWidget(m_effects, 1);
    // Fills in the label, names and background through the same path as later updates. It must
    // stay last, since it uses the select button, menu button, eye and effects without null tests.
    setLane(m_lane);
}

// place() calls this for a header it reuses. The new lane is stored first because background() and
// the effect closures read m_lane. The constructor passes m_lane itself, which makes that
// assignment a harmless self-assignment.
void TimelineTitleTrackHeader::setLane(const TitleTimelineLane& lane)
{
    m_lane = lane;
    m_select->setText(lane.label);
    m_menu->setAccessibleName(tr("Track actions: %1").arg(lane.label));
    m_eye->sync(lane.label);
    // A style widget may come without an update function, so both are tested before the call.
    if (m_style.widget && m_style.setLane)
        m_style.setLane(lane);
    m_effects->setTrackName(lane.label);
    m_effects->sync();
    // The header paints only its background; repainting it repaints every control on it.
    if (const QColor shown = background(); shown != m_background) {
        m_background = shown;
        update();
    }
}

// Selection is looked up by lane id, so the tint survives a change of label or position. Selected
// lanes get alpha 0.18, others 0.06.
QColor TimelineTitleTrackHeader::background() const
{
    return m_tracks.selected(m_lane.id) ? tinted(AppStyle::colors().accent, 0.18) : tinted(QColor(255, 45, 85), 0.06);
}

void TimelineTitleTrackHeader::paintEvent(QPaintEvent*)
{
    paintBackground(this, background());
}

// Expects an empty menu, as it only appends. Whether an entry is enabled is decided while the menu
// is being built, not when it is clicked.
void TimelineTitleTrackHeader::fillMenu(QMenu& menu)
{
    // The actions keep their own copy of the lane, so they act on the one the menu was opened for
    // even if setLane() changes m_lane in the meantime.
    const TitleTimelineLane lane = m_lane;
    TimelineOverlayTracks& tracks = m_tracks;
    menu.addAction(tr("Add title at playhead"), this, [&tracks, lane] { tracks.addTitle(lane); });
    menu.addAction(tr("Copy track titles"), this, [&tracks, lane] { tracks.copyTitles(lane); })
        ->setEnabled(tracks.canCopy(lane));
    menu.addAction(tr("Paste titles here at playhead"), this, [&tracks, lane] { tracks.pasteTitles(lane.id); })
        ->setEnabled(tracks.canPaste());
    QMenu* duplicate = menu.addMenu(tr("Duplicate track to"));
    // nullopt stands for the shared track; the entries below pass one of the design's destinations
    // instead.
    duplicate->addAction(tr("Shared · all videos"), this, [&tracks, lane] { tracks.duplicate(lane, std::nullopt); });
    for (VideoDestination destination : tracks.state().design().destinations)
        duplicate->addAction(displayName(destination), this,
                             [&tracks, lane, destination] { tracks.duplicate(lane, destination); });
    menu.addSeparator();
    // The step is relative: -1 moves the lane up and 1 moves it down. canMove() is asked with the
    // same step, so each direction is disabled on its own.
    menu.addAction(tr("Move track up"), this, [&tracks, lane] { tracks.move(lane, -1); })
        ->setEnabled(tracks.canMove(lane, -1));
    menu.addAction(tr("Move track down"), this, [&tracks, lane] { tracks.move(lane, 1); })
        ->setEnabled(tracks.canMove(lane, 1));
    menu.addAction(tr("Delete track and its titles"), this, [&tracks, lane] { tracks.deleteLane(lane); });
}

void TimelineTitleTrackHeader::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

// Takes any drag that carries text. Whether the text names a usable style is settled only in
// dropEvent().
void TimelineTitleTrackHeader::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TimelineTitleTrackHeader::dropEvent(QDropEvent* event)
{
    // dropStyle() both tries to apply the text to this lane and reports whether it did, so the
    // drop is accepted only on success.
    if (m_tracks.dropStyle(m_lane, {event->mimeData()->text()}))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- graphics row ----

TimelineGraphicsTrackHeader::TimelineGraphicsTrackHeader(TimelineOverlayTracks& tracks, QWidget* parent)
    : QWidget(parent), m_tracks(tracks)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    m_select = makeSelectButton(QStringLiteral("square.on.circle"), QFont::Bold, this);
    m_select->setText(tr("Graphics"));
    connect(m_select, &QToolButton::clicked, this,
            [this] { m_tracks.state().inputs().onSelectOverlayTrack(TimelineOverlayTracks::graphicsKey); });
    row->addWidget(m_select, 1);
    m_eye = new TimelineOverlayVisibility(tracks, TimelineOverlayTracks::graphicsKey, this);
    row->addWidget(m_eye);
    m_menu = makeMenuButton(tr("Graphics track actions"), this);
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] {
        m_menu->menu()->clear();
        fillMenu(*m_menu->menu());
    });
    row->addWidget(m_menu);
    m_effects = new TimelineVisualSlots(
        tracks.graphicsEffects(), OverlayTrackFX::kinds(),
        [this] { m_tracks.state().inputs().onSelectOverlayTrack(TimelineOverlayTracks::graphicsKey); }, this);
    // Set once here and not in sync(), because the row's name is constant.
    m_effects->setTrackName(tr("Graphics"));
    column->addWidget(m_effects, 1);
    // Runs last because sync() needs the eye and the effects to exist.
    sync();
}

// Covers only what can change for this row: visibility, effects and selection tint.
void TimelineGraphicsTrackHeader::sync()
{
    m_eye->sync(tr("Graphics"));
    m_effects->sync();
    if (const QColor shown = background(); shown != m_background) {
        m_background = shown;
        update();
    }
}

QColor TimelineGraphicsTrackHeader::background() const
{
    return m_tracks.selected(TimelineOverlayTracks::graphicsKey) ? tinted(AppStyle::colors().accent, 0.18)
                                                                  : tinted(AppStyle::colors().orange, 0.06);
}

void TimelineGraphicsTrackHeader::paintEvent(QPaintEvent*)
{
    paintBackground(this, background());
}

void TimelineGraphicsTrackHeader::fillMenu(QMenu& menu)
{
    TimelineOverlayTracks& tracks = m_tracks;
    const QString key = TimelineOverlayTracks::graphicsKey;
    // The label is chosen when the menu is built, while the action toggles whatever the state is
    // when it is clicked.
    menu.addAction(tracks.hidden(key) ? tr("Show track") : tr("Hide track"), this,
                   [&tracks, key] { tracks.toggleVisibility(key); });
    menu.addSeparator();
    menu.addAction(tr("Delete track and its graphics · all formats"), this, [&tracks] { tracks.deleteGraphics(); });
}

void TimelineGraphicsTrackHeader::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    fillMenu(menu);
    menu.exec(event->globalPos());
}

// ---- the column's overlay rows ----

TimelineOverlayHeaders::TimelineOverlayHeaders(VideoTimelineViewState& state, QWidget* column)
    : QObject(column), m_state(state), m_column(column), m_tracks(state), m_reorder(state)
{
}

// value() yields null for an unknown id, and qobject_cast passes null through and rejects a header
// of the other type, so callers need just one null test.
TimelineTitleTrackHeader* TimelineOverlayHeaders::titleHeader(const QString& laneID) const
{
    return qobject_cast<TimelineTitleTrackHeader*>(m_headers.value(laneID));
}

TimelineGraphicsTrackHeader* TimelineOverlayHeaders::graphicsHeader() const
{
    return qobject_cast<TimelineGraphicsTrackHeader*>(m_headers.value(TimelineOverlayTracks::graphicsKey));
}

// Call it again whenever the overlay layout changes. Reusing headers by key keeps the widgets, and
// with them an open menu or a running click, alive across a new layout.
void TimelineOverlayHeaders::place(int width, int bottomInset)
{
    const TimelineOverlayLayout& overlay = m_state.layout().overlayLayout;
    // Collects the keys met in this pass; a stored header missing from it at the end has lost its
    // row.
    QSet<QString> shown;
    for (const TimelineOverlayLayout::Row& row : overlay.rows) {
        QWidget* header = nullptr;
        if (row.kind.kind == TimelineOverlayLayout::Kind::Case::title) {
            const TitleTimelineLane lane = overlay.titleLanes.value(row.kind.index);
            auto* title = titleHeader(lane.id);
            if (title)
                title->setLane(lane);
            else
                title = new TimelineTitleTrackHeader(m_tracks, m_reorder, lane, m_column);
            header = title;
            shown.insert(lane.id);
            m_headers.insert(lane.id, header);
        } else if (row.kind.kind == TimelineOverlayLayout::Kind::Case::graphic) {
            auto* graphics = graphicsHeader();
            if (graphics)
                graphics->sync();
            else
                graphics = new TimelineGraphicsTrackHeader(m_tracks, m_column);
            header = graphics;
            shown.insert(TimelineOverlayTracks::graphicsKey);
            m_headers.insert(TimelineOverlayTracks::graphicsKey, header);
        } else {
            // Other row kinds get no header and add no key to the set.
            continue;
        }
        // The inset comes off the height only: a row 48 high with an inset of 2 gets a header of
        // 46, leaving the last 2 pixels free.
        header->setGeometry(0, int(row.y), width, int(row.height) - bottomInset);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        header->show();
    }
    for (auto header = m_headers.begin(); header != m_headers.end();) {
        if (shown.contains(header.key())) {
            ++header;
            continue;
        }
        header.value()->hide();
        // Deletion waits for the event loop, so a header whose own click handler led here is not
        // destroyed while that handler still runs. hide() takes it off the screen in the meantime.
        header.value()->deleteLater();
        // erase() returns the next valid iterator, so this branch must not advance it as well.
        header = m_headers.erase(header);
    }
}
