/*
 * Resolves what is selected and keeps the inspector, viewer and motion takes in step with it. The
 * getters look the selected ID up in the current design on each call, so a deleted element reads
 * as no selection. Selection writes lead to inspectRegion, which switches the edited profile if
 * the item belongs to another one and then reveals the inspector, or defers that while the preview
 * is being manipulated. The change handlers at the end cancel work tied to the old selection or
 * profile. Track selection and item selection exclude each other: choosing one clears the other.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "controller/VideoTimelineEditorQueries.h"

#include "viewer/ViewerFormatGroups.h"

#include "timeline/TimelineTrackSelection.h"
#include "timeline/VideoTimelineEditing.h"

#include <QGuiApplication>

#include <algorithm>

namespace Queries = VideoTimelineEditorQueries;

namespace {

// Returns a copy, so changing the result doesn't change the design.
template <typename Element>
std::optional<Element> withID(const QList<Element>& elements, const QUuid& id)
{
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [&id](const Element& element) { return element.id == id; });
    if (found == elements.end())
        return std::nullopt;
    return *found;
}

// The element the selection names when it is of the kind.
template <typename Element>
std::optional<Element> selectedOf(const QList<Element>& elements, const std::optional<VideoTimelineSelection>& selection,
                                  VideoTimelineSelection::Kind kind)
{
    // The kind is checked before the ID is looked up, so a selected title never yields a clip,
    // graphic or audio element.
    if (!selection || selection->kind != kind)
        return std::nullopt;
    return withID(elements, selection->id);
}

} // namespace

// ---- derived values ----

std::optional<VideoOutputProfile> VideoTimelineEditorSession::profile() const
{
    return ViewerFormatGroups::profile(design(), m_viewer);
}

std::optional<QString> VideoTimelineEditorSession::editedProfileID() const
{
    const std::optional<VideoOutputProfile> edited = profile();
    return edited ? std::optional<QString>(edited->id()) : std::nullopt;
}

std::optional<VideoDestination> VideoTimelineEditorSession::editedDestination() const
{
    const std::optional<QString> id = editedProfileID();
    return id ? design().destination(*id) : std::nullopt;
}

bool VideoTimelineEditorSession::hasContent() const
{
    return Queries::hasContent(design());
}

QStringList VideoTimelineEditorSession::trackOrder() const
{
    return Queries::trackOrder(design(), editedProfileID());
}

std::optional<QUuid> VideoTimelineEditorSession::titleID() const
{
    return Queries::titleID(m_selection);
}

std::optional<CreatorMotionItem> VideoTimelineEditorSession::selectedMotionItem() const
{
    return Queries::selectedMotionItem(m_selection);
}

std::optional<VideoClip> VideoTimelineEditorSession::selectedVideo() const
{
    return selectedOf(design().clips, m_selection, VideoTimelineSelection::Kind::video);
}

std::optional<VideoAudioClip> VideoTimelineEditorSession::selectedAudio() const
{
    return selectedOf(design().audio, m_selection, VideoTimelineSelection::Kind::audio);
}

std::optional<VideoGraphic> VideoTimelineEditorSession::selectedGraphic() const
{
    const std::optional<VideoGraphic> graphic = selectedOf(design().graphics, m_selection, VideoTimelineSelection::Kind::graphic);
    if (!graphic)
        return std::nullopt;
    // Resolved for the edited destination, so the result can differ from the graphic stored in the
    // design; don't write it back as if it were the stored one. selectedTitle does the same
    // through styledTitle.
    return graphic->resolved(editedDestination());
}

std::optional<VideoTitle> VideoTimelineEditorSession::selectedTitle() const
{
    const std::optional<VideoTitle> title = selectedOf(design().titles, m_selection, VideoTimelineSelection::Kind::title);
    if (!title)
        return std::nullopt;
    return design().styledTitle(*title, editedDestination());
}

std::optional<VideoTimelineTrack> VideoTimelineEditorSession::selectedTrack() const
{
    if (!m_selectedTrackID)
        return std::nullopt;
    return withID(design().tracks, *m_selectedTrackID);
}

// ---- selection writes ----

void VideoTimelineEditorSession::setRegionSelection(const Selection& selection)
{
    setSelection(selection);
    // Forces a reveal, so selecting the item that is already inspected brings the inspector back.
    // onSelectionChange passes false and reveals only for a different item.
    if (selection)
        inspectRegion(*selection, true);
    else
        setPendingInspectorReveal(std::nullopt);
}

// Shift and Control are passed on to TimelineTrackSelection, which returns the new key set and
// anchor. One track of that set then gets the inspector's focus, and item selection is cleared.
void VideoTimelineEditorSession::selectTrackHeader(const QString& key)
{
    const Qt::KeyboardModifiers modifiers = m_keyboardModifiers ? m_keyboardModifiers()
                                                                : QGuiApplication::queryKeyboardModifiers();
    const QStringList order = trackOrder();
    const TimelineTrackSelection::Result result =
        TimelineTrackSelection::selecting(key, selectedTrackKeys(), trackSelectionAnchor(), order,
                                          modifiers.testFlag(Qt::ShiftModifier),
                                          modifiers.testFlag(Qt::ControlModifier));
    setSelectedTrackKeys(result.keys);
    setTrackSelectionAnchor(result.anchor);
    setSelection(std::nullopt);
    setTimelineSelection({});

    std::optional<QString> focus;
    // The clicked header gets the focus if it is still selected. If the click removed it, the
    // first remaining track in display order does: with order A, B, C and keys {A, C} left after
    // clicking B, that is A. With no keys left there is no focus and both track IDs end up empty.
    if (result.keys.contains(key)) {
        focus = key;
    } else {
        const auto first = std::find_if(order.begin(), order.end(),
                                        [&result](const QString& shown) { return result.keys.contains(shown); });
        if (first != order.end())
            focus = *first;
    }
    const std::optional<QUuid> trackID = focus ? Queries::mediaTrackID(*focus) : std::nullopt;
    // A key that names an existing media track fills selectedTrackID; any other focus goes to
    // overlayTrackID. The opposite one is cleared, so at most one of them is set.
    if (trackID && withID(design().tracks, *trackID)) {
        setSelectedTrackID(trackID);
        setOverlayTrackID(std::nullopt);
    } else {
        setSelectedTrackID(std::nullopt);
        setOverlayTrackID(focus);
    }
    setInspectorVisible(true);
    setExpandedViewer(false);
    setInspectorRevealID(QUuid::createUuid());
}

void VideoTimelineEditorSession::inspectRegion(const VideoTimelineSelection& item, bool forceReveal)
{
    // Nothing is touched during a motion session or when the item has no range in the current
    // design, as after its deletion.
    if (motionSessionBusy() || !VideoTimelineEditing::range(item, design()))
        return;
    // Compared before setInspectorClip below; afterwards the two would be equal and an unforced
    // reveal would never happen.
    const bool changed = inspectorClip() != item;
    setSelectedTrackKeys({});
    setTrackSelectionAnchor(std::nullopt);

    const std::optional<QString> edited = editedProfileID();
    const std::optional<QString> overlay = design().overlayProfileID(item, edited);
    // An overlay that belongs to another profile makes that profile the edited one, so the
    // inspector edits the output the item appears in.
    if (overlay && overlay != edited) {
        setProfileID(overlay);
        const QList<VideoOutputProfile> profiles = design().profiles();
        const auto output = std::find_if(profiles.begin(), profiles.end(),
                                         [&overlay](const VideoOutputProfile& each) { return each.id() == *overlay; });
        if (output != profiles.end() && !output->destinations.isEmpty()) {
            const VideoDestination destination = output->destinations.first();
            // Brings the matching viewer tab forward: the output's first destination becomes the
            // chosen tab of the first preview group that contains it. Other groups keep their
            // tabs.
            for (const VideoPreviewGroup& group : design().previewGroups()) {
                if (!group.destinations.contains(destination))
                    continue;
                DestinationsByGroup tabs = previewDestinations();
                tabs.insert(group.id(), destination);
                setPreviewDestinations(tabs);
                break;
            }
        }
    }

    setSelectedTrackID(std::nullopt);
    setOverlayTrackID(std::nullopt);
    setInspectorClip(item);
    if (forceReveal || changed) {
        // Opening the inspector during a drag is put off; onPreviewManipulatingChange does it when
        // the drag ends.
        if (previewManipulating())
            setPendingInspectorReveal(item);
        else
            revealRegionInspector();
    }
}

void VideoTimelineEditorSession::revealRegionInspector()
{
    // Outside the edit workspace nothing is revealed, and a pending reveal is left in place.
    if (creativeWorkspace() != CreatorEditingWorkspace::edit)
        return;
    setPendingInspectorReveal(std::nullopt);
    setExpandedViewer(false);
    setInspectorVisible(true);
    setInspectorPage(QStringLiteral("Edit"));
    // A fresh ID differs from the last one, so the request registers as a change even if the
    // inspector is already visible on this page.
    setInspectorRevealID(QUuid::createUuid());
}

void VideoTimelineEditorSession::syncViewerFocus()
{
    if (m_captionTimingWindow->isVisible() || motionSessionBusy())
        return;
    const QStringList shown = displayedProfileIDs();
    const bool one = ViewerFormatGroups::oneViewer(design(), m_viewer);
    m_controller->setGuidedReferencePreview(referenceCanvas(), design(), outputDirectory(),
                                            QSet<QString>(shown.begin(), shown.end()),
                                            one ? editedProfileID() : std::nullopt);
}

// Starts framing for one output. It sets the tool to select itself, which is why setTool can call
// it for hand and transform without looping.
void VideoTimelineEditorSession::showFraming(const VideoOutputProfile& profile)
{
    setEditingFormatID(profile.id());
    setTool(EditorTool::select);
    setProfileID(profile.id());
    setInspectorPage(QStringLiteral("Edit"));
    setSelectedTrackID(std::nullopt);
    m_controller->pause(true);
    // An already selected clip is kept; otherwise the framing clip at the playhead is selected, if
    // there is one.
    if (selectedVideo())
        return;
    if (const std::optional<QUuid> clip = Queries::framingClip(design(), m_controller->position()))
        setSelection(VideoTimelineSelection::video(*clip));
}

void VideoTimelineEditorSession::setTool(EditorTool tool)
{
    // The early return also ends repeated calls, so stateChanged is emitted only for a real
    // change.
    if (m_tool == tool)
        return;
    m_tool = tool;
    emit stateChanged();
    switch (tool) {
    case EditorTool::hand:
    case EditorTool::transform:
        // With a profile, hand and transform act as triggers: showFraming sets the editing format
        // and calls setTool again, so m_tool ends as select and stateChanged is emitted twice.
        // Without a profile the chosen tool stays.
        if (const std::optional<VideoOutputProfile> edited = profile())
            showFraming(*edited);
        break;
    case EditorTool::blade:
        setEditingFormatID(std::nullopt);
        break;
    case EditorTool::select:
    case EditorTool::speed:
        break;
    }
}

void VideoTimelineEditorSession::selectSelectTool()
{
    setTool(EditorTool::select);
}

void VideoTimelineEditorSession::cancelWhiteBalance()
{
    setWhiteBalanceRun(QUuid::createUuid());
    if (whiteBalanceTask) {
        whiteBalanceTask->request_stop();
        whiteBalanceTask.reset();
    }
    setAnalyzingSlotID(std::nullopt);
}

// ---- change handlers ----

void VideoTimelineEditorSession::onSelectionChange(const Selection&)
{
    // Reads the member and not the argument, so the handler works with the selection as it is now.
    const Selection current = m_selection;
    // False when nothing is selected, so clearing the selection ends a pending or running take.
    const auto moves = [&current](const CreatorMotionItem& item) { return current && item.selection() == *current; };
    const std::optional<PendingMotionStart> pending = pendingMotionStart();
    // The three stages differ in strictness. During preparation any selection change aborts; a
    // pending start survives if its own item is selected; a running take survives if the selection
    // is one of the items it moves.
    if (preparingMotion()) {
        abortMotionRecording(true);
    } else if (pending && !moves(pending->item)) {
        abortMotionRecording(true);
    } else if (motionRecording()) {
        const QSet<CreatorMotionItem> moving = m_motion->takeItems(*this);
        if (std::none_of(moving.begin(), moving.end(), moves))
            abortMotionRecording(true);
    }
    setMaskDrawing(false);
    alignWorkspacePlayhead();
    refreshFrameMotion();
    cancelWhiteBalance();
    if (current)
        inspectRegion(*current, false);
    else
        setPendingInspectorReveal(std::nullopt);
}

void VideoTimelineEditorSession::onProfileIDChange()
{
    setMaskDrawing(false);
    refreshFrameMotion();
    // Comes before the viewer sync because syncViewerFocus returns early while a motion session is
    // busy.
    if (motionSessionBusy())
        abortMotionRecording(true);
    if (ViewerFormatGroups::oneViewer(design(), m_viewer))
        syncViewerFocus();
}

void VideoTimelineEditorSession::onPreviewManipulatingChange()
{
    if (previewManipulating()) {
        // The drag has begun: refreshes wait and playback pauses until it ends. A take's own
        // grab keeps playing: pausing would end the take.
        cancelScheduledRefresh();
        if (!motionRecording())
            m_controller->pause(true);
        return;
    }
    if (const Selection pending = pendingInspectorReveal()) {
        // Cleared before the check, so a reveal meant for an item that is no longer selected is
        // dropped and not kept for the next drag.
        setPendingInspectorReveal(std::nullopt);
        if (m_selection == pending && !motionSessionBusy())
            revealRegionInspector();
    }
    // Makes up for a refresh canceled at the start of the drag; it does nothing if none is needed.
    schedulePreviewRefresh();
}
