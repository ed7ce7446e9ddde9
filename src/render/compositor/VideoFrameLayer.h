#pragma once

#include "model/VideoFraming.h"
#include "model/VideoVisualEffects.h"

#include "red/NativeREDFrameLayer.h"

#include "platform/image/FrameImage.h"

#include "base/Geometry.h"

#include <QUuid>
#include <QtGlobal>

#include <optional>

// One drawn clip of a time slice, placed on the canvas. A plain value made in field order.
struct VideoFrameLayer {
    // The composition track carrying the clip's frames; for a layer with `nativeRED` or
    // `frozenImage`, a negative id of the planner's choosing. Always the key of the layer's source
    // image among a frame's decoded sources.
    qint32 trackID = 0;
    QUuid timelineTrackID; // consecutive layers of one project track are composed as one group
    Geometry::AffineTransform orientation; // the source track's preferred transform, applied first
    VideoFraming framing;                  // for the slice's output
    double opacity = 1;                    // 0 to 1
    double scale = 1;                      // about the canvas centre
    double offsetX = 0;                    // canvas widths, positive to the right
    double offsetY = 0;                    // canvas heights, positive downwards on screen
    double rotation = 0;                   // degrees, clockwise on screen
    VideoVisualEffects videoEffects;
    Geometry::Size sourceSize{};            // upright source frame in pixels
    std::optional<QUuid> clipID{};          // the clip in the instruction's project
    std::optional<NativeREDFrameLayer> nativeRED{}; // decoded from an open RED clip, not the composition
    std::optional<FrameImage> frozenImage{};        // stands in for the decoded source frame

    // Whether the layer's frames come from its composition track.
    bool readsCompositionTrack() const { return !nativeRED && !frozenImage; }
};
