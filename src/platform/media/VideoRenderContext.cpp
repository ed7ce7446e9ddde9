/*
 * Hands out frames for composing and takes them back through the deleter of each handle, so no
 * caller returns a buffer by hand. Size, format and tags are fixed at construction, which lets any
 * idle frame serve any request. The pool's mutex guards the idle list and the count of
 * allocations.
 */
#include "VideoRenderContext.h"

#include "MediaError.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <mutex>
#include <vector>

// Capacity bounds the idle frames, not those in use: with 8, ten buffers out at once are ten
// allocations, and on release eight are kept and two freed.
struct VideoRenderContext::Pool {
    std::mutex mutex;
    std::vector<AVFrame*> free;
    int capacity = 0;
    qint64 allocated = 0;

    ~Pool()
    {
        // Only idle frames are here; one still in use is freed by its own deleter.
        for (AVFrame* frame : free)
            av_frame_free(&frame);
    }
};

VideoRenderContext::VideoRenderContext(QSize size, MediaPixelFormat format, const MediaColorTags& colorTags,
                                       int pooledBuffers)
    : m_size(size), m_format(format), m_tags(colorTags), m_pool(std::make_shared<Pool>())
{
    if (!MediaPixelBuffer::isSupported(format) || size.width() < 1 || size.height() < 1)
        throw MediaError(QStringLiteral("A video frame could not be rendered."));
    // With zero or less, each released frame is freed.
    m_pool->capacity = std::max(pooledBuffers, 0);
}

VideoRenderContext::~VideoRenderContext() = default;

MediaPixelBuffer VideoRenderContext::newPixelBuffer()
{
    AVFrame* frame = nullptr;
    {
        std::lock_guard lock(m_pool->mutex);
        if (!m_pool->free.empty()) {
            frame = m_pool->free.back();
            m_pool->free.pop_back();
        }
    }
    // A recycled frame may have been retagged by its last user.
    if (frame)
        MediaPixelBuffer::applyTags(frame, m_tags);
    // Allocated outside the lock, so other threads can take or return frames meanwhile.
    if (!frame) {
        try {
            frame = MediaPixelBuffer::allocate(m_size, m_format, m_tags);
        } catch (const std::exception&) {
            return {};
        }
        std::lock_guard lock(m_pool->mutex);
        ++m_pool->allocated;
    }
    // The buffer goes back to the pool when its last handle is released, unless the pool is gone,
    // full, or someone (an encoder) still holds a reference to its pixels.
    std::weak_ptr<Pool> pool = m_pool;
    auto recycle = [pool](AVFrame* released) {
        // The locked pointer keeps the pool alive until the frame is stored.
        if (const std::shared_ptr<Pool> owner = pool.lock(); owner && av_frame_is_writable(released)) {
            std::lock_guard lock(owner->mutex);
            if (int(owner->free.size()) < owner->capacity) {
                owner->free.push_back(released);
                return;
            }
        }
        av_frame_free(&released);
    };
    return {std::shared_ptr<AVFrame>(frame, recycle), m_format, m_tags};
}

qint64 VideoRenderContext::allocatedBuffers() const
{
    std::lock_guard lock(m_pool->mutex);
    return m_pool->allocated;
}
