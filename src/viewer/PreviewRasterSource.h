#pragma once

#include "render/overlays/OverlayRaster.h"
#include "viewer/PreviewGraphicGeometry.h"
#include "viewer/PreviewTitleGeometry.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// Where the titles and graphics over a preview get their rasters: one request per render input,
// drawn off the GUI thread at the input's pixel size as 8-bit premultiplied ARGB32. A request
// throws CancellationError once stopped and the drawing's error when it fails.
struct PreviewRasterSource {
    using Result = QCoro::Task<std::optional<OverlayRaster>>;

    std::function<Result(PreviewTitleRenderInput, std::stop_token)> title;
    std::function<Result(PreviewGraphicRenderInput, std::stop_token)> graphic;

    // The application's overlay raster worker.
    static PreviewRasterSource shared();
};

// The raster requests of one item: each new request stops the one before, and a result or a
// failure reaches the item only while its request is the newest, not stopped and the item lives.
class PreviewRasterRequests {
public:
    using Done = std::function<void(std::optional<OverlayRaster>)>;
    // `cancelled` is false for a failure of the drawing itself.
    using Failed = std::function<void(bool cancelled)>;

    PreviewRasterRequests() = default;
    PreviewRasterRequests(const PreviewRasterRequests&) = delete;
    PreviewRasterRequests& operator=(const PreviewRasterRequests&) = delete;
    ~PreviewRasterRequests() { stop(); }

    // Starts the request that `make` returns when handed the new stop token.
    void start(QObject* owner, const std::function<PreviewRasterSource::Result(std::stop_token)>& make, Done done,
               Failed failed);
    // Stops the running request; its result is dropped.
    void stop();

    std::uint64_t generation() const { return m_generation; }
    bool running() const { return m_running; }

private:
    std::uint64_t m_generation = 0;
    bool m_running = false;
    std::shared_ptr<std::stop_source> m_stop;
};
