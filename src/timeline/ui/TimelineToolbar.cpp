/*
 * Builds a row of controls that send user input to the toolbar state, and redraws them from that
 * state in sync(). Clicks do not change the look of the strip directly: the state changes, its
 * signals come back, and sync() or one of the popover methods follows. The two popovers are driven
 * by visibility flags in the state, so closing one by a press outside must also reset its flag.
 * Width is handled apart, by dropping the texts of the labelled buttons when they no longer fit.
 */
#include "timeline/ui/TimelineToolbar.h"

#include "timeline/TimelineToolbarState.h"
#include "timeline/ui/TimelineAppearanceEditor.h"
#include "timeline/ui/TimelineFocusAppearance.h"
#include "timeline/ui/TimelinePopover.h"
#include "timeline/ui/TimelineSnapEditor.h"

#include "ui/AppStyle.h"
#include "ui/ArrowKeyGroup.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

constexpr int iconSize = 16;

// The keyboard focus badge: where the timeline's keyboard focus goes; Delete removes the selection.
class TimelineFocusBadge final : public QWidget {
public:
    // Called without a check, so it must be set before the badge can receive a key.
    std::function<void()> onDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The keypad flag is masked out so that Delete on the number pad counts as well. With
        // Shift, Ctrl or another modifier the key goes to the base class and deletes nothing.
        if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            onDelete();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

QLabel* iconLabel(const QString& symbol, const QColor& tint)
{
    auto* label = new QLabel;
    label->setPixmap(SymbolIcons::icon(symbol, iconSize, tint).pixmap(iconSize, iconSize));
    return label;
}

} // namespace

TimelineToolbar::TimelineToolbar(TimelineToolbarState& state, QWidget* view, QWidget* parent)
    : QWidget(parent), m_state(state), m_view(view)
{
    setObjectName(QStringLiteral("timelineToolbar"));
    setAutoFillBackground(true);
    // The strip never widens the panel; when narrow, its labelled buttons drop their texts first.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppStyle::colors().controlBackground);
    setPalette(background);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);

    // 1. keyboard focus badge
    auto* badge = new TimelineFocusBadge;
    m_badge = badge;
    // The badge takes focus by a click or from code, but is not a stop of the Tab chain.
    badge->setFocusPolicy(Qt::ClickFocus);
    badge->setAccessibleName(tr("Timeline keyboard controls"));
    creatorHelp(badge, tr("Select a clip, then press Delete to remove it from the timeline"));
    TimelineFocusAppearance::apply(badge);
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->setSpacing(5);
    badgeRow->addWidget(iconLabel(QStringLiteral("rectangle.split.3x1"), AppStyle::colors().text));
    badgeRow->addWidget(AppStyle::styledLabel(tr("Timeline"), AppStyle::TextStyle::headline, badge));
    m_keyboard = new QLabel;
    // The label keeps its size even without a picture, so the row does not shift when the timeline
    // gains or loses focus.
    m_keyboard->setFixedSize(iconSize, iconSize);
    badgeRow->addWidget(m_keyboard);
    badge->onDelete = [this] { m_state.deleteSelection(); };
    row->addWidget(badge);

    // 2. timeline style
    m_projectStyle = iconButton(QStringLiteral("paintpalette"));
    m_projectStyle->setText(tr("Timeline Style"));
    m_projectStyle->setAccessibleName(m_projectStyle->text());
    m_projectStyle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    creatorHelp(m_projectStyle, tr("Set the timeline’s text style, video look, and master effects"));
    // The callback is looked up at the moment of the click, so a later change of the inputs is
    // respected. An empty one makes the click do nothing.
    connect(m_projectStyle, &QToolButton::clicked, this, [this] {
        if (const auto& open = m_state.view().inputs().onProjectStyle)
            open();
    });
    row->addWidget(m_projectStyle);

    // 3. caption timing
    m_captionTiming = iconButton(QStringLiteral("captions.bubble"));
    m_captionTiming->setAccessibleName(tr("Caption Timing"));
    creatorHelp(m_captionTiming, tr("Open Caption Timing in a separate window"));
    connect(m_captionTiming, &QToolButton::clicked, this, [this] {
        if (const auto& open = m_state.view().inputs().onCaptionTiming)
            open();
    });
    row->addWidget(m_captionTiming);

    // 4. playhead time
    m_playhead = new QLabel;
    m_playhead->setTextFormat(Qt::PlainText);
    QFont mono = AppStyle::font(AppStyle::TextStyle::caption);
    // Digits of equal width keep the label, and the controls after it, from jittering while the
    // time runs.
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    m_playhead->setFont(mono);
    AppStyle::setSecondary(m_playhead);
    row->addWidget(m_playhead);

    // 5. add menu
    m_add = iconButton(QStringLiteral("plus"));
    m_add->setText(tr("Add track"));
    m_add->setAccessibleName(m_add->text());
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own; a press opens the menu at once.
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto* addMenu = new QMenu(m_add);
    // The submenu itself lives as long as the add menu and only its entries are replaced, so the
    // pointer stays valid across rebuilds.
    m_titleMenu = addMenu->addMenu(tr("Add title track"));
    connect(addMenu->addAction(tr("Add video track")), &QAction::triggered, this,
            [this] { m_state.addTrack(VideoTrackKind::video); });
    connect(addMenu->addAction(tr("Add audio track")), &QAction::triggered, this,
            [this] { m_state.addTrack(VideoTrackKind::audio); });
    // The destinations can change while the toolbar lives, so the title entries are made again
    // each time the menu is about to open.
    connect(addMenu, &QMenu::aboutToShow, this, &TimelineToolbar::rebuildTitleMenu);
    m_add->setMenu(addMenu);
    // Filled once here as well, so the submenu has its entries before the menu is first opened.
    rebuildTitleMenu();
    row->addWidget(m_add);

    // 6. selection count
    m_count = new QLabel;
    m_count->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(m_count, AppStyle::TextStyle::caption);
    row->addWidget(m_count);

    // 7. tool menu
    m_tool = iconButton(QStringLiteral("cursorarrow"));
    m_tool->setPopupMode(QToolButton::InstantPopup);
    m_tool->setIconSize(QSize(20, iconSize + 2));
    auto* toolMenu = new QMenu(m_tool);
    // Each action captures its own tool by value. Choosing one only tells the state; the button's
    // symbol, help and name follow in sync().
    for (EditorTool tool : TimelineToolbarState::menuTools())
        connect(toolMenu->addAction(SymbolIcons::icon(symbol(tool), iconSize), TimelineToolbarState::menuText(tool)),
                &QAction::triggered, this, [this, tool] { m_state.setTool(tool); });
    m_tool->setMenu(toolMenu);
    row->addWidget(m_tool);

    // 8-10. heal, delete, link
    m_heal = iconButton(QStringLiteral("bandage"));
    m_heal->setAccessibleName(tr("Heal"));
    creatorHelp(m_heal, tr("Rejoin matching continuous pieces, including linked audio"));
    connect(m_heal, &QToolButton::clicked, this, [this] { m_state.heal(); });
    row->addWidget(m_heal);

    m_delete = iconButton(QStringLiteral("trash"));
    m_delete->setAccessibleName(tr("Delete"));
    creatorHelp(m_delete, tr("Remove selected clip from the timeline"));
    // The same call as the badge's Delete key, so both ways remove the same selection.
    connect(m_delete, &QToolButton::clicked, this, [this] { m_state.deleteSelection(); });
    row->addWidget(m_delete);

    // Name and help are left out here because they depend on the selection; sync() sets them, or
    // hides the button when the state offers no link action.
    m_link = iconButton(QStringLiteral("link"));
    connect(m_link, &QToolButton::clicked, this, [this] { m_state.toggleLink(); });
    row->addWidget(m_link);

    // 11. flexible space
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // 12. magnetic switch
    m_magnetic = iconButton(QStringLiteral("arrow.right.to.line"));
    m_magnetic->setText(tr("Magnetic"));
    m_magnetic->setAccessibleName(m_magnetic->text());
    m_magnetic->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_magnetic->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    m_magnetic->setCheckable(true);
    creatorHelp(m_magnetic, tr("Close gaps and reorder the primary video lane with its linked audio. Other tracks "
                               "stay put; existing audio offsets are preserved."));
    // `clicked` comes from the user only, unlike `toggled`, so the setChecked() in sync() does not
    // send the value back to the state.
    connect(m_magnetic, &QToolButton::clicked, this, [this](bool on) { m_state.setMagnetic(on); });
    row->addWidget(m_magnetic);

    // 13. snapping menu
    m_snap = iconButton(QStringLiteral("metronome"));
    m_snap->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_snap->setPopupMode(QToolButton::InstantPopup);
    creatorHelp(m_snap, tr("Free: frame-accurate editing. Clip edges: nearby edits. Beat grid: align cuts and edges "
                           "to the song tempo."));
    auto* snapMenu = new QMenu(m_snap);
    QMenu* modeMenu = snapMenu->addMenu(tr("Snap mode"));
    // The group is exclusive, so choosing one mode clears the tick of the previous one.
    auto* modes = new QActionGroup(modeMenu);
    for (TimelineSnapMode mode : allCases<TimelineSnapMode>()) {
        QAction* action = modeMenu->addAction(rawValue(mode));
        action->setCheckable(true);
        modes->addAction(action);
        // The actions are kept in allCases order, because sync() compares their position with the
        // caseIndex() of the stored mode.
        m_modeActions.append(action);
        connect(action, &QAction::triggered, this, [this, mode] { m_state.setSnapMode(mode); });
    }
    // This only raises the flag. The popover opens in syncSnapPopover(), when the state reports
    // the change.
    connect(snapMenu->addAction(tr("Tempo & grid…")), &QAction::triggered, this,
            [this] { m_state.setGridSettingsVisible(true); });
    m_snap->setMenu(snapMenu);
    row->addWidget(m_snap);

    // 14. appearance
    m_appearance = iconButton(QStringLiteral("rectangle.expand.vertical"));
    m_appearance->setAccessibleName(tr("Timeline appearance"));
    creatorHelp(m_appearance, tr("Resize timeline tracks and their control area"));
    connect(m_appearance, &QToolButton::clicked, this,
            [this] { m_state.setTrackSizeVisible(!m_state.trackSizeVisible()); });
    row->addWidget(m_appearance);

    // 15-17. zoom
    m_zoomOut = iconButton(QStringLiteral("minus.magnifyingglass"));
    m_zoomOut->setAccessibleName(tr("Zoom out"));
    creatorHelp(m_zoomOut, tr("Zoom timeline out · Ctrl-minus"));
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { m_state.zoomOut(); });
    row->addWidget(m_zoomOut);

    m_zoom = new QSlider(Qt::Horizontal);
    m_zoom->setRange(4, 180);
    m_zoom->setFixedWidth(105);
    // The slider takes focus by Tab but not by a click, so zooming with the mouse leaves the
    // keyboard focus where it was.
    m_zoom->setFocusPolicy(Qt::TabFocus);
    m_zoom->setAccessibleName(tr("Timeline zoom"));
    // valueChanged also fires when code moves the slider, which is why sync() blocks its signals.
    connect(m_zoom, &QSlider::valueChanged, this, [this](int value) { m_state.setZoom(value); });
    row->addWidget(m_zoom);

    m_zoomIn = iconButton(QStringLiteral("plus.magnifyingglass"));
    m_zoomIn->setAccessibleName(tr("Zoom in"));
    creatorHelp(m_zoomIn, tr("Zoom timeline in · Ctrl-plus or Ctrl-equals"));
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { m_state.zoomIn(); });
    row->addWidget(m_zoomIn);

    // The strip's buttons are one stop of the Tab chain and go with the arrow keys; the zoom slider,
    // which steers with them, is a stop of its own.
    ArrowKeyGroup::make({m_projectStyle, m_captionTiming, m_add, m_tool, m_heal, m_delete, m_link, m_magnetic, m_snap,
                         m_appearance, m_zoomOut, m_zoomIn});

    // The list must be filled before the first sync(), which ends in updateCompact() and switches
    // the style of exactly these buttons.
    m_labelled = {m_projectStyle, m_add, m_magnetic, m_snap};
    // The view's focus has a signal of its own, connected next to this one because the keyboard
    // picture in the badge depends on it.
    connect(&state, &TimelineToolbarState::changed, this, &TimelineToolbar::sync);
    connect(&state.view(), &VideoTimelineViewState::focusedChanged, this, &TimelineToolbar::sync);
    connect(&state, &TimelineToolbarState::trackSizeVisibleChanged, this, &TimelineToolbar::syncAppearancePopover);
    connect(&state, &TimelineToolbarState::gridSettingsVisibleChanged, this, &TimelineToolbar::syncSnapPopover);
    sync();
}

// The base class deletes the child widgets before QObject drops its connections, so the automatic
// disconnect would come too late.
TimelineToolbar::~TimelineToolbar()
{
    // Children that lose the focus while they go must not reach this toolbar any more.
    disconnect(&m_state.view(), nullptr, this, nullptr);
    disconnect(&m_state, nullptr, this, nullptr);
}

// The button is made without a parent; adding it to the row gives it to the toolbar.
QToolButton* TimelineToolbar::iconButton(const QString& symbol)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    setSymbol(button, symbol);
    return button;
}

void TimelineToolbar::setSymbol(QToolButton* button, const QString& symbol)
{
    // The symbol's name is kept as a property on the button, so the frequent calls from sync()
    // build a new icon only when the symbol really changes.
    if (symbolOf(button) == symbol)
        return;
    button->setProperty("symbol", symbol);
    button->setIcon(SymbolIcons::icon(symbol, iconSize));
}

QString TimelineToolbar::symbolOf(const QToolButton* button)
{
    return button->property("symbol").toString();
}

void TimelineToolbar::rebuildTitleMenu()
{
    // clear() deletes the actions this menu owns and their connections with them, so repeated
    // rebuilds neither pile up entries nor trigger twice.
    m_titleMenu->clear();
    // No set of destinations stands for a track shared by all videos; the entries below each pass
    // a set holding just their one destination.
    connect(m_titleMenu->addAction(tr("Shared · all videos")), &QAction::triggered, this,
            [this] { m_state.newTitleTrack(std::nullopt); });
    for (VideoDestination destination : m_state.view().design().destinations)
        connect(m_titleMenu->addAction(displayName(destination)), &QAction::triggered, this,
                [this, destination] { m_state.newTitleTrack(QSet<VideoDestination>{destination}); });
}

// Safe to repeat at any time, since it only copies state into controls. A value that a control
// shows belongs here, otherwise it goes stale after the first change.
void TimelineToolbar::sync()
{
    const TimelineToolbarState& state = m_state;
    const QColor secondary = AppStyle::colors().secondaryText;
    // Without focus an empty picture is set instead of hiding the label, which keeps its place in
    // the row.
    m_keyboard->setPixmap(state.view().focused()
                              ? SymbolIcons::icon(QStringLiteral("keyboard"), iconSize, secondary).pixmap(iconSize)
                              : QPixmap());

    m_projectStyle->setVisible(state.showsProjectStyle());
    m_captionTiming->setVisible(state.showsCaptionTiming());
    m_captionTiming->setEnabled(state.captionTimingEnabled());
    m_playhead->setText(state.playheadTime());

    const std::optional<QString> count = state.selectionCount();
    m_count->setVisible(count.has_value());
    m_count->setText(count.value_or(QString()));

    setSymbol(m_tool, state.toolSymbol());
    creatorHelp(m_tool, state.toolHelp());
    m_tool->setAccessibleName(state.toolLabel());

    m_heal->setEnabled(state.healEnabled());
    m_delete->setEnabled(state.deleteEnabled());
    // The state decides whether there is a link action, and which one. Without it the button is
    // hidden and keeps its last symbol and texts unseen.
    const auto link = state.linkButton();
    m_link->setVisible(link.has_value());
    if (link) {
        setSymbol(m_link, link->symbol);
        creatorHelp(m_link, link->help);
        m_link->setAccessibleName(link->label);
    }

    m_magnetic->setChecked(state.magneticEnabled());
    m_snap->setText(state.snapLabel());
    m_snap->setAccessibleName(state.snapLabel());
    setSymbol(m_snap, state.snapSymbol());
    const int mode = caseIndex(state.view().design().snap.mode);
    for (int index = 0; index < m_modeActions.size(); ++index)
        m_modeActions.at(index)->setChecked(index == mode);

    // The slider holds whole numbers from 4 to 180. At 37.6 pixels per second it shows 38, and
    // without the blocker valueChanged would send 38 back and overwrite the finer zoom.
    const QSignalBlocker blocker(m_zoom);
    m_zoom->setValue(int(std::lround(state.pixelsPerSecond())));
    // New texts or a button shown or hidden above can change the width the strip needs, even when
    // its own width stays the same.
    updateCompact();
}

void TimelineToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateCompact();
}

// Decides between icons with text and icons alone by comparing the width with what the full strip
// would need. It runs after every resize and every sync().
void TimelineToolbar::updateCompact()
{
    int full = layout()->minimumSize().width();
    // In compact form the layout's minimum lacks the texts, so they are added back. With a compact
    // minimum of 520 and texts worth 208 plus 4 times 8, the full strip needs 760: at 700 it stays
    // compact, at 760 the texts return. Comparing with 520 alone would bring the texts back too
    // early and make the strip flip between the forms. Hidden buttons do not count.
    if (m_compact)
        for (const QToolButton* button : m_labelled)
            if (button->isVisibleTo(this))
                full += button->fontMetrics().horizontalAdvance(button->text()) + 8;
    const bool compact = width() < full;
    // Changing a button's style makes the layout compute again, so nothing is touched while the
    // form stays the same.
    if (compact == m_compact)
        return;
    m_compact = compact;
    for (QToolButton* button : m_labelled) {
        button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
}

// Makes the popover match the flag in both directions. When the user closes it, its callback
// lowers the flag and this method may be entered again while it is closing.
void TimelineToolbar::syncAppearancePopover(bool visible)
{
    if (!visible) {
        if (m_appearancePopover)
            m_appearancePopover->close();
        return;
    }
    // Only a visible popover counts as open, so one that has been closed but not yet deleted does
    // not block a new one.
    if (m_appearancePopover && m_appearancePopover->isVisible())
        return;
    // The popover takes the editor as its child, so every opening builds a fresh editor and
    // closing removes it.
    m_appearancePopover = new TimelinePopover(new TimelineAppearanceEditor(m_state), 300, 18,
                                              [this] { m_state.setTrackSizeVisible(false); }, this);
    m_appearancePopover->showBelow(m_appearance);
}

void TimelineToolbar::syncSnapPopover(bool visible)
{
    if (!visible) {
        if (m_snapPopover)
            m_snapPopover->close();
        return;
    }
    if (m_snapPopover && m_snapPopover->isVisible())
        return;
    // The position is read at each opening and handed over as a plain number, so "Set first beat
    // at playhead" uses the playhead as it was when the popover opened.
    m_snapPopover = new TimelinePopover(new TimelineSnapEditor(m_state.snapBinding(), m_state.view().inputs().position),
                                        310, 18, [this] { m_state.setGridSettingsVisible(false); }, this);
    // Centred across the whole view instead of under the snap button, and lowered from the view's
    // top by the height of this strip.
    m_snapPopover->showOver(m_view, height());
}
