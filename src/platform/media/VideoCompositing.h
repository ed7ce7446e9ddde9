#pragma once

#include "MediaVideoFrame.h"

#include <QList>

#include <memory>

class VideoCompositionRequest;
class VideoRenderContext;

// Pixel layouts a party accepts; an empty list accepts every layout.
struct MediaPixelBufferAttributes {
    QList<MediaPixelFormat> pixelFormats;

    bool operator==(const MediaPixelBufferAttributes&) const = default;

    bool accepts(MediaPixelFormat format) const { return pixelFormats.isEmpty() || pixelFormats.contains(format); }
};

// A custom video compositor. The reader (or a player) makes one instance per output from the
// video composition's factory and drives it from its own threads:
//   1. renderContextChanged with the context whose buffers the compositor composes into, before
//      the first request and whenever the output's size or layout changes;
//   2. startRequest once per output frame, in time order, with several requests in flight; it must
//      return at once and finish the request later, from any thread, with exactly one of its
//      finishing calls (see VideoCompositionRequest). Requests may finish in any order; the reader
//      hands the frames out in time order;
//   3. cancelAllPendingRequests when reading stops: requests not yet composed should end with
//      finishCancelled soon.
// Every member may be called from several threads; the compositor serialises its own work.
class VideoCompositing {
public:
    virtual ~VideoCompositing() = default;

    // The layouts the compositor can read source frames in. A decoded frame in another layout is
    // converted once to the first listed layout before it reaches sourceFrame().
    virtual MediaPixelBufferAttributes sourcePixelBufferAttributes() const = 0;
    // The layouts the compositor can compose into. Reading fails when the output asks for
    // another.
    virtual MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const = 0;
    virtual void renderContextChanged(std::shared_ptr<VideoRenderContext> context) = 0;
    virtual void startRequest(std::shared_ptr<VideoCompositionRequest> request) = 0;
    virtual void cancelAllPendingRequests() = 0;
};
