/*
 * Maps key presses to the callbacks in Actions. wants() and keyPressed() test the same key rules,
 * so a new key has to be added to both. keyPressed() tries the rules in a fixed order and the
 * first match wins.
 */
#include "EditorToolKeys.h"

#include "timeline/EditorKeyModifiers.h"

#include <QKeyEvent>

namespace {

bool isDelete(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
           && EditorKeyModifiers::relevant(event.modifiers()) == Qt::NoModifier;
}

// Undo (false) or redo (true) for Ctrl+Z, Shift allowed; nothing when Alt or Meta is held.
std::optional<bool> history(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = EditorKeyModifiers::relevant(event.modifiers());
    if (event.key() != Qt::Key_Z || !held.testFlag(Qt::ControlModifier)
        || (held & (Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    // Ctrl+Z gives false and Ctrl+Shift+Z gives true; both differ from nullopt, which means
    // another key.
    return held.testFlag(Qt::ShiftModifier);
}

bool ctrlAlone(const QKeyEvent& event, int key)
{
    // The comparison is exact, so a second modifier reported by relevant() rules the key out.
    return event.key() == key && EditorKeyModifiers::relevant(event.modifiers()) == Qt::ControlModifier;
}

} // namespace

EditorToolKeys::EditorToolKeys(QWidget* widget, Actions actions)
    : EditorKeyMonitor(widget, false), m_actions(std::move(actions))
{
}

QObject* EditorToolKeys::install(QWidget* widget, Actions actions)
{
    return new EditorToolKeys(widget, std::move(actions));
}

bool EditorToolKeys::wants(const QKeyEvent& event) const
{
    // history() counts here by having a value, so undo is wanted although the value it holds is
    // false.
    return isDelete(event) || history(event) || ctrlAlone(event, Qt::Key_R) || ctrlAlone(event, Qt::Key_B)
           || EditorTransportCommand::key(event.key(), event.modifiers())
           || editorToolKey(event.key(), event.modifiers());
}

bool EditorToolKeys::keyPressed(const QKeyEvent& event)
{
    // Delete falls through to the other rules (and so passes on) when it was not used.
    if (isDelete(event) && m_actions.onDelete && m_actions.onDelete())
        return true;
    if (const std::optional<bool> redo = history(event)) {
        // A matched key is swallowed even when its callback is not set; the same holds for the
        // rules below.
        if (m_actions.onHistory)
            m_actions.onHistory(*redo);
        return true;
    }
    if (ctrlAlone(event, Qt::Key_R)) {
        if (m_actions.onRetime)
            m_actions.onRetime();
        return true;
    }
    if (ctrlAlone(event, Qt::Key_B)) {
        if (m_actions.onSplit)
            m_actions.onSplit();
        return true;
    }
    // Transport is asked before the tools, so it wins a key that both would accept.
    if (const auto command = EditorTransportCommand::key(event.key(), event.modifiers())) {
        if (m_actions.onTransport)
            m_actions.onTransport(*command);
        return true;
    }
    if (const auto tool = editorToolKey(event.key(), event.modifiers())) {
        if (m_actions.select)
            m_actions.select(*tool);
        return true;
    }
    // Reached by a delete press that was not used and matched no other rule; the monitor then
    // passes it on.
    return false;
}
