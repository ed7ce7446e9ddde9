/*
 * Builds player items and frames for tests that need known video output. itemWith wraps a
 * composition in an item whose video composition makes the requested compositor, and
 * CopyingCompositor answers each request by copying the track its instruction names. solidFrame
 * skips the player and fills a buffer directly.
 */
#pragma once

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MediaPixelBuffer.h"
#include "platform/media/MediaPlayerItem.h"
#include "platform/media/MediaVideoComposition.h"
#include "platform/media/VideoCompositing.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include "render/compositor/VideoFrameCompositor.h"

#include "support/EventLoopWait.h"
#include "support/TrackInstruction.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

namespace PlayerSurfaceFixtures {

// Copies the source frame into the output frame: a compositor that is not the application's.
class CopyingCompositor : public VideoCompositing {
public:
    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override { return {}; }
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override
    {
        return {{MediaPixelFormat::bgra}};
    }
    void renderContextChanged(std::shared_ptr<VideoRenderContext>) override {}
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override
    {
        // The cast is unchecked, so this compositor may only be used with TrackInstruction
        // instructions, as itemWith supplies.
        const auto* instruction = static_cast<const TrackInstruction*>(request->instruction().get());
        MediaPixelBuffer buffer = request->renderContext()->newPixelBuffer();
        if (const auto source = request->sourceFrame(instruction->trackID()))
            buffer.copyFrom(*source);
        else
            buffer.fillBlack();
        // Reached with or without a source frame, so a missing one yields black instead of a
        // request left waiting.
        request->finish(buffer);
    }
    void cancelAllPendingRequests() override {}
};

// `none` means an item with no video composition at all, not one with an empty compositor.
enum class CompositorKind { none, other, application };

// An item over `composition` (one video track `track` of `seconds`) whose compositor is of `kind`.
inline std::shared_ptr<MediaPlayerItem> itemWith(CompositorKind kind, const MediaComposition& composition,
                                                 qint32 track = 1, double seconds = 1, QSize size = {160, 90})
{
    // The track, duration and size arguments have no effect in this case.
    if (kind == CompositorKind::none)
        return std::make_shared<MediaPlayerItem>(composition);
    auto video = std::make_shared<MediaVideoComposition>();
    video->renderSize = size;
    // One thirtieth of a second per frame.
    video->frameDuration = MediaTime{MediaTime::timescale / 30};
    // A single instruction runs from zero for `seconds`, so that value should cover the
    // composition's length.
    video->instructions = {
        std::make_shared<TrackInstruction>(MediaTimeRange{{}, MediaTime::fromSeconds(seconds)}, track)};
    if (kind == CompositorKind::other)
        video->customVideoCompositor = [] { return std::make_shared<CopyingCompositor>(); };
    else
        video->customVideoCompositor = [] { return std::make_shared<VideoFrameCompositor>(); };
    return std::make_shared<MediaPlayerItem>(composition, video);
}

// An opaque BGRA frame of `size`, every pixel `colour`.
inline MediaCompositedFrame solidFrame(QSize size, QRgb colour)
{
    MediaCompositedFrame frame;
    frame.buffer = MediaPixelBuffer::create(size, MediaPixelFormat::bgra, {});
    for (int y = 0; y < size.height(); ++y) {
        // Rows are stepped by bytesPerLine because they may be padded beyond the width. On
        // little-endian machines a QRgb lies in memory as blue, green, red, alpha, which matches
        // the buffer's format.
        auto* row = reinterpret_cast<QRgb*>(frame.buffer.mutablePlane(0) + qsizetype(y) * frame.buffer.bytesPerLine(0));
        // Alpha is copied as given, so the frame is opaque only if `colour` is.
        std::fill(row, row + size.width(), colour);
    }
    return frame;
}

} // namespace PlayerSurfaceFixtures
