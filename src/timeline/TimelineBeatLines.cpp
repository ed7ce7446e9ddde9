/*
 * Thins a beat grid for drawing: the zoom gives the spacing, the spacing gives a stride, and the
 * stride picks lines starting from the first.
 */
#include "timeline/TimelineBeatLines.h"

#include <algorithm>
#include <cmath>

namespace TimelineBeatLines {

double spacing(const TimelineSnapSettings& settings, double pixelsPerSecond)
{
    return pixelsPerSecond * settings.interval();
}

int stride(double spacing)
{
    const double usable = std::isnan(spacing) ? 0.1 : std::max(spacing, 0.1);
    return std::max(1, int(std::ceil(8 / usable)));
}

QList<double> times(const TimelineSnapSettings& settings, double pixelsPerSecond, double fps, double width)
{
    const QList<double> grid = settings.grid(width / pixelsPerSecond, fps);
    const int n = stride(spacing(settings, pixelsPerSecond));
    if (n == 1)
        return grid;
    QList<double> drawn;
    drawn.reserve(grid.size() / n + 1);
    for (qsizetype i = 0; i < grid.size(); i += n)
        drawn.append(grid.at(i));
    return drawn;
}

} // namespace TimelineBeatLines
