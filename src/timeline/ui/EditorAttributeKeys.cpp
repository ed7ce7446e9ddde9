/*
 * Turns key presses into calls of the timeline's callbacks. A single lookup, action(), answers
 * both wants() and keyPressed(), so the keys claimed and the keys handled stay the same set while
 * the focus flag is unchanged. mousePressed() keeps that flag, which opens the extra focused-only
 * keys.
 */
#include "EditorAttributeKeys.h"

#include "timeline/EditorKeyModifiers.h"
#include "timeline/TimelineZoomKey.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

EditorAttributeKeys::EditorAttributeKeys(QWidget* widget, Actions actions)
    : EditorKeyMonitor(widget, true), m_actions(std::move(actions))
{
}

std::optional<EditorAttributeKeys::Action> EditorAttributeKeys::action(const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers held = EditorKeyModifiers::relevant(event.modifiers());
    const int key = event.key();
    if (m_timelineFocused) {
        if (const std::optional<int> direction = TimelineZoomKey::direction(key, held))
            return *direction > 0 ? Action::zoomIn : Action::zoomOut;
        if (key == Qt::Key_V && held == Qt::NoModifier)
            return Action::visibility;
    }
    // Modifiers are compared for equality, not tested as bits, so Ctrl+Shift+C matches nothing
    // here and ends as nullopt, while Ctrl+Shift+V gets past this block to the test below.
    if (held == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: return Action::copy;
        case Qt::Key_V: return Action::paste;
        case Qt::Key_D: return Action::duplicate;
        default: break;
        }
    }
    if (held == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_V)
        return Action::attributes;
    return std::nullopt;
}

bool EditorAttributeKeys::wants(const QKeyEvent& event) const
{
    return action(event).has_value();
}

bool EditorAttributeKeys::keyPressed(const QKeyEvent& event)
{
    const std::optional<Action> wanted = action(event);
    if (!wanted)
        return false;
    // An empty callback is skipped, yet its key still counts as handled, because keyPressed()
    // returns true for every recognised action.
    const auto call = [](const std::function<void()>& run) {
        if (run)
            run();
    };
    switch (*wanted) {
    case Action::copy: call(m_actions.copy); break;
    case Action::paste: call(m_actions.paste); break;
    case Action::duplicate: call(m_actions.duplicate); break;
    case Action::attributes: call(m_actions.attributes); break;
    case Action::visibility:
        if (!event.isAutoRepeat())
            call(m_actions.visibility);
        break;
    case Action::zoomIn:
    case Action::zoomOut:
        if (m_actions.zoom)
            m_actions.zoom(*wanted == Action::zoomIn ? 1 : -1);
        break;
    }
    return true;
}

void EditorAttributeKeys::mousePressed(const QMouseEvent& event)
{
    // Mapping from global coordinates makes the test independent of which widget received the
    // press. Without a widget the flag keeps its last value.
    if (QWidget* area = widget())
        m_timelineFocused = area->rect().contains(area->mapFromGlobal(event.globalPosition()).toPoint());
}
