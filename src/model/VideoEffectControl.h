#pragma once

#include "model/VideoEffectParameter.h"

#include <QString>

#include <cmath>

// One adjustable number of an effect kind.
struct VideoEffectControl {
    // A closed range; NaN and infinities never lie within it.
    struct Range {
        double lower = 0;
        double upper = 0;

        bool contains(double value) const { return std::isfinite(value) && value >= lower && value <= upper; }
        bool operator==(const Range&) const = default;
    };

    VideoEffectParameter id = VideoEffectParameter::amount;
    QString label;
    Range range;
    double defaultValue = 0;

    bool operator==(const VideoEffectControl&) const = default;
};
