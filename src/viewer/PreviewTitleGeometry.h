#pragma once

#include "model/CaptionPresentation.h"
#include "model/CreatorMotionPose.h"
#include "model/VideoTextLayout.h"
#include "model/VideoTitle.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include <optional>

// What one title raster is drawn from: the title centred and unrotated, so moving or turning the
// title never asks for a new raster.
struct PreviewTitleRenderInput {
    bool rendersContent = true;
    std::optional<int> highlight;
    std::optional<VideoVisualEffects> effects;
    VideoTitle item;       // as presented at the preview time
    VideoTextLayout layout; // x 0.5, y 0.5, the title's width, rotation 0
    Geometry::Size size;   // the preview in points
    double scale = 1;      // display scale

    bool operator==(const PreviewTitleRenderInput&) const = default;

    // (ceil(width × scale), ceil(height × scale)).
    Geometry::Size pixelSize() const;

    // The input of a title whose text is `text`, laid out at `layout` on a preview of `size`.
    static PreviewTitleRenderInput make(const VideoTitle& item, const QString& text, double seconds,
                                        const std::optional<VideoVisualEffects>& effects,
                                        const VideoTextLayout& layout, Geometry::Size size, double scale,
                                        bool rendersContent);
};

namespace PreviewTitleGeometry {

// The title at `seconds`; with a recording pose its own path is left out and the pose added.
CaptionPresentation presentation(const VideoTitle& item, double seconds,
                                 const std::optional<CreatorMotionPose>& recordingPose);

// Where the text sits on the preview: the last raster's rectangle, else a strip 10 % in, at
// mid-height, 80 % wide and 30 points high; moved with the layout since that raster and by the
// presentation's offset.
Geometry::Rect bounds(const std::optional<Geometry::Rect>& measured, Geometry::Size size,
                      const VideoTextLayout& layout, const VideoTextLayout& rasterLayout,
                      const CaptionPresentation& presentation);

// The midpoint of the bounds plus a live drag.
Geometry::Point center(const Geometry::Rect& bounds, Geometry::Size translation);

// The hit frame's size: the bounds scaled, at least 15 points per side.
Geometry::Size frameSize(const Geometry::Rect& bounds, double scale);

// A corner drag's font scale, keeping the committed size within 12 … 240 points.
double fontScale(Geometry::Size delta, const Geometry::Rect& bounds, double fontSize);

// The point size of the in-place editor's font.
double editorPointSize(double fontSize, Geometry::Size size);

} // namespace PreviewTitleGeometry
