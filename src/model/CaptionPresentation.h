#pragma once

#include "model/VideoTextLayout.h"
#include "model/VideoTitle.h"

#include "base/Geometry.h"

#include <QtGlobal>

#include <optional>

// How one title is drawn at one instant. Never stored.
struct CaptionPresentation {
    VideoTitle title; // with the text the style shows
    std::optional<qsizetype> highlight{}; // word of the drawn text shown highlighted
    double scale = 1; // about the title's anchor
    double x = 0; // frame widths
    double y = 0; // frame heights, positive downwards
    double rotation = 0; // degrees, positive clockwise

    bool operator==(const CaptionPresentation&) const = default;

    // Applies scale, rotation and offset to a title already drawn at its layout, in a frame of the
    // given size whose origin is at the bottom-left. The layout's width and rotation play no part.
    Geometry::AffineTransform transform(Geometry::Size size, const VideoTextLayout& layout) const;
};
