#include "VideoPreviewPlanner.h"

#include "render/planner/VideoRenderer.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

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
