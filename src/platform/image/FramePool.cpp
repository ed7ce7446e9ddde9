/*
 * Recycles the pixel buffers of cv::Mat through a custom allocator. A matrix made here carries the
 * pool as its allocator, so OpenCV asks it for memory and gives the memory back when the last
 * reference goes. Returned buffers wait in one mutex-guarded queue, are reused only for a request
 * of exactly the same byte size, and are freed oldest first once the count or byte limit is
 * passed. Reused memory is not cleared.
 */
#include "FramePool.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <deque>
#include <mutex>
#include <new>

namespace FramePool {

namespace {

constexpr std::size_t alignment = 64;

// Hands out buffers for cv::Mat and takes them back when their reference count drops to zero.
class PoolAllocator final : public cv::MatAllocator {
public:
    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, std::size_t* step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        // Grows from the element size outwards, giving each dimension its step on the way. For
        // 1080 × 1920 CV_32FC4 the steps are 16 and 30720 bytes, and the total is 33177600.
        std::size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                // Steps given with caller-owned data are kept.
                if (data && step[i] != cv::Mat::AUTO_STEP && step[i] >= total)
                    total = step[i];
                else
                    step[i] = total;
            }
            total *= static_cast<std::size_t>(sizes[i]);
        }
        auto* u = new cv::UMatData(this);
        u->size = total;
        if (data) {
            u->data = u->origdata = static_cast<uchar*>(data);
            // Marks the memory as the caller's, so deallocate() keeps it out of the pool.
            u->flags |= cv::UMatData::USER_ALLOCATED;
        } else {
            u->data = u->origdata = take(total);
        }
        return u;
    }

    bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData* u) const override
    {
        if (!u)
            return;
        // The size must be the one passed to take(), since later requests are matched against it.
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            give(u->origdata, u->size);
        delete u;
    }

    int count() const
    {
        const std::lock_guard guard(m_lock);
        return static_cast<int>(m_free.size());
    }

    std::size_t bytes() const
    {
        const std::lock_guard guard(m_lock);
        return m_freeBytes;
    }

    void clear() const
    {
        std::deque<Buffer> released;
        {
            const std::lock_guard guard(m_lock);
            // Swapping the queue out keeps the lock short; the buffers are freed after it is
            // released.
            released.swap(m_free);
            m_freeBytes = 0;
        }
        for (const Buffer& buffer : released)
            std::free(buffer.data);
    }

private:
    struct Buffer {
        uchar* data;
        std::size_t size;
    };

    uchar* take(std::size_t size) const
    {
        {
            const std::lock_guard guard(m_lock);
            // The most recently returned buffer of the size is the likeliest to be in cache.
            for (auto it = m_free.rbegin(); it != m_free.rend(); ++it) {
                if (it->size == size) {
                    uchar* data = it->data;
                    m_freeBytes -= size;
                    // erase() wants a forward iterator, and the base of the next reverse position
                    // points at this same element. The data pointer is read beforehand because
                    // erasing invalidates `it`.
                    m_free.erase(std::next(it).base());
                    return data;
                }
            }
        }
        // aligned_alloc is given a multiple of the alignment: 100 bytes become 128, and 0 bytes
        // become 64.
        void* data = std::aligned_alloc(alignment, (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment);
        if (!data)
            throw std::bad_alloc();
        return static_cast<uchar*>(data);
    }

    void give(uchar* data, std::size_t size) const
    {
        std::deque<Buffer> released;
        {
            const std::lock_guard guard(m_lock);
            // A buffer larger than the whole byte limit is never queued, as it would push out all
            // the others first. Its pointer stays set and is freed below; for a queued buffer the
            // pointer is null and that free does nothing.
            if (size <= maximumFreeBytes) {
                m_free.push_back({data, size});
                m_freeBytes += size;
                data = nullptr;
            }
            while (m_free.size() > static_cast<std::size_t>(maximumFreeBuffers) || m_freeBytes > maximumFreeBytes) {
                m_freeBytes -= m_free.front().size;
                released.push_back(m_free.front());
                m_free.pop_front();
            }
        }
        // Freed outside the lock.
        std::free(data);
        for (const Buffer& buffer : released)
            std::free(buffer.data);
    }

    // Mutable because the cv::MatAllocator methods overridden here are const.
    mutable std::mutex m_lock;
    mutable std::deque<Buffer> m_free;
    // Equals the sum of the sizes in m_free, so it has to change together with the queue under the
    // lock.
    mutable std::size_t m_freeBytes = 0;
};

// Never destroyed: matrices released during static destruction still return their buffers.
PoolAllocator& pool()
{
    static PoolAllocator* const instance = new PoolAllocator;
    return *instance;
}

} // namespace

cv::Mat allocate(int rows, int columns, int type)
{
    cv::Mat pixels;
    // Has to be set before create(), which takes the memory from the matrix's allocator.
    pixels.allocator = &pool();
    pixels.create(rows, columns, type);
    return pixels;
}

cv::Mat copy(const cv::Mat& pixels)
{
    cv::Mat copied = allocate(pixels.rows, pixels.cols, pixels.type());
    // Size and type already match, so copyTo() fills the pool buffer instead of allocating
    // another.
    pixels.copyTo(copied);
    return copied;
}

int freeBufferCount()
{
    return pool().count();
}

std::size_t freeBytes()
{
    return pool().bytes();
}

void clear()
{
    // Frees only idle buffers; those still held by matrices come back to the pool later.
    pool().clear();
}

} // namespace FramePool
