/*
 * Copies timeline items by cutting a copy of the project down to the selected ones, carries them
 * over the pasteboard as JSON and pastes them into a project under new ids. Reading goes through
 * decode, whose VideoEditorError read turns into a refusal text. A paste first settles the time
 * offset and the maps from old to new ids, then brings the tracks, then the items, because each
 * item looks up its track and links in what was prepared before it. All of this happens on a
 * working copy that replaces the design at the very end.
 */
#include "TimelineClipboard.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLookup.h"

#include "model/VideoEditorError.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace VideoTimelineLookup;

namespace {

// The name function builds the selection value for an element's id, which lets one template filter
// all four kinds of items.
template <typename T>
void keepSelected(QList<T>& elements, const QSet<VideoTimelineSelection>& selection,
                  VideoTimelineSelection (*name)(const QUuid&))
{
    elements.removeIf([&](const T& element) { return !selection.contains(name(element.id)); });
}

// The track a pasted clip or audio clip lands on: its own when the project has it with the right
// kind, else the first track of the kind (one is added when there is none).
QUuid landingTrack(const QUuid& trackID, VideoTrackKind kind, VideoDesign& design, UuidSource& uuids)
{
    const qsizetype index = trackIndex(design, trackID);
    if (index >= 0 && design.tracks[index].kind == kind)
        return trackID;
    const auto first = std::find_if(design.tracks.cbegin(), design.tracks.cend(),
                                    [&](const VideoTimelineTrack& track) { return track.kind == kind; });
    if (first != design.tracks.cend())
        return first->id;
    const QString name = kind == VideoTrackKind::video ? QStringLiteral("Video 1") : QStringLiteral("Audio 1");
    // The track is added to the design passed in, so the next item of this kind without a usable
    // track finds it through the search above instead of adding another.
    design.tracks.append(VideoTimelineTrack(uuids.make(), name, kind));
    return design.tracks.last().id;
}

// Gives none both for a missing id and for one the map lacks, which is how a link to something
// outside the pasted items gets dropped.
std::optional<QUuid> mapped(const std::optional<QUuid>& id, const QHash<QUuid, QUuid>& map)
{
    if (!id)
        return std::nullopt;
    const auto found = map.constFind(*id);
    return found == map.cend() ? std::nullopt : std::optional<QUuid>(*found);
}

// A fresh id for every distinct value, in order of first appearance.
QHash<QUuid, QUuid> freshIDs(const QList<std::optional<QUuid>>& values, UuidSource& uuids)
{
    QHash<QUuid, QUuid> map;
    for (const std::optional<QUuid>& value : values) {
        // The contains test keeps the first id made for a value, so titles that shared a link
        // share the new one too: the values A, none, A make a single entry.
        if (value && !map.contains(*value))
            map.insert(*value, uuids.make());
    }
    return map;
}

} // namespace

const QString& TimelineClipboard::pasteType()
{
    static const QString type = QStringLiteral("com.vellumtide.manager.timeline-regions");
    return type;
}

TimelineClipboard::TimelineClipboard(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design)
    : contents(design)
{
    const QSet<VideoTimelineSelection> expanded = VideoTimelineEditing::expandedSelection(selection, design);
    keepSelected(contents.clips, expanded, &VideoTimelineSelection::video);
    keepSelected(contents.audio, expanded, &VideoTimelineSelection::audio);
    keepSelected(contents.titles, expanded, &VideoTimelineSelection::title);
    keepSelected(contents.graphics, expanded, &VideoTimelineSelection::graphic);
}

QSet<VideoTimelineSelection> TimelineClipboard::items() const
{
    QSet<VideoTimelineSelection> items;
    for (const VideoClip& clip : contents.clips)
        items.insert(VideoTimelineSelection::video(clip.id));
    for (const VideoAudioClip& sound : contents.audio)
        items.insert(VideoTimelineSelection::audio(sound.id));
    for (const VideoTitle& title : contents.titles)
        items.insert(VideoTimelineSelection::title(title.id));
    for (const VideoGraphic& graphic : contents.graphics)
        items.insert(VideoTimelineSelection::graphic(graphic.id));
    return items;
}

void TimelineClipboard::write(Pasteboard& pasteboard) const
{
    if (items().isEmpty())
        return;
    QByteArray payload;
    // The payload is complete before replaceContents runs, so a failed encoding cannot leave the
    // pasteboard emptied or half written.
    try {
        payload = encode();
    } catch (const UserFacingError&) {
        return;
    }
    pasteboard.replaceContents(pasteType(), payload);
}

std::optional<TimelineClipboard> TimelineClipboard::read(const Pasteboard& pasteboard, QString* refusal)
{
    const std::optional<QByteArray> payload = pasteboard.data(pasteType());
    if (!payload)
        return std::nullopt;
    // An absent payload has already returned without touching refusal, so a caller can tell a
    // pasteboard without timeline items from one whose data was refused.
    try {
        return decode(*payload);
    } catch (const VideoEditorError& error) {
        if (refusal)
            *refusal = error.message();
        return std::nullopt;
    }
}

TimelineClipboard TimelineClipboard::fromJson(const JsonReader& reader)
{
    return TimelineClipboard(reader.read<VideoDesign>("contents"));
}

Json TimelineClipboard::toJson() const
{
    return JsonWriter().put("contents", contents).take();
}

QByteArray TimelineClipboard::encode() const
{
    return StoredJson::encode(*this, -1);
}

TimelineClipboard TimelineClipboard::decode(const QByteArray& payload)
{
    // The size is compared before any parsing; a payload of exactly 67,108,864 bytes still passes.
    if (payload.size() > maximumPayloadBytes)
        throw VideoEditorError(QStringLiteral("The timeline items on the clipboard are too large to paste."));
    try {
        return StoredJson::decode<TimelineClipboard>(payload);
    } catch (const UserFacingError&) {
        // Replaces whatever detail the reader reported with one sentence, and with the one error
        // type that read catches.
        throw VideoEditorError(QStringLiteral("The timeline items on the clipboard could not be read."));
    }
}

QSet<VideoTimelineSelection> TimelineClipboard::paste(double time, VideoDesign& design, UuidSource& uuids) const
{
    // A time that is not finite would spoil every shifted position, and the test for items makes
    // sure that at least one start feeds the minimum below.
    if (!std::isfinite(time) || items().isEmpty())
        return {};

    double earliest = std::numeric_limits<double>::infinity();
    for (const VideoClip& clip : contents.clips)
        earliest = std::min(earliest, clip.position);
    for (const VideoAudioClip& sound : contents.audio)
        earliest = std::min(earliest, sound.position);
    for (const VideoTitle& title : contents.titles)
        earliest = std::min(earliest, title.start);
    for (const VideoGraphic& graphic : contents.graphics)
        earliest = std::min(earliest, graphic.start);
    // One offset for all items keeps their spacing. Items at 4 and 6.5 pasted at 10 get the offset
    // 6 and land at 10 and 12.5; a time of -3 counts as 0, giving the offset -4 and the places 0
    // and 2.5.
    const double offset = std::max(time, 0.0) - earliest;

    // Every element gets its own new id, so a payload that repeats an id still pastes distinct
    // elements; links follow the first element with the old id, as lookups do.
    QHash<QUuid, QUuid> clipIDs;
    QHash<QUuid, QUuid> audioIDs;
    QList<QUuid> newClipIDs, newAudioIDs, newTitleIDs, newGraphicIDs;
    for (const VideoClip& clip : contents.clips) {
        newClipIDs.append(uuids.make());
        // The lookup returns the id already mapped, or the new one when there is none, so
        // inserting again keeps the first mapping. Two clips that both carry A and get the new ids
        // P and Q leave A mapped to P.
        clipIDs.insert(clip.id, clipIDs.value(clip.id, newClipIDs.last()));
    }
    for (const VideoAudioClip& sound : contents.audio) {
        newAudioIDs.append(uuids.make());
        audioIDs.insert(sound.id, audioIDs.value(sound.id, newAudioIDs.last()));
    }
    // Titles and graphics need no map from old ids, as no link rewritten below points to them;
    // their new ids are matched by index.
    for (qsizetype i = 0; i < contents.titles.size(); ++i)
        newTitleIDs.append(uuids.make());
    for (qsizetype i = 0; i < contents.graphics.size(); ++i)
        newGraphicIDs.append(uuids.make());

    // Several titles can share these ids, so they are mapped by value rather than by title. Titles
    // without one add an empty entry that freshIDs skips.
    QList<std::optional<QUuid>> pieceLinks, captionSequences;
    for (const VideoTitle& title : contents.titles) {
        pieceLinks.append(title.pieceLinkID);
        captionSequences.append(title.captionSequenceID);
    }
    const QHash<QUuid, QUuid> pieceLinkIDs = freshIDs(pieceLinks, uuids);
    const QHash<QUuid, QUuid> captionSequenceIDs = freshIDs(captionSequences, uuids);

    // Every change goes to this copy, so the refusal near the end leaves the caller's design as it
    // was.
    VideoDesign work = design;

    // Only tracks that a pasted item of their kind sits on come along.
    QSet<QUuid> videoTracks, audioTracks;
    for (const VideoClip& clip : contents.clips)
        videoTracks.insert(clip.trackID);
    for (const VideoAudioClip& sound : contents.audio)
        audioTracks.insert(sound.trackID);
    for (const VideoTimelineTrack& track : contents.tracks) {
        const bool used = track.kind == VideoTrackKind::video ? videoTracks.contains(track.id) : audioTracks.contains(track.id);
        // A track the design already has under this id stays as it is, even when its kind differs;
        // landingTrack then sends the item elsewhere. Looking in the working copy also keeps a
        // track repeated in the payload from being added twice.
        if (used && trackIndex(work, track.id) < 0)
            work.tracks.append(track);
    }

    QSet<QString> titleTrackIDs;
    for (const VideoTitle& title : contents.titles) {
        if (title.titleTrackID)
            titleTrackIDs.insert(*title.titleTrackID);
    }
    for (const VideoTitleTrack& track : contents.titleTracks) {
        // The project's own title track wins over a pasted one with the same id.
        const bool present = std::any_of(work.titleTracks.cbegin(), work.titleTracks.cend(),
                                         [&](const VideoTitleTrack& existing) { return existing.id == track.id; });
        if (titleTrackIDs.contains(track.id) && !present)
            work.titleTracks.append(track);
    }

    QSet<VideoTimelineSelection> pasted;
    bool finite = true;
    // Notes an overflow instead of stopping, so the loops run through and the result is judged
    // once. A value of 1e308 with an offset of 1e308 exceeds the range of a double and becomes
    // infinite.
    const auto shifted = [&](double value) {
        const double result = value + offset;
        finite = finite && std::isfinite(result);
        return result;
    };

    for (qsizetype i = 0; i < contents.clips.size(); ++i) {
        VideoClip clip = contents.clips[i];
        clip.id = newClipIDs[i];
        clip.position = shifted(clip.position);
        // Runs after the tracks were brought along, so a clip from another project finds its own
        // track here before the fallback applies.
        clip.trackID = landingTrack(clip.trackID, VideoTrackKind::video, work, uuids);
        // The audio ids were all mapped beforehand, so a clip can name a companion that is only
        // appended in the next loop.
        clip.companionAudioID = mapped(clip.companionAudioID, audioIDs);
        // The link flag survives only together with a companion, so no copy claims to be linked
        // while naming no partner.
        clip.linkedAV = clip.linkedAV && clip.companionAudioID.has_value();
        clip.attributeGroupID = std::nullopt;
        clip.attributesLinked = false;
        work.clips.append(clip);
        pasted.insert(VideoTimelineSelection::video(clip.id));
    }
    for (qsizetype i = 0; i < contents.audio.size(); ++i) {
        VideoAudioClip sound = contents.audio[i];
        sound.id = newAudioIDs[i];
        sound.position = shifted(sound.position);
        sound.trackID = landingTrack(sound.trackID, VideoTrackKind::audio, work, uuids);
        sound.companionVideoID = mapped(sound.companionVideoID, clipIDs);
        sound.linkedAV = sound.linkedAV && sound.companionVideoID.has_value();
        sound.attributeGroupID = std::nullopt;
        sound.attributesLinked = false;
        work.audio.append(sound);
        pasted.insert(VideoTimelineSelection::audio(sound.id));
    }
    for (qsizetype i = 0; i < contents.titles.size(); ++i) {
        VideoTitle title = contents.titles[i];
        title.id = newTitleIDs[i];
        title.start = shifted(title.start);
        // Both ends move by the same offset, which keeps the duration: 2 to 5 with the offset 6
        // becomes 8 to 11.
        title.end = shifted(title.end);
        title.pieceLinkID = mapped(title.pieceLinkID, pieceLinkIDs);
        title.captionSequenceID = mapped(title.captionSequenceID, captionSequenceIDs);
        // A caption source can be a clip or an audio clip, so the clip map is asked first and the
        // audio map second; a source in neither becomes none.
        std::optional<QUuid> source = mapped(title.captionSourceID, clipIDs);
        if (!source)
            source = mapped(title.captionSourceID, audioIDs);
        title.captionSourceID = source;
        work.titles.append(title);
        pasted.insert(VideoTimelineSelection::title(title.id));
    }
    for (qsizetype i = 0; i < contents.graphics.size(); ++i) {
        VideoGraphic graphic = contents.graphics[i];
        graphic.id = newGraphicIDs[i];
        graphic.start = shifted(graphic.start);
        graphic.end = shifted(graphic.end);
        work.graphics.append(graphic);
        pasted.insert(VideoTimelineSelection::graphic(graphic.id));
    }
    // Stored times that far apart would overflow; such a paste is refused whole.
    if (!finite)
        return {};

    work.ensureTitleTrackOutputs();
    // The one place where the caller's design is written; each earlier return leaves it unchanged.
    design = std::move(work);
    return pasted;
}
