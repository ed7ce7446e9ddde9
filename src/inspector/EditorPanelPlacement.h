#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where a floating editor panel opens, in top-left screen coordinates: cut to the available screen
// area, its right edge 12 inside the owner window's right edge but never past either side of the
// screen, its top 12 below the top of the screen area.
namespace EditorPanelPlacement {

inline constexpr int inset = 12;

// `available` is the usable area of the owner window's screen (else the primary screen's), `owner`
// the owner window's frame; without an owner window the screen area stands in for it. Without a
// screen there is no placement.
std::optional<QRect> frame(QSize size, const std::optional<QRect>& available, const std::optional<QRect>& owner);

} // namespace EditorPanelPlacement
