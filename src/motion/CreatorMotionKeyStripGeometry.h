#pragma once

#include <QString>

// Where the key strip draws its ticks, key marks and playhead, and which time a pointer position
// scrubs to. Positions are points from the strip's top leading corner; the strip is `height` high
// and `width` wide.
namespace CreatorMotionKeyStripGeometry {

// The element's span in timeline seconds.
struct Range {
    double lower = 0;
    double upper = 0;
    bool operator==(const Range&) const = default;
};

inline constexpr double height = 66;
inline constexpr double margin = 10;
inline constexpr double cornerRadius = 5;
inline constexpr int tickCount = 11;
inline constexpr double tickTop = 7;
inline constexpr double tickBottom = 15;
inline constexpr double markY = 30;
inline constexpr double markSize = 5;
inline constexpr double playheadY = 22;
inline constexpr double playheadWidth = 2;
inline constexpr double playheadHeight = 44;
inline constexpr double labelOffset = 48;

// max(width − 20, 1).
double usableWidth(double width);
// 10 + W·f; fractions outside 0…1 fall outside the margins.
double x(double fraction, double width);
// max(upper − lower, 1 ÷ max(fps, 1)).
double span(const Range& range, int fps);
// The playhead's fraction of the span, held in 0…1; not a number gives 0.
double playheadFraction(double position, const Range& range, int fps);
// The time a pointer at x scrubs to: its fraction of the usable width held in 0…1, mapped onto the
// span and rounded to the frame grid of max(fps, 1), halves away from zero.
double scrubTime(double pointerX, double width, const Range& range, int fps);

// "%.2fs".
QString boundText(double seconds);
// "N motion points".
QString countText(qsizetype keys);

} // namespace CreatorMotionKeyStripGeometry
