/*
 * Turns the streams of an opened container into MediaTrackInfo records and answers simple
 * questions about the resulting list. probe() opens the input and checks a stream against the
 * limits before track() describes it, so a refused stream ends the probe without being described.
 * track() takes timing, audio layout and picture geometry from libavformat's stream data; the
 * MediaAssetInfo lookups then work on the stored list and touch no file.
 */
#include "MediaAsset.h"

#include "MediaInput.h"
#include "MediaStreamLimits.h"

#include "base/Numeric.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>

namespace {

QList<MediaTrackInfo> tracksOfKind(const QList<MediaTrackInfo>& tracks, MediaTrackKind kind)
{
    QList<MediaTrackInfo> result;
    for (const MediaTrackInfo& track : tracks) {
        if (track.kind == kind)
            result.append(track);
    }
    return result;
}

// The rotation and mirroring of a display matrix (16.16 fixed point, y down), placed so that the
// transformed picture starts at the origin.
Geometry::AffineTransform orientation(const int32_t* matrix, Geometry::Size size)
{
    const auto part = [](int32_t value) { return double(value) / 65536.0; };
    // Takes only the turning and mirroring part. Entries 2, 5 and 8 of the matrix are its
    // perspective column and 6 and 7 its translation, which is worked out anew below.
    Geometry::AffineTransform transform{part(matrix[0]), part(matrix[1]), part(matrix[3]), part(matrix[4]), 0, 0};
    // A matrix without an inverse would flatten the picture to a line or a point, so it is
    // replaced by a default transform.
    if (!std::isfinite(transform.determinant()) || transform.determinant() == 0)
        return {};
    // When a quarter turn puts a 1920x1080 picture at x from -1080 to 0, minX is -1080 and tx
    // becomes 1080, which moves it back to x = 0.
    const Geometry::Rect placed = transform.apply(Geometry::Rect{{0, 0}, size});
    transform.tx = -placed.minX();
    transform.ty = -placed.minY();
    return transform;
}

} // namespace

Geometry::Size MediaTrackInfo::uprightSize() const
{
    return preferredTransform.apply(Geometry::Rect{{0, 0}, size}).size;
}

namespace MediaAsset {

MediaTrackInfo track(const MediaInput& input, int index)
{
    AVStream* stream = input.context()->streams[index];
    const AVCodecParameters* parameters = stream->codecpar;

    MediaTrackInfo track;
    track.streamIndex = index;
    if (stream->start_time != AV_NOPTS_VALUE)
        track.start = input.streamSeconds(stream, stream->start_time);
    // An unknown duration stays 0, which the video case below replaces. For example, 180000 ticks
    // of 1/90000 s make 2 s.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        track.duration = double(stream->duration) * av_q2d(stream->time_base);

    switch (parameters->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        track.kind = MediaTrackKind::audio;
        track.channels = parameters->ch_layout.nb_channels;
        track.sampleRate = parameters->sample_rate;
        break;
    case AVMEDIA_TYPE_VIDEO: {
        // Leaves the kind at other, so videoTracks(), size() and rotation() pass over the stream.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            break; // cover art, not a picture track
        track.kind = MediaTrackKind::video;
        // The container's ratio where it gives one, else the stream's, as players take it. A ratio
        // beyond 8:1 either way is taken for damage: square pixels.
        const AVRational aspect = av_guess_sample_aspect_ratio(input.context(), stream, nullptr);
        if (aspect.num > 0 && aspect.den > 0 && av_q2d(aspect) >= 0.125 && av_q2d(aspect) <= 8)
            track.pixelAspect = av_q2d(aspect);
        // Only the width is scaled: 1440x1080 with a pixel aspect of 4:3 becomes 1920x1080.
        track.size = {parameters->width * track.pixelAspect, double(parameters->height)};
        if (const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
            const auto* matrix = reinterpret_cast<const int32_t*>(data);
            // FFmpeg reports counterclockwise degrees, and NaN for a matrix it cannot read a turn
            // from; the sign is flipped for the clockwise field, so -90 is stored as 90.
            const double counterClockwise = av_display_rotation_get(matrix);
            if (std::isfinite(counterClockwise))
                track.rotation = Numeric::wrapAngle(-counterClockwise);
            track.preferredTransform = orientation(matrix, track.size);
        }
        // A picture track without a duration of its own lasts to the end of the asset.
        if (track.duration <= 0)
            track.duration = std::max(input.duration() - track.start, 0.0);
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            track.frameRate = av_q2d(stream->avg_frame_rate);
        break;
    }
    default:
        break;
    }
    return track;
}

} // namespace MediaAsset

QList<MediaTrackInfo> MediaAssetInfo::audioTracks() const
{
    return tracksOfKind(tracks, MediaTrackKind::audio);
}

QList<MediaTrackInfo> MediaAssetInfo::videoTracks() const
{
    return tracksOfKind(tracks, MediaTrackKind::video);
}

std::optional<Geometry::Size> MediaAssetInfo::size() const
{
    for (const MediaTrackInfo& track : tracks) {
        // The size before the preferred transform; uprightSize() of the track gives the sides as
        // displayed.
        if (track.kind == MediaTrackKind::video)
            return track.size;
    }
    return std::nullopt;
}

double MediaAssetInfo::rotation() const
{
    for (const MediaTrackInfo& track : tracks) {
        if (track.kind == MediaTrackKind::video)
            return track.rotation;
    }
    return 0;
}

std::optional<double> MediaAssetInfo::audioStart() const
{
    for (const MediaTrackInfo& track : tracks) {
        if (track.kind == MediaTrackKind::audio)
            return track.start;
    }
    return std::nullopt;
}

namespace MediaAsset {

MediaAssetInfo probe(const QString& path, const std::atomic<bool>* stop)
{
    const MediaInput input(path, stop);
    MediaAssetInfo info;
    info.duration = input.duration();
    for (unsigned i = 0; i < input.context()->nb_streams; ++i) {
        MediaStreamLimits::check(input, int(i));
        // A stream of any kind is appended, so a track's position in the list equals its
        // streamIndex.
        info.tracks.append(track(input, int(i)));
    }
    return info;
}

} // namespace MediaAsset
