#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Heights and order of timeline rows, in points. Every row is followed by a 1-point separator.
namespace TimelineTrackSizing {

inline constexpr double separator = 1;
inline constexpr double defaultMinimum = 61;
// The tallest a ratio makes a row, unless its minimum is larger.
inline constexpr double maximumHeight = 360;

// The base height scaled by the row's ratio (1 without a finite, positive one), held between the
// minimum and 360 (or the minimum, when that is larger).
double height(const QString& key, double base, const QHash<QString, double>& ratios, double minimum = defaultMinimum);

// The top of each row, rows stacked from 0.
QList<double> offsets(const QList<double>& heights);

// The row on which a row dragged by `delta` ends: the one holding the dragged row's centre, else
// the one whose centre is nearest (the first on a tie). 0 for an origin outside the rows.
int targetIndex(const QList<double>& heights, int origin, double delta);

} // namespace TimelineTrackSizing
