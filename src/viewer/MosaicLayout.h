#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace MosaicLayout {

// The preview surface inside a tile of the available size: as large as fits with 24 pt to
// spare on each axis, at least 1 wide, at the aspect (width / height).
QSizeF surfaceSize(const QSizeF& available, double aspect);

inline constexpr double stripWidth = 64;
inline constexpr double minimumColumnWidth = 180;

// The widths of the columns of a row `width` wide, one per group: a collapsed one a strip, the
// rest sharing what is left after the strips and 1 pt between columns, each at least `minimum`
// (180, or what a column's format bar needs to show its whole label when that is more).
QList<double> columnWidths(double width, const QList<bool>& collapsed, double minimum = minimumColumnWidth);

// The framing control's size over a tile of `tile` in a guided project shown off the reference
// canvas: grown to cover the 16:9 canvas.
QSizeF coverSize(const QSizeF& tile);

// The safe-area guide centred in a tile, from the guide rectangle in unit coordinates.
QRectF safeAreaRect(const QSizeF& tile, const QRectF& guide);

// How far playback is into the movement range, 0 at its start.
double activeFraction(double position, double rangeStart, double rangeEnd);
// The time a key at `fraction` of the range stands for.
double keySeekTime(double fraction, double rangeStart, double rangeEnd);

} // namespace MosaicLayout
