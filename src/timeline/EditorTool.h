#pragma once

#include "base/EnumRaw.h"

#include <QString>
#include <Qt>

#include <optional>

// The timeline's pointer tools; the raw value is the tool's name.
enum class EditorTool { speed, select, blade, hand, transform };

template <>
struct EnumTable<EditorTool> {
    static constexpr std::array<EnumEntry<EditorTool>, 5> entries{{
        {EditorTool::speed, "Speed"},
        {EditorTool::select, "Select"},
        {EditorTool::blade, "Blade"},
        {EditorTool::hand, "Hand"},
        {EditorTool::transform, "Transform"},
    }};
};

// The key shown beside the tool ("R", "A", "B", "H", "⇧T").
QString shortcut(EditorTool tool);
// The tool's symbol name.
QString symbol(EditorTool tool);
// The tool's hover help: its name, key and what it does.
QString help(EditorTool tool);

// The tool a key press chooses: R, A, B and H with no modifier key, T with Shift alone; nothing for
// any other key or combination. `key` is a Qt::Key.
std::optional<EditorTool> editorToolKey(int key, Qt::KeyboardModifiers modifiers);
