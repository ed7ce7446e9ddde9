#pragma once

#include <QList>
#include <QString>

// Speed presets, labels and the timeline-to-source time mapping of a running clip.
namespace ClipTiming {

// The offered speeds, slowest first.
const QList<double>& presets();
// "25%", "100%", "800%".
QString label(double speed);
// inPoint + speed × max(timelineTime − position, 0).
double sourceTime(double inPoint, double position, double speed, double timelineTime);
// Finite and from 0.1 to 8 inclusive.
bool isValidSpeed(double speed);
// Throws VideoEditorError "Choose a speed from 10% to 800%." unless 0.1 ≤ speed ≤ 8.
void validate(double speed);

} // namespace ClipTiming
