/*
 * Takes a decoded frame from the reader, scales it to the output size and, when asked, turns it
 * upright pixel by pixel. Both copy methods follow one path: frameAt decodes, orientation gives a
 * quarter turn with or without a mirroring, and outputSize gives the upright size. Scaling happens
 * in the stored orientation, before the turn, so that size is transposed for the scaling and
 * transposed back for the result. The two differ in pixel type and in row order.
 */
#include "MediaImageGenerator.h"

#include <QColorSpace>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Copies the picture of `width` × `height` through a quarter-turn transform (top-left
// coordinates), pixel for pixel. Rows are addressed top down through the two accessors.
template <typename SourceRow, typename TargetRow>
void reorient(int width, int height, const Geometry::AffineTransform& transform, SourceRow sourceRow,
              TargetRow targetRow)
{
    // The transform's own translation is replaced by one that moves the turned picture's corner to
    // the origin. A 4 × 2 picture whose turned bounds start at x = -2 gets tx = 2 and fills a 2 ×
    // 4 output.
    Geometry::AffineTransform placed = transform;
    const Geometry::Rect bounds = transform.apply(Geometry::Rect{{0, 0}, {double(width), double(height)}});
    placed.tx = -bounds.minX();
    placed.ty = -bounds.minY();
    const Geometry::AffineTransform inverse = placed.inverted();
    const int outWidth = int(std::lround(bounds.size.width));
    const int outHeight = int(std::lround(bounds.size.height));
    for (int y = 0; y < outHeight; ++y) {
        auto* out = targetRow(y);
        for (int x = 0; x < outWidth; ++x) {
            // Pixel centres are mapped, not corners, so that the result falls inside a source
            // pixel whichever way the axes run. Mirrored over a width of 4, x = 0 maps from 0.5 to
            // 3.5 and reads column 3; its corner would map to 4, past the row. The clamp guards
            // the edges against rounding.
            const Geometry::Point source = inverse.apply(Geometry::Point{x + 0.5, y + 0.5});
            const int sx = std::clamp(int(std::floor(source.x)), 0, width - 1);
            const int sy = std::clamp(int(std::floor(source.y)), 0, height - 1);
            out[x] = sourceRow(sy)[sx];
        }
    }
}

// The exact comparison with zero holds because orientation() takes its cosine from a table of 0, 1
// and -1, not from a computed angle.
bool swapsSides(const Geometry::AffineTransform& transform)
{
    return transform.a == 0;
}

} // namespace

MediaImageGenerator::MediaImageGenerator(const QString& path, MediaImageGeneratorOptions options)
    : m_options(options), m_reader(path, 0, MediaVideoThreading::scattered())
{
}

Geometry::AffineTransform MediaImageGenerator::orientation() const
{
    if (!m_options.appliesPreferredTransform)
        return {};
    const Geometry::AffineTransform& preferred = m_reader.track().preferredTransform;
    // The nearest quarter turn, keeping a mirroring.
    const double turns = std::round(std::atan2(preferred.b, preferred.a) / (std::numbers::pi / 2));
    // The remainder keeps the sign of a negative turn, so 4 is added before the second one. A
    // preferred a = 0, b = -1 gives turns = -1, then quarter = 3, with cosine 0 and sine -1.
    const int quarter = ((int(turns) % 4) + 4) % 4;
    static constexpr double cosines[4] = {1, 0, -1, 0};
    static constexpr double sines[4] = {0, 1, 0, -1};
    const double c = cosines[quarter], s = sines[quarter];
    const double mirror = preferred.determinant() < 0 ? -1 : 1;
    // A rotation (a = cos, b = sin), its second column mirrored when the determinant is negative.
    return {c, s, -s * mirror, c * mirror, 0, 0};
}

QSize MediaImageGenerator::outputSize(int frameWidth, int frameHeight) const
{
    // The natural size: frames come in display pixels, its aspect kept for a frame of another size.
    const Geometry::Size natural = m_reader.track().size;
    double width = frameWidth, height = frameHeight;
    if (natural.width > 0 && natural.height > 0)
        width = height * natural.width / natural.height;
    if (swapsSides(orientation()))
        std::swap(width, height);
    // Starting from 1 keeps a small picture from being enlarged. An upright 1920 × 1080 picture
    // bounded by 320 × 320 takes the smaller ratio, 1/6, and becomes 320 × 180; a very thin one
    // keeps at least one pixel a side.
    double scale = 1;
    if (m_options.maximumSize && width > 0 && height > 0)
        scale = std::min({1.0, m_options.maximumSize->width / width, m_options.maximumSize->height / height});
    return QSize(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))));
}

MediaVideoFrame MediaImageGenerator::frameAt(MediaTime time, MediaTime* actualTime, std::stop_token stop)
{
    MediaVideoFrame frame = m_reader.frame(time, m_options.toleranceBefore, m_options.toleranceAfter, std::move(stop));
    // With a tolerance the reader may answer a neighbouring frame, so the time reported is that of
    // the frame and not the one asked for.
    if (actualTime)
        *actualTime = frame.time();
    return frame;
}

FrameImage MediaImageGenerator::copyImage(MediaTime time, MediaTime* actualTime)
{
    const MediaVideoFrame frame = frameAt(time, actualTime);
    const Geometry::AffineTransform transform = orientation();
    QSize size = outputSize(frame.width(), frame.height());
    if (swapsSides(transform))
        size.transpose();
    const FrameImage stored = frame.toFrameImage(size.width(), size.height());
    if (transform.isIdentity())
        return stored;
    const QSize upright = swapsSides(transform) ? size.transposed() : size;
    // The contents may start undefined because reorient writes each pixel of the upright size.
    FrameImage result = FrameImage::uninitialized({0, 0, upright.width(), upright.height()});
    // Image rows run bottom up; the transform counts rows top down.
    reorient(
        size.width(), size.height(), transform, [&](int y) { return stored.row(size.height() - 1 - y); },
        [&](int y) { return result.mutableRow(upright.height() - 1 - y); });
    return result;
}

QImage MediaImageGenerator::copyQImage(MediaTime time, MediaTime* actualTime, std::stop_token stop)
{
    const MediaVideoFrame frame = frameAt(time, actualTime, std::move(stop));
    const Geometry::AffineTransform transform = orientation();
    QSize size = outputSize(frame.width(), frame.height());
    if (swapsSides(transform))
        size.transpose();
    const QImage stored = frame.toQImage(size.width(), size.height());
    if (transform.isIdentity())
        return stored;
    QImage result(swapsSides(transform) ? size.transposed() : size, stored.format());
    // A newly made QImage has no colour space, so it is carried over by hand. The pixels move as
    // whole 32-bit values and keep the stored format.
    result.setColorSpace(stored.colorSpace());
    reorient(
        size.width(), size.height(), transform,
        [&](int y) { return reinterpret_cast<const std::uint32_t*>(stored.constScanLine(y)); },
        [&](int y) { return reinterpret_cast<std::uint32_t*>(result.scanLine(y)); });
    return result;
}
