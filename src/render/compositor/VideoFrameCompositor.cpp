/*
 * Turns composition requests into finished pixel buffers on a pool of worker threads. Starting a
 * request copies the current generation, viewport and scrubbing flag into a job; a worker then
 * gathers the source of each layer, tries to draw the frame straight into the buffer, falls back
 * to a composed picture when that is declined, and answers the request. One mutex guards the state
 * that the editor and the workers share. Cancelling raises the generation, which workers compare
 * with the one in their job.
 */
#include "VideoFrameCompositor.h"

#include "render/compositor/VideoDirectPlanes.h"
#include "render/compositor/VideoLayerPlacement.h"
#include "render/compositor/VideoPreviewColor.h"
#include "render/overlays/VideoPlaybackOverlayRenderer.h"

#include "effects/CreatorGuidedGeometry.h"

#include "red/VTREDSource.h"

#include "model/VideoEditorError.h"

#include "platform/image/FramePlanes.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

const QString renderMessage = QStringLiteral("A video frame could not be rendered.");

// Whatever is not BGRA is written as three 4:2:0 planes, so a format added to
// requiredPixelBufferAttributesForRenderContext needs a branch here.
void writeFrame(const FrameImage& image, MediaPixelBuffer& buffer)
{
    if (buffer.pixelFormat() == MediaPixelFormat::bgra) {
        FramePlanes::writeBgra(image, buffer.width(), buffer.height(), buffer.mutablePlane(0), buffer.bytesPerLine(0));
        return;
    }
    FramePlanes::writeYuv420(image, buffer.width(), buffer.height(),
                             {buffer.mutablePlane(0), buffer.bytesPerLine(0), buffer.mutablePlane(1),
                              buffer.bytesPerLine(1), buffer.mutablePlane(2), buffer.bytesPerLine(2)});
}

} // namespace

struct VideoFrameCompositor::State {
    mutable std::mutex lock;
    // Under the lock.
    std::shared_ptr<VideoRenderContext> renderContext;
    qint64 generation = 0;
    QList<VideoFrameSnapshot> snapshots;
    bool scrubbing = false;
    Geometry::Size viewportPixels{};
    std::optional<VideoDesign> liveOverlayDesign;
    // Goes up with each setPlaybackOverlays, even for an equal design, so renderers made before
    // the call stop matching.
    qint64 liveOverlayRevision = 0;
    // Renderers of the live overlays that no frame is using; a frame takes one of the current
    // revision and size, or makes one, and gives it back.
    struct LiveOverlays {
        std::unique_ptr<VideoPlaybackOverlayRenderer> renderer;
        // -1 matches no real revision, since the counter starts at 0 and only rises.
        qint64 revision = -1;
    };
    std::vector<LiveOverlays> idleOverlays;
    std::function<void(qsizetype)> layerObserver;
};

// The settings as they stood when the request was started; later viewport or scrubbing changes
// reach only later requests.
struct VideoFrameCompositor::Job {
    qint64 generation = 0;
    std::shared_ptr<VideoCompositionRequest> request;
    Geometry::Size viewport;
    bool scrubbing = false;
};

VideoFrameCompositor::VideoFrameCompositor(int framesAtOnce) : m_state(std::make_shared<State>())
{
    m_queue.setObjectName(QStringLiteral("com.vellumtide.video.frames"));
    // With one thread the frames are composed in the order they were started; with more they may
    // end, and be cached, out of order.
    m_queue.setMaxThreadCount(std::max(1, framesAtOnce));
    // A negative timeout keeps idle threads alive, and with them what the drawing code keeps per
    // thread between frames.
    m_queue.setExpiryTimeout(-1);
}

VideoFrameCompositor::~VideoFrameCompositor()
{
    // Jobs hold a bare `this`, so they must end before the members go. The generation is not
    // raised here: frames still queued are composed in full unless they were cancelled first.
    m_queue.waitForDone();
}

MediaPixelBufferAttributes VideoFrameCompositor::sourcePixelBufferAttributes() const
{
    // Decoded frames are read in whatever layout they come in.
    return {};
}

MediaPixelBufferAttributes VideoFrameCompositor::requiredPixelBufferAttributesForRenderContext() const
{
    return {{MediaPixelFormat::bgra, MediaPixelFormat::yuv420p}};
}

void VideoFrameCompositor::renderContextChanged(std::shared_ptr<VideoRenderContext> context)
{
    std::lock_guard guard(m_state->lock);
    m_state->renderContext = std::move(context);
}

void VideoFrameCompositor::startRequest(std::shared_ptr<VideoCompositionRequest> request)
{
    Job job;
    {
        // Read here and not in run(): a request cancelled while it waits in the queue would
        // otherwise pick up the new generation and pass for current.
        std::lock_guard guard(m_state->lock);
        job.generation = m_state->generation;
        job.scrubbing = m_state->scrubbing;
        job.viewport = m_state->viewportPixels;
    }
    job.request = std::move(request);
    m_queue.start([this, job = std::move(job)] { run(job); });
}

void VideoFrameCompositor::cancelAllPendingRequests()
{
    std::lock_guard guard(m_state->lock);
    // Nothing is taken off the queue. A waiting job still runs, finds its generation passed and
    // finishes its request as cancelled, so the requester gets an answer.
    ++m_state->generation;
}

void VideoFrameCompositor::setViewportPixels(Geometry::Size size)
{
    std::lock_guard guard(m_state->lock);
    m_state->viewportPixels = size;
}

void VideoFrameCompositor::setScrubbing(bool scrubbing)
{
    std::lock_guard guard(m_state->lock);
    m_state->scrubbing = scrubbing;
}

void VideoFrameCompositor::setPlaybackOverlays(std::optional<VideoDesign> design)
{
    std::lock_guard guard(m_state->lock);
    m_state->liveOverlayDesign = std::move(design);
    ++m_state->liveOverlayRevision;
}

std::optional<VideoDesign> VideoFrameCompositor::playbackOverlays() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->liveOverlayDesign;
}

void VideoFrameCompositor::setLayerObserver(std::function<void(qsizetype)> observer)
{
    // Waits before taking the lock, because running frames need that lock to end. For the same
    // reason this must not be called from the observer itself, which runs on the queue.
    m_queue.waitForDone();
    std::lock_guard guard(m_state->lock);
    m_state->layerObserver = std::move(observer);
}

QList<VideoFrameSnapshot> VideoFrameCompositor::snapshots() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->snapshots;
}

std::optional<VideoFrameSnapshot> VideoFrameCompositor::snapshot(double seconds) const
{
    std::lock_guard guard(m_state->lock);
    const QList<VideoFrameSnapshot>& cached = m_state->snapshots;
    if (cached.isEmpty())
        return std::nullopt;
    qsizetype nearest = 0;
    for (qsizetype i = 1; i < cached.size(); ++i) {
        // The strict comparison keeps the earlier cached of two equally near frames.
        if (std::abs(cached[i].time - seconds) < std::abs(cached[nearest].time - seconds))
            nearest = i;
    }
    // With frames cached at 1.97 and 2.05, asking for 2.00 gives the one at 1.97, which is 0.03
    // away.
    if (std::abs(cached[nearest].time - seconds) < 0.04)
        return cached[nearest];
    const MediaTime at = MediaTime::fromSeconds(seconds);
    // Searches the newest slices first. The answer carries no sources, which works only where no
    // layer depends on a frame from the composition.
    for (qsizetype i = cached.size() - 1; i >= 0; --i) {
        const auto& instruction = cached[i].instruction;
        if (!instruction->timeRange().contains(at))
            continue;
        const auto& layers = instruction->layers();
        // Also true for an empty layer list, so a slice without layers qualifies.
        if (std::all_of(layers.cbegin(), layers.cend(), [](const VideoFrameLayer& l) { return !l.readsCompositionTrack(); }))
            return VideoFrameSnapshot{seconds, instruction, {}, {}};
    }
    return std::nullopt;
}

int VideoFrameCompositor::previewDecodeDivisor(qint64 sourceEdge, int baseline, Geometry::Size viewport, double zoom,
                                               bool scrubbing)
{
    // Without a known source size the baseline stands, even while scrubbing.
    if (sourceEdge <= 0)
        return baseline;
    // Zooming out does not lower the target, as zoom counts as at least 1. NaN is caught first
    // because std::max(NaN, 1.0) would return NaN.
    const double target = std::max(viewport.width, viewport.height) * (std::isnan(zoom) ? 1.0 : std::max(zoom, 1.0));
    const int floor = scrubbing ? 8 : 1;
    if (!(std::isfinite(target) && target > 0))
        return std::max(baseline, floor);
    int candidate = 1;
    // Goes from coarse to fine and stops at the first size that still covers the target. For an
    // edge of 2160 and a target of 800, 135, 270 and 540 fall short and 1080 is enough, so the
    // divisor is 2; a target of 1600 leaves it at 1.
    for (const int divisor : {16, 8, 4, 2}) {
        if (target <= double(sourceEdge / divisor)) {
            candidate = divisor;
            break;
        }
    }
    // A larger divisor is coarser, so the maximum respects all three limits: 2 from the loop
    // becomes 8 while scrubbing.
    return std::max({candidate, baseline, floor});
}

FrameImage VideoFrameCompositor::layerImage(const FrameImage& source, const VideoFrameLayer& layer,
                                            const VideoDesign& design, Geometry::Size size, double seconds)
{
    return VideoLayerPlacement::place(source, layer, design, size, seconds, std::nullopt);
}

// Takes the lock only to copy or swap state, so decoding and drawing do not hold up the editor's
// calls.
void VideoFrameCompositor::run(const Job& job)
{
    State& state = *m_state;
    VideoCompositionRequest& request = *job.request;
    const auto stale = [&] {
        std::lock_guard guard(state.lock);
        return state.generation != job.generation;
    };
    std::shared_ptr<VideoRenderContext> context;
    std::function<void(qsizetype)> observer;
    bool current = false;
    {
        std::lock_guard guard(state.lock);
        current = state.generation == job.generation;
        if (current) {
            context = state.renderContext;
            observer = state.layerObserver;
        }
    }
    // Finished outside the lock: the reader's completion takes its own lock, which it holds while
    // it gives this compositor its render context.
    if (!current) {
        request.finishCancelled();
        return;
    }
    try {
        auto instruction = std::dynamic_pointer_cast<const VideoFrameInstruction>(request.instruction());
        // Fetched before the sources, so that a missing context or buffer fails the request before
        // anything is decoded.
        MediaPixelBuffer buffer = context ? context->newPixelBuffer() : MediaPixelBuffer();
        if (!instruction || buffer.isNull())
            throw VideoEditorError(renderMessage);

        const double t = request.compositionTime().seconds();
        // Keyed by track, so layers that repeat a track share one entry and the last insert holds.
        QMap<qint32, FrameImage> sources;
        QMap<qint32, MediaVideoFrame> frames;
        const QList<VideoFrameLayer>& layers = instruction->layers();
        for (qsizetype i = 0; i < layers.size(); ++i) {
            const VideoFrameLayer& layer = layers[i];
            // A frozen image wins over a RED source when a layer has both.
            if (layer.frozenImage) {
                sources.insert(layer.trackID, *layer.frozenImage);
            } else if (layer.nativeRED) {
                const NativeREDFrameLayer& red = *layer.nativeRED;
                int divisor = red.divisor;
                // Other frames keep the divisor planned for the layer, whatever the viewer's size.
                if (instruction->cacheForInteraction()) {
                    // The shorter edge is held against the viewer's longer side, which leans
                    // towards a finer decode: at 8192 × 4320 and a target of 1200 it gives 2,
                    // where the longer edge would give 4.
                    const qint64 edge = std::min(red.source->decoder().width(), red.source->decoder().height());
                    divisor = previewDecodeDivisor(edge, red.divisor, job.viewport, layer.framing.zoom * layer.scale,
                                                   job.scrubbing);
                }
                sources.insert(layer.trackID,
                               VideoFrameSnapshot::redImage(red.source->frame(red.sourceTime(t), red.raw, divisor)));
            } else {
                const std::optional<MediaVideoFrame> frame = request.sourceFrame(layer.trackID);
                // One missing layer fails the whole frame; it is not drawn without it.
                if (!frame)
                    throw VideoEditorError(QStringLiteral("A video layer could not be decoded."));
                // Converted by the snapshot, only where the frame shows.
                frames.insert(layer.trackID, *frame);
            }
            if (observer)
                observer(i);
            // Checked after the observer, so a cancel made from there takes effect at the same
            // layer.
            if (stale()) {
                request.finishCancelled();
                return;
            }
        }

        VideoFrameSnapshot snapshot{t, instruction, std::move(sources), {}, std::move(frames)};
        const VideoDirectPlanes::Rows rows =
            request.isAlone() ? VideoDirectPlanes::Rows::spread : VideoDirectPlanes::Rows::callingThread;
        const bool guided = instruction->outputSize() != instruction->size();
        FrameImage picture;
        bool drawn = false;

        std::optional<VideoDesign> overlays;
        State::LiveOverlays live;
        {
            std::lock_guard guard(state.lock);
            overlays = state.liveOverlayDesign;
            const qint64 revision = state.liveOverlayRevision;
            // Outdated renderers go first, because the search below compares sizes only.
            std::erase_if(state.idleOverlays, [&](const State::LiveOverlays& idle) { return idle.revision != revision; });
            const auto found = std::find_if(state.idleOverlays.begin(), state.idleOverlays.end(), [&](const auto& idle) {
                return idle.renderer->size() == instruction->size();
            });
            if (overlays && found != state.idleOverlays.end()) {
                // Taken out of the list so that no two frames use one renderer at once.
                live = std::move(*found);
                state.idleOverlays.erase(found);
            }
            // Read under the same lock as the design, so the two belong together even if the
            // editor sets new overlays right after.
            live.revision = revision;
        }
        if (!overlays) {
            VideoPreviewColor::tag(buffer);
            // A false answer leaves the buffer unwritten, so the general path can still fill it.
            drawn = VideoDirectPlanes::draw(snapshot, buffer, VideoDirectPlanes::Ways::graded, {}, rows);
            if (!drawn)
                picture = guided ? snapshot.outputImage() : snapshot.image();
        } else {
            if (!live.renderer)
                live.renderer = std::make_unique<VideoPlaybackOverlayRenderer>(*overlays, instruction->profileID(),
                                                                               instruction->size());
            // The overlays belong on the full canvas, before it is cut to the output, so a guided
            // frame skips the direct way here.
            if (!guided) {
                const QList<FrameImage> pictures = live.renderer->pictures(t);
                VideoPreviewColor::tag(buffer);
                drawn = VideoDirectPlanes::draw(snapshot, buffer, VideoDirectPlanes::Ways::graded, pictures, rows);
            }
            if (!drawn) {
                picture = live.renderer->frame(snapshot.image(), t);
                if (guided)
                    picture = CreatorGuidedGeometry::render(picture, instruction->size(), instruction->outputSize());
            }
            std::lock_guard guard(state.lock);
            // Given back only if the design has not changed meanwhile; otherwise, or when drawing
            // throws, the renderer is destroyed with `live`.
            if (live.revision == state.liveOverlayRevision)
                state.idleOverlays.push_back(std::move(live));
        }

        if (!drawn) {
            // A guided frame with live overlays arrives here without having been tagged above.
            VideoPreviewColor::tag(buffer);
            writeFrame(picture, buffer);
        }
        {
            std::lock_guard guard(state.lock);
            if (state.generation == job.generation && instruction->cacheForInteraction()) {
                QList<VideoFrameSnapshot>& cached = state.snapshots;
                // A frame made again at the same time replaces its older snapshot and moves to the
                // end of the list.
                cached.removeIf([t](const VideoFrameSnapshot& s) { return std::abs(s.time - t) < 1e-4; });
                cached.append(std::move(snapshot));
                const auto bytes = [&] {
                    qint64 total = 0;
                    for (const VideoFrameSnapshot& s : cached)
                        total += s.byteCost();
                    return total;
                };
                // Drops the earliest cached, not the earliest in time. With 40 MiB each, a third
                // snapshot passes the 96 MiB limit and the first goes. The newest stays even if it
                // alone is over the limit.
                while (cached.size() > maximumSnapshots || (cached.size() >= 2 && bytes() > maximumSnapshotBytes))
                    cached.removeFirst();
            }
        }
        // Comes after caching, so whoever hears of the frame can already find its snapshot, and
        // after the lock is released, since the completion takes a lock of its own.
        request.finish(std::move(buffer));
    } catch (const UserFacingError& error) {
        request.finishWithError(error.message());
    } catch (const std::exception& error) {
        request.finishWithError(QString::fromUtf8(error.what()));
    }
}
