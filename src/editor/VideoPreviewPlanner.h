#pragma once

#include "render/planner/VideoRenderPlan.h"

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

// Where the editor's previews get their render plans; the real one runs the render planner on the
// thread pool. GUI thread.
class VideoPreviewPlanner {
public:
    virtual ~VideoPreviewPlanner() = default;

    // The plan of one output; a requested stop throws CancellationError.
    virtual QCoro::Task<VideoRenderPlan> prepare(VideoDesign design, VideoOutputProfile profile, QString directory,
                                                 bool fullQuality, bool includeOverlays, std::stop_token stop) = 0;
    // The paths of the project's media that cannot be found.
    virtual QSet<QString> offlineSources(const VideoDesign& design) = 0;

    static std::shared_ptr<VideoPreviewPlanner> renderer();
};
