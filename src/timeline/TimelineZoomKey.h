#pragma once

#include <Qt>

#include <optional>

// The timeline's zoom keys.
namespace TimelineZoomKey {

// +1 (zoom in) for Ctrl with "+" or "=", alone or with Shift; -1 (zoom out) for Ctrl alone with "-";
// nothing otherwise. `key` is a Qt::Key.
std::optional<int> direction(int key, Qt::KeyboardModifiers modifiers);

} // namespace TimelineZoomKey
