#pragma once

#include "MediaCompositionTrack.h"

#include <QList>

#include <memory>
#include <vector>

// An edit of media files: audio and video tracks with 32-bit track ids, each a list of segments
// mapping source ranges of files onto the composition's timeline (MediaCompositionTrack).
// Shared by pointer while it is built; readers and players work on an immutable snapshot from
// copy(), so later edits never reach a reading in progress. Not thread safe while edited.
class MediaComposition {
public:
    MediaComposition() = default;
    MediaComposition(const MediaComposition&) = delete;
    MediaComposition& operator=(const MediaComposition&) = delete;

    static std::shared_ptr<MediaComposition> create() { return std::make_shared<MediaComposition>(); }
    // A deep, immutable copy of the composition as it stands.
    std::shared_ptr<const MediaComposition> copy() const;

    // Adds an empty track of kind audio or video. `preferredID` 0 lets the composition choose a
    // free positive id; an id in use, a negative id or another kind is refused with no track.
    // The track lives as long as the composition (or until removeTrack).
    MediaCompositionTrack* addTrack(MediaTrackKind kind, qint32 preferredID = 0);
    MediaCompositionTrack* track(qint32 trackID);
    const MediaCompositionTrack* track(qint32 trackID) const;
    // Tracks in the order they were added.
    QList<MediaCompositionTrack*> tracks(MediaTrackKind kind);
    QList<const MediaCompositionTrack*> tracks(MediaTrackKind kind) const;
    QList<const MediaCompositionTrack*> tracks() const;
    // The ids of the tracks of a kind, in the order they were added.
    QList<qint32> trackIDs(MediaTrackKind kind) const;
    // False when no track has the id.
    bool removeTrack(qint32 trackID);

    // The end of the longest track.
    MediaTime duration() const;

    // The same edit on every track. An empty range at or after a track's end extends that track
    // to the range's end, so inserting at the composition's end lengthens every track to it.
    void insertEmptyTimeRange(const MediaTimeRange& range);
    void removeTimeRange(const MediaTimeRange& range);

private:
    std::vector<std::unique_ptr<MediaCompositionTrack>> m_tracks;
};
