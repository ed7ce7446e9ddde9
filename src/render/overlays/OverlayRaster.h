#pragma once

#include "platform/image/FrameImage.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// A drawn title or graphic of one output frame: only the part of the frame that holds something,
// as 8-bit premultiplied ARGB32 in sRGB, placed at `origin` (pixels from the frame's top left).
// Laid into a transparent frame of `frameSize` it is the overlay's full-frame bitmap; a null image
// means nothing of it falls inside the frame.
struct OverlayRaster {
    QImage image;
    QPoint origin;
    QSize frameSize;

    // The rectangle it covers in the frame (top-left coordinates).
    QRect rect() const { return image.isNull() ? QRect() : QRect(origin, image.size()); }

    // The raster laid into a transparent image of the whole frame.
    QImage frameImage() const;

    // As a frame in linear light, its extent in the frame's bottom-left coordinates.
    FrameImage toFrame() const;
    // The part of `frame` inside the frame rectangle, back in 8 bits; a null image when the
    // conversion cannot allocate it.
    static OverlayRaster fromFrame(const FrameImage& frame, QSize frameSize);
};
