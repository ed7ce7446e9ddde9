/*
 * Carries out the viewer's commands: moving previews, choosing formats, rebuilding, linking
 * platforms and handling clicks on a preview. Design edits follow one pattern: copy design(),
 * change the copy, then hand it back whole through setDesign(), so the session's design changes in
 * a single step. Switches are handed out as EditorBindings, pairs of closures that read the
 * session afresh on each call and write through its setters. The closures hold a plain pointer to
 * the session, so a binding must not be used after the session is gone.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "viewer/PlatformLinks.h"
#include "viewer/PreviewDragPayload.h"
#include "viewer/PreviewHitTesting.h"

#include "base/EditorTextBuffers.h"

// ---- preview mosaic ----

bool VideoTimelineEditorSession::dropPreview(const std::optional<QString>& text, const VideoPreviewGroup& target)
{
    // The test for an empty target also guards the call to first() further down.
    if (locked() || motionSessionBusy() || !text || target.destinations.isEmpty())
        return false;
    // Text that does not decode as a preview payload refuses the drop before the design is copied.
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
    return PlatformLinks::canMovePreview(design(), groupID, step);
}

void VideoTimelineEditorSession::movePreviewStep(const QString& groupID, int step)
{
    VideoDesign next = design();
    // The step is tried on the copy; when it returns false the copy is dropped and setDesign() is
    // not called.
    if (PlatformLinks::movePreviewStep(next, groupID, step))
        setDesign(next);
}

void VideoTimelineEditorSession::beginTileFraming(const QUuid& clipID, const QString& profileID)
{
    // The profile is switched first, so the callback runs with the session already on the tile's
    // profile.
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
    // Pressing the format being edited closes it and pressing another moves to that one. With
    // nothing being edited the empty optional equals no id, so the format opens.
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
    // prepare() takes the current design, so a refresh still waiting would repeat the work; it is
    // cancelled and its flag cleared first.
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
    return PlatformLinks::variationChoices(design());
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
    // The flush must come before the copy: text it writes into the design would be missing from an
    // earlier copy and lost when setDesign() stores that copy.
    EditorTextBuffers::flushAll();
    VideoDesign next = design();
    if (!PlatformLinks::makeVariations(next, variationDestinations()))
        return;
    // The design goes in before the profile id, because that id is looked up in `next` and may
    // name a profile the old design lacks.
    setDesign(next);
    setProfileID(PlatformLinks::firstProfileID(next));
    setSingleViewer(false);
    setPlatformLinksVisible(false);
}

EditorBinding<bool> VideoTimelineEditorSession::platformLinked(VideoDestination destination)
{
    // Reads as linked only when the platform is in the combined set and absent from the unlinked
    // one; a platform in both reads as off.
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
    PlatformLinks::linkAll(next);
    setDesign(next);
}

// ---- destination sheet ----

EditorBinding<bool> VideoTimelineEditorSession::destinationEnabled(VideoDestination destination)
{
    return {[this, destination] { return design().destinations.contains(destination); },
            [this, destination](const bool on) {
                EditorTextBuffers::flushAll();
                VideoDesign next = design();
                PlatformLinks::setDestinationEnabled(next, destination, on, editedProfileID());
                setDesign(next);
            }};
}

// ---- preview overlay ----

EditorBinding<VideoTimelineEditorSession::Selection>
VideoTimelineEditorSession::overlaySelection(const QString& profileID)
{
    // Without a current profile the tile's own id stands in for the edited one. A format the edit
    // does not affect gets an empty selection. `this->` is needed because the captured parameter
    // hides the method of the same name.
    return {[this, profileID]() -> Selection {
                const QString edited = this->profileID().value_or(profileID);
                return PreviewHitTesting::formatIsAffected(design(), profileID, edited) ? selection() : Selection{};
            },
            [this](const Selection& value) { setRegionSelection(value); }};
}

void VideoTimelineEditorSession::overlaySelect(const QString& profileID)
{
    if (motionRecording())
        return;
    setTimelineSelection({});
    setProfileID(profileID);
    m_controller->pause(true);
}
