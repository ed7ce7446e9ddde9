#pragma once

#include "render/compositor/VideoFrameInstruction.h"
#include "render/compositor/VideoFrameSourceRequest.h"

#include "red/REDFrame.h"

#include "model/VideoDesign.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelRect.h"
#include "platform/media/MediaVideoFrame.h"

#include <QMap>
#include <QtGlobal>

#include <memory>

// The inputs of one composed frame: the instruction of its slice, the timeline time and the
// decoded source image of every video layer, keyed by the layer's track id. Composing it redraws
// the frame without decoding media again; image() is the composition rule of every preview and
// export frame. A value; the instruction is shared and never changed here.
struct VideoFrameSnapshot {
    double time = 0;
    std::shared_ptr<const VideoFrameInstruction> instruction;
    QMap<qint32, FrameImage> sources;
    QMap<qint32, VideoFrameSourceRequest> requests; // still frames not decoded yet
    // Decoded frames not converted yet: a frame converts only the part of them it shows.
    QMap<qint32, MediaVideoFrame> frames = {};

    // 8 bytes for every pixel of every source's extent (a decoded frame's counts whole).
    qint64 byteCost() const;

    // The frame at the canvas size: black, the layers in runs of one track (each run with its
    // track's effects, the project colour controls, the track opacity and blend mode), the look,
    // live graphics, the slice's graphic images, titles and the master effects, cropped to the
    // canvas. Throws VideoEditorError "A cached video layer is unavailable." for a layer with no
    // source, "Track opacity must be between 0 and 100%." and "The overlay effect could not be
    // rendered."; the errors of the steps pass unchanged.
    FrameImage image() const;
    // The same frame over only `area` of the canvas (the extent of the result); what lies outside
    // is not drawn. Effects that read neighbouring pixels see only what lies inside it.
    FrameImage image(const PixelRect& area) const;
    // The frame cut and scaled to the instruction's output size when it has a guided canvas.
    FrameImage outputImage() const;

    // A copy with a source for every layer, no requests and no unconverted frames: the frozen
    // image, the decoded RED frame, the converted frame or the decoded request. Throws "A cached
    // video layer is unavailable." for a layer with none of them; decoding errors pass unchanged.
    VideoFrameSnapshot materialized() const;
    // A copy whose clip layers take their framing for the instruction's output from `design`
    // (every framing kept when `design` lacks that output), with no requests. Never fails.
    VideoFrameSnapshot replacingFraming(const VideoDesign& design) const;

    // A decoded RED frame (ITU-R 709 values) in linear light, opaque, extent at the origin.
    static FrameImage redImage(const REDFrame& frame);
};
