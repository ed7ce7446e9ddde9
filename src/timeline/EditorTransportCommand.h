#pragma once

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

    bool operator==(const EditorTransportCommand&) const = default;
};
