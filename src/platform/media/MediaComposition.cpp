/*
 * Holds a composition's tracks in the order they were added, each owned through a pointer, and
 * finds them by walking that list. Edits and time questions are passed on to the tracks, which
 * know their own segments, while this code picks ids and combines the answers. A snapshot clones
 * the tracks, so nothing is shared between it and the composition still being edited.
 */
#include "MediaComposition.h"

#include <limits>

std::shared_ptr<const MediaComposition> MediaComposition::copy() const
{
    auto result = std::make_shared<MediaComposition>();
    for (const auto& track : m_tracks)
        result->m_tracks.push_back(std::make_unique<MediaCompositionTrack>(*track));
    return result;
}

MediaCompositionTrack* MediaComposition::addTrack(MediaTrackKind kind, qint32 preferredID)
{
    if (kind == MediaTrackKind::other || preferredID < 0 || (preferredID != 0 && track(preferredID)))
        return nullptr;
    qint32 id = preferredID;
    if (id == 0) {
        qint32 highest = 0;
        for (const auto& existing : m_tracks)
            highest = std::max(highest, existing->trackID());
        if (highest < std::numeric_limits<qint32>::max()) {
            // Gaps are not filled while a larger id is left: with ids 1 and 7 in use the new track
            // gets 8. Only once the largest 32-bit value is taken does the search below start from
            // 1, so 1, 2 and 2147483647 give 3.
            id = highest + 1;
        } else {
            // Every id up to the largest is taken only when there are that many tracks.
            for (id = 1; track(id); ++id) {
            }
        }
    }
    m_tracks.push_back(std::make_unique<MediaCompositionTrack>(id, kind));
    // The pointer stays valid as more tracks are added, because the vector moves only its
    // unique_ptrs and not the tracks.
    return m_tracks.back().get();
}

MediaCompositionTrack* MediaComposition::track(qint32 trackID)
{
    for (const auto& existing : m_tracks) {
        if (existing->trackID() == trackID)
            return existing.get();
    }
    return nullptr;
}

const MediaCompositionTrack* MediaComposition::track(qint32 trackID) const
{
    // Casting const away is sound here because the lookup it calls changes nothing.
    return const_cast<MediaComposition*>(this)->track(trackID);
}

QList<MediaCompositionTrack*> MediaComposition::tracks(MediaTrackKind kind)
{
    QList<MediaCompositionTrack*> result;
    for (const auto& existing : m_tracks) {
        if (existing->kind() == kind)
            result.append(existing.get());
    }
    return result;
}

QList<const MediaCompositionTrack*> MediaComposition::tracks(MediaTrackKind kind) const
{
    QList<const MediaCompositionTrack*> result;
    for (MediaCompositionTrack* existing : const_cast<MediaComposition*>(this)->tracks(kind))
        result.append(existing);
    return result;
}

QList<qint32> MediaComposition::trackIDs(MediaTrackKind kind) const
{
    QList<qint32> ids;
    for (const MediaCompositionTrack* track : tracks(kind))
        ids.append(track->trackID());
    return ids;
}

QList<const MediaCompositionTrack*> MediaComposition::tracks() const
{
    QList<const MediaCompositionTrack*> result;
    for (const auto& existing : m_tracks)
        result.append(existing.get());
    return result;
}

bool MediaComposition::removeTrack(qint32 trackID)
{
    // Pointers handed out earlier for this track dangle after this.
    return std::erase_if(m_tracks, [&](const auto& existing) { return existing->trackID() == trackID; }) > 0;
}

MediaTime MediaComposition::duration() const
{
    MediaTime result;
    for (const auto& existing : m_tracks)
        result = std::max(result, existing->end());
    return result;
}

void MediaComposition::insertEmptyTimeRange(const MediaTimeRange& range)
{
    for (const auto& existing : m_tracks)
        existing->insertEmptyTimeRange(range);
}

void MediaComposition::removeTimeRange(const MediaTimeRange& range)
{
    // Each track clips the range to its own length: cutting 80 to 120 from tracks ending at 100
    // and 200 leaves them ending at 80 and 160.
    for (const auto& existing : m_tracks)
        existing->removeTimeRange(range);
}
