#pragma once

#include "render/compositor/VideoFrameSnapshot.h"

#include "platform/media/VideoCompositing.h"

#include "model/VideoDesign.h"

#include "base/Geometry.h"

#include <QList>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class VideoCompositionRequest;
class VideoRenderContext;

// The custom compositor of every video composition of a render plan: one instance per player item
// or reader output. Each request is answered on the serial queue "com.vellumtide.video.frames":
// the layers' sources are gathered (composition frames, frozen images, RED frames decoded at the
// size the viewer needs), the frame is composed through VideoFrameSnapshot, the live overlays are
// drawn, a guided canvas is cut to the output, and the result is written into a tagged buffer of
// the render context. Recent preview frames stay as snapshots for the editor.
class VideoFrameCompositor final : public VideoCompositing {
public:
    static constexpr int maximumSnapshots = 12;
    static constexpr qint64 maximumSnapshotBytes = 100663296;

    // `framesAtOnce`: requests composed side by side, each on a thread of its own (the short way
    // keeps a frame on one thread).
    explicit VideoFrameCompositor(int framesAtOnce = 1);
    // Waits for the queued frames.
    ~VideoFrameCompositor() override;
    VideoFrameCompositor(const VideoFrameCompositor&) = delete;
    VideoFrameCompositor& operator=(const VideoFrameCompositor&) = delete;

    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override;
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override;
    void renderContextChanged(std::shared_ptr<VideoRenderContext> context) override;
    // Returns at once; the frame is made on the queue.
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override;
    // Every request started earlier is stale: one still gathering its layers ends cancelled, one
    // already composed delivers its frame but is not cached.
    void cancelAllPendingRequests() override;

    // From the editor.
    void setViewportPixels(Geometry::Size size);
    void setScrubbing(bool scrubbing);
    // The project whose titles and graphics are drawn live over every frame; none stops them.
    void setPlaybackOverlays(std::optional<VideoDesign> design);
    std::optional<VideoDesign> playbackOverlays() const;
    // A cached frame within 0.04 s of `seconds`, or a sourceless one at `seconds` from a cached
    // slice made only of RED and frozen layers.
    std::optional<VideoFrameSnapshot> snapshot(double seconds) const;
    // Cached snapshots, oldest first.
    QList<VideoFrameSnapshot> snapshots() const;

    // The RED decode divisor of a preview: just fine enough for the viewer at this zoom, never
    // finer than `baseline`, and 8 or coarser while scrubbing.
    static int previewDecodeDivisor(qint64 sourceEdge, int baseline, Geometry::Size viewport, double zoom,
                                    bool scrubbing);
    // The layer's source placed on the canvas with its effects and opacity.
    static FrameImage layerImage(const FrameImage& source, const VideoFrameLayer& layer, const VideoDesign& design,
                                 Geometry::Size size, double seconds);

    // For tests: called on the queue after each layer's source is gathered, with its index; set
    // once the frames queued before it are done.
    void setLayerObserver(std::function<void(qsizetype)> observer);

private:
    struct State;
    struct Job;
    void run(const Job& job);

    std::shared_ptr<State> m_state;
    QThreadPool m_queue;
};
