#pragma once

#include "render/overlays/OverlayRaster.h"

#include "model/VideoGraphic.h"
#include "model/VideoGraphicLayout.h"

#include "base/Geometry.h"

#include <optional>

// Checks and draws a graphic (an image file at a time, a filled rectangle or ellipse) for one
// output frame, with its movement, rotation and opacity. Errors are VideoEditorError sentences.
namespace VideoGraphicRaster {

// Throws the first broken rule: timing, size and opacity; a missing or unresolvable image; movement
// keys the sampler rejects.
void validate(const VideoGraphic& graphic, const VideoGraphicLayout& layout);

// The graphic at `seconds` on the project timeline; nothing when the frame size is unusable.
std::optional<OverlayRaster> image(const VideoGraphic& graphic, Geometry::Size size, const VideoGraphicLayout& layout,
                                   double seconds = 0);

} // namespace VideoGraphicRaster
