/*
 * Connects the session to its sheets: applying a prepared hook, the import guide, style frames and
 * raw clip controls. The import guide works in two steps: a choice is noted in a flag, and the
 * importer opens only after the guide has been dismissed.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "model/VideoEditorError.h"
#include "timeline/VideoTimelineEditing.h"

void VideoTimelineEditorSession::applyHook(const CreatorHookResult& result)
{
    // result.after was built from result.before, so applying it to a design that has changed since
    // would overwrite those edits. Nothing is modified before the throw.
    if (locked() || !(design() == result.before))
        throw VideoEditorError(
            QStringLiteral("The project changed while preparing this hook. Preview it again before applying."));
    setDesign(result.after);
    setTimelineSelection(result.items);
    setSelection(result.items.isEmpty() ? Selection{} : Selection{*result.items.cbegin()});
    setInspectorVisible(true);
}

void VideoTimelineEditorSession::chooseFromImportGuide()
{
    // Set before hiding, since importGuideDismissed reads it; closeImportGuide leaves it alone, so
    // a plain close imports nothing.
    setChooseAirDropAfterDismiss(true);
    setAirDropVisible(false);
}

void VideoTimelineEditorSession::closeImportGuide()
{
    setAirDropVisible(false);
}

void VideoTimelineEditorSession::importGuideDismissed()
{
    if (!chooseAirDropAfterDismiss())
        return;
    setChooseAirDropAfterDismiss(false);
    if (editorActive() && m_footageImporter)
        m_footageImporter(true, false);
}

QCoro::Task<QImage> VideoTimelineEditorSession::loadStyleFrame()
{
    // Read now: the frame follows the output the viewer shows at the moment of the call.
    VideoEditorControllerInterface* source = m_controller;
    const std::optional<QString> profileID = editedProfileID();
    co_return co_await source->stylePreviewFrame(profileID, false);
}

void VideoTimelineEditorSession::setRawControlsShown(bool shown)
{
    if (!shown)
        setRawControlsID(std::nullopt);
}

std::optional<VideoClip> VideoTimelineEditorSession::rawControlsClip() const
{
    if (!m_rawControlsID)
        return std::nullopt;
    // Looked up by ID on each call, so a removed clip gives no value.
    for (const VideoClip& clip : design().clips)
        if (clip.id == *m_rawControlsID)
            return clip;
    return std::nullopt;
}

