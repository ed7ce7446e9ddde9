#pragma once

#include "MediaPixelBuffer.h"

#include <QSize>

#include <memory>

// Where a compositor gets the buffers it composes into: pixel buffers of the render size in the
// layout the consumer reads (8-bit BGRA for views, YUV 4:2:0 BT.709 for the encoder), so a
// composed frame is converted only once, tagged with the video composition's colours. Buffers
// come from a recycling pool: one whose last handle is released (and that no encoder still
// references) is handed out again. Thread safe; shared by the reader and its compositor.
class VideoRenderContext {
public:
    // Throws MediaError for an unsupported format or an empty size.
    VideoRenderContext(QSize size, MediaPixelFormat format, const MediaColorTags& colorTags,
                       int pooledBuffers = 8);
    ~VideoRenderContext();
    VideoRenderContext(const VideoRenderContext&) = delete;
    VideoRenderContext& operator=(const VideoRenderContext&) = delete;

    QSize size() const { return m_size; }
    MediaPixelFormat pixelFormat() const { return m_format; }
    const MediaColorTags& colorTags() const { return m_tags; }

    // A buffer to compose into, contents undefined; null when none can be allocated.
    MediaPixelBuffer newPixelBuffer();

    // Buffers made since construction (for measurements and tests of the pool).
    qint64 allocatedBuffers() const;

private:
    struct Pool;
    QSize m_size;
    MediaPixelFormat m_format;
    MediaColorTags m_tags;
    std::shared_ptr<Pool> m_pool;
};
