#pragma once

#include "model/REDRawSettings.h"

#include <QLocale>
#include <QString>

// What the raw settings editor shows for a settings value, and how its inputs become values. The
// editor never validates: numbers reach the settings as typed and are refused when decoded.
namespace REDSettingsRules {

// "ISO", "Kelvin" and "Tint": only while the camera's own values are not used.
bool manualWhiteBalanceShown(const REDRawSettings& settings);
// The orange note and "Use Rec.709 output": any output but Rec.709.
bool outputWarningShown(const REDRawSettings& settings);
// "Tone map" and "Highlight roll-off": any output but wide gamut log.
bool pickersShown(const REDRawSettings& settings);
// "Use Rec.709 output": the output becomes Rec.709, nothing else changes.
REDRawSettings usingRec709(REDRawSettings settings);
// A slider's read-out: one fraction digit in the locale ("-2.5", "-2,5").
QString readout(double value, const QLocale& locale = QLocale());
// A number typed into "ISO" or "Kelvin" as the integer stored: rounded, held to the integer's range.
int typedInteger(double typed);

} // namespace REDSettingsRules
