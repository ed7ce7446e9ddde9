#pragma once

#include "base/StoredJson.h"

// Per-channel white-balance gains.
struct VideoWhiteBalanceCorrection {
    double red = 1;
    double green = 1;
    double blue = 1;

    bool operator==(const VideoWhiteBalanceCorrection&) const = default;

    bool isActive() const;
    // Throws VideoEffectError unless every gain is finite within 0.5 to 2.
    void validated() const;

    static VideoWhiteBalanceCorrection fromJson(const JsonReader& reader);
    Json toJson() const;
};
