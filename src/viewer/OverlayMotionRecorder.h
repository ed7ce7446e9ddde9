#pragma once

#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionPose.h"
#include "model/VideoDesign.h"
#include "model/VideoDestination.h"

#include <QString>

#include <optional>

class CreatorMotionPreview;

// What a preview overlay needs of the editor's movement recorder. GUI thread.
class OverlayMotionRecorder {
public:
    virtual ~OverlayMotionRecorder() = default;

    // A take runs.
    virtual bool active() const = 0;
    // The pose the previews show during the take.
    virtual CreatorMotionPreview* preview() const = 0;
    // Whether the running take moves the item in the output.
    virtual bool affects(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design) const = 0;
    // The pose a preview of the destination shows for the item; nothing without a take.
    virtual std::optional<CreatorMotionPose> previewPose(const CreatorMotionPose& pose, VideoDestination destination,
                                                         const CreatorMotionItem& item) const
        = 0;
};
