#include "editor/VideoTimelineEditorSession.h"

#include "viewer/PreviewDragPayload.h"
#include "viewer/PreviewHitTesting.h"

#include "base/EditorTextBuffers.h"

namespace {

// Position of the group among the workspace groups, or -1.
qsizetype workspaceIndex(const VideoDesign& design, const QString& groupID)
{
    const QList<VideoPreviewGroup> groups = design.workspaceGroups();
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].id() == groupID)
            return i;
    return -1;
}

} // namespace

// ---- preview mosaic ----

bool VideoTimelineEditorSession::dropPreview(const std::optional<QString>& text, const VideoPreviewGroup& target)
{
    if (locked() || motionSessionBusy() || !text || target.destinations.isEmpty())
        return false;
    const std::optional<QList<VideoDestination>> moved = PreviewDragPayload::decode(*text);
    if (!moved)
        return false;
    VideoDesign next = design();
    const bool result = next.movePreview(*moved, target.destinations.first());
    setDesign(next);
    return result;
}

bool VideoTimelineEditorSession::canMovePreview(const QString& groupID, int step) const
{
    const qsizetype index = workspaceIndex(design(), groupID);
    if (index < 0)
        return false;
    const qsizetype neighbour = index + step;
    return neighbour >= 0 && neighbour < design().workspaceGroups().size();
}

void VideoTimelineEditorSession::movePreviewStep(const QString& groupID, int step)
{
    if (!canMovePreview(groupID, step))
        return;
    const QList<VideoPreviewGroup> groups = design().workspaceGroups();
    const qsizetype index = workspaceIndex(design(), groupID);
    const VideoPreviewGroup& neighbour = groups[index + step];
    if (neighbour.destinations.isEmpty())
        return;
    VideoDesign next = design();
    next.movePreview(groups[index].destinations, neighbour.destinations.first());
    setDesign(next);
}

void VideoTimelineEditorSession::beginTileFraming(const QUuid& clipID, const QString& profileID)
{
    setProfileID(profileID);
    if (m_framingCalls.begin)
        m_framingCalls.begin(clipID, profileID);
}

void VideoTimelineEditorSession::endTileFraming()
{
    if (m_framingCalls.end)
        m_framingCalls.end();
}

void VideoTimelineEditorSession::toggleFormatEditing(const VideoOutputProfile& profile)
{
    if (editingFormatID() == profile.id())
        setEditingFormatID(std::nullopt);
    else
        showFraming(profile);
}

// ---- workspace header ----

void VideoTimelineEditorSession::choosePreviewMode(CreatorPreviewPresentation presentation)
{
    VideoDesign next = design();
    next.previewPresentation = presentation;
    setDesign(next);
    setSingleViewer(false);
}

QString VideoTimelineEditorSession::rebuildPreviewsLabel() const
{
    return m_controller->ready() ? QStringLiteral("Rebuild previews") : QStringLiteral("Update previews");
}

bool VideoTimelineEditorSession::rebuildPreviewsEnabled() const
{
    return !locked() && hasContent() && !design().profiles().isEmpty();
}

void VideoTimelineEditorSession::rebuildPreviews()
{
    if (preparingMotion() || pendingMotionStart() || motionRecording())
        return;
    cancelScheduledRefresh();
    setPreviewRefreshNeeded(false);
    m_controller->prepare(design(), outputDirectory());
}

// ---- platform link panel ----

bool VideoTimelineEditorSession::platformVariationForm() const
{
    return design().destinations.contains(VideoDestination::sharedVertical);
}

QList<VideoDestination> VideoTimelineEditorSession::variationChoices() const
{
    QList<VideoDestination> choices;
    for (const auto& entry : EnumTable<VideoDestination>::entries) {
        const VideoDestination destination = entry.value;
        if (destination != VideoDestination::sharedVertical && defaultAspect(destination) == VideoAspect::portrait
            && !design().destinations.contains(destination))
            choices.append(destination);
    }
    return choices;
}

EditorBinding<bool> VideoTimelineEditorSession::variationChosen(VideoDestination destination)
{
    return {[this, destination] { return variationDestinations().contains(destination); },
            [this, destination](const bool on) {
                DestinationSet chosen = variationDestinations();
                if (on)
                    chosen.insert(destination);
                else
                    chosen.remove(destination);
                setVariationDestinations(chosen);
            }};
}

void VideoTimelineEditorSession::useSelectedPlatforms()
{
    if (variationDestinations().isEmpty())
        return;
    EditorTextBuffers::flushAll();
    VideoDesign next = design();
    if (!next.makePlatformVariations(variationDestinations()))
        return;
    next.combinedPreviewPlatforms.unite(variationDestinations());
    setDesign(next);
    const QList<VideoOutputProfile> profiles = next.profiles();
    setProfileID(profiles.isEmpty() ? std::nullopt : std::optional<QString>(profiles.first().id()));
    setSingleViewer(false);
    setPlatformLinksVisible(false);
}

EditorBinding<bool> VideoTimelineEditorSession::platformLinked(VideoDestination destination)
{
    return {[this, destination] {
                return design().combinedPreviewPlatforms.contains(destination)
                    && !design().unlinkedDestinations.contains(destination);
            },
            [this, destination](const bool on) {
                EditorTextBuffers::flushAll();
                VideoDesign next = design();
                next.setPreviewLinked(on, destination);
                setDesign(next);
            }};
}

void VideoTimelineEditorSession::linkSelectedPlatforms()
{
    EditorTextBuffers::flushAll();
    VideoDesign next = design();
    for (const VideoDestination destination : design().destinations)
        next.setPreviewLinked(true, destination);
    setDesign(next);
}

// ---- destination sheet ----

EditorBinding<bool> VideoTimelineEditorSession::destinationEnabled(VideoDestination destination)
{
    return {[this, destination] { return design().destinations.contains(destination); },
            [this, destination](const bool on) {
                VideoDesign next = design();
                next.setDestination(destination, on, editedProfileID());
                if (on) {
                    // Shown at once: the unhiding goes into the same write, so one undo takes both back.
                    for (const VideoOutputProfile& served : next.profiles())
                        if (served.destinations.contains(destination)) {
                            next.hiddenPreviewProfiles.remove(served.id());
                            break;
                        }
                }
                setDesign(next);
            }};
}

// ---- preview overlay ----

EditorBinding<VideoTimelineEditorSession::Selection>
VideoTimelineEditorSession::overlaySelection(const QString& profileID)
{
    return {[this, profileID]() -> Selection {
                const QString edited = this->profileID().value_or(profileID);
                return PreviewHitTesting::formatIsAffected(design(), profileID, edited) ? selection() : Selection{};
            },
            [this](const Selection& value) { setSelection(value); }};
}

void VideoTimelineEditorSession::overlaySelect(const QString& profileID)
{
    if (motionRecording())
        return;
    setTimelineSelection({});
    setProfileID(profileID);
    m_controller->pause(true);
}
