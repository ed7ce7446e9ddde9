/*
 * Converts between frames of linear, premultiplied floats with the bottom row first and QImages of
 * sRGB-encoded colour with the top row first. Both directions flip the rows and work in bands
 * through PixelPass, each band writing only its own rows. The transfer curve applies to straight
 * colour, so toQImage divides by alpha before encoding and multiplies afterwards, while fromQImage
 * linearises first and then multiplies.
 */
#include "ImageConversion.h"

#include "platform/image/ColorMath.h"
#include "platform/image/ImageAllocation.h"
#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"

#include <QColorSpace>

#include <cmath>
#include <cstdint>

namespace ImageConversion {

namespace {

std::uint32_t toArgb(Rgba p)
{
    const float a = ColorMath::clamp01(p.a);
    // Leaves before the division below, which a zero alpha would break.
    if (!(a > 0))
        return 0;
    // Divides by the alpha as stored but scales by the clamped one. A premultiplied 0.25 at alpha
    // 0.5 is a straight 0.5, encodes to about 0.735 and gives 0.735 × 127.5 + 0.5, cut to 94,
    // beside an alpha byte of 128.
    const float inverse = 1 / p.a;
    const float scale = a * 255;
    const auto channel = [&](float premultiplied) {
        return static_cast<std::uint32_t>(SrgbTransfer::encodedFromLinearClamped(premultiplied * inverse) * scale + 0.5f);
    };
    const std::uint32_t alpha = static_cast<std::uint32_t>(scale + 0.5f);
    return (alpha << 24) | (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
}

bool isDeep(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied: return true;
    default: return false;
    }
}

} // namespace

QImage toQImage(const FrameImage& image)
{
    if (image.isNull())
        return {};
    const int width = image.width(), height = image.height();
    QImage result = ImageAllocation::image({width, height}, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.setColorSpace(QColorSpace::SRgb);
    // Fetched once before the bands start, because the non-const bits() may detach the image.
    uchar* bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    PixelPass::forRows(height, width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const Rgba* in = image.row(row);
            auto* out = reinterpret_cast<std::uint32_t*>(bits + stride * (height - 1 - row));
            for (int column = 0; column < width; ++column)
                out[column] = toArgb(in[column]);
        }
    });
    return result;
}

FrameImage fromQImage(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage image = source;
    const QColorSpace colorSpace = image.colorSpace();
    // Works on the local copy, so the caller's image keeps its colours; an untagged image skips
    // this and counts as sRGB.
    if (colorSpace.isValid() && colorSpace != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    const int width = image.width(), height = image.height();
    FrameImage frame = FrameImage::uninitialized({0, 0, width, height});
    cv::Mat& target = frame.mutableMat();
    if (isDeep(image.format())) {
        // This format holds straight alpha, so premultiplied input is divided out here and
        // multiplied again below, after linearising.
        const QImage floats = image.convertToFormat(QImage::Format_RGBA32FPx4);
        PixelPass::forRows(height, width, [&](int begin, int end) {
            for (int row = begin; row < end; ++row) {
                const auto* in = reinterpret_cast<const float*>(floats.constScanLine(height - 1 - row));
                Rgba* out = target.ptr<Rgba>(row);
                for (int column = 0; column < width; ++column, in += 4) {
                    const float a = ColorMath::clamp01(in[3]);
                    out[column] = {SrgbTransfer::toLinear(in[0]) * a, SrgbTransfer::toLinear(in[1]) * a,
                                   SrgbTransfer::toLinear(in[2]) * a, a};
                }
            }
        });
        return frame;
    }
    const QImage bytes = image.convertToFormat(QImage::Format_RGBA8888);
    PixelPass::forRows(height, width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const uchar* in = bytes.constScanLine(height - 1 - row);
            Rgba* out = target.ptr<Rgba>(row);
            for (int column = 0; column < width; ++column, in += 4) {
                // Alpha is linear and is only scaled: a byte of 128 gives about 0.502, and a full
                // white channel is then stored as 0.502.
                const float a = static_cast<float>(in[3]) / 255;
                out[column] = {SrgbTransfer::linearFromByte(in[0]) * a, SrgbTransfer::linearFromByte(in[1]) * a,
                               SrgbTransfer::linearFromByte(in[2]) * a, a};
            }
        }
    });
    return frame;
}

} // namespace ImageConversion
