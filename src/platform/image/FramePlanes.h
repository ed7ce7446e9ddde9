#pragma once

#include "platform/image/FrameImage.h"

#include <cstddef>
#include <cstdint>

// A frame written into the 8-bit planes a consumer reads, in one pass with rows in parallel. The
// picture is the frame over opaque black in the rectangle (0, 0, width, height) of its coordinates
// (pixels the frame does not cover are black); rows are written top to bottom. Linear values are
// encoded with the image layer's transfer curve (SrgbTransfer), clamped to 0 to 1.
namespace FramePlanes {

// B, G, R, A bytes per pixel, alpha 255.
void writeBgra(const FrameImage& image, int width, int height, std::uint8_t* pixels, int bytesPerLine);

// Planar Y'CbCr 4:2:0, BT.709 matrix, video range: Y at width × height, Cb and Cr at half the
// width and height rounded up, each chroma sample from the mean of its (up to) 2 × 2 encoded pixels.
struct Yuv420 {
    std::uint8_t* y = nullptr;
    int yBytesPerLine = 0;
    std::uint8_t* cb = nullptr;
    int cbBytesPerLine = 0;
    std::uint8_t* cr = nullptr;
    int crBytesPerLine = 0;
};
void writeYuv420(const FrameImage& image, int width, int height, const Yuv420& planes);

// One pair of rows of the same planes, from `rows` (1 or 2) rows of `width` linear pixels each
// (premultiplied, over black): `planes` points at the first luma row and the chroma row. Luma is
// written only where `marks` (per row, null for all) is not 0; chroma for every block.
void writeYuv420Rows(const Rgba* const pixels[2], int rows, int width, const Yuv420& planes,
                     const std::uint8_t* const marks[2] = nullptr);

// Many such pairs of rows at once, each of `rows` rows of `width` pixels, one after the other from
// `offset` in `pixels` (of `count` pixels), luma written for every pixel.
struct Yuv420Run {
    std::size_t offset = 0;
    int rows = 0;
    int width = 0;
    Yuv420 planes;
};
void writeYuv420Runs(const Rgba* pixels, std::size_t count, const Yuv420Run* runs, std::size_t runCount);

} // namespace FramePlanes
