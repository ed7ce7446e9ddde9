#pragma once

#include <QtGlobal>

#include <cstddef>
#include <memory>

enum class REDPixelFormat {
    bgra8,  // 4 bytes a pixel: blue, green, red, alpha
    rgba16, // 8 bytes a pixel: red, green, blue, alpha as native 16-bit values
};

enum class REDColorSpace {
    itur709, // ITU-R BT.709
};

// One decoded RED frame in plain memory. The pixels are shared and never modified.
struct REDFrame {
    int width = 0;
    int height = 0;
    qsizetype bytesPerRow = 0;
    REDPixelFormat format = REDPixelFormat::bgra8;
    REDColorSpace colorSpace = REDColorSpace::itur709;
    std::shared_ptr<const std::byte> pixels;

    const std::byte* row(int y) const { return pixels.get() + y * bytesPerRow; }
};
