// Putting titles onto title tracks: new titles, template groups, moves and copies between tracks
// and duplicated tracks.

#include "VideoDesign.h"

#include "model/DestinationScope.h"

#include <algorithm>
#include <cmath>

namespace {

using Scope = std::optional<QSet<VideoDestination>>;

constexpr double minimumTemplateLength = 0.1; // seconds

// Negative, infinite and NaN times all become 0, so a new title starts at a usable time.
double insertionTime(double time)
{
    return std::isfinite(time) && time >= 0 ? time : 0;
}

qsizetype trackIndex(const QList<VideoTitleTrack>& tracks, const QString& id)
{
    const auto found = std::find_if(tracks.cbegin(), tracks.cend(), [&](const VideoTitleTrack& track) { return track.id == id; });
    return found == tracks.cend() ? -1 : found - tracks.cbegin();
}

qsizetype titleIndex(const QList<VideoTitle>& titles, const QUuid& id)
{
    const auto found = std::find_if(titles.cbegin(), titles.cend(), [&](const VideoTitle& title) { return title.id == id; });
    return found == titles.cend() ? -1 : found - titles.cbegin();
}

// The member of the scope whose raw value sorts first.
std::optional<VideoDestination> firstByRawValue(const QSet<VideoDestination>& scope)
{
    // The iteration order of a QSet is not fixed, so comparing raw values makes the choice
    // repeatable.
    std::optional<VideoDestination> first;
    for (VideoDestination destination : scope) {
        if (!first || QString::compare(rawValue(destination), rawValue(*first), Qt::CaseSensitive) < 0)
            first = destination;
    }
    return first;
}

// A new id for each distinct value, in order of first appearance.
QMap<QUuid, QUuid> renewed(const QList<std::optional<QUuid>>& values, UuidSource& uuids)
{
    // Equal ids share one new id and empty ones are skipped, so A, none, A, B uses up two new ids.
    // Titles that belonged together still do after the mapping.
    QMap<QUuid, QUuid> map;
    for (const std::optional<QUuid>& value : values) {
        if (value && !map.contains(*value))
            map.insert(*value, uuids.make());
    }
    return map;
}

// An empty value stays empty. A value missing from the map would come back as a null id, so the
// map has to be built from the same titles.
std::optional<QUuid> mapped(const QMap<QUuid, QUuid>& map, const std::optional<QUuid>& value)
{
    if (!value)
        return std::nullopt;
    return map.value(*value);
}

} // namespace

// The title takes the scope of its track, as the two must agree, and lasts 3 seconds: a time of
// 12.5 gives an end of 15.5. An unknown track yields no title.
std::optional<QUuid> VideoDesign::insertTitle(const QString& trackID, double time, UuidSource& uuids)
{
    materializeTitleTracks();
    const qsizetype index = trackIndex(titleTracks, trackID);
    if (index < 0)
        return std::nullopt;
    VideoTitle title;
    title.id = uuids.make();
    title.titleTrackID = titleTracks[index].id;
    title.destinationScope = titleTracks[index].scope;
    title.start = insertionTime(time);
    title.end = title.start + 3;
    titles.append(title);
    return title.id;
}

// Inserts copies of the templates as one linked group on a single track and returns their ids in
// template order.
QList<QUuid> VideoDesign::insertTitleTemplate(const QList<VideoTitle>& templates, double time,
                                              const std::optional<QString>& profileID,
                                              const std::optional<QString>& preferredTrack, UuidSource& uuids)
{
    if (templates.isEmpty())
        return {};
    materializeTitleTracks();

    const Scope scope = newOverlayScope(profileID);
    const auto withScope = [&](const VideoTitleTrack& track) { return DestinationScope::equal(track.scope, scope); };
    auto target = titleTracks.cend();
    // The preferred track counts only if its scope equals that of the new titles. Next comes the
    // first track with an equal scope, and failing that a new track is added.
    if (preferredTrack) {
        target = std::find_if(titleTracks.cbegin(), titleTracks.cend(), [&](const VideoTitleTrack& track) {
            return track.id == *preferredTrack && withScope(track);
        });
    }
    if (target == titleTracks.cend())
        target = std::find_if(titleTracks.cbegin(), titleTracks.cend(), withScope);
    const QString trackID = target != titleTracks.cend() ? target->id : addTitleTrack(scope, std::nullopt, uuids);

    // The earliest start is the zero point, whatever the order of the templates, so the gaps
    // between them survive.
    double origin = templates.first().start;
    for (const VideoTitle& each : templates)
        origin = std::min(origin, each.start);
    const double at = insertionTime(time);
    // A single title gets no group id, which also clears any link the template carried.
    const std::optional<QUuid> groupID = templates.size() < 2 ? std::nullopt : std::optional<QUuid>(uuids.make());

    QList<QUuid> ids;
    ids.reserve(templates.size());
    for (const VideoTitle& each : templates) {
        VideoTitle copy = each;
        copy.id = uuids.make();
        // With template starts 4 and 5 and a time of 10, the copies start at 10 and 11.
        copy.start = at + each.start - origin;
        // An end at or before the start is pushed out, so each copy lasts at least the minimum
        // length.
        copy.end = std::max(at + each.end - origin, copy.start + minimumTemplateLength);
        copy.titleTrackID = trackID;
        copy.destinationScope = scope;
        copy.variants.reset();
        copy.pieceLinkID = groupID;
        titles.append(copy);
        ids.append(copy.id);
    }
    return ids;
}

// Moves or copies one title to a track and returns the id of the result, or nothing if the title
// or track is unknown. A move keeps the id and the place in the list.
std::optional<QUuid> VideoDesign::transferTitle(const QUuid& titleID, const QString& trackID, bool copy,
                                                const std::optional<QString>& profileID, UuidSource& uuids)
{
    materializeTitleTracks();
    const qsizetype index = titleIndex(titles, titleID);
    const qsizetype targetIndex = trackIndex(titleTracks, trackID);
    if (index < 0 || targetIndex < 0)
        return std::nullopt;
    // Held by value, because it is read again after the title list has changed and while
    // destinations are being prepared.
    const VideoTitleTrack target = titleTracks[targetIndex];
    const VideoTitle& title = titles[index];
    VideoTitle working = title;

    // A different scope can bring in other outputs, so the look in one output is fixed as the
    // title's own. With an equal scope, variants and layouts pass over unchanged.
    const bool rescoped = !DestinationScope::equal(title.destinationScope, target.scope);
    if (rescoped) {
        const std::optional<QString> editedIn = overlayProfileID(VideoTimelineSelection::title(titleID), profileID);
        std::optional<VideoDestination> look = editedIn ? destination(*editedIn) : std::nullopt;
        // When the edited output gives no destination, one from the title's own scope still
        // supplies the look.
        if (!look && title.destinationScope)
            look = firstByRawValue(*title.destinationScope);
        working = title.resolved(look);

        const VideoTextLayout chosen = editedIn && working.layouts.contains(*editedIn)
            ? working.layouts.value(*editedIn)
            : working.layout(QString(VideoTextLayout::sharedKey));
        // The chosen layout replaces all stored ones and is written for the shared key and for
        // every output, so the title sits the same way in each.
        working.layouts.clear();
        working.layouts.insert(QString(VideoTextLayout::sharedKey), chosen);
        for (const VideoOutputProfile& output : profiles())
            working.layouts.insert(output.id(), chosen);
    }

    working.id = copy ? uuids.make() : title.id;
    working.titleTrackID = target.id;
    working.destinationScope = target.scope;
    // A lone copy leaves the piece group and gets its own caption sequence, so later group or
    // sequence edits on the original do not reach it.
    if (copy) {
        working.pieceLinkID.reset();
        if (working.captionSequenceID)
            working.captionSequenceID = uuids.make();
        titles.append(working);
    } else {
        // Pieces form a group only while their scopes are equal, so a move that changes the scope
        // ends the link.
        if (rescoped)
            working.pieceLinkID.reset();
        titles[index] = working;
    }
    if (target.scope)
        prepareTitleDestinations(*target.scope);
    return working.id;
}

// Transfers a title with all its linked pieces and returns selections of the results. An id that
// no title has gives an empty set.
QSet<VideoTimelineSelection> VideoDesign::transferTitlePieces(const VideoTimelineSelection& selection,
                                                              const QString& trackID, bool copy,
                                                              const std::optional<QString>& profileID,
                                                              UuidSource& uuids)
{
    QList<QUuid> members;
    if (selection.kind == VideoTimelineSelection::Kind::title)
        members = titleGroupMembers(selection.id);
    if (members.isEmpty())
        members = {selection.id};

    // Moved pieces also get a new link id, because transferTitle may clear the old one piece by
    // piece.
    const std::optional<QUuid> groupID = members.size() < 2 ? std::nullopt : std::optional<QUuid>(uuids.make());
    QList<std::optional<QUuid>> sequences;
    for (const VideoTitle& title : std::as_const(titles)) {
        if (members.contains(title.id))
            sequences.append(title.captionSequenceID);
    }
    // Built before the first transfer, while the list does not yet contain any copies.
    const QMap<QUuid, QUuid> newSequences = renewed(sequences, uuids);

    QSet<VideoTimelineSelection> result;
    for (const QUuid& member : std::as_const(members)) {
        const qsizetype before = titleIndex(titles, member);
        // Read before the transfer, since a copy comes back with a sequence id of its own.
        const std::optional<QUuid> sequence = before < 0 ? std::nullopt : titles[before].captionSequenceID;
        const std::optional<QUuid> moved = transferTitle(member, trackID, copy, profileID, uuids);
        if (!moved)
            continue;
        // Looked up afresh, as appending a copy can move the list's storage.
        VideoTitle& title = titles[titleIndex(titles, *moved)];
        title.pieceLinkID = groupID;
        // Copies that shared a sequence share the new one, in place of the separate ids
        // transferTitle made. Moved titles keep their sequence.
        if (copy)
            title.captionSequenceID = mapped(newSequences, sequence);
        result.insert(VideoTimelineSelection::title(*moved));
    }
    return result;
}

// Copies a track, its effects and its titles to a new track directly after it. The scope may
// differ from the source's, in which case transferTitle fixes the look of each title.
std::optional<QString> VideoDesign::duplicateTitleTrack(const QString& trackID,
                                                        const std::optional<QSet<VideoDestination>>& scope,
                                                        const std::optional<QString>& profileID, UuidSource& uuids)
{
    materializeTitleTracks();
    const qsizetype sourceIndex = trackIndex(titleTracks, trackID);
    if (sourceIndex < 0)
        return std::nullopt;
    const std::optional<VideoVisualEffects> effects = titleTracks[sourceIndex].effects;

    // The titles are noted first, so the copies appended later are not themselves gone through.
    QList<QUuid> noted;
    QList<std::optional<QUuid>> links;
    QList<std::optional<QUuid>> sequences;
    for (const VideoTitle& title : std::as_const(titles)) {
        if (title.titleTrackID == trackID) {
            noted.append(title.id);
            links.append(title.pieceLinkID);
            sequences.append(title.captionSequenceID);
        }
    }

    const QString newTrackID = addTitleTrack(scope, trackID, uuids);
    const qsizetype newIndex = trackIndex(titleTracks, newTrackID);
    if (newIndex >= 0)
        titleTracks[newIndex].effects = effects;

    // New links join the copies to one another and not to the originals: two titles linked by A
    // become two copies linked by one new id.
    const QMap<QUuid, QUuid> newLinks = renewed(links, uuids);
    const QMap<QUuid, QUuid> newSequences = renewed(sequences, uuids);
    for (const QUuid& id : std::as_const(noted)) {
        const qsizetype index = titleIndex(titles, id);
        if (index < 0)
            continue;
        const std::optional<QUuid> link = titles[index].pieceLinkID;
        const std::optional<QUuid> sequence = titles[index].captionSequenceID;
        const std::optional<QUuid> made = transferTitle(id, newTrackID, true, profileID, uuids);
        if (!made)
            continue;
        VideoTitle& copy = titles[titleIndex(titles, *made)];
        // transferTitle cleared the link of the copy, so it is set here from the mapped one.
        copy.pieceLinkID = mapped(newLinks, link);
        copy.captionSequenceID = mapped(newSequences, sequence);
    }
    return newTrackID;
}
