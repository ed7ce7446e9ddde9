/*
 * Maps a key press to a playback command in two steps: Shift alone is tried first with its own
 * short list, then the unmodified keys.
 */
#include "EditorTransportCommand.h"

#include "EditorKeyModifiers.h"

std::optional<EditorTransportCommand> EditorTransportCommand::key(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = EditorKeyModifiers::relevant(modifiers);
    if (held == Qt::ShiftModifier) {
        if (key == Qt::Key_Right)
            return step(10);
        if (key == Qt::Key_Left)
            return step(-10);
        // Shift must not fall through to the plain keys, so Shift+Space or Shift+L gives nothing.
        return std::nullopt;
    }
    if (held != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Space: return toggle();
    case Qt::Key_J: return shuttle(-1);
    case Qt::Key_K: return pause();
    case Qt::Key_L: return shuttle(1);
    case Qt::Key_Right: return step(1);
    case Qt::Key_Left: return step(-1);
    case Qt::Key_Down: return cut(1);
    case Qt::Key_Up: return cut(-1);
    case Qt::Key_Home: return edge(-1);
    case Qt::Key_End: return edge(1);
    default: return std::nullopt;
    }
}
