#include "VideoPreviewPlanner.h"

#include "render/compositor/VideoFrameInstruction.h"
#include "render/planner/VideoRenderer.h"

#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaPlayerItem.h"

#include <QThread>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {

class RendererPlanner final : public VideoPreviewPlanner {
public:
    QCoro::Task<VideoRenderPlan> prepare(VideoDesign design, VideoOutputProfile profile, QString directory,
                                         bool fullQuality, bool includeOverlays, std::stop_token stop) override
    {
        struct Outcome {
            std::optional<VideoRenderPlan> plan;
            std::exception_ptr failure;
        };
        // The future is made in a statement of its own: g++ 12 destroys a closure that is a
        // temporary of a co_await expression twice.
        const QFuture<Outcome> future = QtConcurrent::run([=] {
            Outcome outcome;
            try {
                outcome.plan = VideoRenderer::prepare(design, profile, directory, fullQuality, includeOverlays, stop);
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        });
        const Outcome outcome = co_await future;
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        co_return *outcome.plan;
    }

    QSet<QString> offlineSources(const VideoDesign& design) override { return VideoRenderer::offlineSources(design); }
};

} // namespace

std::shared_ptr<VideoPreviewPlanner> VideoPreviewPlanner::renderer()
{
    return std::make_shared<RendererPlanner>();
}

int VideoPreviewPlanner::sourceShortEdge(const MediaVideoComposition& composition)
{
    double largest = 0;
    for (const auto& entry : composition.instructions) {
        const auto* instruction = dynamic_cast<const VideoFrameInstruction*>(entry.get());
        if (!instruction)
            continue;
        const Geometry::Size canvas = instruction->size();
        for (const VideoFrameLayer& layer : instruction->layers()) {
            const double sw = layer.sourceSize.width, sh = layer.sourceSize.height;
            if (!layer.readsCompositionTrack() || !(sw > 0 && sh > 0))
                continue;
            const VideoFraming& framing = layer.framing;
            const double fit = framing.fill ? std::max(canvas.width / sw, canvas.height / sh)
                                            : std::min(canvas.width / sw, canvas.height / sh);
            double zoom = framing.zoom;
            if (framing.reframeKeys)
                for (const ReframeKeyframe& key : *framing.reframeKeys)
                    zoom = std::max(zoom, framing.zoom * key.zoom);
            const double need = std::min(sw, sh) * fit * zoom * std::abs(layer.scale);
            if (std::isfinite(need))
                largest = std::max(largest, need);
        }
    }
    return int(std::ceil(std::min(largest, 1e6)));
}

void VideoPreviewPlanner::shareSourceDecoding(const QList<std::shared_ptr<MediaPlayerItem>>& items)
{
    std::shared_ptr<MediaDecodedFrameBroker> broker;
    int shortEdge = 0;
    for (const std::shared_ptr<MediaPlayerItem>& item : items) {
        if (!broker)
            broker = item->frameBroker();
        if (item->videoComposition())
            shortEdge = std::max(shortEdge, sourceShortEdge(*item->videoComposition()));
    }
    if (items.isEmpty())
        return;
    if (!broker)
        broker = previewFrameBroker();
    for (const std::shared_ptr<MediaPlayerItem>& item : items)
        item->setSourceDecoding(broker, shortEdge);
}

QList<std::shared_ptr<MediaPlayerItem>> VideoPreviewPlanner::items(const QList<std::shared_ptr<MediaPlayer>>& players)
{
    QList<std::shared_ptr<MediaPlayerItem>> result;
    for (const std::shared_ptr<MediaPlayer>& player : players)
        if (std::shared_ptr<MediaPlayerItem> item = player ? player->currentItem() : nullptr)
            result.append(std::move(item));
    return result;
}

std::shared_ptr<MediaDecodedFrameBroker> VideoPreviewPlanner::previewFrameBroker()
{
    // One while any preview holds it (GUI thread).
    static std::weak_ptr<MediaDecodedFrameBroker> shared;
    if (std::shared_ptr<MediaDecodedFrameBroker> broker = shared.lock())
        return broker;
    // Previews sought together find the frame the first of them decoded; one sought alone, or
    // one that stands still, holds nobody back for long.
    MediaDecodedFrameBroker::Window window;
    window.history = window.frames;
    window.lateLeasesHoldBack = false;
    window.patience = 1000;
    // A seek waits for the decoder alone: wavefronts decode a picture on all its threads, and
    // pictures up to 1080p, a few megabytes each, on as many threads as there are cores.
    MediaVideoThreading threading = MediaVideoThreading::sequential(std::clamp(QThread::idealThreadCount() - 4, 4, 8));
    threading.wavefronts = true;
    threading.smallPictureThreads = std::clamp(QThread::idealThreadCount(), 4, 16);
    auto broker = std::make_shared<MediaDecodedFrameBroker>(window, threading, true);
    shared = broker;
    return broker;
}
