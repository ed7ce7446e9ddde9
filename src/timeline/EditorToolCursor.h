#pragma once

#include <array>

// The editor's pointer shapes. Two are drawn by the application (blade, resizeDiagonal); the others
// are the system's.
enum class EditorToolCursor { arrow, openHand, closedHand, copy, crosshair, trim, blade, resizeVertical, resizeDiagonal };

// Every shape, in order.
inline constexpr std::array<EditorToolCursor, 9> editorToolCursors{
    EditorToolCursor::arrow, EditorToolCursor::openHand,  EditorToolCursor::closedHand,
    EditorToolCursor::copy,  EditorToolCursor::crosshair, EditorToolCursor::trim,
    EditorToolCursor::blade, EditorToolCursor::resizeVertical, EditorToolCursor::resizeDiagonal,
};
