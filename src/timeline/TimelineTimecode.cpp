#include "timeline/TimelineTimecode.h"

#include "base/Numeric.h"

#include <cmath>

namespace TimelineTimecode {

QString timecode(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Rounded to hundredths before the split, so 59.996 s reads 01:00.00 and never 00:60.00.
    const double hundredths = Numeric::roundHalfAwayFromZero(seconds * 100);
    const double minutes = std::floor(hundredths / 6000);
    const double rest = hundredths - minutes * 6000;
    return QString::asprintf("%02.0f:%05.2f", minutes, rest / 100);
}

} // namespace TimelineTimecode
