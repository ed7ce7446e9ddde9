#pragma once

#include "model/CreatorMaskConfiguration.h"
#include "model/CreatorMaskPoint.h"

#include "platform/image/FrameImage.h"

#include <opencv2/core.hpp>

#include <QList>

#include <optional>

// Clip masks: keeps the people in a frame or the inside of a drawn outline and makes the rest
// transparent. Synchronous; may be called from any thread. Failures are thrown as VideoEffectError.
namespace CreatorMaskRenderer {

// Outlines are rasterised at most this many pixels on the longer side, then scaled to the frame.
constexpr int maximumRasterSide = 2048;
// Limits of the process-wide raster cache.
constexpr int maximumCachedRasters = 12;
constexpr qint64 maximumCachedPixels = 24 * 1024 * 1024;
// Largest frame side that can be masked.
constexpr int maximumFrameSide = 16384;

// The frame masked in its own coordinates and returned at its own extent. No configuration or a
// switched-off one returns the frame itself, but the configuration is validated first either way.
FrameImage apply(FrameImage frame, const std::optional<CreatorMaskConfiguration>& configuration);

// The coverage of an outline (normalised points, y from the top, even-odd rule) over a frame of
// width × height pixels: a one-channel float matrix, bottom row first, 1 inside and 0 outside.
// The outline is rasterised at most maximumRasterSide pixels on its longer side through the cache
// and scaled up to the frame.
cv::Mat polygon(const QList<CreatorMaskPoint>& points, int width, int height);

// The raster size of an outline for a frame of width × height pixels.
cv::Size rasterSize(int width, int height);

struct RasterKey {
    QList<CreatorMaskPoint> points;
    int width = 0;
    int height = 0;

    bool operator==(const RasterKey&) const = default;
};

struct RasterEntry {
    RasterKey key;
    cv::Mat raster; // CV_8UC1, width × height, bottom row first; never written once cached
    qint64 cost = 0; // pixels, one byte each
};

// A copy of the cache's entries, oldest first (the rasters are shared, not copied).
QList<RasterEntry> cachedRasters();

} // namespace CreatorMaskRenderer
