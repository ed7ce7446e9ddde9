/*
 * Resolves a selection made of string keys into tracks and writes effect chains back through the
 * design binding. Media tracks are matched by the id parsed from a key, title tracks and the
 * graphics track by the exact string. The audio copy goes through bulkValue(), while the visual
 * copy edits one copy of the design itself, because it reaches three kinds of target.
 */
#include "inspector/TrackInspectorGroups.h"

#include "controller/VideoTimelineEditorQueries.h"

namespace TrackInspectorGroups {

using VideoTimelineEditorQueries::mediaTrackID;

namespace {

// The media track ids the keys name, in either case.
QSet<QUuid> mediaIDs(const QSet<QString>& keys)
{
    QSet<QUuid> ids;
    // Keys that yield no media track id are skipped, so title and graphics keys have to be looked
    // up in the string set itself.
    for (const QString& key : keys)
        if (const std::optional<QUuid> id = mediaTrackID(key))
            ids.insert(*id);
    return ids;
}

} // namespace

QList<VideoTimelineTrack> bulkTracks(const VideoDesign& design, const QSet<QString>& selected, VideoTrackKind kind)
{
    const QSet<QUuid> ids = mediaIDs(selected);
    QList<VideoTimelineTrack> group;
    // Walking the project's tracks instead of the keys drops ids the project does not contain. The
    // group holds copies, so changing them does not change the design.
    for (const VideoTimelineTrack& track : design.tracks)
        if (track.kind == kind && ids.contains(track.id))
            group.append(track);
    return group;
}

std::optional<QString> firstVisualTrackKey(const QStringList& order, const QSet<QString>& selected,
                                           const QList<VideoTimelineTrack>& audio)
{
    QSet<QUuid> audioIDs;
    for (const VideoTimelineTrack& track : audio)
        audioIDs.insert(track.id);
    const QSet<QUuid> selectedIDs = mediaIDs(selected);
    for (const QString& key : order) {
        const std::optional<QUuid> id = mediaTrackID(key);
        // A media key is compared by id and passed over when its track is in the audio list; the
        // key alone does not tell the track's kind. Any other key must be in the selection
        // literally.
        if (id ? selectedIDs.contains(*id) && !audioIDs.contains(*id) : selected.contains(key))
            return key;
    }
    return std::nullopt;
}

void copyAudioEffects(const EditorBinding<VideoDesign>& design, const QList<VideoTimelineTrack>& audio)
{
    // Needed before first(), and it also avoids a write, since bulkValue() writes even for an
    // empty group.
    if (audio.isEmpty())
        return;
    const VideoAudioEffects source = audio.first().audioEffects;
    // The source is the chain held in the passed group, not one read again from the design. The
    // default chain only fills the fallback argument, which is not used for a group with tracks.
    bulkValue(design, audio, &VideoTimelineTrack::audioEffects, VideoAudioEffects{}).setValue(source);
}

VideoVisualEffects visualSource(const VideoDesign& design, const QString& key,
                                const EditorBinding<VideoVisualEffects>& overlay)
{
    // A key can parse as an id and still match no track; it then ends at the overlay chain like a
    // title or graphics key, or at a default chain when the binding is empty.
    if (const std::optional<QUuid> id = mediaTrackID(key))
        for (const VideoTimelineTrack& track : design.tracks)
            if (track.id == *id)
                return track.videoEffects;
    return overlay ? overlay.value() : VideoVisualEffects{};
}

void copyVisualEffects(const EditorBinding<VideoDesign>& design, const QSet<QString>& selected,
                       const VideoVisualEffects& source)
{
    const QSet<QUuid> ids = mediaIDs(selected);
    VideoDesign next = design.value();
    // Has to run before the loop over the title tracks: one that is not yet explicit has no entry
    // there to receive the source.
    next.materializeTitleTracks();
    for (VideoTimelineTrack& track : next.tracks)
        if (track.kind == VideoTrackKind::video && ids.contains(track.id))
            track.videoEffects = source;
    // Title tracks are matched by their string id, exactly as it stands in the selection.
    for (VideoTitleTrack& track : next.titleTracks)
        if (selected.contains(track.id))
            track.effects = source;
    if (selected.contains(graphicsKey))
        next.graphicsTrackEffects = source;
    // Written even when no selected track matched, in which case the explicit title tracks are
    // still stored.
    design.setValue(next);
}

QString selectionHeadline(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" tracks selected");
}

QString groupHeadline(VideoTrackKind kind, qsizetype count)
{
    const QString word = kind == VideoTrackKind::audio ? QStringLiteral("Audio") : QStringLiteral("Video");
    return word + QStringLiteral(" · ") + QString::number(count) + QStringLiteral(" tracks");
}

QString audioCopyTitle(const QString& name)
{
    return QStringLiteral("Use ") + name + QStringLiteral("'s effects on selected audio tracks");
}

QString overlayHeading(const VideoDesign& design, const QString& key)
{
    if (key == graphicsKey)
        return QStringLiteral("Graphics");
    // A key that matches no title track falls through to the general heading.
    for (const VideoTitleTrack& track : design.titleTracks)
        if (track.id == key)
            return track.label();
    return QStringLiteral("Titles");
}

} // namespace TrackInspectorGroups
