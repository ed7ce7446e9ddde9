#pragma once

#include "model/VideoDesign.h"
#include "model/VideoTimelineTrack.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The track pages' groups and copies: tracks named by keys (a media track's upper-case id, a title
// lane's id, "graphics"), values shared by a group, and the two actions that copy one chain onto
// the selection. Each write goes once through the design binding unless said otherwise.
namespace TrackInspectorGroups {

inline const QString graphicsKey = QStringLiteral("graphics");

// The selected tracks of one kind, in project order.
QList<VideoTimelineTrack> bulkTracks(const VideoDesign& design, const QSet<QString>& selected, VideoTrackKind kind);
inline QList<VideoTimelineTrack> bulkAudio(const VideoDesign& design, const QSet<QString>& selected)
{
    return bulkTracks(design, selected, VideoTrackKind::audio);
}
inline QList<VideoTimelineTrack> bulkVideo(const VideoDesign& design, const QSet<QString>& selected)
{
    return bulkTracks(design, selected, VideoTrackKind::video);
}

// One field of every track of a group: reads the group's first track (the fallback when it is
// empty); a write sets the field on every project track of the group in one write, written even
// when none is left. Other tracks are never touched.
template <typename T>
EditorBinding<T> bulkValue(EditorBinding<VideoDesign> design, const QList<VideoTimelineTrack>& group,
                           T VideoTimelineTrack::*key, T fallback)
{
    QSet<QUuid> ids;
    for (const VideoTimelineTrack& track : group)
        ids.insert(track.id);
    const T first = group.isEmpty() ? fallback : group.first().*key;
    return {[first] { return first; },
            [design, ids, key](const T& value) {
                VideoDesign next = design.value();
                for (VideoTimelineTrack& track : next.tracks)
                    if (ids.contains(track.id))
                        track.*key = value;
                design.setValue(next);
            }};
}

// The first key of the display order that is selected and is not a selected audio track's.
std::optional<QString> firstVisualTrackKey(const QStringList& order, const QSet<QString>& selected,
                                           const QList<VideoTimelineTrack>& audio);

// The audio copy: the first audio track's chain onto every track of the group, in one write.
void copyAudioEffects(const EditorBinding<VideoDesign>& design, const QList<VideoTimelineTrack>& audio);

// The visual copy's source for key K: the chain of the media track K names, else the overlay chain.
VideoVisualEffects visualSource(const VideoDesign& design, const QString& key,
                                const EditorBinding<VideoVisualEffects>& overlay);
// Makes the title tracks explicit and sets the source on the selected video tracks, the selected
// title tracks and, when selected, the graphics track: one write. Audio tracks keep their racks.
void copyVisualEffects(const EditorBinding<VideoDesign>& design, const QSet<QString>& selected,
                       const VideoVisualEffects& source);

// "<n> tracks selected", "Audio · <n> tracks", "Video · <n> tracks".
QString selectionHeadline(qsizetype count);
QString groupHeadline(VideoTrackKind kind, qsizetype count);
// "Use <name>'s effects on selected audio tracks".
QString audioCopyTitle(const QString& name);

// The overlay page's heading: "Graphics", the title track's label, or "Titles".
QString overlayHeading(const VideoDesign& design, const QString& key);

} // namespace TrackInspectorGroups
