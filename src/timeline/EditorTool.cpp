/*
 * Gives each timeline tool its key label, symbol name and hover text, and turns key presses back
 * into tools. The labels and the key test are written out separately, so a changed key has to be
 * changed in shortcut, help and editorToolKey alike.
 */
#include "EditorTool.h"

#include "EditorKeyModifiers.h"

QString shortcut(EditorTool tool)
{
    switch (tool) {
    case EditorTool::speed: return QStringLiteral("R");
    case EditorTool::select: return QStringLiteral("A");
    case EditorTool::blade: return QStringLiteral("B");
    case EditorTool::hand: return QStringLiteral("H");
    case EditorTool::transform: return QStringLiteral("⇧T");
    }
    // Reached only by a value that is none of the enumerators; the result is then a null string.
    return {};
}

QString symbol(EditorTool tool)
{
    switch (tool) {
    case EditorTool::speed: return QStringLiteral("speedometer");
    case EditorTool::select: return QStringLiteral("cursorarrow");
    case EditorTool::blade: return QStringLiteral("scissors");
    case EditorTool::hand: return QStringLiteral("hand.draw");
    case EditorTool::transform: return QStringLiteral("arrow.up.left.and.arrow.down.right");
    }
    return {};
}

QString help(EditorTool tool)
{
    switch (tool) {
    case EditorTool::speed:
        return QStringLiteral("Speed (R) · Drag to change duration. A single-frame video stretches into a freeze frame.");
    case EditorTool::select: return QStringLiteral("Select (A) · Move and trim clips; select graphics in viewers");
    case EditorTool::blade: return QStringLiteral("Blade (B) · Click a timeline clip to cut it and its linked audio");
    case EditorTool::hand:
        return QStringLiteral("Hand (H) · Drag to scroll the timeline or reposition footage in a viewer");
    case EditorTool::transform:
        return QStringLiteral(
            "Transform (Shift-T) · Drag picture to move; corner handles and slider zoom; Fit and Fill in controls");
    }
    return {};
}

std::optional<EditorTool> editorToolKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Dropping the keypad and group-switch flags first lets the exact comparisons below work.
    const Qt::KeyboardModifiers held = EditorKeyModifiers::relevant(modifiers);
    if (held == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_R: return EditorTool::speed;
        case Qt::Key_A: return EditorTool::select;
        case Qt::Key_B: return EditorTool::blade;
        case Qt::Key_H: return EditorTool::hand;
        default: return std::nullopt;
        }
    }
    // Equality, not a bit test: Ctrl+Shift+T leaves two flags in held and chooses nothing, as do T
    // alone and Shift+R.
    if (held == Qt::ShiftModifier && key == Qt::Key_T)
        return EditorTool::transform;
    return std::nullopt;
}
