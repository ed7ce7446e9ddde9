#pragma once

#include "render/overlays/OverlayRaster.h"

#include "model/VideoEffectKind.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include <QList>

#include <optional>

// The effect chain of the overlay (titles and graphics) track, applied to finished rasters.
namespace OverlayTrackFX {

inline constexpr char renderMessage[] = "The overlay effect could not be rendered.";

// The effect kinds an overlay track offers, in the order the timeline shows them.
const QList<VideoEffectKind>& kinds();

// The raster with the chain applied at 0 seconds for a frame of `size`, cropped to the frame; the
// raster itself when there is no chain, it is not active or nothing is drawn. Throws the chain's errors, and
// VideoEditorError when the result cannot be made into a raster.
OverlayRaster render(const OverlayRaster& raster, const std::optional<VideoVisualEffects>& effects,
                     Geometry::Size size);

} // namespace OverlayTrackFX
