#pragma once

#include "model/FramingPoint.h"

#include "base/StoredJson.h"

#include <QList>

// A perspective distortion: where the source corners move to, in the order top-left, top-right,
// bottom-right, bottom-left. A stored distortion may hold any number of points.
struct VideoDistortion {
    QList<FramingPoint> points = defaultPoints();

    // (0, 0), (1, 0), (1, 1), (0, 1): no distortion.
    static QList<FramingPoint> defaultPoints();

    bool operator==(const VideoDistortion&) const = default;

    bool isDefault() const { return points == defaultPoints(); }
    // Exactly four points with finite coordinates within -0.5 ... 1.5, turning the same way at every
    // corner: each cross product of the incoming and outgoing edge is at least 0.005.
    bool valid() const;

    static VideoDistortion fromJson(const JsonReader& reader);
    Json toJson() const;
};
