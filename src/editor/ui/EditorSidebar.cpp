/*
 * Builds the editor's collapsible side column and its toolbar row, plus the thin divider line that
 * both use. Each constructor asks the same EditorShortcutControls for its shortcut buttons and
 * joins its controls into one ArrowKeyGroup in the order they appear. Clicks on the widgets' own
 * buttons go to the session, and the result comes back through stateChanged, which runs sync().
 * Each sync() sets the enabled state on any call but compares the rest with what it last showed,
 * so that repeated signals do not restyle the widgets. The constructors end with a sync() of their
 * own, because no signal has arrived by then.
 */
#include "editor/ui/EditorSidebar.h"

#include "editor/VideoTimelineEditorSession.h"
#include "editor/ui/EditorShortcutButton.h"

#include "ui/AppStyle.h"
#include "ui/ArrowKeyGroup.h"
#include "ui/OverflowRow.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* editorDivider(bool vertical, int length, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame draws its line in the foreground role's colour, so Mid gives a muted line that
    // follows the palette instead of one in the text colour.
    line->setForegroundRole(QPalette::Mid);
    if (vertical) {
        line->setFixedWidth(1);
        if (length > 0)
            line->setFixedHeight(length);
    } else {
        line->setFixedHeight(1);
        if (length > 0)
            line->setFixedWidth(length);
    }
    return line;
}

namespace {

// The section header's title: upper case, 9 px semibold with a letter spacing of 1, secondary.
QLabel* sectionTitle(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title.toUpper(), parent);
    QFont font = label->font();
    font.setPixelSize(9);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    AppStyle::setSecondary(label);
    // With the list's spacing of 3, a title stands 13 below the section before it and 3 above its
    // own buttons, so it reads as belonging to what follows.
    label->setContentsMargins(8, 10, 8, 0);
    return label;
}

// The line sits in a holder so that its margins of 4 disappear with it: hiding the holder frees
// all 9 pixels (4 + 1 + 4), not just the line.
QWidget* sectionDivider(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 4, 0, 4);
    box->addWidget(editorDivider(false, 0, holder));
    return holder;
}

} // namespace

EditorSidebar::EditorSidebar(VideoTimelineEditorSession& session, EditorShortcutControls& controls, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    // A plain child widget paints no background by default; the role below shows because filling
    // is switched on.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(4);

    m_collapse = new QToolButton(this);
    m_collapse->setAutoRaise(true);
    m_collapse->setIcon(SymbolIcons::icon(QStringLiteral("sidebar.left"), 17));
    m_collapse->setIconSize(QSize(17, 17));
    m_collapse->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_collapse->setFixedHeight(30);
    // A tool button keeps to its size hint by default; expanding makes the whole width of the
    // column clickable.
    m_collapse->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The visible text is emptied on collapse, so the accessible name is what still identifies the
    // button then.
    m_collapse->setAccessibleName(QStringLiteral("Toggle sidebar"));
    QFont callout = AppStyle::font(AppStyle::TextStyle::callout);
    callout.setWeight(QFont::DemiBold);
    m_collapse->setFont(callout);
    connect(m_collapse, &QToolButton::clicked, this, [this] { m_session.toggleEditorSidebar(); });
    stack->addWidget(m_collapse);
    stack->addWidget(editorDivider(false, 0, this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Neither bar is shown, so none takes width from the narrow column; the wheel can still scroll
    // the list when the window is too low for it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Without this the scroll area could take focus itself and add a second stop to the Tab chain.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto* shortcuts = new QVBoxLayout(list);
    shortcuts->setContentsMargins(0, 0, 0, 0);
    shortcuts->setSpacing(3);
    // The sidebar is one stop of the Tab chain; the arrow keys go through its buttons.
    auto* keys = new ArrowKeyGroup(this);
    keys->add(m_collapse);
    // Adds one section with both forms of its header, a title and a divider; sync() later shows
    // one of the two. The captures are references to locals, so the lambda must not outlive the
    // constructor. Buttons join the key group as they are made, which keeps the arrow keys in
    // visual order.
    const auto section = [&](const QString& title, const QList<EditorShortcut>& members) {
        QLabel* header = sectionTitle(title, list);
        QWidget* divider = sectionDivider(list);
        m_headers.append(header);
        m_dividers.append(divider);
        shortcuts->addWidget(header);
        shortcuts->addWidget(divider);
        for (EditorShortcut shortcut : members) {
            EditorShortcutButton* button = controls.make(shortcut, true, list);
            keys->add(button);
            shortcuts->addWidget(button);
        }
    };
    section(QStringLiteral("Create"), EditorShortcuts::createList());
    section(QStringLiteral("Workspace"), EditorShortcuts::workspaceList());
    // Takes the spare height below the last button, so the buttons stay packed at the top of a
    // tall column.
    shortcuts->addStretch(1);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);
    stack->addWidget(editorDivider(false, 0, this));
    // Settings is placed outside the scroll area, so it stays in view at the foot however far the
    // list is scrolled. It joins the key group last, after the Workspace buttons.
    EditorShortcutButton* settings = controls.make(EditorShortcut::settings, true, this);
    keys->add(settings);
    stack->addWidget(settings);

    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorSidebar::sync);
    // Starts from the opposite of the session's state so that the first sync() does not return
    // early. If the session says expanded, this holds false, the two differ, and the width, text
    // and headers are applied.
    m_expandedShown = !session.editorSidebarExpanded();
    sync();
}

// The enabled state is set before the early return because it can change while the expansion does
// not. Everything after the return depends on the expansion alone, including the width, so a
// session that changed its width without toggling would not be followed here.
void EditorSidebar::sync()
{
    setEnabled(m_session.sidebarEnabled());
    const bool expanded = m_session.editorSidebarExpanded();
    if (expanded == m_expandedShown)
        return;
    m_expandedShown = expanded;
    setFixedWidth(m_session.sidebarWidth());
    m_collapse->setText(expanded ? QStringLiteral("Sidebar") : QString());
    m_collapse->setToolButtonStyle(expanded ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    creatorHelp(m_collapse, expanded ? QStringLiteral("Collapse sidebar") : QStringLiteral("Expand sidebar"));
    // The two lists are shown in opposition: titles need the expanded width, and the dividers keep
    // the sections apart when only icons are left.
    for (QLabel* header : m_headers)
        header->setVisible(expanded);
    for (QWidget* divider : m_dividers)
        divider->setVisible(!expanded);
}

// ---- toolbar ----

namespace {

// Makes an icon-only button; with no text to read out, the accessible name is what assistive
// technology gets. A caller that wants a label sets the text and the style afterwards, as the
// inspector toggle does.
QToolButton* toolbarButton(const QString& symbol, const QString& accessible, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(symbol, 16));
    button->setIconSize(QSize(16, 16));
    button->setAccessibleName(accessible);
    return button;
}

} // namespace

EditorToolbar::EditorToolbar(VideoTimelineEditorSession& session, EditorShortcutControls& controls, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 5, 14, 5);
    row->setSpacing(12);

    m_undo = toolbarButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), this);
    creatorHelp(m_undo, QStringLiteral("Undo edit \u00b7 Ctrl-Z"));
    // The argument chooses the direction: false goes back in the history, true goes forward.
    connect(m_undo, &QToolButton::clicked, this, [this] { m_session.restoreHistory(false); });
    m_redo = toolbarButton(QStringLiteral("arrow.uturn.forward"), QStringLiteral("Redo"), this);
    creatorHelp(m_redo, QStringLiteral("Redo edit \u00b7 Shift-Ctrl-Z"));
    connect(m_redo, &QToolButton::clicked, this, [this] { m_session.restoreHistory(true); });
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    // Everything after undo and redo may move into the row's "More" menu, the last first.
    QList<std::pair<QWidget*, OverflowRow::MenuEntry>> movable;
    // Each movable control is recorded together with a function that recreates it in a menu; for a
    // divider that is a separator. The order of this list is the order in the row.
    auto divider = [&] {
        QWidget* line = editorDivider(true, 18, this);
        row->addWidget(line);
        movable.append({line, [](QMenu& menu) { menu.addSeparator(); }});
    };
    auto shortcut = [&](EditorShortcut which) {
        EditorShortcutButton* button = controls.make(which, false, this);
        row->addWidget(button);
        // The menu function may be called long after this constructor, so it holds a guarded
        // pointer that turns null if the button is destroyed.
        QPointer<EditorShortcutButton> target(button);
        movable.append({button, [target](QMenu& menu) {
                            if (!target)
                                return;
                            // A button with a menu of its own appears as a submenu that reuses
                            // that same menu. Title, icon and enabled state are read from the
                            // button at this moment, so the entry matches what the button shows
                            // now.
                            if (QMenu* items = target->menu()) {
                                items->setTitle(target->text());
                                items->setIcon(target->icon());
                                menu.addMenu(items)->setEnabled(target->isEnabled());
                                return;
                            }
                            QAction* action = menu.addAction(target->icon(), target->text());
                            action->setEnabled(target->isEnabled());
                            // Triggering the entry clicks the button, so both ways run the same
                            // handlers and a disabled button ignores both. With the button as
                            // context, the connection ends when the button does.
                            QObject::connect(action, &QAction::triggered, target, [target] {
                                if (target)
                                    target->click();
                            });
                        }});
    };
    divider();
    for (EditorShortcut which : EditorShortcuts::createList())
        shortcut(which);
    divider();
    for (EditorShortcut which : EditorShortcuts::workspaceList())
        shortcut(which);

    m_inspector = toolbarButton(QStringLiteral("sidebar.right"), QStringLiteral("Inspector"), this);
    m_inspector->setText(QStringLiteral("Inspector"));
    m_inspector->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_inspector, &QToolButton::clicked, this, [this] { m_session.toggleInspector(); });
    row->addWidget(m_inspector);
    movable.append({m_inspector, OverflowRow::MenuEntry()});

    m_shortcuts = toolbarButton(QStringLiteral("keyboard"), QStringLiteral("Keyboard shortcuts"), this);
    creatorHelp(m_shortcuts, QStringLiteral("Keyboard shortcuts"));
    auto* lines = new QMenu(m_shortcuts);
    // These entries are a list to read: nothing is connected to them, so choosing one merely
    // closes the menu.
    for (const QString& line : VideoTimelineEditorSession::keyboardShortcutLines())
        lines->addAction(line);
    m_shortcuts->setMenu(lines);
    m_shortcuts->setPopupMode(QToolButton::InstantPopup);
    // A button with an instant popup normally draws a small arrow; hiding it keeps this one the
    // same size as its icon-only neighbours.
    m_shortcuts->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    row->addWidget(m_shortcuts);
    movable.append({m_shortcuts, OverflowRow::MenuEntry()});

    // The toolbar is one stop of the Tab chain; the arrow keys go through its controls.
    auto* keys = new ArrowKeyGroup(this);
    keys->add(m_undo);
    keys->add(m_redo);
    // The dividers are in the list too, but as frames they fail the cast, so the arrow keys skip
    // them.
    for (const auto& [control, entry] : std::as_const(movable))
        if (qobject_cast<QAbstractButton*>(control))
            keys->add(control);

    m_overflow = new OverflowRow(*this, *row);
    // The functions are moved out here, so the list's entries must not be used after this loop.
    // The "More" button joins the key group afterwards, as its last member.
    for (auto& [control, entry] : movable)
        m_overflow->add(control, std::move(entry));
    keys->add(m_overflow->moreButton());
    row->addStretch(1);

    // Both signals lead to the same sync(), since undo, redo and the inspector's help are asked of
    // the session afresh each time.
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorToolbar::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &EditorToolbar::sync);
    sync();
}

void EditorToolbar::sync()
{
    setEnabled(m_session.toolbarEnabled());
    m_undo->setEnabled(m_session.undoEnabled());
    m_redo->setEnabled(m_session.redoEnabled());
    const bool shown = m_session.inspectorShown();
    const QString help = m_session.inspectorHelp();
    if (help != m_inspectorHelp) {
        m_inspectorHelp = help;
        creatorHelp(m_inspector, help);
    }
    const QColor tint = shown ? AppStyle::colors().accent : palette().color(QPalette::WindowText);
    // The tint last applied is kept as a property of the button. On the first call the property is
    // missing and reads as an invalid colour, which differs from the real tint, so the icon and
    // text get coloured. Comparing colours rather than the shown flag also picks up a changed
    // accent or palette at the next sync().
    if (m_inspector->property("tint").value<QColor>() != tint) {
        m_inspector->setProperty("tint", tint);
        m_inspector->setIcon(SymbolIcons::icon(QStringLiteral("sidebar.right"), 16, tint));
        QPalette colours = m_inspector->palette();
        // The icon is drawn in the tint, but the label takes its colour from the palette's
        // ButtonText role, so both must be changed together.
        colours.setColor(QPalette::ButtonText, tint);
        m_inspector->setPalette(colours);
    }
}
