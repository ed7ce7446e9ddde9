/*
 * Draws a still into a pixel buffer for a display layer, converting its colours to BT.709 on the
 * way. sample() paints in the colours of space() and finishes with tag(), so both must go on
 * describing the same primaries and curve, or the values and their label would disagree.
 */
#include "VideoPreviewColor.h"

#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

namespace VideoPreviewColor {

namespace {

// The BT.709 transfer function as a table from encoded to linear values.
QList<uint16_t> bt709Transfer()
{
    constexpr int entries = 4096;
    QList<uint16_t> table(entries);
    for (int i = 0; i < entries; ++i) {
        const double encoded = double(i) / (entries - 1);
        // A straight line below 4.5 × 0.018 = 0.081 and a power curve above it: 0.5 encoded gives
        // (0.599 / 1.099)^(1 / 0.45), about 0.26.
        const double linear = encoded < 4.5 * 0.018 ? encoded / 4.5 : std::pow((encoded + 0.099) / 1.099, 1 / 0.45);
        table[i] = uint16_t(std::lround(std::clamp(linear, 0.0, 1.0) * 65535));
    }
    return table;
}

} // namespace

const QColorSpace& space()
{
    // The sRGB primaries are the BT.709 ones (D65 white).
    static const QColorSpace bt709(QColorSpace::Primaries::SRgb, bt709Transfer());
    return bt709;
}

void tag(MediaPixelBuffer& buffer)
{
    MediaColorTags tags = buffer.colorTags();
    tags.matrix = MediaColorMatrix::unspecified;
    tags.primaries = MediaColorPrimaries::bt709;
    tags.transfer = MediaColorTransfer::bt709;
    buffer.setColorTags(tags);
}

std::optional<VideoDisplaySample> sample(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    MediaPixelBuffer buffer;
    try {
        buffer = MediaPixelBuffer::create(image.size(), MediaPixelFormat::bgra, {});
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::uint8_t* pixels = buffer.mutablePlane(0);
    if (!pixels)
        return std::nullopt;
    // B, G, R, A bytes with alpha premultiplied: 32-bit ARGB words in little-endian order.
    QImage target(pixels, buffer.width(), buffer.height(), buffer.bytesPerLine(0), QImage::Format_ARGB32_Premultiplied);
    target.setColorSpace(space());
    QImage source = image;
    // An image without a valid colour space is drawn unconverted, as if it were in `space()`
    // already.
    if (source.colorSpace().isValid() && source.colorSpace() != space())
        source.convertToColorSpace(space());
    {
        QPainter painter(&target);
        if (!painter.isActive())
            return std::nullopt;
        // Replaces the buffer's pixels, alpha included; blending would mix in whatever the new
        // memory held.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, buffer.width(), buffer.height()), source);
    }
    tag(buffer);
    return VideoDisplaySample{buffer, MediaTime{}, true};
}

} // namespace VideoPreviewColor
