#pragma once

#include "model/VideoAspect.h"
#include "model/VideoQuality.h"

#include "base/StoredJson.h"

// The output settings of one destination.
struct VideoProfileSettings {
    VideoAspect aspect = VideoAspect::portrait;
    int shortEdge = 1080; // pixels; supported 720, 1080, 2160
    int fps = 30;         // supported 24, 30, 60
    VideoQuality quality = VideoQuality::high;

    bool operator==(const VideoProfileSettings&) const = default;

    int width() const;
    int height() const;
    // "<width>x<height>-<fps>-<quality>-h264"
    QString key() const;
    // Average video bit rate in bits per second.
    qint64 bitrate() const;
    // Throws VideoEditorError unless the short edge and frame rate are supported.
    void validated() const;

    static VideoProfileSettings fromJson(const JsonReader& reader);
    Json toJson() const;
};
