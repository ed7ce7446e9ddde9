#pragma once

#include "MediaVideoReader.h"

#include "base/Geometry.h"
#include "base/MediaTime.h"
#include "platform/image/FrameImage.h"

#include <QImage>
#include <QString>

#include <optional>
#include <stop_token>

struct MediaImageGeneratorOptions {
    // Turn and mirror the picture upright as the track's preferred transform says (quarter turns;
    // another angle counts as the nearest quarter turn).
    bool appliesPreferredTransform = false;
    // Fit the picture inside this size, keeping its aspect and never enlarging it (after the
    // transform when it is applied).
    std::optional<Geometry::Size> maximumSize;
    // The window around the asked time from which a frame may answer. Zero on both sides asks for
    // the exact frame; a wider window lets the generator answer the cheapest frame inside it.
    MediaTime toleranceBefore;
    MediaTime toleranceAfter;
};

// Copies single frames of the first video track of a local media file as images, at the track's
// natural size (pixel aspect applied) unless bounded. Decodes with few slice threads, for the
// shortest wait per frame. One thread at a time.
class MediaImageGenerator {
public:
    // Throws MediaError naming the file when it cannot be opened or has no readable video.
    explicit MediaImageGenerator(const QString& path, MediaImageGeneratorOptions options = {});

    const MediaImageGeneratorOptions& options() const { return m_options; }
    const MediaTrackInfo& track() const { return m_reader.track(); }

    // The frame at `time` in linear light (the image layer's frame, extent at the origin).
    // `actualTime`, when given, receives the presentation time of the frame used. Throws MediaError
    // naming the file when `time` is at or past the track's end or the frame cannot be decoded.
    FrameImage copyImage(MediaTime time, MediaTime* actualTime = nullptr);
    // The same as 8-bit premultiplied BGRA, for thumbnails and covers. A requested stop ends the
    // decoding between two frames with CancellationError.
    QImage copyQImage(MediaTime time, MediaTime* actualTime = nullptr, std::stop_token stop = {});

    // The pixel size of the images copied from a frame of the given stored size.
    QSize outputSize(int frameWidth, int frameHeight) const;

private:
    MediaVideoFrame frameAt(MediaTime time, MediaTime* actualTime, std::stop_token stop = {});
    // Rounded quarter-turn form of the preferred transform, or the identity when not applied.
    Geometry::AffineTransform orientation() const;

    MediaImageGeneratorOptions m_options;
    MediaVideoReader m_reader;
};
