/*
 * Drives one input through probing, sound reading, frame reading and still extraction, all from
 * the same file. A failed probe ends the run, while later stages catch their own MediaError, so
 * one failing does not keep the next from being tried.
 */
#include "FuzzTarget.h"

#include "base/MediaTime.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaImageGenerator.h"
#include "platform/media/MediaVideoReader.h"

#include <QDir>

#include <algorithm>

// A media file as the import probes it, then a few blocks of its sound and a few of its frames as
// preview and export read them, and a still as thumbnails and covers take it.
VT_FUZZ_TARGET(media)
{
    const QString path = QDir(FuzzTarget::freshFolder(QStringLiteral("media"))).filePath(QStringLiteral("input.mp4"));
    FuzzTarget::writeFile(path, data);
    MediaAssetInfo info;
    try {
        info = MediaAsset::probe(path);
    } catch (const MediaError&) {
        return;
    }
    info.size();
    info.rotation();
    info.audioStart();

    const QList<MediaTrackInfo> audioTracks = info.audioTracks();
    for (int position = 0; position < std::min<int>(int(audioTracks.size()), 2); ++position) {
        try {
            MediaAudioReader reader(path);
            if (!reader.selectTrack(position, 2))
                continue;
            MediaAudioBuffer buffer;
            // The reading happens in the condition: at most eight blocks, fewer when read returns
            // false.
            for (int block = 0; block < 8 && reader.read(buffer); ++block) {
            }
            // Reads once more after a jump, so that repositioning is covered too.
            if (reader.seek(24'000))
                reader.read(buffer);
        } catch (const MediaError&) {
        }
    }

    const QList<MediaTrackInfo> videoTracks = info.videoTracks();
    if (videoTracks.isEmpty())
        return;
    const MediaTrackInfo& track = videoTracks.constFirst();
    try {
        MediaVideoReader reader(path, 0, MediaVideoThreading::sequential(1));
        // A track whose end does not lie after its start is treated as one second long.
        const double end = track.end() > track.start ? track.end() : track.start + 1;
        // For a track from 0 to 2 the times are 0, 1, 0.05 and 0, so the reader must go backwards
        // as well as forwards.
        for (const double at : {track.start, (track.start + end) / 2, track.start + 0.05, track.start})
            reader.frame(MediaTime::fromSeconds(at));
    } catch (const MediaError&) {
    }
    try {
        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = true;
        options.maximumSize = Geometry::Size{160, 160};
        MediaImageGenerator(path, options).copyQImage(MediaTime::fromSeconds(track.start));
    } catch (const MediaError&) {
    }
}
