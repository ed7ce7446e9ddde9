#pragma once

#include "base/Geometry.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

class MediaInput;

enum class MediaTrackKind { audio, video, other };

// One track of a media file as the probe sees it. Times are asset seconds; the track's time
// range is start to end().
struct MediaTrackInfo {
    MediaTrackKind kind = MediaTrackKind::other;
    int streamIndex = 0;     // position among all streams of the container
    double start = 0;        // presentation time of the first sample
    double duration = 0;     // 0 when the container does not say
    int channels = 0;        // audio: channel count (0 when the stream gives none)
    int sampleRate = 0;      // audio
    Geometry::Size size;     // video: natural size, the picture before its preferred transform (pixel aspect applied)
    double pixelAspect = 1;  // video: width over height of a stored pixel (the sample aspect ratio), 1 for square
    double rotation = 0;     // video: degrees clockwise to turn the picture for display, in [-180, 180)
    double frameRate = 0;    // video: nominal frames per second, 0 when unknown
    // Video: the display matrix of the file, in top-left pixel coordinates (y down), mapping the
    // natural picture onto its upright display; rotation and mirroring only, moved so that the
    // upright picture starts at (0, 0).
    Geometry::AffineTransform preferredTransform;

    bool operator==(const MediaTrackInfo&) const = default;

    double end() const { return start + duration; }
    // Video: the natural size after the preferred transform (a quarter turn swaps the sides).
    Geometry::Size uprightSize() const;
};

// What a media file holds.
struct MediaAssetInfo {
    double duration = 0;          // seconds from the asset's time 0 to its end
    QList<MediaTrackInfo> tracks; // container order

    bool operator==(const MediaAssetInfo&) const = default;

    // Audio tracks in container order; their positions are the audio track indexes used by
    // the readers.
    QList<MediaTrackInfo> audioTracks() const;
    QList<MediaTrackInfo> videoTracks() const;

    // Of the first video track.
    std::optional<Geometry::Size> size() const;
    double rotation() const;
    // Start of the first audio track, absent without audio.
    std::optional<double> audioStart() const;
};

namespace MediaAsset {
// Reads the tracks and timing of a local media file. Throws MediaError when it is not media, when
// a sound or picture stream is outside MediaStreamLimits::streamAllowed, or when `stop` (when
// given) reads true before reading ends.
MediaAssetInfo probe(const QString& path, const std::atomic<bool>* stop = nullptr);
// The track of stream `streamIndex` of an open input.
MediaTrackInfo track(const MediaInput& input, int streamIndex);
}
