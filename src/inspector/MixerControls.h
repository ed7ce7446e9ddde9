#pragma once

#include <QPointF>
#include <QString>

// The arithmetic of the mixer's faders, knobs and level meter, kept apart from their widgets.
namespace MixerControls {

// Points of combined pointer travel (right plus up) that cover a knob's whole range.
inline constexpr double knobTravel = 160;

// The knob's value after the pointer moved from the press point to the current one, in widget
// coordinates (y grows downwards, so moving up raises the value); held to minimum … maximum.
double knobValue(double start, QPointF pressPoint, QPointF point, double minimum, double maximum);

// The pointer's angle in radians, clockwise from straight up: -0.75π at the minimum, 0 in the
// middle, +0.75π at the maximum. A range narrower than 0.001 counts as 0.001.
double pointerAngle(double value, double minimum, double maximum);
// The pointer's end in widget coordinates (y down) for a pointer of the given length.
QPointF pointerEnd(QPointF centre, double length, double angle);

// The fraction of the meter's height for a linear sample peak: 0 for p ≤ 0, otherwise
// (20·log10(p) + 60) / 60 held to 0 … 1.
double meterFraction(double peak);

// The held-peak marker of one meter bar.
struct HeldMarker {
    bool visible = false; // false when the held value is 0 or less
    bool red = false;     // 0 dBFS or above; otherwise white at 80 %
    double bottom = 0;    // its lower edge, raised from the bar's bottom
    static constexpr double height = 2;
    bool operator==(const HeldMarker&) const = default;
};
HeldMarker heldMarker(double held, double barHeight);

// "Silence" for a held peak of 0 or less, else its level as "%.1f dBFS".
QString meterValueText(double held);

// A decibel value as "%.1f" in the C locale and the unit, or "−∞" and the unit at or below -60 dB.
QString decibelText(double decibels, const QString& unit);

} // namespace MixerControls
