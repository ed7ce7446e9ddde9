#pragma once

#include "model/CreatorEditingWorkspace.h"
#include "model/VideoClip.h"
#include "model/VideoDesign.h"
#include "model/VideoFraming.h"
#include "model/VideoOutputProfile.h"
#include "viewer/FormatEditTool.h"
#include "viewer/ViewerState.h"

#include <QString>

#include <optional>

class ViewerHost;

// What the viewer column and the viewer actions show and do, read from the host each time.
namespace ViewerWorkspaceState {

// The viewer body: the start prompt, the destination prompt or the previews.
enum class Body { start, destinations, mosaic };
Body body(const ViewerHost& host);

// What follows the "Visible format" picker in one viewer.
enum class FormatNote { none, cropGuides, originalFraming };
FormatNote formatNote(const VideoDesign& design, const ViewerState& state);

// "3 previews · 4 exports": the displayed groups and every output profile.
QString countsText(const VideoDesign& design, const ViewerState& state);

bool previewModeEnabled(const ViewerHost& host);
bool visibleFormatEnabled(const ViewerHost& host);
bool linkPlatformsEnabled(const ViewerHost& host);
bool rebuildEnabled(const ViewerHost& host);
QString rebuildTitle(const ViewerHost& host);

// Shows the output in the one viewer and brings the previews and the pose preview along.
void chooseVisibleFormat(ViewerHost& host, const QString& profileID);

// The clip and output the framing bar edits; none while the bar is closed.
struct FramingTarget {
    VideoClip clip;
    VideoOutputProfile profile;
};
std::optional<FramingTarget> framingTarget(const ViewerHost& host);
bool framingBarEnabled(const ViewerHost& host);
// "Reset transform", "Reset crop", "Reset distort".
QString resetTitle(FormatEditTool tool);
QString framingHint(FormatEditTool tool);
// The framing with the tool's part back at its default; placement and fill stay.
VideoFraming resetFraming(VideoFraming framing, FormatEditTool tool);
void reset(ViewerHost& host, const FramingTarget& target, FormatEditTool tool);
void setFill(ViewerHost& host, const FramingTarget& target, bool fill);

// The workspace menu's label: "Workspace" in Edit, else the workspace's name.
QString workspaceTitle(CreatorEditingWorkspace workspace);
bool expandEnabled(const ViewerHost& host);
// Expands the edited output into one viewer or returns to all formats; nothing without an output.
void expand(ViewerHost& host);
bool reviewEnabled(const ViewerHost& host);
// The review's first steps: commits pending text and pauses the previews; gives the output to
// review, none when there is none.
std::optional<VideoOutputProfile> prepareReview(ViewerHost& host);

} // namespace ViewerWorkspaceState
