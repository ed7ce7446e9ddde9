#pragma once

#include "platform/image/ColorMath.h"
#include "platform/image/FrameImage.h"

#include <functional>
#include <utility>

// One pass over every pixel of an image, rows split across threads. A pass writes in place when
// the image's buffer is its own, else into a new buffer read from the shared one (never a copy
// followed by a second pass).
namespace PixelPass {

// Runs body(firstRow, endRow) over [0, rows) in parallel stripes.
void forRows(int rows, int pixelsPerRow, const std::function<void(int, int)>& body);

// rowFunction(const Rgba* in, Rgba* out, int width, int x, int y) writes one row whose first pixel
// lies at absolute (x, y); `in` and `out` may be the same row. Rows run on several threads at once.
template <typename F>
FrameImage mapRows(FrameImage image, F rowFunction)
{
    if (image.isNull())
        return image;
    const bool inPlace = image.isUnique();
    FrameImage output = inPlace ? std::move(image) : FrameImage::uninitialized(image.extent());
    const FrameImage& source = inPlace ? output : image;
    const PixelRect extent = output.extent();
    // The output buffer is this pass's own, so this does not clone.
    cv::Mat& target = output.mutableMat();
    forRows(extent.height, extent.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row)
            rowFunction(source.row(row), target.ptr<Rgba>(row), extent.width, extent.x, extent.y + row);
    });
    return output;
}

// f(Rgba premultiplied, int x, int y) -> Rgba, with absolute pixel coordinates.
template <typename F>
FrameImage mapPositioned(FrameImage image, F f)
{
    return mapRows(std::move(image), [&f](const Rgba* in, Rgba* out, int width, int x, int y) {
        for (int column = 0; column < width; ++column)
            out[column] = f(in[column], x + column, y);
    });
}

// f(Rgba premultiplied) -> Rgba.
template <typename F>
FrameImage mapPremultiplied(FrameImage image, F f)
{
    return mapPositioned(std::move(image), [&f](Rgba p, int, int) { return f(p); });
}

// f(Rgb unpremultiplied) -> Rgb; alpha is kept and fully transparent pixels are left alone.
template <typename F>
FrameImage mapUnpremultiplied(FrameImage image, F f)
{
    return mapPremultiplied(std::move(image), [&f](Rgba p) {
        if (!(p.a > 0))
            return p;
        const float inverse = 1.0f / p.a;
        const Rgb c = f(Rgb{p.r * inverse, p.g * inverse, p.b * inverse});
        return Rgba{c.r * p.a, c.g * p.a, c.b * p.a, p.a};
    });
}

} // namespace PixelPass
