#pragma once

#include "platform/image/FrameImage.h"

#include <QImage>

// Frames in and out of the float image: 8-bit premultiplied BGRA (QImage::Format_ARGB32_Premultiplied)
// with the sRGB transfer for views, and any QImage into a frame.
// The encoder's YUV 4:2:0 BT.709 output belongs here as well, beside toQImage.
namespace ImageConversion {

// The frame as an sRGB QImage of its extent's size; the top row of the QImage is the frame's top.
// Colours are clamped to 0 to 1. A null image when its memory cannot be allocated.
QImage toQImage(const FrameImage& image);

// The QImage as a frame with extent (0, 0, width, height). Colours are taken as sRGB (an image
// tagged with another colour space is converted first); deep formats keep their precision.
FrameImage fromQImage(const QImage& image);

} // namespace ImageConversion
