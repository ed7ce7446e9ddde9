/*
 * Renders one still of the frame under the playhead with the current design. stylePreviewFrame
 * pauses, collects what the frame compositor has cached for that position, and has
 * stylePreviewSnapshot combine it with lastDesign into a separate snapshot. A worker thread then
 * composes and shrinks that snapshot while the coroutine waits for the result. Layers whose
 * picture is not cached can carry a source request in the snapshot instead. Failures and
 * cancellation reach the caller as exceptions.
 */
#include "VideoEditorController.h"

#include "controller/VideoPlayheadFrame.h"

#include "render/compositor/VideoPreviewColor.h"

#include "platform/image/FrameResample.h"
#include "platform/image/ImageConversion.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <exception>

// Stills of the current frame for the style panel, recomposed off the GUI thread from the sources
// the frame compositor already decoded.

namespace {

constexpr double stillEdge = 480; // pixels on the long side at most

const QString loadFirst = QStringLiteral("Load a video preview first.");

// The still of a snapshot: decoded, composed, cut to the output, shrunk and drawn as a bitmap.
QImage still(const VideoFrameSnapshot& snapshot, const std::stop_token& stop)
{
    Cancellation::check(stop);
    // Composed first and shrunk afterwards, so the 480 pixel limit applies to the finished output.
    const FrameImage frame = FrameResample::shrunk(snapshot.materialized().outputImage(), stillEdge);
    QImage bitmap = ImageConversion::toQImage(frame);
    if (bitmap.isNull())
        throw VideoEditorError(QStringLiteral("Could not render this preview frame."));
    // Labels the pixels with their color space; setColorSpace does not convert them.
    bitmap.setColorSpace(VideoPreviewColor::space());
    Cancellation::check(stop);
    return bitmap;
}

} // namespace

VideoFrameSnapshot VideoEditorController::stylePreviewSnapshot(const VideoFrameInstruction& found,
                                                               QMap<qint32, FrameImage> sources,
                                                               const VideoDesign& design, const QString& profileID,
                                                               bool includeOverlays, double position)
{
    // A copy to alter: the source requests below still use the design as it was passed in.
    VideoDesign shown = design;
    if (!includeOverlays) {
        shown.look = VideoLookSettings{};
        shown.masterVideoEffects = VideoVisualEffects(true, 0, 1, 1, 0, 0);
    }
    QList<VideoRenderedTitle> titles;
    // Must come before shown is moved into the instruction.
    if (includeOverlays)
        titles = VideoFrameInstruction::renderTitles(shown, found.size(), profileID);
    // A new instruction, never one a player holds.
    auto instruction = std::make_shared<VideoFrameInstruction>(found.timeRange(), found.layers(), std::move(shown),
                                                               found.size(), profileID, true, std::move(titles),
                                                               QList<VideoFrameInstruction::GraphicImage>{},
                                                               found.clockTrackID(), found.outputSize());
    instruction->setRendersAnimatedGraphics(includeOverlays);

    QMap<qint32, VideoFrameSourceRequest> requests;
    for (const VideoFrameLayer& layer : instruction->layers()) {
        // A request is needed just for layers that read a composition track whose picture is not
        // among the sources. If sourceRequest yields nothing, the layer goes without one.
        if (!layer.readsCompositionTrack() || sources.contains(layer.trackID))
            continue;
        if (std::optional<VideoFrameSourceRequest> request = VideoPlayheadFrame::sourceRequest(layer, design, position))
            requests.insert(layer.trackID, *request);
    }
    return VideoFrameSnapshot{position, std::move(instruction), std::move(sources), std::move(requests)};
}

QCoro::Task<QImage> VideoEditorController::stylePreviewFrame(std::optional<QString> profileID, bool includeOverlays,
                                                             std::stop_token stop)
{
    const std::optional<QString> id = profileID ? profileID : masterID;
    if (!id)
        throw VideoEditorError(loadFirst);
    const std::shared_ptr<MediaPlayer> player = m_players.value(*id);
    const std::shared_ptr<MediaPlayerItem> item = player ? player->currentItem() : nullptr;
    if (!item || !lastDesign)
        throw VideoEditorError(loadFirst);
    pause(true);

    // Taken once, so that the cache lookup, the instruction and the requests all refer to the same
    // time.
    const double position = m_position;
    std::shared_ptr<const VideoFrameInstruction> found;
    QMap<qint32, FrameImage> sources;
    QMap<qint32, MediaVideoFrame> frames;
    if (const VideoFrameCompositor* compositor = VideoPlayheadFrame::compositor(*item)) {
        if (std::optional<VideoFrameSnapshot> cached = compositor->snapshot(position)) {
            found = cached->instruction;
            sources = cached->sources;
            frames = cached->frames;
        }
    }
    if (!found) {
        // With nothing cached, the instruction comes from the item and sources stays empty, so the
        // snapshot has to request its pictures.
        found = VideoPlayheadFrame::instruction(*item, position);
        if (!found)
            throw VideoEditorError(QStringLiteral("Move the playhead onto a video clip and try again."));
    }
    if (found->layers().isEmpty())
        throw VideoEditorError(QStringLiteral("Move the playhead onto a video clip to preview looks."));
    VideoFrameSnapshot snapshot =
        stylePreviewSnapshot(*found, std::move(sources), *lastDesign, *id, includeOverlays, position);
    // Frames the compositor decoded but has not converted yet need no second decode.
    for (auto each = frames.cbegin(); each != frames.cend(); ++each) {
        // remove tells whether a request was open. A frame for track 3 with an open request
        // replaces it; a frame for track 5, whose source is already there, removes nothing and is
        // left out.
        if (snapshot.requests.remove(each.key()) > 0)
            snapshot.frames.insert(each.key(), each.value());
    }

    // Carries a failure across the thread as a value, so that it is rethrown below with its own
    // type.
    struct Outcome {
        QImage image;
        std::exception_ptr failure;
    };
    // The future is made in a statement of its own: g++ 12 destroys a closure that is a temporary
    // of a co_await expression twice.
    const QFuture<Outcome> future = QtConcurrent::run([snapshot, stop] {
        Outcome outcome;
        try {
            outcome.image = still(snapshot, stop);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    // Just locals and parameters are used after this point, so the coroutine does not reach back
    // into the controller when it resumes.
    const Outcome outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    Cancellation::check(stop);
    co_return outcome.image;
}
