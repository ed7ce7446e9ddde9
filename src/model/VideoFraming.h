#pragma once

#include "model/CreatorMaskConfiguration.h"
#include "model/ReframeKeyframe.h"
#include "model/VideoCrop.h"
#include "model/VideoDistortion.h"

#include "base/Geometry.h"
#include "base/StoredJson.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

struct VideoOutputProfile;

// How a clip's picture fills one output: crop, corner distortion, fit or fill, placement, zoom,
// pan and rotation, with an optional mask and framing keys.
struct VideoFraming {
    static constexpr qsizetype maximumReframeKeys = 200000;

    std::optional<CreatorMaskConfiguration> mask;
    std::optional<QList<ReframeKeyframe>> reframeKeys; // over source time
    std::optional<bool> reframeEnabled;                // absent counts as off
    VideoCrop crop;
    VideoDistortion distortion;
    bool fill = true;    // cover the output; false fits inside it
    double x = 0.5;      // placement in the free space, 0 left ... 1 right
    double y = 0.5;      // 0 top ... 1 bottom
    double zoom = 1;     // 0.1 ... 5, on top of fit or fill
    double panX = 0;     // output widths, rightward
    double panY = 0;     // output heights, downward
    double rotation = 0; // degrees, positive clockwise as seen

    // The default framing.
    VideoFraming() = default;
    // No crop, the default distortion, no mask and no framing keys.
    VideoFraming(bool fill, double x, double y, double zoom, double panX, double panY, double rotation)
        : fill(fill), x(x), y(y), zoom(zoom), panX(panX), panY(panY), rotation(rotation)
    {
    }

    bool operator==(const VideoFraming&) const = default;

    // Checks the mask (its VideoEffectError passes through), then, when asked, the framing keys,
    // then the framing itself; throws VideoEditorError.
    void validated(bool includeKeyframes) const;

    // Places a source frame of the given pixel size on the canvas. Both spaces have their origin
    // at the bottom-left with y upward.
    Geometry::AffineTransform transform(Geometry::Size source, Geometry::Size canvas) const;
    // Where the source corners go (top-left, top-right, bottom-right, bottom-left), in the source's
    // bottom-left pixel space; nothing when the distortion is the default or lacks four points.
    std::optional<std::array<Geometry::Point, 4>> distortionCorners(Geometry::Size source) const;
    // The part of the source kept by the crop, in the source's bottom-left pixel space; nothing
    // when there is no crop.
    std::optional<Geometry::Rect> cropRectangle(Geometry::Size source) const;

    // The framing in force at a source time: with following on and keys present, position, zoom,
    // pan and rotation mixed linearly between the keys around the time (held keys keep their values,
    // rotation turns the shorter way); otherwise the framing itself.
    VideoFraming atSourceTime(double time) const;
    // Adds a key in time order, dropping the key with its id and every key within 0.001 s of its
    // time, and turns following on.
    void putReframeKey(const ReframeKeyframe& key);

    // The framing that applies to an output: stored under its id, else its settings key, else its
    // aspect id, else the default framing.
    static VideoFraming effective(const QMap<QString, VideoFraming>& frames, const VideoOutputProfile& profile);

    // Every key is optional; {} reads as the default framing.
    static VideoFraming fromJson(const JsonReader& reader);
    Json toJson() const;
};
