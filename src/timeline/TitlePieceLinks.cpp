/*
 * Finds, grows, makes and dissolves groups of titles through the pieceLinkID stored in each title;
 * there is no separate list of groups. The other edits build on members: expanded unites it over a
 * selection, link stamps the expanded set with a new id, and unlink clears the ids of one group.
 */
#include "TitlePieceLinks.h"

#include "VideoTimelineLookup.h"

#include "model/VideoDesign.h"

#include <QList>

#include <algorithm>

namespace TitlePieceLinks {

QSet<VideoTimelineSelection> members(const VideoTimelineSelection& item, const VideoDesign& design)
{
    if (item.kind != VideoTimelineSelection::Kind::title)
        return {item};
    const qsizetype index = VideoTimelineLookup::titleIndex(design, item.id);
    if (index < 0 || !design.titles[index].pieceLinkID)
        return {item};

    const VideoTitle& found = design.titles[index];
    QSet<VideoTimelineSelection> group;
    // The scan finds the item itself too. A title with the same link id but another destination
    // scope stays out.
    for (const VideoTitle& title : design.titles) {
        if (title.pieceLinkID == found.pieceLinkID && title.destinationScope == found.destinationScope)
            group.insert(VideoTimelineSelection::title(title.id));
    }
    return group;
}

QSet<VideoTimelineSelection> expanded(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design)
{
    QSet<VideoTimelineSelection> result;
    for (const VideoTimelineSelection& item : selection)
        result.unite(members(item, design));
    return result;
}

bool canLink(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design)
{
    QList<const VideoTitle*> chosen;
    for (const VideoTitle& title : design.titles) {
        if (selection.contains(VideoTimelineSelection::title(title.id)))
            chosen.append(&title);
    }
    // An item that is no title of the design is never chosen, so the sizes differ: two titles and
    // a clip give 2 against 3, and linking is refused.
    if (chosen.size() < 2 || chosen.size() != selection.size())
        return false;
    return std::all_of(chosen.cbegin(), chosen.cend(), [&](const VideoTitle* title) {
        return title->destinationScope == chosen.first()->destinationScope;
    });
}

void link(const QSet<VideoTimelineSelection>& selection, VideoDesign& design, UuidSource& uuids)
{
    // Expanded first, so that the pieces already linked to a selected title move to the new id
    // with it and are not left behind in the old group.
    const QSet<VideoTimelineSelection> group = expanded(selection, design);
    if (!canLink(group, design))
        return;
    const QUuid linkID = uuids.make();
    for (qsizetype i = 0; i < design.titles.size(); ++i) {
        // Reading through as_const avoids detaching the shared list; only a write to a matching
        // title does that.
        if (group.contains(VideoTimelineSelection::title(std::as_const(design.titles)[i].id)))
            design.titles[i].pieceLinkID = linkID;
    }
}

void unlink(const VideoTimelineSelection& item, VideoDesign& design)
{
    const QSet<VideoTimelineSelection> group = members(item, design);
    for (qsizetype i = 0; i < design.titles.size(); ++i) {
        const VideoTitle& title = std::as_const(design.titles)[i];
        if (title.pieceLinkID && group.contains(VideoTimelineSelection::title(title.id)))
            design.titles[i].pieceLinkID = std::nullopt;
    }
}

} // namespace TitlePieceLinks
