#pragma once

#include "base/StoredJson.h"

// One wheel of a colour grade: a tint position in the unit disc, exposure and saturation.
struct VideoColorWheel {
    double x = 0;
    double y = 0;
    double exposure = 0;   // stops
    double saturation = 1; // factor

    bool operator==(const VideoColorWheel&) const = default;

    bool isActive() const;
    // Scales the point into the unit disc; a non-finite argument changes nothing.
    void setTint(double x, double y);
    // Throws VideoEffectError "Check the color wheel settings.".
    void validated() const;

    static VideoColorWheel fromJson(const JsonReader& reader);
    Json toJson() const;
};
