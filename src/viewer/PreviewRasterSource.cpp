/*
 * Runs overlay drawing as coroutines and reports back only for the request that is still current.
 * shared() binds the title and graphic functions to the shared raster worker, and start awaits the
 * task its make function returns. At most one of done and failed is then called. A request that
 * was stopped, replaced or outlived its owner ends silently.
 */
#include "viewer/PreviewRasterSource.h"

#include "render/overlays/VideoOverlayRasterWorker.h"

#include "base/Cancellation.h"

#include <exception>

PreviewRasterSource PreviewRasterSource::shared()
{
    PreviewRasterSource source;
    source.title = [](PreviewTitleRenderInput input, std::stop_token stop) -> Result {
        return VideoOverlayRasterWorker::shared().title(input.item, input.pixelSize(), input.layout, input.effects,
                                                        input.highlight, std::move(stop));
    };
    source.graphic = [](PreviewGraphicRenderInput input, std::stop_token stop) -> Result {
        return VideoOverlayRasterWorker::shared().graphic(input.item, input.pixelSize(), input.layout, input.seconds,
                                                          input.effects, std::move(stop));
    };
    return source;
}

namespace {

// Parameters are taken by value so that they live in the coroutine's frame across the suspension.
QCoro::Task<void> awaitRaster(PreviewRasterSource::Result request, std::function<bool()> current,
                              PreviewRasterRequests::Done done, PreviewRasterRequests::Failed failed)
{
    std::optional<OverlayRaster> raster;
    bool failedDrawing = false;
    bool cancelled = false;
    try {
        raster = co_await std::move(request);
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        failedDrawing = true;
    }
    // Tested after the await, since the request may have gone stale meanwhile. A true answer also
    // clears m_running before the callback, so the callback may start another request.
    if (!current())
        co_return;
    if (cancelled || failedDrawing)
        failed(cancelled);
    else
        done(std::move(raster));
}

} // namespace

void PreviewRasterRequests::start(QObject* owner, const std::function<PreviewRasterSource::Result(std::stop_token)>& make,
                                  Done done, Failed failed)
{
    stop();
    // If request 1 finishes after request 2 began, its number no longer matches and its result is
    // dropped.
    const std::uint64_t generation = ++m_generation;
    // The closure shares ownership, so it can still see the stop after stop() has let go of
    // m_stop.
    auto stopSource = std::make_shared<std::stop_source>();
    m_stop = stopSource;
    m_running = true;
    QPointer<QObject> guard(owner);
    // `this` belongs to the owner, so it is read only while the guard holds.
    auto current = [guard, this, generation, stopSource] {
        if (!guard || stopSource->stop_requested() || m_generation != generation)
            return false;
        m_running = false;
        return true;
    };
    // The state is set before this call because the task may finish within it. Dropping the
    // returned QCoro task does not end the coroutine.
    awaitRaster(make(stopSource->get_token()), std::move(current), std::move(done), std::move(failed));
}

void PreviewRasterRequests::stop()
{
    // This only asks the drawing to stop; should it finish anyway, its result is ignored.
    if (m_stop)
        m_stop->request_stop();
    m_stop.reset();
    m_running = false;
}
