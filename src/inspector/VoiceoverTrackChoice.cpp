/*
 * Lists the audio tracks a take can go onto, behind a first item without a track that also answers
 * lookups with no match.
 */
#include "inspector/VoiceoverTrackChoice.h"

#include "model/VideoDesign.h"

QList<VoiceoverTrackChoice> VoiceoverTrackChoice::all(const VideoDesign& design)
{
    QList<VoiceoverTrackChoice> choices{{std::nullopt, QStringLiteral("New voiceover track")}};
    for (const VideoTimelineTrack& track : design.tracks)
        if (track.kind == VideoTrackKind::audio)
            choices.append({track.id, track.name});
    return choices;
}

int VoiceoverTrackChoice::indexOf(const QList<VoiceoverTrackChoice>& choices, const std::optional<QUuid>& trackID)
{
    for (qsizetype index = 0; index < choices.size(); ++index)
        if (choices[index].trackID == trackID)
            return int(index);
    // all() puts the item without a track at index 0.
    return 0;
}
