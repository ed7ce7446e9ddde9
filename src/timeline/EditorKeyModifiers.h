#pragma once

#include <Qt>

// The editor's key rules compare only the four modifier keys: Shift, Ctrl, Alt and Meta. The keypad
// and group-switch flags (arrows carry the keypad flag on some systems) never change what a key does.
namespace EditorKeyModifiers {

inline Qt::KeyboardModifiers relevant(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace EditorKeyModifiers
