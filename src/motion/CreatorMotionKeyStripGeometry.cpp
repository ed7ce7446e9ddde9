/*
 * Maps timeline seconds to fractions of an element's span and on to strip positions, and a pointer
 * position back to a frame time. It is all plain functions without state.
 */
#include "motion/CreatorMotionKeyStripGeometry.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace CreatorMotionKeyStripGeometry {

namespace {

double unit(double value)
{
    // Clamping would let not-a-number through, because every comparison with it is false.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

double usableWidth(double width)
{
    return std::max(width - 2 * margin, 1.0);
}

double x(double fraction, double width)
{
    return margin + usableWidth(width) * fraction;
}

double span(const Range& range, int fps)
{
    return std::max(range.upper - range.lower, 1.0 / std::max(fps, 1));
}

double playheadFraction(double position, const Range& range, int fps)
{
    return unit((position - range.lower) / span(range, fps));
}

double scrubTime(double pointerX, double width, const Range& range, int fps)
{
    const double fraction = unit((pointerX - margin) / usableWidth(width));
    const double time = range.lower + fraction * span(range, fps);
    const double frames = std::max(fps, 1);
    // Width 220, range 0…2 at 30 fps: a pointer at 61 gives 0.255, then 0.51 s, then frame 15, so
    // 0.5 s.
    return Numeric::roundHalfAwayFromZero(time * frames) / frames;
}

QString boundText(double seconds)
{
    return QString::asprintf("%.2fs", seconds);
}

QString countText(qsizetype keys)
{
    return QStringLiteral("%1 motion points").arg(keys);
}

} // namespace CreatorMotionKeyStripGeometry
