#pragma once

#include "platform/image/FrameImage.h"
#include "platform/media/MediaPixelBuffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Per-pixel colour stages folded into a table over 8-bit Y'CbCr codes (BT.709, video range): for
// each chroma pair, what the stages make of every luma code, encoded as the frame writer encodes
// linear light (a luma code and chroma to 1/8 of a code value). A pair's row is made the first time a frame
// shows it, by converting its 256 codes to linear light as decoded frames are converted and running
// the stages on them, so a graded pixel costs one look-up. Applying it writes each luma sample from
// its own pixel and each chroma sample from the mean of its 2 × 2 pixels, as the writer does. Any
// thread, several at once.
class VideoGradeTable {
public:
    // The stages over an image of opaque pixels in linear light; they must not depend on a pixel's
    // place or neighbours.
    using Grade = std::function<FrameImage(FrameImage)>;

    explicit VideoGradeTable(Grade grade);
    ~VideoGradeTable();
    VideoGradeTable(const VideoGradeTable&) = delete;
    VideoGradeTable& operator=(const VideoGradeTable&) = delete;

    // 8-bit 4:2:0 planes: Y, Cb, Cr, rows top down.
    struct Planes {
        const std::uint8_t* data[3];
        int stride[3];

        // Of a decoded frame or a buffer.
        template <typename Picture>
        static Planes of(const Picture& picture)
        {
            return {{picture.plane(0), picture.plane(1), picture.plane(2)},
                    {picture.bytesPerLine(0), picture.bytesPerLine(1), picture.bytesPerLine(2)}};
        }
    };

    // Grades a 4:2:0 buffer in place.
    void apply(MediaPixelBuffer& buffer) const;
    // Grades the part of `source` of the target's size from luma column `left` and row `top` (both
    // even, the part inside the source) into the 4:2:0 target.
    void apply(const Planes& source, int left, int top, MediaPixelBuffer& target) const;

    // The stages run on `image` itself, for pixels the table would not serve closely enough.
    FrameImage graded(FrameImage image) const { return m_grade(std::move(image)); }

    // Chroma pairs whose rows have been made.
    int rowCount() const;

    // One luma code's result in 32 bits: the luma code in the low 8, then Cb and Cr in 12 bits
    // each, in 1/8 of a code value from -128 (so -128 to 383.875).
    using Entry = std::uint32_t;
    static constexpr int chromaUnit = 8;
    static constexpr int chromaOffset = 128;

private:
    bool made(int pair) const
    {
        return (m_made[std::size_t(pair) >> 6].load(std::memory_order_acquire) >> (pair & 63)) & 1;
    }
    // Makes the rows of the pairs (cb << 8 | cr) that are still missing.
    void make(const std::vector<int>& pairs) const;

    Grade m_grade;
    // The entry of luma code y for the pair (cb, cr) at (cb << 16 | cr << 8 | y): reserved whole,
    // only the pages of rows made are ever touched.
    std::unique_ptr<Entry[]> m_entries;
    // One bit a pair, set once its row is made.
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_made;
    mutable std::mutex m_lock;
    // Under the lock.
    mutable int m_count = 0;
};
