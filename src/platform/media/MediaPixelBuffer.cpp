/*
 * Allocates, tags, fills and converts pictures held in FFmpeg frames. create() wraps an allocated
 * frame in a shared handle that frees it with the last owner. copyFrom() brings a video frame in,
 * through a BT.709 conversion where needed and then by plane copy or scaling; toQImage() leads
 * out, by way of a BGRA buffer for Y'CbCr pictures. The colour tags choose the matrix and range
 * for these conversions, and applyTags() repeats them on the frame for its consumers.
 */
#include "MediaPixelBuffer.h"

#include "MediaColorConversion.h"
#include "MediaError.h"
#include "MediaFrameScaling.h"

#include "platform/image/ImageAllocation.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <cstring>

namespace {

// Anything but BGRA maps to 4:2:0 here, so allocate() must reject unsupported formats before
// calling this.
AVPixelFormat avFormat(MediaPixelFormat format)
{
    return format == MediaPixelFormat::bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_YUV420P;
}

// An unspecified matrix stays unspecified on the frame, although the conversions here then use
// BT.709 through bufferMatrix().
AVColorSpace avMatrix(MediaColorMatrix matrix)
{
    switch (matrix) {
    case MediaColorMatrix::bt601: return AVCOL_SPC_SMPTE170M;
    case MediaColorMatrix::bt709: return AVCOL_SPC_BT709;
    case MediaColorMatrix::bt2020: return AVCOL_SPC_BT2020_NCL;
    case MediaColorMatrix::unspecified: break;
    }
    return AVCOL_SPC_UNSPECIFIED;
}

AVColorPrimaries avPrimaries(MediaColorPrimaries primaries)
{
    switch (primaries) {
    case MediaColorPrimaries::bt709: return AVCOL_PRI_BT709;
    case MediaColorPrimaries::bt601: return AVCOL_PRI_SMPTE170M;
    case MediaColorPrimaries::bt2020: return AVCOL_PRI_BT2020;
    case MediaColorPrimaries::bt470bg: return AVCOL_PRI_BT470BG;
    case MediaColorPrimaries::dciP3: return AVCOL_PRI_SMPTE431;
    case MediaColorPrimaries::displayP3: return AVCOL_PRI_SMPTE432;
    // Both values become unspecified on the frame; the difference between them survives only in
    // the handle's own tags.
    case MediaColorPrimaries::unspecified:
    case MediaColorPrimaries::other: break;
    }
    return AVCOL_PRI_UNSPECIFIED;
}

AVColorTransferCharacteristic avTransfer(MediaColorTransfer transfer)
{
    switch (transfer) {
    case MediaColorTransfer::bt709: return AVCOL_TRC_BT709;
    case MediaColorTransfer::srgb: return AVCOL_TRC_IEC61966_2_1;
    case MediaColorTransfer::pq: return AVCOL_TRC_SMPTE2084;
    case MediaColorTransfer::hlg: return AVCOL_TRC_ARIB_STD_B67;
    case MediaColorTransfer::unspecified:
    case MediaColorTransfer::other: break;
    }
    return AVCOL_TRC_UNSPECIFIED;
}

// av_frame_free wants the address of a pointer, which it sets to null, while a shared_ptr deleter
// gets the pointer by value. Only this frame's reference to the pixels is dropped, so an encoder
// holding its own keeps them alive.
void freeFrame(AVFrame* frame)
{
    av_frame_free(&frame);
}

// The matrix the buffer's Y'CbCr values use: BT.709 unless tagged otherwise.
MediaColorMatrix bufferMatrix(const MediaColorTags& tags)
{
    return tags.matrix == MediaColorMatrix::unspecified ? MediaColorMatrix::bt709 : tags.matrix;
}

} // namespace

AVFrame* MediaPixelBuffer::allocate(QSize size, MediaPixelFormat format, const MediaColorTags& tags)
{
    if (!isSupported(format) || size.width() < 1 || size.height() < 1)
        throw MediaError(QStringLiteral("A video frame could not be rendered."));
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        throw std::bad_alloc();
    // Format and size must be set before av_frame_get_buffer, which lays out the planes from them.
    // Its alignment argument of 0 lets FFmpeg choose, so lines may be longer than the pixels need.
    frame->format = avFormat(format);
    frame->width = size.width();
    frame->height = size.height();
    applyTags(frame, tags);
    if (!ImageAllocation::available(size) || av_frame_get_buffer(frame, 0) < 0) {
        // No shared handle owns the frame yet, so it is freed by hand before the throw.
        av_frame_free(&frame);
        throw MediaError(QStringLiteral("A video frame could not be rendered."));
    }
    return frame;
}

void MediaPixelBuffer::applyTags(AVFrame* frame, const MediaColorTags& tags)
{
    frame->colorspace = avMatrix(tags.matrix);
    // A range that is not tagged as full is written as video range.
    frame->color_range = tags.range == MediaColorRange::full ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    frame->color_primaries = avPrimaries(tags.primaries);
    frame->color_trc = avTransfer(tags.transfer);
}

void MediaPixelBuffer::setColorTags(const MediaColorTags& tags)
{
    // Handles share the frame but each has its own m_tags, so other handles of this picture keep
    // their old tags while the frame's fields change for all of them.
    m_tags = tags;
    if (m_frame)
        applyTags(m_frame.get(), tags);
}

MediaPixelBuffer MediaPixelBuffer::create(QSize size, MediaPixelFormat format, const MediaColorTags& tags)
{
    return {std::shared_ptr<AVFrame>(allocate(size, format, tags), freeFrame), format, tags};
}

int MediaPixelBuffer::width() const
{
    return m_frame ? m_frame->width : 0;
}

int MediaPixelBuffer::height() const
{
    return m_frame ? m_frame->height : 0;
}

const std::uint8_t* MediaPixelBuffer::plane(int index) const
{
    // The plane count follows the layout, so index 1 of a BGRA buffer gives null, as does a null
    // handle.
    return m_frame && index >= 0 && index < planeCount() ? m_frame->data[index] : nullptr;
}

std::uint8_t* MediaPixelBuffer::mutablePlane(int index)
{
    return m_frame && index >= 0 && index < planeCount() ? m_frame->data[index] : nullptr;
}

int MediaPixelBuffer::bytesPerLine(int index) const
{
    return m_frame && index >= 0 && index < planeCount() ? m_frame->linesize[index] : 0;
}

void MediaPixelBuffer::fillBlack()
{
    if (!m_frame)
        return;
    AVFrame* frame = m_frame.get();
    if (m_format == MediaPixelFormat::bgra) {
        for (int y = 0; y < frame->height; ++y) {
            // linesize counts bytes, so the row address is formed before the cast to 32-bit
            // pixels. On a little-endian machine 0xff000000 lies in memory as 0, 0, 0, 255: black
            // with opaque alpha.
            auto* row = reinterpret_cast<quint32*>(frame->data[0] + qptrdiff(y) * frame->linesize[0]);
            std::fill(row, row + frame->width, 0xff000000u);
        }
        return;
    }
    // Black luma is 16 in video range and 0 in full range, while neutral chroma is 128 in both.
    // Rounding up covers odd sizes: a 5 × 3 picture has 3 × 2 chroma samples.
    const bool full = m_tags.range == MediaColorRange::full;
    const int chromaWidth = (frame->width + 1) / 2;
    const int chromaHeight = (frame->height + 1) / 2;
    for (int y = 0; y < frame->height; ++y)
        std::memset(frame->data[0] + qptrdiff(y) * frame->linesize[0], full ? 0 : 16, size_t(frame->width));
    for (int p = 1; p < 3; ++p) {
        for (int y = 0; y < chromaHeight; ++y)
            std::memset(frame->data[p] + qptrdiff(y) * frame->linesize[p], 128, size_t(chromaWidth));
    }
}

void MediaPixelBuffer::copyFrom(const MediaVideoFrame& source)
{
    if (!m_frame || source.isNull())
        return;
    if (MediaColorConversion::isNeeded(source.colorTags()) && source.pixelFormat() != MediaPixelFormat::bgra) {
        // The converted frame passes through this method again for layout and size. The recursion
        // ends because it relies on toRec709() giving a frame that no longer meets the test above.
        copyFrom(source.toRec709());
        return;
    }
    const AVFrame* from = source.avFrame();
    const bool sourceFull = source.colorTags().range == MediaColorRange::full;
    const bool targetFull = m_tags.range == MediaColorRange::full;
    // The matrix has no meaning between two BGRA pictures, so it is not compared for them. A
    // full-range source of equal size and layout still misses the plane copy when the buffer is
    // video range, because its luma must be squeezed from 0–255 into 16–235.
    const bool sameMatrix = m_format == MediaPixelFormat::bgra || source.matrix() == bufferMatrix(m_tags);
    if (from->format == m_frame->format && from->width == m_frame->width && from->height == m_frame->height
        && sourceFull == targetFull && sameMatrix) {
        av_image_copy(m_frame->data, m_frame->linesize, const_cast<const uint8_t**>(from->data), from->linesize,
                      AVPixelFormat(from->format), from->width, from->height);
        return;
    }
    MediaFrameScaling::scale(from, source.matrix(), sourceFull, m_frame.get(), bufferMatrix(m_tags), targetFull);
}

QImage MediaPixelBuffer::toQImage() const
{
    if (!m_frame)
        return {};
    if (m_format == MediaPixelFormat::bgra) {
        QImage image(width(), height(), QImage::Format_ARGB32);
        // Rows are copied one at a time because the frame's line length may differ from the
        // image's; only the four bytes of each visible pixel are taken.
        for (int y = 0; y < height(); ++y)
            std::memcpy(image.scanLine(y), m_frame->data[0] + qptrdiff(y) * m_frame->linesize[0], size_t(width()) * 4);
        return image;
    }
    // swscale writes rows in wide chunks, so it converts into FFmpeg's padded buffer, never into
    // the image's own rows (too short for narrow frames).
    const MediaPixelBuffer converted = create(QSize(width(), height()), MediaPixelFormat::bgra, m_tags);
    // The buffer's own matrix and range decide how the Y'CbCr values are read; the pair given for
    // the BGRA side is ignored.
    MediaFrameScaling::scale(m_frame.get(), bufferMatrix(m_tags), m_tags.range == MediaColorRange::full,
                             converted.m_frame.get(), MediaColorMatrix::bt709, true);
    // The second call finds a BGRA buffer and takes the row copy above, so it goes no deeper.
    return converted.toQImage();
}
