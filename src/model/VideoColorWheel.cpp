/*
 * Holds one colour wheel's rules: when it changes the image, how a tint is brought into the unit
 * disc and which values are accepted. The fields are public and can bypass setTint(), so
 * validated() tests the point again, and fromJson() ends by calling it.
 */
#include "VideoColorWheel.h"

#include "model/VideoEffectError.h"

#include <algorithm>
#include <cmath>

bool VideoColorWheel::isActive() const
{
    return saturation != 1 || exposure != 0 || y != 0 || x != 0;
}

void VideoColorWheel::setTint(double newX, double newY)
{
    if (!std::isfinite(newX) || !std::isfinite(newY))
        return;
    // hypot keeps large arguments from overflowing to a zero point.
    const double r = std::max(std::hypot(newX, newY), 1.0);
    // Inside the disc r is 1 and the point is kept; outside, the direction is kept: (3, 4) has r =
    // 5 and becomes (0.6, 0.8).
    x = newX / r;
    y = newY / r;
}

void VideoColorWheel::validated() const
{
    const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(exposure) && std::isfinite(saturation);
    // The margin above 1 admits a point that rounding in setTint() left just outside the disc.
    if (!finite || std::hypot(x, y) > 1.000001 || std::abs(exposure) > 2 || saturation < 0 || saturation > 2)
        throw VideoEffectError(QStringLiteral("Check the color wheel settings."));
}

VideoColorWheel VideoColorWheel::fromJson(const JsonReader& reader)
{
    VideoColorWheel wheel;
    wheel.x = reader.read<double>("x", 0);
    wheel.y = reader.read<double>("y", 0);
    wheel.exposure = reader.read<double>("exposure", 0);
    wheel.saturation = reader.read<double>("saturation", 1);
    wheel.validated();
    return wheel;
}

Json VideoColorWheel::toJson() const
{
    JsonWriter writer;
    writer.put("x", x).put("y", y).put("exposure", exposure).put("saturation", saturation);
    return writer.take();
}
