#pragma once

#include "model/VideoChromaKeyColor.h"

#include "base/Geometry.h"

#include "platform/image/FrameImage.h"

#include <memory>

class PersonSegmenter;

// Background removal for the green / blue screen and person cutout slots. All operations are
// synchronous and may be called from any thread; failures are thrown as VideoEffectError.
namespace VideoBackgroundEffects {

// Keys out pixels near the key colour over the image's extent and takes the key colour's spill off
// the rest. Colours are compared after dividing by their brightest channel, so dark and bright
// pixels of one hue key alike. tolerance 0 to 1, softness 0.01 to 0.5, spill 0 to 1.
FrameImage chromaKey(FrameImage image, VideoChromaKeyColor color, double tolerance, double softness, double spill);

// The frame (its content in (0, 0) to `size`) with everything but people made transparent, over
// the extent (0, 0, width, height) with the size's sides rounded up. Sides must be 1 to 8192.
FrameImage personCutout(FrameImage image, Geometry::Size size);

// The grey person mask (people white, opaque) of the same frame, over the same extent. Segmentation
// runs on the frame scaled to at most 1024 pixels on its longer side, one frame at a time in the
// process; nothing is cached.
FrameImage personMask(const FrameImage& image, Geometry::Size size);

// Replaces the segmentation behind person masks (tests stand one in); null restores the built-in
// one. Waits for a running segmentation to finish.
void setPersonSegmenter(std::shared_ptr<PersonSegmenter> segmenter);

} // namespace VideoBackgroundEffects
