#pragma once

#include "model/VideoLook.h"

#include "base/StoredJson.h"

// The project look: a preset and its intensity. Read without range checks; the intensity is
// checked when the look is applied.
struct VideoLookSettings {
    VideoLook preset = VideoLook::original;
    double amount = 1; // 0 to 1
    bool enabled = true;

    bool operator==(const VideoLookSettings&) const = default;

    // All three keys are required.
    static VideoLookSettings fromJson(const JsonReader& reader);
    Json toJson() const;
};
