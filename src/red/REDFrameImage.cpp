/*
 * Wraps a decoded frame in a QImage view and converts that to the premultiplied format used for
 * drawing.
 */
#include "red/REDFrameImage.h"

namespace REDFrameImage {

QImage premultiplied(const REDFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels)
        return {};
    const QImage::Format format =
        frame.format == REDPixelFormat::rgba16 ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
    const QImage view(reinterpret_cast<const uchar*>(frame.pixels.get()), frame.width, frame.height,
                      frame.bytesPerRow, format);
    // The target differs from both source formats, so the conversion allocates new pixels and the
    // result outlives the frame.
    return view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace REDFrameImage
