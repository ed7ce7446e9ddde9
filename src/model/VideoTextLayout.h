#pragma once

#include "base/StoredJson.h"

#include <QLatin1String>

// Where a title sits in one output, normalised to the output frame (y from the top).
struct VideoTextLayout {
    // The key of the placement used by outputs that have none of their own.
    static constexpr QLatin1String sharedKey{"shared"};

    double x = 0.5;      // anchor, fraction of the frame width from the left
    double y = 0.2;      // anchor, fraction of the frame height from the top
    double width = 0.86; // text box, fraction of the frame width
    double rotation = 0; // degrees

    bool operator==(const VideoTextLayout&) const = default;

    // Every key is optional with its default.
    static VideoTextLayout fromJson(const JsonReader& reader);
    Json toJson() const;
};
