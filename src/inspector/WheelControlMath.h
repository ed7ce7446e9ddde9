#pragma once

#include "model/VideoColorWheel.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

// The rules of one tint wheel: its square and radius in the wheel area, where the puck sits, the
// tint under a pointer and the fixed-step edits of the context menu. Tints always go through
// VideoColorWheel::setTint.
namespace WheelControlMath {

inline constexpr double areaHeight = 88;
inline constexpr double puckInset = 5;
inline constexpr double strengthStep = 0.1;
inline constexpr double angleStep = 3.14159265358979323846 / 12; // 15°

// The wheel's square: side d = min(w, h) at the area's top leading corner, radius d / 2.
double side(const QSizeF& area);
double radius(const QSizeF& area);

QPointF puckCenter(double radius, const VideoColorWheel& wheel);
// Whether a point of the square lies on the wheel's circle.
bool onWheel(double radius, const QPointF& point);
// The tint under a point of the square, k = max(r − 5, 1); a point outside the circle lands on the rim.
VideoColorWheel tintAt(VideoColorWheel wheel, double radius, const QPointF& point);

// Strength plus step held to 0 … 1 at the same angle (the angle of (0, 0) counts as 0).
VideoColorWheel adjustStrength(VideoColorWheel wheel, double step);
// The angle turned by step radians, at a strength of at least 0.1.
VideoColorWheel rotate(VideoColorWheel wheel, double step);
// The tint set to (0, 0) in two steps, as the double-click and "Center tint" write it.
VideoColorWheel withCenteredX(VideoColorWheel wheel);
VideoColorWheel withCenteredY(VideoColorWheel wheel);

// "+0.3" beside the light slider, "101%" beside the colour slider.
QString exposureReadout(double exposure);
QString saturationReadout(double saturation);

QString tintAccessibleName(const QString& title);
QString tintAccessibleValue(const VideoColorWheel& wheel);
QString tintAccessibleHint();
QString resetHelp(const QString& title);

} // namespace WheelControlMath
