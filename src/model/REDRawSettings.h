#pragma once

#include "model/REDOutputSpace.h"

#include "base/StoredJson.h"

#include <QString>

// How one RED clip is developed from its raw data. Read as stored; validate() before decoding.
struct REDRawSettings {
    bool useCameraWhiteBalance = true;
    int iso = 800;       // 100 ... 2000
    int kelvin = 5600;   // 1700 ... 50000
    double tint = 0;     // -100 ... 100
    double exposure = 0; // stops, -8 ... 8
    REDOutputSpace output = REDOutputSpace::rec709;
    int toneMap = 1; // 0 ... 3, see toneMapLabel
    int rollOff = 3; // 0 ... 4, see rollOffLabel

    bool operator==(const REDRawSettings&) const = default;

    // Throws REDMediaError unless every number is inside the decoder's range (also with camera
    // white balance). The output space is never refused here.
    void validate() const;

    // "Low", "Medium", "High", "None"; empty for an unknown code.
    static QString toneMapLabel(int code);
    // "None", "Hard", "Medium", "Soft", "Very soft"; empty for an unknown code.
    static QString rollOffLabel(int code);

    // All eight keys are required; nothing is validated on read.
    static REDRawSettings fromJson(const JsonReader& reader);
    Json toJson() const;
};
