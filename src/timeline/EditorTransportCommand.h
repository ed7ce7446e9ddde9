#pragma once

#include <Qt>

#include <optional>

// A playback command from the transport keys. Shuttle, step, edge and cut carry a signed count;
// toggle and pause carry none (their count is 0). Compared by kind and count together.
struct EditorTransportCommand {
    enum class Kind { shuttle, step, edge, cut, toggle, pause };

    Kind kind = Kind::toggle;
    int n = 0;

    static EditorTransportCommand shuttle(int n) { return {Kind::shuttle, n}; }
    static EditorTransportCommand step(int n) { return {Kind::step, n}; }
    static EditorTransportCommand edge(int n) { return {Kind::edge, n}; }
    static EditorTransportCommand cut(int n) { return {Kind::cut, n}; }
    static EditorTransportCommand toggle() { return {Kind::toggle, 0}; }
    static EditorTransportCommand pause() { return {Kind::pause, 0}; }

    // The command of a key press (`key` a Qt::Key): Space toggles, J and L shuttle back and
    // forward, K pauses, Left and Right step a frame (ten with Shift), Up and Down jump between
    // edit points, Home and End to the project's edges. Any other key or modifier gives nothing.
    static std::optional<EditorTransportCommand> key(int key, Qt::KeyboardModifiers modifiers);

    bool operator==(const EditorTransportCommand&) const = default;
};
