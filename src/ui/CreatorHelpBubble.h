#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class CreatorSectionHint;
class QWidget;

// The one help bubble of the process. Regions report the pointer entering and leaving them; the
// innermost region (smallest area) of the active window speaks after the pointer has rested
// 0.12 s, in a bubble 12 right of and 16 below the pointer. GUI thread only.
namespace CreatorHelpBubble {

inline constexpr int width = 300;
inline constexpr int labelWidth = 280;
inline constexpr int maximumLabelHeight = 500;
inline constexpr int restMilliseconds = 120;

// The pointer entered a region that has a message, or left it (also when hidden or freed).
void enter(CreatorSectionHint* region);
void leave(CreatorSectionHint* region);

// Chooses the region that should speak and hides the bubble, or schedules it, when that changes.
void refresh();

// The region speaking or about to speak, if any.
const CreatorSectionHint* current();
// A show is waiting for the pointer to rest.
bool isPending();
// Runs the waiting show now, as the end of the rest would; false when none was waiting.
bool finishRest();

// The bubble window: made on first show and kept for the rest of the process; null before.
QWidget* panel();
bool isShown();

// Top-left of a bubble of `size` for the pointer, in top-left screen coordinates: 12 right of and
// 16 below the pointer, kept 4 inside the visible area on the left, right and bottom.
QPoint placement(const QPoint& pointer, const QSize& size, const QRect& visible);

} // namespace CreatorHelpBubble
