/*
 * Collects the speed rules of a clip; only validate refuses a speed, the rest compute with what
 * they get.
 */
#include "ClipTiming.h"

#include "model/VideoEditorError.h"

#include <algorithm>
#include <cmath>

namespace ClipTiming {

const QList<double>& presets()
{
    static const QList<double> speeds = {0.1, 0.25, 0.5, 1, 2, 4, 8};
    return speeds;
}

QString label(double speed)
{
    return QString::asprintf("%.0f%%", speed * 100);
}

double sourceTime(double inPoint, double position, double speed, double timelineTime)
{
    const double elapsed = timelineTime - position;
    // With in point 2, position 10 and speed 2, timeline time 13 gives 2 + 2 × 3 = 8, and 9 gives
    // 2.
    return inPoint + speed * (elapsed > 0 ? elapsed : 0.0); // NaN counts as 0
}

bool isValidSpeed(double speed)
{
    return std::isfinite(speed) && speed >= 0.1 && speed <= 8;
}

void validate(double speed)
{
    if (!isValidSpeed(speed))
        throw VideoEditorError(QStringLiteral("Choose a speed from 10% to 800%."));
}

} // namespace ClipTiming
