/*
 * Stacks row heights into positions and turns a dragged row's centre back into a row index, both
 * in the coordinates that offsets lays out.
 */
#include "timeline/TimelineTrackSizing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TimelineTrackSizing {

double height(const QString& key, double base, const QHash<QString, double>& ratios, double minimum)
{
    double ratio = 1;
    const auto found = ratios.constFind(key);
    if (found != ratios.cend() && std::isfinite(*found) && *found > 0)
        ratio = *found;
    // Base 76 with ratio 2 gives 152; ratio 10 gives 760, cut to 360.
    return std::max(minimum, std::min(base * ratio, std::max(minimum, maximumHeight)));
}

QList<double> offsets(const QList<double>& heights)
{
    QList<double> tops;
    tops.reserve(heights.size());
    double y = 0;
    for (double h : heights) {
        tops.append(y);
        y += h + separator;
    }
    return tops;
}

int targetIndex(const QList<double>& heights, int origin, double delta)
{
    if (origin < 0 || origin >= heights.size())
        return 0;
    const QList<double> tops = offsets(heights);
    const double centre = tops[origin] + heights[origin] * 0.5 + delta;
    // A separator belongs to no row. Two rows of 61 have their tops at 0 and 62, so a centre at
    // 61.5 is in neither; it lies 31 from both centres, and the strict comparison below keeps row
    // 0.
    for (qsizetype i = 0; i < heights.size(); ++i) {
        if (tops[i] <= centre && centre < tops[i] + heights[i])
            return int(i);
    }
    if (heights.size() == 1)
        return 0;
    int nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < heights.size(); ++i) {
        const double distance = std::abs(tops[i] + heights[i] * 0.5 - centre);
        if (distance < nearestDistance) {
            nearest = int(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace TimelineTrackSizing
