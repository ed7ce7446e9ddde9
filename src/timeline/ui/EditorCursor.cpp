/*
 * Supplies the Qt cursor for each editor tool shape and sets it on widgets. native() chooses
 * between the system's shapes and two painted ones. A painted cursor is built on first use from
 * bladeImage() or diagonalImage(), both of which stroke their lines through outlined(), and is
 * then kept in a function-local static. As pixmaps are involved, the application object must exist
 * before that first use.
 */
#include "EditorCursor.h"

#include "ui/SymbolIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace EditorCursor {

namespace {

constexpr int bladeSize = 40;
// Must stay on the crossing point of the lines bladeImage() draws, or the blade would cut beside
// the spot it shows.
constexpr QPoint bladeHotSpot{8, 8};
constexpr int diagonalSize = 24;
constexpr QPoint diagonalHotSpot{12, 12};

// A square transparent image with the lines drawn white with a dark edge: each polyline stroked
// black 4 wide, then white 2 wide. Points are from the top-left corner.
QPixmap outlined(int size, std::initializer_list<std::initializer_list<QPointF>> lines)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainterPath path;
    for (const auto& line : lines) {
        // Reads the first point unconditionally, so a polyline must hold at least one.
        path.moveTo(*line.begin());
        for (auto point = line.begin() + 1; point != line.end(); ++point)
            path.lineTo(*point);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Order matters: white over black leaves a dark rim of (4 - 2) / 2 = 1 on each side, whereas
    // black last would cover the white. The whole path gets its black stroke before any white, so
    // crossing lines show no dark seam.
    for (const auto& [colour, width] : {std::pair{QColor(Qt::black), 4.0}, std::pair{QColor(Qt::white), 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    return pixmap;
}

// A box blur of the given radius over every channel of a premultiplied image, run twice in each
// direction: a soft shadow of a small image.
QImage blurred(QImage image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    const int span = 2 * radius + 1;
    std::vector<int> sums(4);
    const auto pass = [&](bool horizontal) {
        // Samples come from an untouched copy; reading the image being written would feed already
        // blurred pixels into their neighbours.
        const QImage source = image.copy();
        const int lines = horizontal ? height : width;
        const int length = horizontal ? width : height;
        for (int line = 0; line < lines; ++line) {
            for (int at = 0; at < length; ++at) {
                std::fill(sums.begin(), sums.end(), 0);
                for (int offset = -radius; offset <= radius; ++offset) {
                    // Past an edge the border pixel is repeated, so the divisor stays span
                    // everywhere: at 0 with radius 1, the samples are 0, 0 and 1.
                    const int along = std::clamp(at + offset, 0, length - 1);
                    const QRgb pixel = horizontal ? source.pixel(along, line) : source.pixel(line, along);
                    sums[0] += qRed(pixel);
                    sums[1] += qGreen(pixel);
                    sums[2] += qBlue(pixel);
                    sums[3] += qAlpha(pixel);
                }
                // Integer division rounds down. With radius 1, an alpha of 255 between two zeros
                // becomes 255 / 3 = 85.
                const QRgb value = qRgba(sums[0] / span, sums[1] / span, sums[2] / span, sums[3] / span);
                horizontal ? image.setPixel(at, line, value) : image.setPixel(line, at, value);
            }
        }
    };
    // Each round spreads the shape by radius in both directions, so radius 1 reaches 2 pixels in
    // total, inside the margin of 4 that bladeImage() leaves.
    for (int round = 0; round < 2; ++round) {
        pass(true);
        pass(false);
    }
    return image;
}

QCursor drawnBlade()
{
    static const QCursor cursor(bladeImage(SymbolIcons::icon(QStringLiteral("scissors"), 26, Qt::white)),
                                bladeHotSpot.x(), bladeHotSpot.y());
    return cursor;
}

QCursor drawnDiagonal()
{
    static const QCursor cursor(diagonalImage(), diagonalHotSpot.x(), diagonalHotSpot.y());
    return cursor;
}

} // namespace

QPixmap bladeImage(const QIcon& scissors)
{
    // The crosshair, its centre the hot spot.
    QPixmap pixmap = outlined(bladeSize, {{{8, 1}, {8, 15}}, {{1, 8}, {15, 8}}});
    if (!scissors.isNull()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr int symbolSize = 26;
        constexpr int shadowMargin = 4;
        // Spans x 13 to 39 and y 14 to 40, so the symbol just fits the 40-pixel image; the
        // shadow's margin beyond that is clipped.
        const QRect place(13, 14, symbolSize, symbolSize);
        const QPixmap symbol = scissors.pixmap(QSize(symbolSize, symbolSize));

        // The shadow: the symbol's shape in black, softened by two points.
        QImage shadow(symbolSize + 2 * shadowMargin, symbolSize + 2 * shadowMargin,
                      QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would otherwise show up in the shadow.
        shadow.fill(Qt::transparent);
        {
            // The inner scope ends this painter before blurred() reads the image.
            QPainter shape(&shadow);
            shape.drawPixmap(shadowMargin, shadowMargin, symbol);
            // SourceIn keeps the alpha already drawn and replaces the colour, so the black fill
            // takes the symbol's shape instead of covering the rectangle.
            shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shape.fillRect(shadow.rect(), Qt::black);
        }
        // Drawn before the symbol so it lies underneath; subtracting the margin lines the shadow's
        // shape up with the symbol.
        painter.drawImage(place.topLeft() - QPoint(shadowMargin, shadowMargin), blurred(shadow, 1));
        painter.drawPixmap(place, symbol);
    }
    return pixmap;
}

// The points mirror each other about (12, 12), for example (4, 11) and (20, 13), which keeps the
// hot spot in the middle of the arrow.
QPixmap diagonalImage()
{
    // A line from the upper left to the lower right with a corner at each end.
    return outlined(diagonalSize, {{{4, 4}, {20, 20}}, {{4, 11}, {4, 4}, {11, 4}}, {{13, 20}, {20, 20}, {20, 13}}});
}

QCursor native(EditorToolCursor shape)
{
    switch (shape) {
    case EditorToolCursor::arrow: return Qt::ArrowCursor;
    case EditorToolCursor::openHand: return Qt::OpenHandCursor;
    case EditorToolCursor::closedHand: return Qt::ClosedHandCursor;
    case EditorToolCursor::copy: return Qt::DragCopyCursor;
    case EditorToolCursor::crosshair: return Qt::CrossCursor;
    case EditorToolCursor::trim: return Qt::SizeHorCursor;
    case EditorToolCursor::blade: return drawnBlade();
    case EditorToolCursor::resizeVertical: return Qt::SizeVerCursor;
    case EditorToolCursor::resizeDiagonal: return drawnDiagonal();
    }
    // Reached only by a value outside the listed enumerators; leaving out a default case lets
    // compilers warn when a new shape is not handled.
    return Qt::ArrowCursor;
}

} // namespace EditorCursor

void editorCursor(QWidget* widget, EditorToolCursor shape)
{
    if (widget)
        widget->setCursor(EditorCursor::native(shape));
}
