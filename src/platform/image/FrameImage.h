#pragma once

#include "platform/image/PixelRect.h"

#include <opencv2/core.hpp>

// One pixel: premultiplied RGBA in linear light. Values may leave 0 to 1 between stages.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    bool operator==(const Rgba&) const = default;
};
static_assert(sizeof(Rgba) == 4 * sizeof(float));

// A frame: premultiplied RGBA float32 in linear light over a pixel extent (bottom-left origin).
// Copies share the buffer. A shared buffer is never written: the mutable accessors clone it first,
// so an image handed to another stage or thread stays as it was. Buffers come from FramePool.
// Rows are stored bottom-up: row 0 is the row at y = extent().y.
class FrameImage {
public:
    FrameImage() = default;
    // A clear (transparent black) image.
    explicit FrameImage(const PixelRect& extent);
    // An image whose pixels are left for the caller to write.
    static FrameImage uninitialized(const PixelRect& extent);
    static FrameImage filled(const PixelRect& extent, Rgba premultiplied);
    // Adopts a CV_32FC4 matrix of the extent's size; the matrix must not be written afterwards.
    static FrameImage fromMat(const cv::Mat& pixels, const PixelRect& extent);

    bool isNull() const { return m_extent.isEmpty(); }
    const PixelRect& extent() const { return m_extent; }
    int width() const { return m_extent.width; }
    int height() const { return m_extent.height; }

    // Row `index` from the bottom (0 is y = extent().y).
    const Rgba* row(int index) const { return m_pixels.ptr<Rgba>(index); }
    Rgba* mutableRow(int index);
    // The pixel at absolute image coordinates; clear outside the extent.
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba value);

    // Bottom-up CV_32FC4 view of the pixels; read only.
    const cv::Mat& mat() const { return m_pixels; }
    cv::Mat& mutableMat();

    // Whether no other image shares the buffer, so it may be written in place.
    bool isUnique() const;
    bool sharesBuffer(const FrameImage& other) const;
    // Makes the buffer this image's own (a clone when it is shared).
    void detach();

    // The same pixels moved by (dx, dy); shares the buffer.
    FrameImage translated(int dx, int dy) const;
    // The part inside `rect`; the image itself when `rect` holds the whole extent.
    FrameImage cropped(const PixelRect& rect) const;
    // The smallest rectangle holding every pixel that is not clear (all four channels 0), in
    // absolute coordinates; empty when the image draws nothing.
    PixelRect drawnExtent() const;

private:
    FrameImage(const cv::Mat& pixels, const PixelRect& extent) : m_extent(extent), m_pixels(pixels) {}

    PixelRect m_extent;
    cv::Mat m_pixels; // CV_32FC4, height x width, bottom row first
};
