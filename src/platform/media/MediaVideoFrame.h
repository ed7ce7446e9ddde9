#pragma once

#include "base/MediaTime.h"
#include "platform/image/FrameImage.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

extern "C" {
struct AVFrame;
}

// Pixel layouts a decoded frame is carried in. MediaVideoFrame::adopt converts anything else once:
// other Y'CbCr layouts to yuv444p or yuv444p10 by depth, RGB, palette and alpha layouts to bgra.
enum class MediaPixelFormat {
    yuv420p,   // 8-bit planar Y'CbCr 4:2:0
    yuv422p,   // 8-bit planar 4:2:2
    yuv444p,   // 8-bit planar 4:4:4
    yuv420p10, // 10-bit planar 4:2:0, 16-bit little-endian samples
    yuv422p10,
    yuv444p10,
    nv12,      // 8-bit 4:2:0, Y plane then interleaved CbCr
    bgra,      // 8-bit B, G, R, A bytes, alpha not premultiplied
};

enum class MediaColorRange { video, full };
// Y'CbCr matrix; bt601 covers BT.470 BG and SMPTE 170M, bt2020 the non-constant luminance one.
enum class MediaColorMatrix { unspecified, bt601, bt709, bt2020 };
// bt601 is SMPTE 170M (525 lines), bt470bg the 625-line one; dciP3 is SMPTE 431-2, displayP3 432-1.
enum class MediaColorPrimaries { unspecified, bt709, bt601, bt2020, other, bt470bg, dciP3, displayP3 };
enum class MediaColorTransfer { unspecified, bt709, srgb, pq, hlg, other };

// The colour tags a frame came with.
struct MediaColorTags {
    MediaColorMatrix matrix = MediaColorMatrix::unspecified;
    MediaColorRange range = MediaColorRange::video;
    MediaColorPrimaries primaries = MediaColorPrimaries::unspecified;
    MediaColorTransfer transfer = MediaColorTransfer::unspecified;

    bool operator==(const MediaColorTags&) const = default;

    // The matrix to convert with: the tagged one, or for an untagged frame BT.709 from HD sizes
    // (1280 × 720) up and BT.601 below.
    MediaColorMatrix effectiveMatrix(int width, int height) const;
};

// One decoded video frame: a shared, read-only handle of FFmpeg's reference-counted frame, so
// the pixels travel from the decoder to every consumer without a copy. Copies share the frame;
// nobody writes to it. A default-constructed frame is null.
//
// Conversions keep the picture's stored orientation (the consumer applies the track's preferred
// transform). The Y'CbCr to R'G'B' matrix and the linearisation are fused per row through look-up
// tables; the encoded values are linearised with the image layer's one transfer curve
// (SrgbTransfer), so a frame that nobody changes leaves the pipeline with the values it came in with.
// Every conversion of a Y'CbCr frame brings its colours into BT.709 first, from its primaries and
// transfer (MediaColorConversion); BT.709 and untagged frames pass unchanged. RGB-layout frames
// are brought into BT.709 once, as adopt makes them bgra, and carry BT.709 tags from then on.
// Chroma is taken from the nearest sample; resampling to another size filters in the encoded values.
// Buffers for the frames that one producer makes again and again at one size and layout (a
// reduced decode), reused once their frames are gone rather than allocated anew each time.
// Thread-safe; frames made from it stay valid after it is gone.
class MediaFramePool {
public:
    MediaFramePool();
    ~MediaFramePool();
    MediaFramePool(const MediaFramePool&) = delete;
    MediaFramePool& operator=(const MediaFramePool&) = delete;

    // A new frame of the FFmpeg pixel format `format` at width × height, laid out as
    // av_frame_get_buffer lays it out, with its planes from the pool; throws std::bad_alloc.
    AVFrame* frame(int format, int width, int height);

private:
    struct State;
    std::unique_ptr<State> d;
};

class MediaVideoFrame {
public:
    MediaVideoFrame() = default;

    // Takes over the reference held by `frame` (which is left empty) with its presentation time
    // in asset time. The frame must be in one of the carried formats; throws MediaError otherwise.
    static MediaVideoFrame adopt(AVFrame* frame, MediaTime time);

    bool isNull() const { return !m_frame; }
    MediaTime time() const { return m_time; }
    int width() const;
    int height() const;
    MediaPixelFormat pixelFormat() const { return m_format; }
    const MediaColorTags& colorTags() const { return m_tags; }
    // The matrix this frame converts with (MediaColorTags::effectiveMatrix at its size).
    MediaColorMatrix matrix() const;
    int bitDepth() const;

    // Planes as decoded: Y, Cb, Cr (nv12: Y, CbCr; bgra: one plane). Rows run top to bottom.
    int planeCount() const;
    const std::uint8_t* plane(int index) const;
    int bytesPerLine(int index) const;

    // FFmpeg's frame, for the media layer's own consumers (an encoder, a filter). Read only.
    const AVFrame* avFrame() const { return m_frame.get(); }
    // Whether both handles hold the same decoded pixels.
    bool sharesBuffer(const MediaVideoFrame& other) const;

    // The picture in linear light at its stored size, extent (0, 0, width, height), opaque unless
    // the frame carries alpha.
    FrameImage toFrameImage() const;
    // Only `part` of it (image coordinates, clipped to the picture) with that extent, the same
    // pixels as the whole conversion has there.
    FrameImage toFrameImage(const PixelRect& part) const;
    // The pixels [first, last) of the top-down row `row` of a Y'CbCr frame in linear light, as
    // toFrameImage converts them, into `out`.
    void toLinearRow(int row, int first, int last, Rgba* out) const;
    // The same, resampled to width × height (whole pixels, at least 1).
    FrameImage toFrameImage(int width, int height) const;
    // The picture as 8-bit premultiplied BGRA (QImage::Format_ARGB32_Premultiplied), the encoded
    // values unchanged by a transfer curve; the QImage's top row is the picture's top.
    QImage toQImage() const;
    QImage toQImage(int width, int height) const;
    // The same picture of a Y'CbCr frame written as B, G, R, A bytes (alpha 255) into `pixels`, top
    // row first, on the calling thread alone; 8-bit 4:2:0 in fixed point, within a code value.
    void writeBgra(std::uint8_t* pixels, qsizetype bytesPerLine) const;
    // The same picture at width × height (whole pixels, at least 1) in its own layout, with its
    // Y'CbCr values, range and matrix; itself at its own size.
    MediaVideoFrame resized(int width, int height, MediaFramePool* pool = nullptr) const;
    // The picture scaled down, its aspect kept, so that its shorter side is at most `shortEdge`
    // (sizes rounded to whole chroma samples); itself when no larger or `shortEdge` is 0.
    // Reduced bilinearly (its taps widened to the reduction), with its buffers from `pool` if any;
    // `spread`: on several threads (MediaFrameScaling::scale), for a frame that others wait for.
    MediaVideoFrame reducedTo(int shortEdge, MediaFramePool* pool = nullptr, bool spread = false) const;
    // The picture with its colours in BT.709 (primaries, transfer, matrix; video range), as the
    // conversions above read it: itself when it needs no colour conversion, else a 10-bit 4:4:4 frame.
    MediaVideoFrame toRec709() const;
    // The same picture as 8-bit 4:2:0 planes in BT.709, video range, each chroma sample the mean of
    // its (up to) 2 × 2 converted pixels, R'G'B' clipped to black and white: itself when it is such
    // a frame already with no pixel past them; null for bgra. Made once for this frame and every
    // copy of its handle. Of a frame whose planes go by area, only the part `needed` asks (luma
    // pixels, widened a little; none: all of it), black elsewhere, each pixel of it as the whole
    // planes have it; a call that needs more makes them again for both parts.
    MediaVideoFrame toRec709Planes(const QRect& needed = {}) const;
    // Its planes are made only for the parts asked: a frame one reader's compositor alone draws,
    // such as those of an export's own decoder.
    void setPlanesByArea();
    bool planesByArea() const;
    // Whether it is an 8-bit 4:2:0 frame in BT.709 (matrix, video range, primaries and transfer).
    bool isRec709Planes() const;
    // Whether toRec709Planes() has made planes for this frame (or a copy of its handle).
    bool madeRec709Planes() const;
    // What a consumer works out from this frame's pixels, kept for this frame and every copy of its
    // handle until the last goes: made by `make` at the first call with `key`, which calls with it
    // on other threads meanwhile wait for. If `make` throws, the next call makes it again.
    std::shared_ptr<const void> derivedData(std::uint64_t key,
                                            const std::function<std::shared_ptr<const void>()>& make) const;

private:
    MediaVideoFrame resized(int width, int height, MediaFramePool* pool, bool smooth, bool spread = false) const;
    // The planes toRec709Planes answers, made for `area` (as planesAreaFor widens it).
    std::shared_ptr<const AVFrame> makeRec709Planes(const QRect& area) const;

    struct Derived;

    std::shared_ptr<const AVFrame> m_frame;
    std::shared_ptr<Derived> m_derived; // shared by the copies of one adoption
    MediaTime m_time;
    MediaPixelFormat m_format = MediaPixelFormat::yuv420p;
    MediaColorTags m_tags;
};
