#pragma once

#include "base/StoredJson.h"

// Placement of a graphic in one output, in fractions of the output frame (y from the top).
struct VideoGraphicLayout {
    double x = 0.5;      // centre
    double y = 0.5;      // centre
    double width = 0.5;
    double height = 0.5;
    double rotation = 0; // degrees, clockwise on screen

    bool operator==(const VideoGraphicLayout&) const = default;

    // Every key is optional with the defaults above; all five are written.
    static VideoGraphicLayout fromJson(const JsonReader& reader);
    Json toJson() const;
};
