#pragma once

#include "red/REDFrame.h"

#include <QImage>

namespace REDFrameImage {

// The decoded frame as an image that owns its pixels, premultiplied for drawing; a null image for
// an empty frame.
QImage premultiplied(const REDFrame& frame);

} // namespace REDFrameImage
