#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct VideoDesign;

// One item of the voiceover sheet's "Record onto" picker: an audio track of the project, or none
// for a new voiceover track.
struct VoiceoverTrackChoice {
    std::optional<QUuid> trackID;
    QString name;

    bool operator==(const VoiceoverTrackChoice&) const = default;

    // "New voiceover track", then the project's audio tracks in its track order.
    static QList<VoiceoverTrackChoice> all(const VideoDesign& design);
    // The index of the item of `trackID`; a track that is gone (or not audio) reads as the new
    // track, where addAudio would put the take.
    static int indexOf(const QList<VoiceoverTrackChoice>& choices, const std::optional<QUuid>& trackID);
};
