/*
 * Draws the editor's shortcut buttons and ties them, their menus and their popovers to the
 * session. EditorShortcutControls makes each button, remembers it with its popover, and brings its
 * look and popover up to date in sync whenever the session or its controller signals a change.
 * Presses go to the session, and the popover follows from the state that results, so buttons never
 * open one themselves. A popover dismissed by the user reports back, while one closed by sync
 * stays silent, which keeps the two directions from answering each other.
 */
#include "editor/ui/EditorShortcutButton.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// sizeHint and paintEvent both build on these widths and must change together. The symbol is
// smaller than its column and is centred in it.
constexpr int symbolWidth = 20;
constexpr int chevronSize = 9;
constexpr int rowSpacing = 8;

} // namespace

EditorShortcutButton::EditorShortcutButton(EditorShortcut shortcut, bool sidebar, QWidget* parent)
    : QAbstractButton(parent), m_shortcut(shortcut), m_sidebar(sidebar)
{
    setText(EditorShortcuts::label(shortcut, sidebar));
    // The accessible name does not depend on the form, whereas the visible label may.
    setAccessibleName(rawValue(shortcut));
    setCursor(Qt::ArrowCursor);
    // Reached from the keyboard; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    QFont label = font();
    label.setPixelSize(sidebar ? 13 : 12);
    setFont(label);
    setFixedHeight(sidebar ? 32 : 26);
    // The sidebar form fills the width it is given; the toolbar form stays at its size hint.
    setSizePolicy(sidebar ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a menu this does nothing; such buttons get their action from a second connection in
    // EditorShortcutControls::make.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menu)
            m_menu->popup(mapToGlobal(QPoint(contentsRect().left(), height())));
    });
}

void EditorShortcutButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // A repaint is enough, though active text is heavier, because sizeHint already measures the
    // heavier weight.
    update();
}

void EditorShortcutButton::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    // Hiding the text changes the size hint, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize EditorShortcutButton::sizeHint() const
{
    const int padding = m_sidebar ? 8 : 5;
    int width = padding + symbolWidth + padding;
    if (!m_compact) {
        // Always measured in the weight of the active look, so the button does not change width
        // when it becomes active. A toolbar menu with 40 pixels of text gets 5 + 20 + 5 for the
        // symbol, 8 + 40 for the text and 8 + 9 for the chevron, 95 in all.
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        width += rowSpacing + QFontMetrics(bold).horizontalAdvance(text());
        if (EditorShortcuts::isMenu(m_shortcut))
            width += rowSpacing + chevronSize;
    }
    return {width, m_sidebar ? 32 : 26};
}

void EditorShortcutButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = contentsRect();
    const AppStyle::Colors& colors = AppStyle::colors();
    const bool enabled = isEnabled();
    QColor foreground = m_active ? colors.accent : palette().color(QPalette::WindowText);
    // Disabled wins over active for the symbol and text, but the tinted background below is still
    // drawn.
    if (!enabled)
        foreground = palette().color(QPalette::Disabled, QPalette::WindowText);
    if (m_active) {
        QColor fill = colors.accent;
        fill.setAlphaF(0.14f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(area), 5, 5);
        painter.fillPath(shape, fill);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.accent, 2));
        // The inset of 1 keeps the whole 2 pixel line inside the button.
        painter.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), 5, 5);
    }
    const int padding = m_sidebar ? 8 : 5;
    const int symbolSize = m_sidebar ? 17 : 15;
    const QIcon symbol = SymbolIcons::icon(EditorShortcuts::symbol(m_shortcut), symbolSize, foreground);
    // Compact centres the symbol column in whatever width the layout gives; at the hinted 36
    // pixels that is (36 - 20) / 2 = 8, the same as the padding.
    int x = m_compact ? area.left() + (area.width() - symbolWidth) / 2 : area.left() + padding;
    const QRect symbolRect(x + (symbolWidth - symbolSize) / 2, area.top() + (area.height() - symbolSize) / 2, symbolSize,
                           symbolSize);
    symbol.paint(&painter, symbolRect);
    if (m_compact)
        return;
    x += symbolWidth + rowSpacing;
    QFont label = font();
    label.setWeight(m_active ? QFont::DemiBold : QFont::Normal);
    painter.setFont(label);
    painter.setPen(foreground);
    const bool menu = EditorShortcuts::isMenu(m_shortcut);
    const int chevronRoom = menu ? rowSpacing + chevronSize : 0;
    // In a 200 pixel sidebar menu button starting at 0, right() is 199, so the text may run from
    // 36 to 199 - 8 - 17 = 174. A very narrow button would give a negative width, which the max
    // below turns into 0.
    const int textRight = m_sidebar ? area.right() - padding - chevronRoom
                                    : x + QFontMetrics(label).horizontalAdvance(text());
    const QRect textRect(x, area.top(), std::max(textRight - x, 0), area.height());
    // The toolbar form is as wide as its text; only the sidebar form may cut it short.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     m_sidebar ? QFontMetrics(label).elidedText(text(), Qt::ElideRight, textRect.width()) : text());
    if (menu) {
        QColor secondary = enabled ? colors.secondaryText : foreground;
        const QIcon chevron = SymbolIcons::icon(QStringLiteral("chevron.down"), chevronSize, secondary);
        // right() is the last pixel inside a QRect, hence the + 1. In the 200 pixel example the
        // chevron starts at 183 and ends before 192, leaving the padding of 8.
        const int chevronX = m_sidebar ? area.right() - padding - chevronSize + 1 : textRect.right() + 1 + rowSpacing;
        chevron.paint(&painter, QRect(chevronX, area.top() + (area.height() - chevronSize) / 2, chevronSize, chevronSize));
    }
}

// ---- popover ----

EditorPopover::EditorPopover(QWidget* content, std::function<bool(QPoint)> pressedOutside,
                             std::function<void()> onDismissed, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_pressedOutside(std::move(pressedOutside)), m_onDismissed(std::move(onDismissed))
{
    // The popover deletes itself once closed, so whoever keeps it must use a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps Qt from replaying the closing press to the widget underneath, where it could act a
    // second time.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    content->setParent(this);
    stack->addWidget(content);
}

void EditorPopover::showBeside(QWidget* anchor, bool trailing)
{
    adjustSize();
    // The popup is a window of its own, so the anchor's corner has to be turned into global
    // coordinates. Both forms leave a gap of 4 pixels.
    const QPoint at = trailing ? anchor->mapToGlobal(QPoint(anchor->width() + 4, 0))
                               : anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    move(at);
    show();
}

void EditorPopover::dismiss()
{
    // Must come before close(), which reaches hideEvent before it returns.
    m_quiet = true;
    close();
}

void EditorPopover::mousePressEvent(QMouseEvent* event)
{
    // A visible popup also receives presses outside its frame. The callback acts on the session,
    // so it is asked last and never for a press inside. When it takes the press, this method does
    // not close the frame; that is left to sync. Any other outside press goes to the base class,
    // which closes the popup and so leads to the dismissal callback.
    if (!rect().contains(event->position().toPoint()) && m_pressedOutside
        && m_pressedOutside(event->globalPosition().toPoint())) {
        // The press belongs to a control of the same shortcut, which toggles the popover itself.
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void EditorPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Hiding is the common end of every way to close, such as Escape or an outside press. The flag
    // is set before the callback so that a further hide event cannot report the dismissal twice.
    if (!m_quiet && m_onDismissed) {
        m_quiet = true;
        m_onDismissed();
    }
}

// ---- controls ----

EditorShortcutControls::EditorShortcutControls(VideoTimelineEditorSession& session, PopoverContent popoverContent,
                                               ChooseAudio chooseAudio, QObject* parent)
    : QObject(parent), m_session(session), m_popoverContent(std::move(popoverContent)),
      m_chooseAudio(std::move(chooseAudio))
{
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorShortcutControls::sync);
    // Both signals have the same type, so one loop can connect them. Running sync more often than
    // needed is harmless, as it acts only on differences or sets the same values again.
    for (auto signal : {&VideoEditorControllerInterface::readyChanged, &VideoEditorControllerInterface::playersChanged})
        connect(&session.controller(), signal, this, &EditorShortcutControls::sync);
}

EditorShortcutButton* EditorShortcutControls::make(EditorShortcut shortcut, bool sidebar, QWidget* parent)
{
    auto* button = new EditorShortcutButton(shortcut, sidebar, parent);
    // A menu shortcut opens its menu and does not reach pressShortcut; the others go to the
    // session together with the form that was clicked.
    if (EditorShortcuts::isMenu(shortcut))
        button->setMenu(makeMenu(shortcut, button));
    else
        connect(button, &QAbstractButton::clicked, this,
                [this, shortcut, sidebar] { m_session.pressShortcut(shortcut, sidebar); });
    // The entry must be in the list before sync, which then gives the new button its state at once
    // and opens its popover if the session already shows it. Entries are not removed later; once a
    // button is destroyed its pointer is null and the loops skip it.
    m_made.append({button, nullptr});
    sync();
    return button;
}

EditorShortcutButton* EditorShortcutControls::control(EditorShortcut shortcut, bool sidebar) const
{
    // If the same form was made twice, the first button still alive is the one returned.
    for (const Made& made : m_made)
        if (made.button && made.button->shortcut() == shortcut && made.button->sidebarForm() == sidebar)
            return made.button;
    return nullptr;
}

EditorPopover* EditorShortcutControls::popover(EditorShortcut shortcut, bool sidebar) const
{
    for (const Made& made : m_made)
        if (made.button && made.button->shortcut() == shortcut && made.button->sidebarForm() == sidebar)
            return made.popover;
    return nullptr;
}

QMenu* EditorShortcutControls::makeMenu(EditorShortcut shortcut, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    VideoTimelineEditorSession& session = m_session;
    // The menu is the context of each connection, so the actions stop with it. It belongs to the
    // button and is destroyed along with it.
    const auto add = [menu](const QString& text, std::function<void()> run) {
        // "&" is written twice so that Qt shows it rather than taking it for a mnemonic.
        QAction* action = menu->addAction(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
        return action;
    };
    // The callback is tested when the item is chosen, so the item is present but does nothing when
    // no callback was given.
    const auto chooseAudio = [this] {
        if (m_chooseAudio)
            m_chooseAudio();
    };
    switch (shortcut) {
    case EditorShortcut::media:
        add(QStringLiteral("Import video or RED RAW…"), [&session] { session.importFootage(false, false, {}); });
        add(QStringLiteral("Import music or audio…"), chooseAudio);
        add(QStringLiteral("From phone…"), [&session] { session.setAirDropVisible(true); });
        menu->addSeparator();
        add(QStringLiteral("Imported media & relink…"), [&session] { session.setMediaVisible(true); });
        add(QStringLiteral("Import settings…"), [&session] { session.setImportSettingsVisible(true); });
        break;
    case EditorShortcut::text: {
        add(QStringLiteral("Add text title"), [&session] { session.addTitle(); });
        QMenu* cinematic = menu->addMenu(QStringLiteral("Cinematic titles"));
        for (const CreatorVideoTemplate& preset : VideoTimelineEditorSession::cinematicTitles()) {
            QAction* action = cinematic->addAction(preset.title);
            // The id lets an action be told apart without relying on its title. The preset itself
            // is captured by copy, since the loop variable is gone by the time the action is
            // chosen.
            action->setData(preset.id);
            connect(action, &QAction::triggered, menu, [&session, preset] { session.addCinematicTitle(preset); });
        }
        break;
    }
    case EditorShortcut::graphics:
        add(QStringLiteral("My overlays…"), [&session] { session.setAssetLibraryVisible(true); });
        menu->addSeparator();
        add(QStringLiteral("Image or logo…"), [&session] { session.importGraphic(); });
        // Only the second argument differs from the footage import in the media menu.
        add(QStringLiteral("Video overlay…"), [&session] { session.importFootage(false, true, {}); });
        add(QStringLiteral("Rectangle"), [&session] { session.addGraphic(VideoGraphicKind::rectangle, std::nullopt); });
        add(QStringLiteral("Ellipse"), [&session] { session.addGraphic(VideoGraphicKind::ellipse, std::nullopt); });
        break;
    case EditorShortcut::audio:
        add(QStringLiteral("Audio mixer"), [&session] { session.openAudioMixer(); });
        add(QStringLiteral("Import audio…"), chooseAudio);
        // Remembered because it has an enabled state of its own, apart from the button's. Each
        // audio menu adds one, so making both forms leaves two in the list.
        m_voiceoverActions.append(add(QStringLiteral("Record voiceover…"), [&session] { session.recordVoiceover(); }));
        break;
    default: break;
    }
    // Refreshes the voiceover item just before the menu appears, even if no signal announced a
    // change.
    connect(menu, &QMenu::aboutToShow, this, &EditorShortcutControls::sync);
    return menu;
}

bool EditorShortcutControls::pressedOutside(EditorShortcut shortcut, QPoint globalPosition)
{
    // Both forms are tested, not only the one that opened the popover. With the popover at the
    // sidebar form, a press on the toolbar form is passed on as a toolbar press. Hidden or
    // disabled controls do not take the press, which then counts as an ordinary dismissal.
    for (bool sidebar : {true, false}) {
        EditorShortcutButton* button = control(shortcut, sidebar);
        if (!button || !button->isVisible() || !button->isEnabled())
            continue;
        if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(globalPosition)) {
            m_session.pressShortcut(shortcut, sidebar);
            return true;
        }
    }
    return false;
}

void EditorShortcutControls::sync()
{
    const bool enabled = m_session.shortcutsEnabled();
    for (Made& made : m_made) {
        EditorShortcutButton* button = made.button;
        if (!button)
            continue;
        const EditorShortcut shortcut = button->shortcut();
        const bool sidebar = button->sidebarForm();
        button->setEnabled(enabled);
        button->setActive(m_session.shortcutActive(shortcut));
        // The toolbar form is never compact, whatever the state of the sidebar.
        button->setCompact(sidebar && !m_session.editorSidebarExpanded());
        const QString help = m_session.shortcutHelp(shortcut);
        // The last text is kept on the button so that the help is set up again only when it
        // changes, not on every sync.
        if (button->property("shortcutHelp").toString() != help) {
            button->setProperty("shortcutHelp", help);
            creatorHelp(button, help);
        }
        if (!EditorShortcuts::hasPopover(shortcut))
            continue;
        // The session decides whether a popover is shown and m_made records whether one exists;
        // only a difference between the two leads to action.
        const bool shown = m_session.popoverShown(shortcut, sidebar);
        if (shown && !made.popover) {
            // The content is made without a parent because EditorPopover takes it over. A missing
            // function or a null result gives an empty widget.
            QWidget* content = m_popoverContent ? m_popoverContent(shortcut, nullptr) : nullptr;
            if (!content)
                content = new QWidget;
            if (shortcut == EditorShortcut::captions)
                content->setFixedWidth(320);
            auto* popover = new EditorPopover(
                content, [this, shortcut](QPoint at) { return pressedOutside(shortcut, at); },
                [this, shortcut, sidebar] {
                    // The entry is looked up again rather than captured, because a later make()
                    // can grow the list and move its entries. It is cleared before the session is
                    // told, so a nested sync finds no popover to dismiss.
                    for (Made& entry : m_made)
                        if (entry.button && entry.button->shortcut() == shortcut && entry.button->sidebarForm() == sidebar)
                            entry.popover = nullptr;
                    m_session.setPopoverShown(shortcut, sidebar, false);
                },
                button);
            popover->setAccessibleName(rawValue(shortcut));
            // Recorded before showing, so a sync that runs meanwhile does not make a second one.
            made.popover = popover;
            popover->showBeside(button, sidebar);
        } else if (!shown && made.popover) {
            // The entry is emptied first and the dismissal is quiet, since the session already has
            // the state that led here and needs no report.
            EditorPopover* popover = made.popover;
            made.popover = nullptr;
            popover->dismiss();
        }
    }
    // These pointers become null when a button is destroyed together with its menu.
    for (const QPointer<QAction>& action : m_voiceoverActions)
        if (action)
            action->setEnabled(m_session.recordVoiceoverEnabled());
}
