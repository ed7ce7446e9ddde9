#include "MediaAudio.h"

#include "base/Numeric.h"

#include <cmath>
#include <limits>

namespace MediaAudio {

qint64 frameCount(double seconds)
{
    const double frames = Numeric::roundHalfAwayFromZero(seconds * double(sampleRate));
    if (std::isnan(frames))
        return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (frames >= limit)
        return std::numeric_limits<qint64>::max();
    if (frames < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(frames);
}

} // namespace MediaAudio
