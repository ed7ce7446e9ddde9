#pragma once

#include "platform/image/FrameImage.h"
#include "platform/scene3d/Scene3D.h"

// Draws a scene on the CPU into a transparent image: triangles rasterised with edge functions in
// fixed point over their bounding boxes, back faces culled, a depth buffer per sample, 4 samples
// per pixel, one shading per pixel and visible triangle. Bands of rows render in parallel.
namespace SceneRenderer {

constexpr int samplesPerPixel = 4;

// An image of width × height pixels (extent at the origin, premultiplied linear light, colours
// clamped to 0 ... 1). Pixels that no triangle covers stay clear.
FrameImage render(const Scene3D& scene, int width, int height);

} // namespace SceneRenderer
