#pragma once

#include "platform/image/FrameImage.h"
#include "platform/image/ProjectiveTransform.h"

#include "base/Geometry.h"

#include <optional>

// Maps a frame through an affine or perspective transform into a target extent in one pass.
// Both spaces have their origin at the bottom left with y up; the source's pixels span its extent.
namespace FrameResample {

// The part of the target that is drawn: `rect` carried into the target by `placement`.
struct Clip {
    Geometry::Rect rect;
    Geometry::AffineTransform placement;

    bool operator==(const Clip&) const = default;
};

// The pixels of `within` that the source extent mapped by `transform`, inside `clip`, can touch.
PixelRect coveredExtent(const PixelRect& source, const ProjectiveTransform& transform,
                        const std::optional<Clip>& clip, const PixelRect& within);

// The part of a source of extent `source` that resample() reads to draw `target`: a resample of
// only that part (at its place in the extent) draws the same pixels. The whole source where the
// map is not affine or shrinks the source by more than half along an axis.
PixelRect sourceFootprint(const PixelRect& source, const ProjectiveTransform& transform, const PixelRect& target);

// The source mapped by `transform` (source to target) into an image of exactly `target`. Colours
// are bilinear samples, the source first averaged over whole areas along an axis that the map
// shrinks by more than half. Each pixel is weighted by how much of it the mapped source area and
// the clip cover, so edges come out anti-aliased, a source covering the target edge to edge stays
// opaque, and everything outside the source or the clip is clear. A singular map gives a clear image.
FrameImage resample(const FrameImage& source, const ProjectiveTransform& transform, const PixelRect& target,
                    const std::optional<Clip>& clip = std::nullopt);

// The frame shrunk to at most `edge` pixels on its longer side, with its extent at the origin; a
// frame that already fits (or is null) is returned as it is, never enlarged.
FrameImage shrunk(const FrameImage& frame, double edge);

} // namespace FrameResample
