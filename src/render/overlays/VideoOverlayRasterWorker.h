#pragma once

#include "render/overlays/OverlayRaster.h"

#include "model/VideoGraphic.h"
#include "model/VideoGraphicLayout.h"
#include "model/VideoTextLayout.h"
#include "model/VideoTitle.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

// Rasterises titles and graphics for the viewers off the GUI thread: one call at a time, on the
// worker's own thread. Each call checks its stop token before and after drawing and then throws
// CancellationError; the awaiting coroutine resumes on its own thread.
class VideoOverlayRasterWorker {
public:
    static inline const QString threadName = QStringLiteral("com.vellumtide.overlay-raster");

    // The one worker the application uses, made on first use.
    static VideoOverlayRasterWorker& shared();

    VideoOverlayRasterWorker();
    ~VideoOverlayRasterWorker();
    VideoOverlayRasterWorker(const VideoOverlayRasterWorker&) = delete;
    VideoOverlayRasterWorker& operator=(const VideoOverlayRasterWorker&) = delete;

    // The graphic at `seconds` with the overlay track's effects; nothing when no raster is made.
    QCoro::Task<std::optional<OverlayRaster>> graphic(VideoGraphic graphic, Geometry::Size size,
                                                      VideoGraphicLayout layout, double seconds,
                                                      std::optional<VideoVisualEffects> effects,
                                                      std::stop_token stop = {});
    // The title with the overlay track's effects; nothing when there is nothing to draw.
    QCoro::Task<std::optional<OverlayRaster>> title(VideoTitle title, Geometry::Size size, VideoTextLayout layout,
                                                    std::optional<VideoVisualEffects> effects,
                                                    std::optional<int> highlight = {}, std::stop_token stop = {});

    // Waits until every call handed to the worker has drawn. The shared worker does this when the
    // application is about to quit, so that nothing paints once the application is gone.
    void waitForDone() { m_thread.waitForDone(); }

private:
    using Draw = std::function<std::optional<OverlayRaster>()>;
    QCoro::Task<std::optional<OverlayRaster>> run(Draw draw, std::optional<VideoVisualEffects> effects,
                                                  Geometry::Size size, std::stop_token stop);

    QThreadPool m_thread;
};
