#include "inspector/MixerControls.h"

#include "inspector/MixerGainScale.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MixerControls {

double knobValue(double start, QPointF pressPoint, QPointF point, double minimum, double maximum)
{
    const double travel = (point.x() - pressPoint.x()) + (pressPoint.y() - point.y());
    const double value = start + travel * (maximum - minimum) / knobTravel;
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

double pointerAngle(double value, double minimum, double maximum)
{
    const double span = std::max(maximum - minimum, 0.001);
    return ((value - minimum) / span - 0.5) * 1.5 * std::numbers::pi;
}

QPointF pointerEnd(QPointF centre, double length, double angle)
{
    return {centre.x() + length * std::sin(angle), centre.y() - length * std::cos(angle)};
}

double meterFraction(double peak)
{
    if (!(peak > 0))
        return 0;
    return std::clamp((20 * std::log10(peak) + 60) / 60, 0.0, 1.0);
}

HeldMarker heldMarker(double held, double barHeight)
{
    HeldMarker marker;
    marker.visible = held > 0;
    marker.red = held >= 1.0;
    marker.bottom = std::max(barHeight * meterFraction(held) - HeldMarker::height, 0.0);
    return marker;
}

QString meterValueText(double held)
{
    if (!(held > 0))
        return QStringLiteral("Silence");
    return QString::asprintf("%.1f dBFS", 20 * std::log10(held));
}

QString decibelText(double decibels, const QString& unit)
{
    if (!(decibels > MixerGainScale::minimum))
        return QStringLiteral("\u2212\u221E ") + unit;
    return QString::asprintf("%.1f ", decibels) + unit;
}

} // namespace MixerControls
