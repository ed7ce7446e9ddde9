/*
 * Turns key presses anywhere in the application into editor commands. An event filter on the
 * application object sees each event first; action() maps key and modifiers to a command without
 * side effects, acting() decides whether the editor may take keys now, and run() calls the
 * matching handler. Qt sends a ShortcutOverride before the KeyPress: the filter claims the first
 * and acts on the second, so both must pass the same tests.
 */
#include "editor/ui/EditorKeyMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

// The root is the parent, so the filter is destroyed together with the editor's widget.
EditorKeyFilter::EditorKeyFilter(QWidget* root, EditorKeyHandlers handlers)
    : QObject(root), m_root(root), m_handlers(std::move(handlers))
{
    qApp->installEventFilter(this);
}

// qApp is null once the application object is gone, and then there is nothing to unregister from.
EditorKeyFilter::~EditorKeyFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QObject* EditorKeyFilter::install(QWidget* root, EditorKeyHandlers handlers)
{
    return new EditorKeyFilter(root, std::move(handlers));
}

std::optional<EditorKeyFilter::Action> EditorKeyFilter::action(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys, and arrow keys on macOS, carry this flag. Left in, it would make the exact
    // comparisons with NoModifier and ShiftModifier below fail.
    modifiers &= ~Qt::KeypadModifier;
    const bool none = modifiers == Qt::NoModifier;
    const auto make = [](Action::Kind kind) {
        Action result;
        result.kind = kind;
        return result;
    };
    const auto transport = [&make](EditorTransportCommand command) {
        Action result = make(Action::Kind::transport);
        result.transport = command;
        return result;
    };
    const auto tool = [&make](EditorTool chosen) {
        Action result = make(Action::Kind::tool);
        result.tool = chosen;
        return result;
    };
    if (none && (key == Qt::Key_Backspace || key == Qt::Key_Delete))
        return make(Action::Kind::remove);
    // Ctrl-Z with Shift or not; Meta and Alt must not be held.
    if (key == Qt::Key_Z && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::MetaModifier | Qt::AltModifier)))
        {
        Action result = make(Action::Kind::history);
        result.redo = modifiers.testFlag(Qt::ShiftModifier);
        return result;
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_R)
        return make(Action::Kind::retime);
    if (modifiers == Qt::ControlModifier && key == Qt::Key_B)
        return make(Action::Kind::split);
    // Plain keys only, so Ctrl-A does not select a tool. The sign is the direction: -1 is
    // backward, 1 forward.
    if (none) {
        switch (key) {
        case Qt::Key_Space: return transport(EditorTransportCommand::toggle());
        case Qt::Key_J: return transport(EditorTransportCommand::shuttle(-1));
        case Qt::Key_K: return transport(EditorTransportCommand::pause());
        case Qt::Key_L: return transport(EditorTransportCommand::shuttle(1));
        case Qt::Key_Left: return transport(EditorTransportCommand::step(-1));
        case Qt::Key_Right: return transport(EditorTransportCommand::step(1));
        case Qt::Key_Down: return transport(EditorTransportCommand::cut(1));
        case Qt::Key_Up: return transport(EditorTransportCommand::cut(-1));
        case Qt::Key_Home: return transport(EditorTransportCommand::edge(-1));
        case Qt::Key_End: return transport(EditorTransportCommand::edge(1));
        case Qt::Key_A: return tool(EditorTool::select);
        case Qt::Key_B: return tool(EditorTool::blade);
        default: break;
        }
    }
    // Shift turns the arrow's single step into ten.
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Left)
        return transport(EditorTransportCommand::step(-10));
    if (modifiers == Qt::ShiftModifier && key == Qt::Key_Right)
        return transport(EditorTransportCommand::step(10));
    return std::nullopt;
}

// False while the root is hidden or disabled, another window is active, a modal dialog is open, or
// a text or number field has the focus. Backspace in a line edit thus deletes a character, not a
// clip.
bool EditorKeyFilter::acting() const
{
    if (!m_root || !m_root->isVisible() || !m_root->isEnabled())
        return false;
    QWidget* window = m_root->window();
    if (QApplication::activeWindow() != window || QApplication::activeModalWidget())
        return false;
    QWidget* focus = QApplication::focusWidget();
    return !(qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)
             || qobject_cast<QAbstractSpinBox*>(focus));
}

// Returns whether the press is used up. Handlers may be unset; the key is swallowed even then,
// except for delete, where the handler's own answer counts and false lets the press travel on.
bool EditorKeyFilter::run(const Action& action)
{
    switch (action.kind) {
    case Action::Kind::history:
        if (m_handlers.onHistory)
            m_handlers.onHistory(action.redo);
        return true;
    case Action::Kind::split:
        if (m_handlers.onSplit)
            m_handlers.onSplit();
        return true;
    case Action::Kind::retime:
        if (m_handlers.onRetime)
            m_handlers.onRetime();
        return true;
    case Action::Kind::transport:
        if (m_handlers.onTransport)
            m_handlers.onTransport(action.transport);
        return true;
    case Action::Kind::remove: return m_handlers.onDelete && m_handlers.onDelete();
    case Action::Kind::tool:
        if (m_handlers.select)
            m_handlers.select(action.tool);
        return true;
    }
    return false;
}

bool EditorKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A shortcut override is answered first so that no window shortcut takes the key; the press runs it.
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((!override && event->type() != QEvent::KeyPress) || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<Action> wanted = action(key->key(), key->modifiers());
    if (!wanted || !acting())
        return false;
    // One object sees each press: the focus widget, or the window without one.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_root->window();
    if (watched != target)
        return false;
    // Accepting makes Qt deliver the key as a normal press instead of triggering a shortcut; the
    // command waits for that press.
    if (override) {
        event->accept();
        return false;
    }
    // Holding Right keeps stepping, but holding Ctrl-B splits once: the repeats are swallowed
    // without running anything.
    if (key->isAutoRepeat() && wanted->kind != Action::Kind::transport)
        return true;
    return run(*wanted);
}
