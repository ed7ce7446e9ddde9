/*
 * Derives what the viewer column shows and which actions are enabled from the host's state, design
 * and controller, and carries out the actions. Nothing is cached here: the queries read their
 * input again on each call, so an answer holds only until the host changes. For framing,
 * framingTarget() pairs the clip with its output, and reset() and setFill() send a changed framing
 * for that pair through the host's FramingSession. The enabling checks stand apart from the
 * actions, which do not repeat them.
 */
#include "viewer/ViewerWorkspaceState.h"

#include "controller/VideoEditorControllerInterface.h"
#include "viewer/FramingSession.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"

#include "base/EditorTextBuffers.h"
#include "base/EnumRaw.h"

#include <QStringList>

namespace ViewerWorkspaceState {

namespace {

// A host without a controller counts as not ready here but also as not busy in controllerBusy(),
// so framingBarEnabled() is false without one while reviewEnabled() can still be true.
bool controllerReady(const ViewerHost& host)
{
    const VideoEditorControllerInterface* controller = host.controller();
    return controller && controller->ready();
}

bool controllerBusy(const ViewerHost& host)
{
    const VideoEditorControllerInterface* controller = host.controller();
    return controller && controller->busy();
}

// rebuildEnabled(), framingBarEnabled() and reviewEnabled() test only locked(), so
// previewManipulating() alone does not disable them.
bool blocked(const ViewerHost& host)
{
    return host.locked() || host.previewManipulating();
}

bool inEdit(const ViewerHost& host)
{
    return host.state().creativeWorkspace == CreatorEditingWorkspace::edit;
}

} // namespace

Body body(const ViewerHost& host)
{
    // Content is tested first, so a host without content gives start even when its design already
    // has profiles.
    if (!host.hasContent())
        return Body::start;
    if (host.design().profiles().isEmpty())
        return Body::destinations;
    return Body::mosaic;
}

FormatNote formatNote(const VideoDesign& design, const ViewerState& state)
{
    if (!ViewerFormatGroups::oneViewer(design, state))
        return FormatNote::none;
    // The reference canvas wins over the guided presentation: when both hold, the note is
    // cropGuides.
    if (ViewerFormatGroups::referenceCanvas(design, state))
        return FormatNote::cropGuides;
    if (design.previewPresentation == CreatorPreviewPresentation::guided)
        return FormatNote::originalFraming;
    return FormatNote::none;
}

QString countsText(const VideoDesign& design, const ViewerState& state)
{
    return QStringLiteral("%1 previews · %2 exports")
        .arg(ViewerFormatGroups::displayedGroups(design, state).size())
        .arg(design.profiles().size());
}

bool previewModeEnabled(const ViewerHost& host)
{
    return !blocked(host) && inEdit(host);
}

bool visibleFormatEnabled(const ViewerHost& host)
{
    return !blocked(host);
}

bool linkPlatformsEnabled(const ViewerHost& host)
{
    return !blocked(host);
}

bool rebuildEnabled(const ViewerHost& host)
{
    return !host.locked() && host.hasContent() && !host.design().profiles().isEmpty();
}

QString rebuildTitle(const ViewerHost& host)
{
    return controllerReady(host) ? QStringLiteral("Rebuild previews") : QStringLiteral("Update previews");
}

void chooseVisibleFormat(ViewerHost& host, const QString& profileID)
{
    // The state is written first because the two calls below are not given the profile and can
    // only learn of it through the host.
    host.updateState([&](ViewerState& state) { state.profileID = profileID; });
    host.syncViewerFocus();
    host.refreshFrameMotion();
}

std::optional<FramingTarget> framingTarget(const ViewerHost& host)
{
    const ViewerState state = host.state();
    const FramingSession* session = host.framingSession();
    if (!state.editingFormatID || !session)
        return std::nullopt;
    const std::optional<VideoOutputProfile> profile = ViewerFormatGroups::profile(host.design(), state);
    if (!profile)
        return std::nullopt;
    std::optional<VideoClip> clip = session->framingClip();
    if (!clip)
        return std::nullopt;
    return FramingTarget{std::move(*clip), *profile};
}

bool framingBarEnabled(const ViewerHost& host)
{
    return !host.locked() && controllerReady(host);
}

QString resetTitle(FormatEditTool tool)
{
    return QStringLiteral("Reset ") + rawValue(tool).toLower();
}

QString framingHint(FormatEditTool tool)
{
    switch (tool) {
    case FormatEditTool::transform: return QStringLiteral("Drag to move · handles to scale · dot to rotate");
    case FormatEditTool::crop: return QStringLiteral("Drag an edge to crop. Reset restores the picture.");
    case FormatEditTool::distort: return QStringLiteral("Drag a corner to reshape the picture.");
    }
    return {};
}

// Works on a by-value copy, so the caller's framing is unchanged. With zoom 2, rotation 30 and a
// crop, resetting transform gives zoom 1 and rotation 0 and keeps the crop; resetting crop keeps
// the zoom and rotation.
VideoFraming resetFraming(VideoFraming framing, FormatEditTool tool)
{
    switch (tool) {
    case FormatEditTool::transform:
        framing.zoom = 1;
        framing.panX = 0;
        framing.panY = 0;
        framing.rotation = 0;
        break;
    case FormatEditTool::crop: framing.crop = VideoFraming().crop; break;
    case FormatEditTool::distort: framing.distortion = VideoFraming().distortion; break;
    }
    return framing;
}

void reset(ViewerHost& host, const FramingTarget& target, FormatEditTool tool)
{
    FramingSession* session = host.framingSession();
    if (!session)
        return;
    const QString id = target.profile.id();
    // applyFraming() gets a whole framing, so the change starts from the resolved one; a fresh
    // VideoFraming would drop what the other tools set.
    session->applyFraming(target.clip.id, id, resetFraming(session->resolvedFraming(target.clip, id), tool));
}

void setFill(ViewerHost& host, const FramingTarget& target, bool fill)
{
    FramingSession* session = host.framingSession();
    if (!session)
        return;
    const QString id = target.profile.id();
    VideoFraming framing = session->resolvedFraming(target.clip, id);
    framing.fill = fill;
    session->applyFraming(target.clip.id, id, framing);
}

QString workspaceTitle(CreatorEditingWorkspace workspace)
{
    return workspace == CreatorEditingWorkspace::edit ? QStringLiteral("Workspace") : rawValue(workspace);
}

bool expandEnabled(const ViewerHost& host)
{
    return !blocked(host) && inEdit(host);
}

void expand(ViewerHost& host)
{
    if (const std::optional<VideoOutputProfile> profile = ViewerFormatGroups::profile(host.design(), host.state()))
        ViewerFormatGroups::toggleFormat(host, *profile);
}

bool reviewEnabled(const ViewerHost& host)
{
    return !host.locked() && host.hasContent() && !controllerBusy(host);
}

std::optional<VideoOutputProfile> prepareReview(ViewerHost& host)
{
    // Flushing comes before the output is looked up, so a title still waiting on its commit timer
    // reaches its binding first. The flush and the pause happen even when no output is found and
    // the result is empty.
    EditorTextBuffers::flushAll();
    if (VideoEditorControllerInterface* controller = host.controller())
        controller->pause(true);
    return ViewerFormatGroups::profile(host.design(), host.state());
}

} // namespace ViewerWorkspaceState
