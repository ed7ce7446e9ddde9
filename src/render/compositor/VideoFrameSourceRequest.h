#pragma once

#include "model/VideoMediaReference.h"

#include "platform/image/FrameImage.h"

// One source frame named by media file and time, decoded only when asked.
struct VideoFrameSourceRequest {
    VideoMediaReference media;
    double seconds = 0; // in the file's own timeline

    bool operator==(const VideoFrameSourceRequest&) const = default;

    // The exact frame at `seconds` in the file's stored orientation, at most 1920 pixels on its
    // longer edge. Throws the resolver's VideoEditorError for missing media and the decoder's
    // MediaError for a frame that cannot be decoded.
    FrameImage image() const;
};
