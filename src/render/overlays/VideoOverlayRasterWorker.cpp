/*
 * Queues drawings on a one-thread pool and hands results back through coroutines. Both public
 * calls wrap their raster function in a closure and pass it to `run`, which draws, applies the
 * track effects on the same thread and carries any exception back to the awaiting caller. Closures
 * own copies of their inputs, so a queued drawing does not depend on the caller's objects.
 */
#include "VideoOverlayRasterWorker.h"

#include "render/overlays/OverlayTrackFX.h"

#include <QCoreApplication>
#include "render/overlays/VideoGraphicRaster.h"
#include "render/overlays/VideoTextRaster.h"

#include "base/Cancellation.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <variant>

VideoOverlayRasterWorker& VideoOverlayRasterWorker::shared()
{
    // Lives for the rest of the process, so its thread and the text caches it holds are never
    // torn down while the application is still shutting down.
    static auto* const worker = [] {
        auto* made = new VideoOverlayRasterWorker();
        // Without an application object at first use, nothing is connected and no wait happens at
        // quit.
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, [made] { made->waitForDone(); });
        return made;
    }();
    return *worker;
}

VideoOverlayRasterWorker::VideoOverlayRasterWorker()
{
    // One thread makes the calls run one after another; the negative expiry keeps that thread
    // alive while idle, along with whatever it caches.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    m_thread.setObjectName(threadName);
}

VideoOverlayRasterWorker::~VideoOverlayRasterWorker()
{
    m_thread.waitForDone();
}

QCoro::Task<std::optional<OverlayRaster>> VideoOverlayRasterWorker::run(Draw draw,
                                                                        std::optional<VideoVisualEffects> effects,
                                                                        Geometry::Size size, std::stop_token stop)
{
    using Result = std::variant<std::optional<OverlayRaster>, std::exception_ptr>;
    // Made in a statement of its own: g++ 12 destroys temporaries of a co_await expression twice.
    const QFuture<Result> drawing = QtConcurrent::run(&m_thread, [draw = std::move(draw), effects, size, stop]() -> Result {
        // Exceptions travel as a value, so the caller gets the original type. QtConcurrent would
        // replace one not derived from QException with QUnhandledException.
        try {
            // A call cancelled while still queued ends here without drawing.
            Cancellation::check(stop);
            std::optional<OverlayRaster> raster = draw();
            // A stop during drawing skips the effects.
            Cancellation::check(stop);
            if (raster)
                raster = OverlayTrackFX::render(*raster, effects, size);
            return raster;
        } catch (...) {
            return std::current_exception();
        }
    });
    Result result = co_await drawing;
    // Tested before the last stop check, so a drawing error is reported even if a stop came later.
    if (const auto* failure = std::get_if<std::exception_ptr>(&result))
        std::rethrow_exception(*failure);
    // A stop may arrive between the end of the drawing and this resumption; the finished raster is
    // then dropped.
    Cancellation::check(stop);
    co_return std::move(std::get<std::optional<OverlayRaster>>(result));
}

QCoro::Task<std::optional<OverlayRaster>> VideoOverlayRasterWorker::graphic(VideoGraphic graphic, Geometry::Size size,
                                                                            VideoGraphicLayout layout, double seconds,
                                                                            std::optional<VideoVisualEffects> effects,
                                                                            std::stop_token stop)
{
    // A QCoro task starts running when called, so the drawing is queued here, before the await
    // below.
    auto drawing = run([graphic, size, layout, seconds] { return VideoGraphicRaster::image(graphic, size, layout, seconds); },
                       std::move(effects), size, std::move(stop));
    co_return co_await std::move(drawing);
}

QCoro::Task<std::optional<OverlayRaster>> VideoOverlayRasterWorker::title(VideoTitle title, Geometry::Size size,
                                                                          VideoTextLayout layout,
                                                                          std::optional<VideoVisualEffects> effects,
                                                                          std::optional<int> highlight,
                                                                          std::stop_token stop)
{
    // `highlight` goes to the text raster alone; effects and the stop token are handled in `run`,
    // as for graphics.
    auto drawing = run([title, size, layout, highlight] { return VideoTextRaster::renderedImage(title, size, layout, highlight); },
                       std::move(effects), size, std::move(stop));
    co_return co_await std::move(drawing);
}
