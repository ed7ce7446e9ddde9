/*
 * Keeps images cheap to copy by sharing pixel buffers and cloning them only on a write. Each
 * mutable accessor goes through detach(), which swaps a shared buffer for a pool copy, while
 * moving and cropping only change the extent or the matrix header. An empty extent goes with a
 * matrix that has no buffer.
 */
#include "FrameImage.h"

#include "platform/image/FramePool.h"

#include <algorithm>
#include <stdexcept>

namespace {

cv::Mat allocate(const PixelRect& extent)
{
    if (extent.isEmpty())
        return {};
    return FramePool::allocate(extent.height, extent.width, CV_32FC4);
}

} // namespace

FrameImage::FrameImage(const PixelRect& extent) : FrameImage(allocate(extent), extent)
{
    // Pool buffers may still hold an earlier image's pixels, so clearing has to be explicit.
    if (!isNull())
        m_pixels.setTo(cv::Scalar::all(0));
}

FrameImage FrameImage::uninitialized(const PixelRect& extent)
{
    return FrameImage(allocate(extent), extent);
}

FrameImage FrameImage::filled(const PixelRect& extent, Rgba premultiplied)
{
    FrameImage image = uninitialized(extent);
    if (!image.isNull())
        image.m_pixels.setTo(cv::Scalar(premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a));
    return image;
}

FrameImage FrameImage::fromMat(const cv::Mat& pixels, const PixelRect& extent)
{
    if (extent.isEmpty())
        return {};
    if (pixels.type() != CV_32FC4 || pixels.rows != extent.height || pixels.cols != extent.width)
        throw std::invalid_argument("FrameImage::fromMat needs a CV_32FC4 matrix of the extent's size");
    // Only the matrix header is copied, so the caller's matrix and the image refer to the same
    // pixels.
    return FrameImage(pixels, extent);
}

Rgba* FrameImage::mutableRow(int index)
{
    // May replace the buffer, so row pointers taken before the call can refer to the old one.
    detach();
    return m_pixels.ptr<Rgba>(index);
}

Rgba FrameImage::pixel(int x, int y) const
{
    if (!m_extent.contains(x, y))
        return {};
    return row(y - m_extent.y)[x - m_extent.x];
}

void FrameImage::setPixel(int x, int y, Rgba value)
{
    if (m_extent.contains(x, y))
        mutableRow(y - m_extent.y)[x - m_extent.x] = value;
}

cv::Mat& FrameImage::mutableMat()
{
    detach();
    return m_pixels;
}

bool FrameImage::isUnique() const
{
    // A null `u` means there is no reference count, as in an empty matrix, and counts as unique.
    return m_pixels.u == nullptr || m_pixels.u->refcount == 1;
}

bool FrameImage::sharesBuffer(const FrameImage& other) const
{
    return m_pixels.u != nullptr && m_pixels.u == other.m_pixels.u;
}

void FrameImage::detach()
{
    // For a cropped image this copies just the cropped pixels, not the whole buffer behind them.
    if (!isUnique())
        m_pixels = FramePool::copy(m_pixels);
}

FrameImage FrameImage::translated(int dx, int dy) const
{
    FrameImage moved = *this;
    moved.m_extent.x += dx;
    moved.m_extent.y += dy;
    return moved;
}

PixelRect FrameImage::drawnExtent() const
{
    const auto clear = [](const Rgba& p) { return p.r == 0 && p.g == 0 && p.b == 0 && p.a == 0; };
    // Starting values that any drawn pixel replaces; right stays at -1 if there is none.
    int left = m_extent.width, right = -1, bottom = -1, top = -1;
    for (int y = 0; y < m_extent.height; ++y) {
        const Rgba* pixels = row(y);
        int first = 0;
        while (first < m_extent.width && clear(pixels[first]))
            ++first;
        if (first == m_extent.width)
            continue;
        int last = m_extent.width - 1;
        // Needs no lower bound: the row is known to hold a drawn pixel at `first`, where the scan
        // stops at the latest.
        while (clear(pixels[last]))
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (bottom < 0)
            bottom = y;
        top = y;
    }
    if (right < 0)
        return {};
    // The bounds are inclusive, hence the + 1: left = 2 and right = 5 in an extent at x = 10 give
    // x = 12 and width 4.
    return {m_extent.x + left, m_extent.y + bottom, right - left + 1, top - bottom + 1};
}

FrameImage FrameImage::cropped(const PixelRect& rect) const
{
    if (rect.contains(m_extent))
        return *this;
    const PixelRect kept = m_extent.intersected(rect);
    if (kept.isEmpty())
        return {};
    // The matrix counts from the extent's corner, so absolute coordinates are shifted first.
    const cv::Rect roi(kept.x - m_extent.x, kept.y - m_extent.y, kept.width, kept.height);
    return FrameImage(m_pixels(roi), kept);
}
