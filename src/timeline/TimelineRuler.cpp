/*
 * Turns a zoom into tick spacing, tick times, minor tick positions and label text. majorTimes and
 * minorPositions both take their spacing from majorStep, so at the same zoom the minor ticks
 * divide the majors evenly.
 */
#include "timeline/TimelineRuler.h"

#include <algorithm>
#include <cmath>

namespace TimelineRuler {

double majorStep(double pixelsPerSecond)
{
    for (const double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0})
        if (step * pixelsPerSecond >= 65)
            return step;
    return 600;
}

QList<double> majorTimes(double width, double pixelsPerSecond, double left, double right)
{
    QList<double> times;
    // The negated comparisons also turn away NaN, which fails every ordered comparison.
    if (!(pixelsPerSecond > 0) || !std::isfinite(pixelsPerSecond) || !(width >= 0) || !std::isfinite(width))
        return times;
    const double step = majorStep(pixelsPerSecond);
    const double span = step * pixelsPerSecond;
    const double last = std::floor(width / pixelsPerSecond / step);
    // A step reaches from its tick to the next one, where its last minor tick and label end.
    const double first = std::max(0.0, std::ceil(left / span - 1));
    // At 100 points per second a step is 1 s. With left at 250, first is ceil(2.5 - 1) = 2, so the
    // tick at 200 stays because its step reaches 300.
    const double end = std::isfinite(right) ? std::min(last, std::floor(right / span)) : last;
    for (double k = first; k <= end; k += 1)
        times.append(k * step);
    return times;
}

QString label(double seconds)
{
    const long long whole = std::isfinite(seconds) && seconds > 0 ? (long long)(seconds) : 0;
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

std::array<double, 4> minorPositions(double x, double pixelsPerSecond)
{
    const double fifth = majorStep(pixelsPerSecond) * pixelsPerSecond / 5;
    return {x + fifth, x + 2 * fifth, x + 3 * fifth, x + 4 * fifth};
}

} // namespace TimelineRuler
