#include "VideoPreviewPlanner.h"

#include "render/compositor/VideoFrameInstruction.h"
#include "render/planner/VideoRenderer.h"

#include "platform/image/ProjectiveTransform.h"
#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaPlayerItem.h"

#include <QThread>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <array>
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

// The most the framing's corner distortion enlarges the source anywhere on it (below 1 where it
// draws it smaller everywhere): the largest singular value of the distortion's derivative over a
// grid of the source; 1 without one.
double distortionStretch(const VideoFraming& framing, Geometry::Size source)
{
    const auto corners = framing.distortionCorners(source);
    if (!corners)
        return 1;
    // The source's corners in the order of the distortion's points, as the compositor maps them.
    const std::array<Geometry::Point, 4> sourceCorners{
        {{0, source.height}, {source.width, source.height}, {source.width, 0}, {0, 0}}};
    const std::optional<ProjectiveTransform> map = ProjectiveTransform::mapping(sourceCorners, *corners);
    if (!map)
        return 1;
    const std::array<double, 9>& m = map->m;
    constexpr int steps = 8;
    double largest = 0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const double x = source.width * i / steps, y = source.height * j / steps;
            const double w = m[6] * x + m[7] * y + m[8];
            if (!(std::abs(w) > 1e-12))
                continue; // a point sent to infinity
            const double u = (m[0] * x + m[1] * y + m[2]) / w, v = (m[3] * x + m[4] * y + m[5]) / w;
            // d(u, v)/d(x, y).
            const double a = (m[0] - m[6] * u) / w, b = (m[1] - m[7] * u) / w;
            const double c = (m[3] - m[6] * v) / w, d = (m[4] - m[7] * v) / w;
            const double squares = a * a + b * b + c * c + d * d, determinant = a * d - b * c;
            const double root = std::sqrt(std::max(0.0, squares * squares - 4 * determinant * determinant));
            const double singular = std::sqrt((squares + root) / 2);
            if (std::isfinite(singular))
                largest = std::max(largest, singular);
        }
    }
    return largest > 0 ? largest : 1;
}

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
            const double stretch = distortionStretch(framing, {sw, sh});
            const double need = std::min(sw, sh) * fit * zoom * stretch * std::abs(layer.scale);
            if (std::isfinite(need))
                largest = std::max(largest, need);
        }
    }
    // A need a rounding error above a whole pixel is that pixel.
    return int(std::ceil(std::min(largest, 1e6) - 1e-6));
}

void VideoPreviewPlanner::shareSourceDecoding(const QList<std::shared_ptr<MediaPlayerItem>>& items, int shortEdge)
{
    std::shared_ptr<MediaDecodedFrameBroker> broker;
    shortEdge = std::max(shortEdge, 0);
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
    // A seek waits for the decoder alone: wavefronts decode a picture on all its threads (12 of
    // them decode 2160p60 HEVC 10-bit 10-20 % faster than 8), and pictures up to 1080p, a few
    // megabytes each, on as many threads as there are cores. Playback reads wavefronts on 4
    // frame threads: as fast as 8 for four previews of 2160p60 HEVC 10-bit, with 0.2 GB less in
    // flight.
    MediaVideoThreading threading = MediaVideoThreading::sequential(std::clamp(QThread::idealThreadCount() - 4, 4, 8));
    threading.wavefronts = true;
    threading.wavefrontThreads = std::clamp(QThread::idealThreadCount() - 4, 4, 12);
    threading.handOverThreads = 4;
    threading.smallPictureThreads = std::clamp(QThread::idealThreadCount(), 4, 16);
    auto broker = std::make_shared<MediaDecodedFrameBroker>(window, threading, true);
    shared = broker;
    return broker;
}
