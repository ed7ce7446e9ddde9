/*
 * Computes sizes for preview tiles and columns and converts between playback times and fractions
 * of a range, holding no state.
 */
#include "viewer/MosaicLayout.h"

#include <algorithm>

namespace MosaicLayout {

QSizeF surfaceSize(const QSizeF& available, double aspect)
{
    // Written as a negation so that NaN also falls back to a square.
    if (!(aspect > 0))
        aspect = 1;
    // The tighter axis decides: 424 by 324 at aspect 1 gives 300 by 300.
    const double width = std::max(std::min((available.height() - 24) * aspect, available.width() - 24), 1.0);
    return {width, width / aspect};
}

QList<double> columnWidths(double width, const QList<bool>& collapsed, double minimum)
{
    const qsizetype groups = collapsed.size();
    const qsizetype strips = collapsed.count(true);
    const qsizetype expanded = groups - strips;
    const double gaps = double(std::max<qsizetype>(groups - 1, 0));
    // Three groups with one collapsed in 600 leave (600 - 64 - 2) / 2 = 267 each. Where the
    // minimum is larger, the columns together can exceed the row.
    const double shared = (width - stripWidth * double(strips) - gaps) / double(std::max<qsizetype>(expanded, 1));
    QList<double> widths;
    widths.reserve(groups);
    for (const bool strip : collapsed)
        widths.append(strip ? stripWidth : std::max(shared, std::max(minimum, minimumColumnWidth)));
    return widths;
}

QSizeF coverSize(const QSizeF& tile)
{
    constexpr double canvas = 16.0 / 9.0;
    // Only one side grows: a 90 by 160 tile becomes about 284 by 160.
    return {std::max(tile.width(), tile.height() * canvas), std::max(tile.height(), tile.width() / canvas)};
}

QRectF safeAreaRect(const QSizeF& tile, const QRectF& guide)
{
    const QSizeF size(tile.width() * guide.width(), tile.height() * guide.height());
    return {QPointF((tile.width() - size.width()) / 2, (tile.height() - size.height()) / 2), size};
}

double activeFraction(double position, double rangeStart, double rangeEnd)
{
    // The floor avoids dividing by zero on an empty range; positions outside the range give values
    // below 0 or above 1.
    return (position - rangeStart) / std::max(rangeEnd - rangeStart, 0.001);
}

double keySeekTime(double fraction, double rangeStart, double rangeEnd)
{
    return rangeStart + (rangeEnd - rangeStart) * fraction;
}

} // namespace MosaicLayout
