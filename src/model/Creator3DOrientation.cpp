/*
 * Turns yaw, pitch and roll into a bounded configuration, a rotated point or one of four named
 * views. Limits are applied only when the angles are written into a configuration; projected uses
 * them as they are.
 */
#include "Creator3DOrientation.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double clampedTurn(double degrees)
{
    // Tested first because std::clamp would pass NaN through.
    return std::isfinite(degrees) ? std::clamp(degrees, -85.0, 85.0) : 0.0;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

Creator3DTextConfiguration Creator3DOrientation::applying(Creator3DTextConfiguration configuration) const
{
    configuration.yaw = clampedTurn(yaw);
    configuration.pitch = clampedTurn(pitch);
    configuration.roll = wrapped(roll);
    return configuration;
}

double Creator3DOrientation::wrapped(double degrees)
{
    return Numeric::wrapAngle(degrees);
}

Creator3DOrientation::Point3 Creator3DOrientation::projected(double x, double y, double z) const
{
    const double p = radians(pitch);
    const double w = radians(yaw);
    const double r = radians(roll);
    // Each turn works on the result of the one before, so their order matters. With yaw 30 and no
    // other turn, the point (0, 0, 1) moves to x = 0.5 and z of about 0.87.
    const double y1 = y * std::cos(p) - z * std::sin(p);
    const double z1 = y * std::sin(p) + z * std::cos(p);
    const double x2 = x * std::cos(w) + z1 * std::sin(w);
    const double z2 = z1 * std::cos(w) - x * std::sin(w);
    const double x3 = x2 * std::cos(r) - y1 * std::sin(r);
    const double y3 = x2 * std::sin(r) + y1 * std::cos(r);
    return {x3, y3, z2};
}

QList<Creator3DOrientation::Preset> Creator3DOrientation::presets()
{
    return {Preset::front, Preset::left, Preset::right, Preset::above};
}

std::optional<Creator3DOrientation::Preset> Creator3DOrientation::preset(int rawValue)
{
    // The bounds must follow the enum's values, or the cast could yield a preset that has no title
    // or orientation.
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return Preset(rawValue);
}

QString Creator3DOrientation::title(Preset preset)
{
    switch (preset) {
    case Preset::front: return QStringLiteral("Front");
    case Preset::left: return QStringLiteral("Left");
    case Preset::right: return QStringLiteral("Right");
    case Preset::above: return QStringLiteral("Above");
    }
    return {};
}

Creator3DOrientation Creator3DOrientation::orientation(Preset preset)
{
    switch (preset) {
    case Preset::front: return {0, 0, 0};
    // The values are yaw, pitch and roll in that order.
    case Preset::left: return {-30, 0, 0};
    case Preset::right: return {30, 0, 0};
    case Preset::above: return {0, 25, 0};
    }
    return {};
}
