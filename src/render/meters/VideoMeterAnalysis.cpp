/*
 * Turns a preview's sound into level envelopes, first for the master mix and then for each
 * timeline track if there is a channel composition. Several composition tracks can belong to one
 * timeline track, so each group is decoded together in a pass of its own. An error or a stop in
 * one pass discards the whole result.
 */
#include "VideoMeterAnalysis.h"

#include "platform/media/MediaComposition.h"

#include "base/Cancellation.h"

#include <QSet>

VideoMeterAnalysis VideoMeterAnalysis::read(const VideoMeterSource& source, std::stop_token stop)
{
    VideoMeterAnalysis analysis;
    const MediaComposition empty;
    const MediaComposition& asset = source.asset ? *source.asset : empty;
    analysis.master = VideoMeterEnvelope::read(asset, asset.trackIDs(MediaTrackKind::audio), source.mix ? *source.mix : MediaAudioMix{},
                                               source.duration, stop);
    if (!source.channels)
        return analysis;

    const QList<qint32> channelTracks = source.channels->trackIDs(MediaTrackKind::audio);
    // The set folds lanes that share a timeline track into one entry, so each track is read once.
    QSet<QUuid> timelineTracks;
    for (const auto& lane : source.lanes)
        timelineTracks.insert(lane.first);
    for (const QUuid& timelineTrack : timelineTracks) {
        // A group without tracks returns from its read before any stop check, so the check is made
        // here too.
        Cancellation::check(stop);
        const auto belongs = [&](qint32 trackID) {
            const auto lane = source.lanes.constFind(trackID);
            return lane != source.lanes.cend() && lane->first == timelineTrack;
        };
        QList<qint32> tracks;
        for (qint32 id : channelTracks) {
            if (belongs(id))
                tracks.append(id);
        }
        // Only this group's parameters go in, since the mix has to match the tracks that are read.
        MediaAudioMix mix;
        for (const MediaAudioMixInputParameters& parameters : source.parameters) {
            if (belongs(parameters.trackID()))
                mix.inputParameters.append(parameters);
        }
        analysis.channels.insert(timelineTrack,
                                 VideoMeterEnvelope::read(*source.channels, tracks, mix, source.duration, stop));
    }
    return analysis;
}
