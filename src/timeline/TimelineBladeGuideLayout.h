#pragma once

#include "model/TimelineSnapSettings.h"

#include <QRectF>
#include <QString>

// Where the blade guide stands and what its label says.
namespace TimelineBladeGuideLayout {

inline constexpr double labelWidth = 80;
inline constexpr double labelHeight = 18;

// The time a cut at the pointer's x would use: x ÷ pixelsPerSecond snapped by the settings.
double time(double x, double pixelsPerSecond, double fps, const TimelineSnapSettings& snap);

// "mm:ss:ff" of a time: whole minutes (not wrapped at 60), seconds and the frame within the second.
QString label(double time, double fps);

// The label's frame for the line at lineX: 6 points right of the line, kept inside the visible
// part (ending 6 points short of its right edge), at the top of the visible part.
QRectF labelFrame(double lineX, const QRectF& visible);

} // namespace TimelineBladeGuideLayout
