#pragma once

#include "base/StoredJson.h"

// One corner of a framing distortion, as fractions of the source frame (y from the top).
struct FramingPoint {
    double x = 0; // 0 left edge, 1 right edge
    double y = 0; // 0 top edge, 1 bottom edge

    bool operator==(const FramingPoint&) const = default;

    static FramingPoint fromJson(const JsonReader& reader);
    Json toJson() const;
};
