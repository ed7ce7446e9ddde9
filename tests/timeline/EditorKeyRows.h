#pragma once

#include <Qt>

#include <optional>
#include <ostream>

// Rows of key tables: a key press and what it should give.
namespace EditorKeyRows {

inline constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
inline constexpr Qt::KeyboardModifier shift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifier ctrl = Qt::ControlModifier;
inline constexpr Qt::KeyboardModifier alt = Qt::AltModifier;
inline constexpr Qt::KeyboardModifier meta = Qt::MetaModifier;
// Never part of a rule: arrows and forward delete carry the keypad flag on some systems.
inline constexpr Qt::KeyboardModifier keypad = Qt::KeypadModifier;
inline constexpr Qt::KeyboardModifier group = Qt::GroupSwitchModifier;

template <typename Result>
struct KeyRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    Result expected;
};

template <typename Result>
void PrintTo(const KeyRow<Result>& row, std::ostream* out)
{
    *out << "key " << std::hex << row.key << " modifiers " << row.modifiers.toInt() << std::dec;
}

} // namespace EditorKeyRows
