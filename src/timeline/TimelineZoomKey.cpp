/*
 * Maps a key press to a zoom step by comparing the relevant modifiers exactly, so a further
 * modifier among them means no zoom.
 */
#include "TimelineZoomKey.h"

#include "EditorKeyModifiers.h"

namespace TimelineZoomKey {

std::optional<int> direction(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = EditorKeyModifiers::relevant(modifiers);
    if (held == Qt::ControlModifier && key == Qt::Key_Minus)
        return -1;
    if ((held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
        && (key == Qt::Key_Plus || key == Qt::Key_Equal))
        return 1;
    return std::nullopt;
}

} // namespace TimelineZoomKey
