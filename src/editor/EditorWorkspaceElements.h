#pragma once

#include "model/CreatorEditingWorkspace.h"
#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// The rules of the movement and mask workspaces' headers: which element a workspace starts on, the
// element chooser's entries and the title-group menu. Pure functions of the project.
namespace EditorWorkspaceElements {

using Selection = std::optional<VideoTimelineSelection>;

// One entry of the element chooser; no selection stands for "Choose an element".
struct Entry {
    QString label;
    Selection selection;
    bool operator==(const Entry&) const = default;
};

// "Choose an element", then the titles and graphics (not in Mask), then the video clips, in
// project order. Audio clips are never offered.
QList<Entry> entries(const VideoDesign& design, CreatorEditingWorkspace workspace);

// Whether the selection may stay when `workspace` opens: any item in Animation, only an existing
// video clip in Mask. Nothing selected never stays.
bool keepsSelection(const VideoDesign& design, CreatorEditingWorkspace workspace, const Selection& selection);

// The element a workspace starts on: in Mask the clip framed at the playhead, else the first clip;
// then the first title, graphic or clip; else none.
Selection defaultElement(const VideoDesign& design, CreatorEditingWorkspace workspace, double playhead,
                         const std::optional<QUuid>& selectedVideo);

// The title-group menu of a selected title.
struct TitleGroup {
    qsizetype members = 1; // the title itself counts
    QString label;         // "Group", or "Group · " and the count from two members
    QString line;          // the count and " linked title pieces"
    bool canGroup = false; // "Group selected titles" is offered (below two members) and enabled
    bool grouped = false;  // "Remove this title from group" and "Ungroup title pieces" are offered
    bool operator==(const TitleGroup&) const = default;
};

// None unless the selection is a title of the project.
std::optional<TitleGroup> titleGroup(const VideoDesign& design, const Selection& selection,
                                     const QSet<VideoTimelineSelection>& timelineSelection);

// The project with the title no longer linked to its group; none when the title is gone or in no group.
std::optional<VideoDesign> removingFromGroup(const VideoDesign& design, const QUuid& titleID);

} // namespace EditorWorkspaceElements
