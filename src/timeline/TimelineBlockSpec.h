#pragma once

#include "timeline/TimelineBlockContext.h"
#include "timeline/TimelineBlockPlacement.h"

#include "model/REDRawSettings.h"

#include <QString>

#include <optional>

class TimelineClipMotion;

// Everything one drawn block shows and knows, derived from the project, the layout, the zoom, the
// selection and the tool: two equal specs give the same block.
struct TimelineBlockSpec {
    TimelineBlockPlacement::Block placed;
    TimelineBlockContext context;
    QString label;
    bool captionAction = false; // an audio block of a host that captions
    bool captionsExist = false;
    bool captionsVisible = false;
    bool speedTool = false;
    bool blade = false;
    std::optional<double> sourceSampleTime;
    std::optional<REDRawSettings> thumbnailRaw;
    bool showThumbnails = true;
    bool selected = false;
    bool companionSelected = false;
    bool hasCompanion = false;
    bool linked = false;
    bool muted = false;
    double pixelsPerSecond = 0;
    double minY = 0;
    double maxY = 0;
    const TimelineClipMotion* motion = nullptr; // the item's live drag preview

    bool operator==(const TimelineBlockSpec&) const = default;
};
