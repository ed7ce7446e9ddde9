/*
 * Three pure functions lead from the pointer's x to a snapped time, from a time to its label text,
 * and from the line's x to the label's rectangle.
 */
#include "TimelineBladeGuideLayout.h"

#include <algorithm>
#include <cmath>

namespace TimelineBladeGuideLayout {

double time(double x, double pixelsPerSecond, double fps, const TimelineSnapSettings& snap)
{
    return snap.quantized(x / pixelsPerSecond, fps);
}

QString label(double time, double fps)
{
    // A day of footage is far beyond any timeline; the bound keeps the integers in range.
    const double t = std::isfinite(time) ? std::clamp(time, 0.0, 1e7) : 0.0;
    const double rate = std::isfinite(fps) ? std::clamp(fps, 0.0, 1000.0) : 0.0;
    const auto seconds = static_cast<long long>(t);
    // The 0.001 offsets binary rounding before the cast truncates: 4.1 s at 30 fps computes just
    // under 3 and would otherwise show frame 02.
    const auto frames = static_cast<long long>(rate * (t - double(seconds)) + 0.001);
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 60, seconds % 60, frames);
}

QRectF labelFrame(double lineX, const QRectF& visible)
{
    const double x = std::max(visible.left(), std::min(visible.right() - 86, lineX + 6));
    return {x, visible.top(), labelWidth, labelHeight};
}

} // namespace TimelineBladeGuideLayout
