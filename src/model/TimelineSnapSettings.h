#pragma once

#include "model/TimelineSnapMode.h"

#include "base/StoredJson.h"

#include <QList>

// The project's snapping settings. bpm and offset are stored as entered; the grid uses the
// derived values below.
struct TimelineSnapSettings {
    TimelineSnapMode mode = TimelineSnapMode::edges;
    double bpm = 120;
    int subdivision = 1; // grid lines per beat: 2 or 4, any other value counts as 1
    double offset = 0;   // seconds: time of a grid line

    bool operator==(const TimelineSnapSettings&) const = default;

    // bpm limited to 20 ... 300; 120 when not finite.
    double validTempo() const;
    // offset limited to 0 ... 86,400; 0 when not finite.
    double validOffset() const;
    // Grid lines per beat: 4, 2, or 1 for any other subdivision.
    int stepsPerBeat() const;
    // Seconds between two grid lines.
    double interval() const;

    // The time on a frame of the rate (max(fps, 1), or 30 when fps is not finite), first moved to
    // the nearest grid line in beat mode. Never negative; a non-finite time gives 0.
    double quantized(double time, double fps) const;
    // 0 followed by the quantised grid lines from the first at or after time 0 through the end
    // (at most one day), at most 20,001 lines. Just [0] when the end is not a positive number.
    QList<double> grid(double through, double fps) const;

    // All four keys are required.
    static TimelineSnapSettings fromJson(const JsonReader& reader);
    Json toJson() const;
};
