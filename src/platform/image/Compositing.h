#pragma once

#include "platform/image/FrameImage.h"

// Laying one image over another. Results cover the union of both extents; outside an image counts
// as clear.
namespace Compositing {

enum class BlendFunction {
    sourceOver, // ordinary alpha compositing
    screen,     // B = Cb + Cs − Cb·Cs
    multiply,   // B = Cb·Cs
    softLight,  // the W3C compositing soft-light formula, channels clamped to 0 to 1
};

// The layer (source) over the background (backdrop). The separable modes use
// co = cs·(1 − αb) + cb·(1 − αs) + αs·αb·B(Cb, Cs) with unpremultiplied Cs, Cb, and
// αo = αs + αb·(1 − αs). A null layer gives the background, a null background the layer.
FrameImage composite(BlendFunction function, const FrameImage& layer, const FrameImage& background);

// The layer over the canvas, written into the canvas where the layer lies; elsewhere the canvas
// stays as it is.
void sourceOverInPlace(FrameImage& canvas, const FrameImage& layer);

// The layer where the backdrop is not: layer × (1 − backdrop alpha), over the layer's extent. A null
// backdrop gives the layer itself.
FrameImage sourceOut(const FrameImage& layer, const FrameImage& backdrop);

// from × (1 − t) + to × t, per premultiplied channel. t 0 gives `from` itself, t 1 gives `to` itself.
FrameImage dissolve(const FrameImage& from, const FrameImage& to, double t);

} // namespace Compositing
