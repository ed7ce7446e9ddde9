#pragma once

#include "model/VideoDesign.h"
#include "viewer/ViewerState.h"

#include <QList>

#include <optional>

class ViewerHost;

// Which previews the viewer shows and which output it edits, derived from the project and the
// viewer state; only setGroupCollapsed and toggleFormat change anything, through the host.
namespace ViewerFormatGroups {

// One viewer instead of the mosaic: forced on, outside the Edit workspace, or a guided project.
bool oneViewer(const VideoDesign& design, const ViewerState& state);
// The one viewer is the guided 16:9 reference canvas.
bool referenceCanvas(const VideoDesign& design, const ViewerState& state);

// The workspace panes, or in one viewer the format groups of the current output's settings.
QList<VideoPreviewGroup> displayedGroups(const VideoDesign& design, const ViewerState& state);
// The output the viewer edits: the chosen one, else the output of the first format group.
std::optional<VideoOutputProfile> profile(const VideoDesign& design, const ViewerState& state);

// The destination the group stands for; none for a group without destinations.
std::optional<VideoDestination> destinationInGroup(const VideoDesign& design, const ViewerState& state,
                                                   const VideoPreviewGroup& group);
// The first output serving the group's destination; none when no output serves it.
std::optional<VideoOutputProfile> outputInGroup(const VideoDesign& design, const ViewerState& state,
                                                const VideoPreviewGroup& group);
// The outputs of the displayed groups that are not collapsed, in order; groups without an output are left out.
QList<VideoOutputProfile> displayedProfiles(const VideoDesign& design, const ViewerState& state);

// Collapsed by the user, or every output serving the group is hidden.
bool groupCollapsed(const VideoDesign& design, const ViewerState& state, const VideoPreviewGroup& group);

// Hides or shows a format group's outputs in one project change, or collapses or expands a
// single-platform pane. Does nothing while a movement take is busy.
void setGroupCollapsed(ViewerHost& host, const VideoPreviewGroup& group, bool collapsed);
// In the Edit workspace: expands the output into the one viewer, or returns to all formats; a
// guided project switches to multiple previews.
void toggleFormat(ViewerHost& host, const VideoOutputProfile& output);

} // namespace ViewerFormatGroups
