#pragma once

#include "render/compositor/VideoFrameSnapshot.h"

#include "platform/image/FramePlanes.h"
#include "platform/media/MediaPixelBuffer.h"

#include <algorithm>
#include <cstdlib>

// 4:2:0 planes for the suites that compare the compositor's ways: blank buffers, today's general
// way and the difference of two buffers.
namespace PlanesTestSupport {

inline const MediaTimeRange wholeSlice{MediaTime{0}, MediaTime{600000}};
inline const MediaColorTags bt709{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                                  MediaColorTransfer::bt709};

inline MediaPixelBuffer blank(Geometry::Size size)
{
    MediaPixelBuffer buffer =
        MediaPixelBuffer::create(QSize(int(size.width), int(size.height)), MediaPixelFormat::yuv420p, bt709);
    buffer.fillBlack();
    return buffer;
}

// The general way: the composed picture written into the planes.
inline MediaPixelBuffer general(const VideoFrameSnapshot& s)
{
    MediaPixelBuffer buffer = blank(s.instruction->size());
    FramePlanes::writeYuv420(s.image(), buffer.width(), buffer.height(),
                             {buffer.mutablePlane(0), buffer.bytesPerLine(0), buffer.mutablePlane(1),
                              buffer.bytesPerLine(1), buffer.mutablePlane(2), buffer.bytesPerLine(2)});
    return buffer;
}

struct Difference {
    int worst = 0;
    double mean = 0;
};

// The largest and the mean difference of the code values of two buffers of one size.
inline Difference difference(const MediaPixelBuffer& a, const MediaPixelBuffer& b)
{
    Difference d;
    qint64 total = 0, count = 0;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? a.width() : (a.width() + 1) / 2, h = plane == 0 ? a.height() : (a.height() + 1) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int delta = std::abs(int(a.plane(plane)[y * a.bytesPerLine(plane) + x])
                                           - int(b.plane(plane)[y * b.bytesPerLine(plane) + x]));
                d.worst = std::max(d.worst, delta);
                total += delta;
                ++count;
            }
    }
    d.mean = double(total) / double(count);
    return d;
}

} // namespace PlanesTestSupport
