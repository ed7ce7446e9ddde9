#pragma once

#include "render/overlays/OverlayRaster.h"

#include "model/VideoTextLayout.h"
#include "model/VideoTitle.h"

#include "base/Geometry.h"

#include <QColor>
#include <QString>

#include <optional>

// Draws titles for one output frame: the text in its centred box, an optional rounded backdrop,
// the colour or a two-colour gradient, one highlighted word, a treatment, or 3D lettering. Stateless
// and safe on any thread that has a GUI application behind it.
namespace VideoTextRaster {

inline constexpr char threeDCaptionMessage[]
    = "3D lettering is available for ordinary titles. Turn off 3D to use timed caption styles.";

// The project's hex colour text: every "#" dropped, the rest read as a base-16 number (an optional
// leading "+"), its lowest 24 bits as red, green and blue; opaque. White for anything unreadable.
QColor hex(const QString& text);

// The rectangle the title covers in the frame (top-left coordinates), grown by the backdrop when
// it has one; rotation is not applied. Nothing when there is nothing to draw.
std::optional<Geometry::Rect> bounds(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout);

// The title's raster, or nothing when there is nothing to draw. Throws VideoEditorError for a 3D
// caption and the 3D renderer's errors.
std::optional<OverlayRaster> renderedImage(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                                           std::optional<int> highlight = {});

// The same with every error turned into nothing.
std::optional<OverlayRaster> image(const VideoTitle& title, Geometry::Size size, const VideoTextLayout& layout,
                                   std::optional<int> highlight = {});

} // namespace VideoTextRaster
