/*
 * Derives what the workspace headers show and select from the project value alone, without keeping
 * state. The chooser's entries and the starting element are read from the design's lists, and the
 * title-group menu is worked out from the links between titles. The one edit returns a changed
 * copy, which the caller has to store for it to take effect.
 */
#include "editor/EditorWorkspaceElements.h"

#include "timeline/TitlePieceLinks.h"
#include "viewer/FramingSession.h"

#include "base/TextGraphemes.h"

#include <algorithm>

namespace EditorWorkspaceElements {

namespace {

// Title labels show this many characters of the text.
constexpr qsizetype titleLabelLength = 32;

template <typename Element>
bool contains(const QList<Element>& elements, const QUuid& id)
{
    return std::any_of(elements.begin(), elements.end(), [&id](const Element& each) { return each.id == id; });
}

} // namespace

QList<Entry> entries(const VideoDesign& design, CreatorEditingWorkspace workspace)
{
    // The placeholder is there even for an empty project, so the list is never empty and its first
    // entry is the one without a selection.
    QList<Entry> list{{QStringLiteral("Choose an element"), std::nullopt}};
    if (workspace != CreatorEditingWorkspace::mask) {
        for (const VideoTitle& title : design.titles)
            list.append({QStringLiteral("Title · ") + TextGraphemes::prefix(title.text, titleLabelLength),
                         VideoTimelineSelection::title(title.id)});
        for (const VideoGraphic& graphic : design.graphics) {
            // A graphic may have no source, or a source without a name; its kind then serves as
            // the label.
            const QString name = graphic.source ? graphic.source->name() : QString();
            list.append({QStringLiteral("Graphic · ") + (name.isEmpty() ? rawValue(graphic.kind) : name),
                         VideoTimelineSelection::graphic(graphic.id)});
        }
    }
    for (const VideoClip& clip : design.clips)
        list.append({QStringLiteral("Video · ") + clip.source.name(), VideoTimelineSelection::video(clip.id)});
    return list;
}

bool keepsSelection(const VideoDesign& design, CreatorEditingWorkspace workspace, const Selection& selection)
{
    if (!selection)
        return false;
    // Outside Mask the selection is kept without looking its id up in the design.
    if (workspace != CreatorEditingWorkspace::mask)
        return true;
    return selection->kind == VideoTimelineSelection::Kind::video && contains(design.clips, selection->id);
}

Selection defaultElement(const VideoDesign& design, CreatorEditingWorkspace workspace, double playhead,
                         const std::optional<QUuid>& selectedVideo)
{
    if (workspace == CreatorEditingWorkspace::mask && !design.clips.isEmpty()) {
        // The framed clip is optional; when there is none at the playhead, the first clip is
        // taken, which exists because the list was tested above.
        const std::optional<VideoClip> framed = FramingSession::framingClip(design, playhead, selectedVideo);
        return VideoTimelineSelection::video(framed ? framed->id : design.clips.first().id);
    }
    if (!design.titles.isEmpty())
        return VideoTimelineSelection::title(design.titles.first().id);
    if (!design.graphics.isEmpty())
        return VideoTimelineSelection::graphic(design.graphics.first().id);
    if (!design.clips.isEmpty())
        return VideoTimelineSelection::video(design.clips.first().id);
    return std::nullopt;
}

std::optional<TitleGroup> titleGroup(const VideoDesign& design, const Selection& selection,
                                     const QSet<VideoTimelineSelection>& timelineSelection)
{
    if (!selection || selection->kind != VideoTimelineSelection::Kind::title || !contains(design.titles, selection->id))
        return std::nullopt;
    TitleGroup group;
    // At least 1, since the title counts itself even if the link lookup returns nothing. Three
    // linked pieces give "Group · 3" and "3 linked title pieces"; a lone title gives "Group" and
    // is not grouped.
    group.members = std::max<qsizetype>(1, TitlePieceLinks::members(*selection, design).size());
    group.grouped = group.members >= 2;
    group.label = group.grouped ? QStringLiteral("Group · %1").arg(group.members) : QStringLiteral("Group");
    group.line = QStringLiteral("%1 linked title pieces").arg(group.members);
    // Judged by the whole timeline selection, not by the one title the menu belongs to. A title
    // already in a group is never offered grouping.
    group.canGroup = !group.grouped && TitlePieceLinks::canLink(timelineSelection, design);
    return group;
}

std::optional<VideoDesign> removingFromGroup(const VideoDesign& design, const QUuid& titleID)
{
    // Copied before the search, so that the iterator points into the copy and the caller's design
    // stays as it was.
    VideoDesign next = design;
    const auto title = std::find_if(next.titles.begin(), next.titles.end(),
                                    [&titleID](const VideoTitle& each) { return each.id == titleID; });
    if (title == next.titles.end() || !title->pieceLinkID)
        return std::nullopt;
    title->pieceLinkID = std::nullopt;
    return next;
}

} // namespace EditorWorkspaceElements
