/*
 * Renders one still picture of a design with a hook applied, at a given time. It picks the output
 * to show, plans the render on a worker thread, finds the instruction covering that time, and
 * draws it on a worker again. Each stage needs the result of the one before, and a failure at any
 * of them reaches the awaiting caller as an exception.
 */
#include "hooks/CreatorHooks.h"

#include "render/compositor/VideoFrameInstruction.h"
#include "render/compositor/VideoFrameSnapshot.h"
#include "render/planner/VideoRenderer.h"

#include "platform/image/FrameResample.h"
#include "platform/image/ImageConversion.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace CreatorHooks {

namespace {

constexpr double previewEdge = 640; // pixels on the longer side at most

// The output of `after` that shows what the sheet's profile of `before` showed: matched through
// that profile's first destination, since building a hook can give destinations outputs of their own.
std::optional<VideoOutputProfile> previewProfile(const CreatorHookResult& result, const std::optional<QString>& profileID)
{
    const QList<VideoOutputProfile> after = result.after.profiles();
    if (profileID) {
        const QList<VideoOutputProfile> before = result.before.profiles();
        const auto matched = std::find_if(before.cbegin(), before.cend(),
                                          [&](const VideoOutputProfile& profile) { return profile.id() == *profileID; });
        // Example: if the chosen profile served A and B before, and A now has an output of its
        // own, the output containing A is shown. When the id is unknown or no output serves A, the
        // first output is used.
        if (matched != before.cend() && !matched->destinations.isEmpty()) {
            const VideoDestination destination = matched->destinations.first();
            const auto serving = std::find_if(after.cbegin(), after.cend(), [&](const VideoOutputProfile& profile) {
                return profile.destinations.contains(destination);
            });
            if (serving != after.cend())
                return *serving;
        }
    }
    if (after.isEmpty())
        return std::nullopt;
    return after.first();
}

// Decodes, composes and shrinks one frame. Blocks.
QImage drawn(const VideoFrameSnapshot& snapshot)
{
    // Shrinking comes before the conversion, so only the small picture is converted. A null frame
    // becomes a null picture, and both cases end in the same error.
    const FrameImage frame = FrameResample::shrunk(snapshot.materialized().image(), previewEdge);
    QImage picture = frame.isNull() ? QImage() : ImageConversion::toQImage(frame);
    if (picture.isNull())
        throw VideoEditorError(QStringLiteral("The hook preview could not be drawn."));
    return picture;
}

} // namespace

// Lists which source frame each layer needs, keyed by track. Layers that are native RED, hold a
// frozen image or have no clip are passed over, as are those whose clip is not in the design. The
// timeline time is mapped to the clip's own source time. Two layers on one track would leave only
// the later request.
QMap<qint32, VideoFrameSourceRequest> previewRequests(const VideoFrameInstruction& slice, const VideoDesign& design,
                                                      double time)
{
    QMap<qint32, VideoFrameSourceRequest> requests;
    for (const VideoFrameLayer& layer : slice.layers()) {
        if (layer.nativeRED || layer.frozenImage || !layer.clipID)
            continue;
        const auto clip = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                       [&](const VideoClip& candidate) { return candidate.id == *layer.clipID; });
        if (clip != design.clips.cend())
            requests.insert(layer.trackID, VideoFrameSourceRequest{clip->source, clip->sourceTime(time)});
    }
    return requests;
}

// Parameters are taken by value because the coroutine is suspended while the workers run, when
// references to a caller's temporaries could dangle.
QCoro::Task<QImage> preview(CreatorHookResult result, std::optional<QString> profileID, double time,
                            QString directory, std::stop_token stop)
{
    const std::optional<VideoOutputProfile> profile = previewProfile(result, profileID);
    if (!profile)
        throw VideoEditorError(QStringLiteral("Choose an output format first."));

    // The worker returns its exception as data, to be rethrown after the await with its original
    // type. Either the plan or the failure is set.
    struct Planned {
        std::optional<VideoRenderPlan> plan;
        std::exception_ptr failure;
    };
    const VideoDesign after = result.after;
    const VideoOutputProfile output = *profile;
    // The future is made in a statement of its own: g++ 12 destroys a closure that is a temporary
    // of a co_await expression twice.
    const QFuture<Planned> planning = QtConcurrent::run([after, output, directory, stop] {
        Planned planned;
        try {
            planned.plan = VideoRenderer::prepare(after, output, directory, false, true, stop);
        } catch (...) {
            planned.failure = std::current_exception();
        }
        return planned;
    });
    const Planned planned = co_await planning;
    // Must come before the plan is used, since the optional is empty after a failure.
    if (planned.failure)
        std::rethrow_exception(planned.failure);

    const MediaTime at = VideoRenderer::time(time);
    std::shared_ptr<const VideoFrameInstruction> slice;
    if (planned.plan->videoComposition) {
        for (const auto& instruction : planned.plan->videoComposition->instructions) {
            auto frame = std::dynamic_pointer_cast<const VideoFrameInstruction>(instruction);
            // Instructions of another type give null from the cast and are skipped; the first
            // match in the list wins.
            if (frame && frame->timeRange().contains(at)) {
                slice = std::move(frame);
                break;
            }
        }
    }
    // Reached when the plan has no video composition or when nothing in it covers the time, for
    // example a time past the end.
    if (!slice)
        throw VideoEditorError(QStringLiteral("The hook preview could not be prepared."));

    // The snapshot shares ownership of the instruction and the worker captures the snapshot by
    // value, so drawing does not depend on this coroutine's locals.
    const VideoFrameSnapshot snapshot{time, slice, {}, previewRequests(*slice, after, time)};

    struct Drawn {
        QImage picture;
        std::exception_ptr failure;
    };
    // Runs to its end even when the caller stops; the caller drops the picture then.
    const QFuture<Drawn> drawing = QtConcurrent::run([snapshot] {
        Drawn outcome;
        try {
            outcome.picture = drawn(snapshot);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    const Drawn outcome = co_await drawing;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return outcome.picture;
}

} // namespace CreatorHooks
