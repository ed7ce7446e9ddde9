/*
 * Hands out images behind one atomic pixel limit: image() asks available() first, and a Shortage
 * lowers the limit while it lives, then sets it back to unlimited rather than to an earlier value.
 */
#include "ImageAllocation.h"

#include <atomic>
#include <limits>

namespace ImageAllocation {

namespace {

constexpr qint64 unlimited = std::numeric_limits<qint64>::max();
std::atomic<qint64> refusedFrom{unlimited};

} // namespace

QImage image(QSize size, QImage::Format format)
{
    if (!available(size))
        return {};
    return QImage(size, format);
}

bool available(QSize size)
{
    return !size.isValid() || qint64(size.width()) * size.height() < refusedFrom.load(std::memory_order_relaxed);
}

Shortage::Shortage(qint64 pixels)
{
    refusedFrom.store(pixels, std::memory_order_relaxed);
}

Shortage::~Shortage()
{
    refusedFrom.store(unlimited, std::memory_order_relaxed);
}

} // namespace ImageAllocation
