#pragma once

#include "render/planner/VideoRenderPlan.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stop_token>

// The encoder of one export file as the editor's export runs use it; the real one is the export
// encode job on the thread pool. Tests replace it to fail or stop at chosen steps.
class VideoExportEncoder {
public:
    using Factory = std::function<std::shared_ptr<VideoExportEncoder>()>;

    virtual ~VideoExportEncoder() = default;

    // Writes the plan as an MPEG-4 file at the URL. `progress` gets fractions of the plan's duration
    // and may be called on any thread. A stop request or cancel() throws CancellationError; the
    // caller removes the file when run throws.
    virtual QCoro::Task<> run(VideoRenderPlan plan, QUrl url, std::function<void(double)> progress,
                              std::stop_token stop) = 0;
    // Any thread, any time.
    virtual void cancel() = 0;

    // Makes a new encode job per file.
    static Factory jobs();
};
