#pragma once

#include "base/StoredJson.h"

#include <QHashFunctions>

// A position in a clip's source image as fractions of its width and height (y from the top).
struct CreatorMaskPoint {
    double x = 0;
    double y = 0;

    bool operator==(const CreatorMaskPoint&) const = default;

    // Both coordinates finite and within 0 ... 1.
    bool valid() const;

    static CreatorMaskPoint fromJson(const JsonReader& reader);
    Json toJson() const;
};

inline size_t qHash(const CreatorMaskPoint& point, size_t seed = 0) noexcept
{
    return qHashMulti(seed, point.x, point.y);
}
