#pragma once

#include "inspector/ColorControlSection.h"

#include "model/VideoColorWheels.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// The rules of the tonal board: one level per tonal range (−1 at the bottom, +1 at the top) read
// from and written to the exposure or the saturation of that range's wheel. Any section other than
// exposure counts as saturation.
namespace TonalBoardMath {

inline constexpr double levelStep = 0.05;
inline constexpr double barHeight = 180;
inline constexpr double thumbInset = 12;

bool isExposure(ColorControlSection section);

// exposure × 0.5, or saturation − 1; not clamped.
double level(const VideoColorWheels& grade, ColorControlSection section, VideoTonalRange range);
// The field of that range set from the level held to −1 … 1 (NaN counts as −1); nothing else changes.
VideoColorWheels withLevel(VideoColorWheels grade, ColorControlSection section, VideoTonalRange range, double level);
// The neutral value of the edited field in every range, nothing else changed.
VideoColorWheels withRangeReset(VideoColorWheels grade, ColorControlSection section, VideoTonalRange range);

// Bar geometry, in the bar's own coordinates.
double travel(double height);
QPointF thumbCenter(const QSizeF& bar, double level);
double levelAt(double height, double y);

// The number field: stops, or saturation in percent.
double numericValue(const VideoColorWheels& grade, ColorControlSection section, VideoTonalRange range);
// The typed number held to −2 … 2 stops or 0 … 200 %; a number that is not finite gives nothing.
std::optional<VideoColorWheels> withNumericValue(VideoColorWheels grade, ColorControlSection section,
                                                 VideoTonalRange range, double typed);

// Texts.
QString sectionWord(ColorControlSection section); // "exposure" or "saturation"
QString unit(ColorControlSection section);
QString help(ColorControlSection section);
QString resetTitle(ColorControlSection section);
QString fieldTitle(ColorControlSection section);
QString fieldAccessibleName(ColorControlSection section);
QString fieldIdentifier(ColorControlSection section, VideoTonalRange range);
QString barAccessibleName(ColorControlSection section, VideoTonalRange range);
QString barAccessibleValue(const VideoColorWheels& grade, ColorControlSection section, VideoTonalRange range);

} // namespace TonalBoardMath
