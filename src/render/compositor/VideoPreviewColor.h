#pragma once

#include "platform/media/MediaPixelBuffer.h"

#include "base/MediaTime.h"

#include <QColorSpace>
#include <QImage>

#include <optional>

// A still ready for a display layer: a tagged BGRA buffer shown as soon as it arrives.
struct VideoDisplaySample {
    MediaPixelBuffer buffer;
    MediaTime presentationTime;
    bool displayImmediately = false;
};

// The one colour space of composed frames, framing previews and viewer images: ITU-R BT.709.
namespace VideoPreviewColor {

// BT.709 primaries and transfer function; made once per process, safe to read from any thread.
// (The BT.709 Y'CbCr matrix belongs to the encoded frames' tags, not to an RGB colour space.)
const QColorSpace& space();

// Tags the buffer with BT.709 primaries and transfer function, the colours of `space()`, and no
// Y'CbCr matrix. The picture's values stay as they are.
void tag(MediaPixelBuffer& buffer);

// The image drawn in `space()` into a new tagged BGRA buffer of its pixel size (premultiplied),
// at presentation time 0 and marked to be shown at once; none when anything fails.
std::optional<VideoDisplaySample> sample(const QImage& image);

} // namespace VideoPreviewColor
