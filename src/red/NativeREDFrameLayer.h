#pragma once

#include "red/NativeREDSource.h"
#include "red/REDFrame.h"

#include "model/REDRawSettings.h"

#include <memory>

// One RED clip placed on the timeline, for drawing its frame at a timeline time. A plain value,
// copied freely between threads; it keeps its clip open while it exists. Only `speed` is meant
// to change after the layer is made.
struct NativeREDFrameLayer {
    std::shared_ptr<NativeREDSource> source;
    REDRawSettings raw;
    double sourceStart = 0;   // clip seconds shown at timelineStart
    double timelineStart = 0; // timeline seconds at which the clip begins
    int divisor = 1;          // 1, 2, 4, 8 or 16
    double speed = 1;         // clip seconds per timeline second; 0 holds sourceStart

    bool operator==(const NativeREDFrameLayer&) const = default;

    // sourceStart + speed × max(t − timelineStart, 0); a difference that is not a number
    // counts as 0.
    double sourceTime(double timelineTime) const;
    // The clip's frame at that clip time (NativeREDSource::frame with raw and divisor).
    REDFrame image(double timelineTime) const;
};
