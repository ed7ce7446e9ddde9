#pragma once

#include "base/Geometry.h"
#include "base/MediaTime.h"

#include <QImage>
#include <QString>

#include <optional>

// The decoders behind the small stills of media files that rows and cards show: pictures through
// the still-image loader, movies through one frame of their first video track. Both come upright
// and bounded, never enlarged. Thread-safe; never throw. Callers keep their own queue and cache.
namespace ThumbnailStills {

// The first image of a picture file, its longer side at most `maximumEdge`.
std::optional<QImage> picture(const QString& path, int maximumEdge);

// The frame of a movie at `time`, its preferred transform applied, inside `bounds`. With
// `anyTolerance` the cheapest frame near the time answers instead of the exact one.
std::optional<QImage> movieFrame(const QString& path, MediaTime time, Geometry::Size bounds, bool anyTolerance);

// The memory an image holds, as the caches count it: bytes per line times height.
qint64 cost(const QImage& image);

} // namespace ThumbnailStills
