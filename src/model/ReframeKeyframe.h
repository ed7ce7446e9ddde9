#pragma once

#include "base/StoredJson.h"

#include <QUuid>

#include <optional>

// One framing key of a clip in one output, at a moment of the clip's source media.
struct ReframeKeyframe {
    QUuid id;
    double time = 0; // source seconds
    double x = 0;    // framing position, in the units of VideoFraming::x
    double y = 0;
    double zoom = 1;   // multiplied with the framing's own zoom
    bool hold = false; // keep these values until the next key instead of blending
    std::optional<double> panX;     // absent: the framing's own
    std::optional<double> panY;     // absent: the framing's own
    std::optional<double> rotation; // degrees; absent: the framing's own

    bool operator==(const ReframeKeyframe&) const = default;

    static ReframeKeyframe fromJson(const JsonReader& reader);
    Json toJson() const;
};
