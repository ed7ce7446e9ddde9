#pragma once

#include "MediaVideoFrame.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

extern "C" {
struct AVFrame;
}

// A composed picture on its way to a consumer: a shared handle of a reference-counted FFmpeg frame
// in one of two layouts,
//   MediaPixelFormat::bgra:    one plane of 8-bit B, G, R, A bytes per pixel (views); alpha is
//                              opaque unless the compositor writes it;
//   MediaPixelFormat::yuv420p: planes Y, Cb, Cr, 8-bit, chroma at half width and height rounded
//                              up, video range, BT.709 matrix (the encoder).
// Rows run top to bottom; bytesPerLine may exceed the row's bytes. The colour tags say how the
// values are meant (BT.709 primaries, transfer and matrix for the video compositions here) and are
// also set on the frame (colorspace, color_range, color_primaries, color_trc).
//
// Handing over: the compositor writes a buffer it got from VideoRenderContext::newPixelBuffer,
// then finishes its request with it; from then on nobody writes to it. An encoder passes
// avFrame() to avcodec_send_frame (which takes its own reference) and sets the pts itself; when
// the last handle goes, the buffer returns to its context's pool for reuse (a buffer still
// referenced elsewhere is not reused). Copies of a handle share the pixels.
class MediaPixelBuffer {
public:
    MediaPixelBuffer() = default;

    static bool isSupported(MediaPixelFormat format)
    {
        return format == MediaPixelFormat::bgra || format == MediaPixelFormat::yuv420p;
    }

    // A new buffer outside any pool, contents undefined. Throws MediaError for an unsupported
    // format or a size below 1 × 1.
    static MediaPixelBuffer create(QSize size, MediaPixelFormat format, const MediaColorTags& tags);

    bool isNull() const { return !m_frame; }
    int width() const;
    int height() const;
    QSize size() const { return {width(), height()}; }
    MediaPixelFormat pixelFormat() const { return m_format; }
    const MediaColorTags& colorTags() const { return m_tags; }
    // Retags the picture (this handle and the frame); the values stay as they are.
    void setColorTags(const MediaColorTags& tags);

    int planeCount() const { return m_format == MediaPixelFormat::bgra ? 1 : 3; }
    const std::uint8_t* plane(int index) const;
    // For the compositor that fills the buffer before finishing its request.
    std::uint8_t* mutablePlane(int index);
    int bytesPerLine(int index) const;

    // The frame for an encoder or a filter of this layer. Read only.
    const AVFrame* avFrame() const { return m_frame.get(); }
    bool sharesBuffer(const MediaPixelBuffer& other) const { return m_frame && m_frame == other.m_frame; }

    // Black, opaque.
    void fillBlack();
    // The frame's picture, its colours in BT.709 (MediaVideoFrame::toRec709), converted to this
    // buffer's layout and scaled to its size (a plane copy when both agree). Throws MediaError when
    // it cannot be converted.
    void copyFrom(const MediaVideoFrame& frame);
    // The picture as 8-bit BGRA (QImage::Format_ARGB32), the encoded values unchanged.
    QImage toQImage() const;

private:
    friend class VideoRenderContext;
    MediaPixelBuffer(std::shared_ptr<AVFrame> frame, MediaPixelFormat format, const MediaColorTags& tags)
        : m_frame(std::move(frame)), m_format(format), m_tags(tags)
    {
    }
    // A frame of the layout with its planes allocated and tagged; throws MediaError.
    static AVFrame* allocate(QSize size, MediaPixelFormat format, const MediaColorTags& tags);
    static void applyTags(AVFrame* frame, const MediaColorTags& tags);

    std::shared_ptr<AVFrame> m_frame;
    MediaPixelFormat m_format = MediaPixelFormat::bgra;
    MediaColorTags m_tags;
};
