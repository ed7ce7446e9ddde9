#pragma once

#include "model/VideoColorWheel.h"
#include "model/VideoTonalRange.h"
#include "model/VideoWhiteBalanceCorrection.h"

#include "base/StoredJson.h"

// A colour grade: four wheels, white-balance gains, tone controls and a mix with the ungraded image.
struct VideoColorWheels {
    VideoColorWheel master;
    VideoColorWheel shadows;
    VideoColorWheel midtones;
    VideoColorWheel highlights;
    VideoWhiteBalanceCorrection whiteBalance;
    double contrast = 1;    // 0.5 to 1.5
    double temperature = 0; // -1 to 1
    double tint = 0;        // -1 to 1
    double brightness = 0;  // -1 to 1
    double blackPoint = 0;  // -1 to 1
    double mix = 1;         // 0 to 1

    bool operator==(const VideoColorWheels&) const = default;

    VideoColorWheel& operator[](VideoTonalRange range);
    const VideoColorWheel& operator[](VideoTonalRange range) const;

    bool isActive() const;
    // Throws the first broken rule as VideoEffectError: wheels, then gains, then tone controls.
    void validated() const;

    static VideoColorWheels fromJson(const JsonReader& reader);
    Json toJson() const;
};
