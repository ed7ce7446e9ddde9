/*
 * Decides whether a design already holds a hook by gathering the clips and titles that belong to
 * one, using both the IDs in the design's hook record and the tracks whose names carry the prefix.
 * registerHook writes that record and existingItems reads it back. Because existingItems walks the
 * clips and titles still in the design, not the recorded IDs, a record whose layers were all
 * deleted counts as no hook.
 */
#include "hooks/CreatorHooks.h"

#include "model/VideoDesign.h"

namespace CreatorHooks {

namespace {

bool hookName(const QString& name)
{
    return name.startsWith(QString::fromUtf16(trackPrefix));
}

} // namespace

QSet<VideoTimelineSelection> existingItems(const VideoDesign& design)
{
    QSet<QUuid> hookTracks;
    for (const VideoTimelineTrack& track : design.tracks) {
        if (hookName(track.name))
            hookTracks.insert(track.id);
    }
    QSet<QString> hookTitleTracks;
    for (const VideoTitleTrack& track : design.titleTracks) {
        if (hookName(track.name))
            hookTitleTracks.insert(track.id);
    }

    const std::optional<CreatorHookSession>& record = design.hookSession;
    QSet<VideoTimelineSelection> items;
    for (const VideoClip& clip : design.clips) {
        // Either test is enough: a recorded clip still counts after it moves to another track, and
        // an unrecorded clip counts while it sits on a hook track.
        const bool member = record ? record->videoIDs.contains(clip.id) : false;
        if (member || hookTracks.contains(clip.trackID))
            items.insert(VideoTimelineSelection::video(clip.id));
    }
    for (const VideoTitle& title : design.titles) {
        const bool member = record ? record->titleIDs.contains(title.id) : false;
        // A title without a title track can only match through the record.
        if (member || (title.titleTrackID && hookTitleTracks.contains(*title.titleTrackID)))
            items.insert(VideoTimelineSelection::title(title.id));
    }
    return items;
}

bool hasHook(const VideoDesign& design)
{
    return !existingItems(design).isEmpty();
}

QString existingMessage()
{
    return QStringLiteral(
        "This project already has a hook. Edit its layers, or delete all of its layers before adding another.");
}

void registerHook(CreatorHook kind, const QSet<VideoTimelineSelection>& items, VideoDesign& design)
{
    CreatorHookSession record;
    record.kind = kind;
    for (const VideoTimelineSelection& item : items) {
        if (item.kind == VideoTimelineSelection::Kind::video)
            record.videoIDs.insert(item.id);
        else if (item.kind == VideoTimelineSelection::Kind::title)
            record.titleIDs.insert(item.id);
    }
    design.hookSession = record;
}

} // namespace CreatorHooks
