#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

// Pixel buffers that go back to a small pool when the last matrix using them is released, so a
// frame-sized pass reuses a buffer whose pages are already mapped instead of allocating a new one.
// Thread safe. Buffers of any size are pooled; the pool keeps at most `maximumFreeBuffers` buffers
// and `maximumFreeBytes` bytes and frees what does not fit, oldest first.
namespace FramePool {

inline constexpr int maximumFreeBuffers = 8;
inline constexpr std::size_t maximumFreeBytes = std::size_t(320) << 20;

// A rows × columns matrix of `type` whose buffer comes from the pool (contents undefined).
cv::Mat allocate(int rows, int columns, int type);

// A pooled copy of the matrix (continuous, with its own buffer).
cv::Mat copy(const cv::Mat& pixels);

// Buffers waiting for reuse and their total size.
int freeBufferCount();
std::size_t freeBytes();
// Frees every waiting buffer.
void clear();

} // namespace FramePool
