/*
 * Hides, shows, empties and reorders whole tracks by editing the design in place. A key is looked
 * up among the media tracks by id text first; one that matches none counts as an overlay track,
 * whose hidden state is its presence in hiddenOverlayTracks. Reading and toggling visibility share
 * that lookup, so both agree on what a key means.
 */
#include "timeline/VideoTimelineTracks.h"

#include "base/StoredJson.h"

#include <algorithm>

namespace VideoTimelineEditing {

namespace {

const QString graphicsKey = QStringLiteral("graphics");

// Position of the first media track whose id text is the key, or -1.
qsizetype mediaTrackIndex(const QString& key, const VideoDesign& design)
{
    for (qsizetype i = 0; i < design.tracks.size(); ++i) {
        if (StoredJson::uuidText(design.tracks[i].id) == key)
            return i;
    }
    return -1;
}

qsizetype trackIndex(const QUuid& id, const VideoDesign& design)
{
    for (qsizetype i = 0; i < design.tracks.size(); ++i) {
        if (design.tracks[i].id == id)
            return i;
    }
    return -1;
}

bool isHidden(const QString& key, const VideoDesign& design)
{
    const qsizetype index = mediaTrackIndex(key, design);
    if (index < 0)
        return design.hiddenOverlayTracks.contains(key);
    const VideoTimelineTrack& track = design.tracks[index];
    return track.kind == VideoTrackKind::audio ? track.muted : track.hidden;
}

} // namespace

void toggleTrackVisibility(const QSet<QString>& keys, VideoDesign& design)
{
    if (keys.isEmpty())
        return;
    // Decided once, before the first change, so a mixed set ends up uniform: with one track hidden
    // and one shown, both become hidden, and the next toggle shows both.
    const bool hide = std::any_of(keys.cbegin(), keys.cend(),
                                  [&](const QString& key) { return !isHidden(key, design); });
    for (const QString& key : keys) {
        const qsizetype index = mediaTrackIndex(key, design);
        if (index >= 0) {
            VideoTimelineTrack& track = design.tracks[index];
            (track.kind == VideoTrackKind::audio ? track.muted : track.hidden) = hide;
        } else if (hide) {
            design.hiddenOverlayTracks.insert(key);
        } else {
            design.hiddenOverlayTracks.remove(key);
        }
    }
}

void deleteGraphicsTrack(VideoDesign& design)
{
    design.graphics.clear();
    design.graphicsTrackEffects.reset();
    design.hiddenOverlayTracks.remove(graphicsKey);
}

bool moveMixerTrack(const QUuid& id, const QUuid& target, VideoDesign& design)
{
    if (id == target || design.tracks.isEmpty())
        return false;
    const qsizetype movedIndex = trackIndex(id, design);
    if (movedIndex < 0)
        return false;
    const qsizetype targetIndex = trackIndex(target, design);
    const VideoTrackKind kind = design.tracks[movedIndex].kind;
    if (targetIndex < 0 || design.tracks[targetIndex].kind != kind)
        return false;

    // Indices of the tracks of this kind, ascending, with their copies in sameKind. For video,
    // audio, video, audio, moving the first video track onto the second gives places 0 and 2; the
    // two copies change order and are written back to 0 and 2, so the audio tracks stay at 1 and
    // 3.
    QList<qsizetype> places;
    QList<VideoTimelineTrack> sameKind;
    for (qsizetype i = 0; i < design.tracks.size(); ++i) {
        if (design.tracks[i].kind == kind) {
            places.append(i);
            sameKind.append(design.tracks[i]);
        }
    }
    sameKind.move(places.indexOf(movedIndex), places.indexOf(targetIndex));
    for (qsizetype i = 0; i < places.size(); ++i)
        design.tracks[places[i]] = sameKind[i];
    return true;
}

} // namespace VideoTimelineEditing
