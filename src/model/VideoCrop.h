#pragma once

#include "base/StoredJson.h"

// Insets cut from a source picture, as fractions of its width (left, right) or height (top, bottom).
struct VideoCrop {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    bool operator==(const VideoCrop&) const = default;

    // Every inset finite within 0 ... 0.95, and each opposite pair summing to less than 0.98.
    bool valid() const;
    bool isEmpty() const { return *this == VideoCrop{}; }

    static VideoCrop fromJson(const JsonReader& reader);
    Json toJson() const;
};
