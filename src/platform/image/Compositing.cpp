/*
 * Combines two premultiplied images pixel by pixel. The functions that return an image settle null
 * or trivial inputs first, then hand a per-pixel formula to one shared loop, which reads both
 * inputs through samplers and fills a new buffer over the united extent, with rows split into
 * ranges. The in-place variant skips the samplers and touches only the overlap of layer and
 * canvas.
 */
#include "Compositing.h"

#include "platform/image/ColorMath.h"
#include "platform/image/PixelPass.h"

#include <cmath>

namespace Compositing {

namespace {

// Reads a source image row by row in the coordinates of a larger output extent.
struct Sampler {
    // Held by reference, so the image must outlive the sampler.
    const FrameImage& image;
    // With the image at x = 10 and the output at x = 4 this is 6: output column 6 reads image
    // column 0.
    int dx; // output column − image column
    int dy;

    Sampler(const FrameImage& image, const PixelRect& output)
        : image(image), dx(image.extent().x - output.x), dy(image.extent().y - output.y)
    {
    }
    const Rgba* row(int outputRow) const
    {
        const int r = outputRow - dy;
        return r >= 0 && r < image.height() ? image.row(r) : nullptr;
    }
    // Accepts the null that row() gives for a row outside the image, and returns a clear pixel for
    // it.
    Rgba at(const Rgba* row, int outputColumn) const
    {
        const int c = outputColumn - dx;
        return row && c >= 0 && c < image.width() ? row[c] : Rgba{};
    }
};

template <typename F>
FrameImage combine(const FrameImage& first, const FrameImage& second, F f)
{
    const PixelRect extent = first.extent().united(second.extent());
    FrameImage output = FrameImage::uninitialized(extent);
    // Taken once before the rows are split up, so any detach happens here and not inside the row
    // loop.
    cv::Mat& target = output.mutableMat();
    const Sampler a(first, extent), b(second, extent);
    PixelPass::forRows(extent.height, extent.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const Rgba* rowA = a.row(row);
            const Rgba* rowB = b.row(row);
            Rgba* out = target.ptr<Rgba>(row);
            // Each output pixel is written, which the uninitialized buffer relies on.
            for (int column = 0; column < extent.width; ++column)
                out[column] = f(a.at(rowA, column), b.at(rowB, column));
        }
    });
    return output;
}

float softLight(float cb, float cs)
{
    cb = ColorMath::clamp01(cb);
    cs = ColorMath::clamp01(cs);
    if (cs <= 0.5f)
        return cb - (1 - 2 * cs) * cb * (1 - cb);
    // Both branches meet at cb = 0.25: the polynomial gives ((4 − 12) × 0.25 + 4) × 0.25 = 0.5,
    // which is also the square root.
    const float d = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
    return cb + (2 * cs - 1) * (d - cb);
}

template <typename B>
Rgba separable(Rgba s, Rgba b, B blend)
{
    const float sa = s.a, ba = b.a;
    // A zero alpha gets a zero reciprocal instead of a division by zero, which would put
    // infinities or NaN into the blend term even though its weight is 0.
    const float si = sa > 0 ? 1 / sa : 0, bi = ba > 0 ? 1 / ba : 0;
    const float both = sa * ba;
    const auto channel = [&](float cs, float cb) {
        // The blend takes the backdrop first. Multiply with sa = 0.5, ba = 1, cs = 0.25 and cb =
        // 0.8 gives 0 + 0.4 + 0.5 × (0.8 × 0.5) = 0.6.
        return cs * (1 - ba) + cb * (1 - sa) + both * blend(cb * bi, cs * si);
    };
    return {channel(s.r, b.r), channel(s.g, b.g), channel(s.b, b.b), sa + ba * (1 - sa)};
}

} // namespace

FrameImage composite(BlendFunction function, const FrameImage& layer, const FrameImage& background)
{
    if (layer.isNull())
        return background;
    if (background.isNull())
        return layer;
    switch (function) {
    case BlendFunction::screen:
        return combine(layer, background, [](Rgba s, Rgba b) {
            return separable(s, b, [](float cb, float cs) { return cb + cs - cb * cs; });
        });
    case BlendFunction::multiply:
        return combine(layer, background, [](Rgba s, Rgba b) {
            return separable(s, b, [](float cb, float cs) { return cb * cs; });
        });
    case BlendFunction::softLight:
        return combine(layer, background, [](Rgba s, Rgba b) { return separable(s, b, softLight); });
    // Leaves the switch for the plain formula below, which works on premultiplied values directly
    // and needs no division.
    case BlendFunction::sourceOver: break;
    }
    return combine(layer, background, [](Rgba s, Rgba b) {
        const float k = 1 - s.a;
        return Rgba{s.r + b.r * k, s.g + b.g * k, s.b + b.b * k, s.a + b.a * k};
    });
}

FrameImage sourceOut(const FrameImage& layer, const FrameImage& backdrop)
{
    if (layer.isNull() || backdrop.isNull())
        return layer;
    // The loop covers the union, but where the layer is absent the result is clear, so the crop
    // back to the layer's extent loses nothing. The cropped image still shares the larger buffer.
    return combine(layer, backdrop, [](Rgba s, Rgba b) {
               const float k = 1 - b.a;
               return Rgba{s.r * k, s.g * k, s.b * k, s.a * k};
           })
        .cropped(layer.extent());
}

FrameImage dissolve(const FrameImage& from, const FrameImage& to, double t)
{
    // The exact end points return an input as it is, sharing its buffer and keeping its own extent
    // rather than the union.
    if (t == 0)
        return from;
    if (t == 1)
        return to;
    const float u = static_cast<float>(t), k = 1 - u;
    return combine(from, to, [=](Rgba p, Rgba q) {
        return Rgba{p.r * k + q.r * u, p.g * k + q.g * u, p.b * k + q.b * u, p.a * k + q.a * u};
    });
}

void sourceOverInPlace(FrameImage& canvas, const FrameImage& layer)
{
    const PixelRect r = layer.extent().intersected(canvas.extent());
    // Returning before mutableMat() spares a shared canvas a needless clone.
    if (r.isEmpty())
        return;
    cv::Mat& target = canvas.mutableMat();
    const PixelRect c = canvas.extent(), l = layer.extent();
    PixelPass::forRows(r.height, r.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            // Both pointers are moved to the overlap's first column. For a canvas from x = 0 with
            // width 100 and a layer from x = 90 with width 20, s starts at column 0, d at column
            // 90, and 10 pixels are blended.
            const Rgba* s = layer.row(r.y - l.y + row) + (r.x - l.x);
            Rgba* d = target.ptr<Rgba>(r.y - c.y + row) + (r.x - c.x);
            for (int x = 0; x < r.width; ++x) {
                const float k = 1 - s[x].a;
                d[x] = Rgba{s[x].r + d[x].r * k, s[x].g + d[x].g * k, s[x].b + d[x].b * k, s[x].a + d[x].a * k};
            }
        }
    });
}

} // namespace Compositing
