/*
 * Turns key events into calls of the given actions. command() holds the whole key mapping, and
 * both wants() and keyPressed() ask it, so the two cannot disagree about a key.
 */
#include "captions/ui/CaptionTimingKeys.h"

#include "timeline/EditorKeyModifiers.h"
#include "timeline/TimelineZoomKey.h"

#include <QKeyEvent>

#include <optional>

namespace {

// `value` depends on the kind: the zoom direction, 1 for redo and 0 for undo, or a signed number
// of frames. Play leaves it at 0.
struct Command {
    enum class Kind { zoom, history, play, step } kind;
    int value = 0;
};

std::optional<Command> command(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = EditorKeyModifiers::relevant(event.modifiers());
    // Zoom and undo must be tested before the modifier check below, which turns away whatever else
    // is held with Ctrl.
    if (const std::optional<int> direction = TimelineZoomKey::direction(event.key(), held))
        return Command{Command::Kind::zoom, *direction};
    if (event.key() == Qt::Key_Z && held.testFlag(Qt::ControlModifier))
        return Command{Command::Kind::history, held.testFlag(Qt::ShiftModifier) ? 1 : 0};
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    // Shift+Left therefore gives -10 and plain Right gives 1.
    const int frames = held.testFlag(Qt::ShiftModifier) ? 10 : 1;
    switch (event.key()) {
    case Qt::Key_Space:
        return Command{Command::Kind::play};
    case Qt::Key_Left:
        return Command{Command::Kind::step, -frames};
    case Qt::Key_Right:
        return Command{Command::Kind::step, frames};
    default:
        return std::nullopt;
    }
}

} // namespace

CaptionTimingKeys::CaptionTimingKeys(QWidget* widget, Actions actions)
    : EditorKeyMonitor(widget, false), m_actions(std::move(actions))
{
}

bool CaptionTimingKeys::wants(const QKeyEvent& event) const
{
    return command(event).has_value();
}

bool CaptionTimingKeys::keyPressed(const QKeyEvent& event)
{
    const std::optional<Command> found = command(event);
    if (!found)
        return false;
    switch (found->kind) {
    case Command::Kind::zoom:
        // Actions may be left empty. The key still counts as handled, since true is returned for
        // each known command.
        if (m_actions.zoom)
            m_actions.zoom(found->value);
        break;
    case Command::Kind::history:
        if (m_actions.history)
            m_actions.history(found->value == 1);
        break;
    case Command::Kind::play:
        if (m_actions.play)
            m_actions.play();
        break;
    case Command::Kind::step:
        if (m_actions.step)
            m_actions.step(found->value);
        break;
    }
    return true;
}
