#pragma once

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include <QLocale>
#include <QString>

#include <optional>

// The texts and value rules of the inspector's field controls. Fields use the user's locale;
// the level readout is a fixed format in the C locale.
namespace InspectorFormats {

// A normalised position: exactly two decimals (-1 reads -1.00).
QString positionText(double value, const QLocale& locale = QLocale());
// A committed position: none when not finite, else held to -1 … 1.
std::optional<double> positionValue(double typed);

// Seconds: zero to two decimals (2, 2.5, 2.26).
QString secondsText(double value, const QLocale& locale = QLocale());
// Committed seconds: none when not finite, a negative number becomes 0.
std::optional<double> secondsValue(double typed);
inline const QString secondsUnit = QStringLiteral("s");

// A slider's readout: exactly two decimals.
QString adjustableText(double value, const QLocale& locale = QLocale());

// A linear gain as decibels: "−∞ dB" at 0 or less, else "%+.1f dB" of 20 · log10(gain).
QString gainText(double gain);
inline constexpr double maximumGain = 3;

// A "Format" entry: the frame shape, " · " and the number of destinations ("9:16 · 3 destinations",
// "1:1 · 1 destination").
QString outputEntry(const VideoOutputProfile& profile);
// The picker's help: the current output's label, else "Select the output to adjust".
QString outputHelp(const std::optional<VideoOutputProfile>& current);

// The delete button: "Delete from " and the destination's name when edits in the output are
// stored in that destination's own variant, else "Delete overlay".
QString deleteOverlayTitle(const VideoDesign& design, const std::optional<QString>& profileID);

} // namespace InspectorFormats
