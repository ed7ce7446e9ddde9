/*
 * Forwards the preview overlay's questions to the editor's recorder and adds one condition of its
 * own: a pose is asked for only while the recorder's `take()` yields something.
 */
#include "editor/EditorOverlayMotionRecorder.h"

#include "motion/CreatorMotionRecorder.h"

bool EditorOverlayMotionRecorder::active() const
{
    return m_recorder.active();
}

CreatorMotionPreview* EditorOverlayMotionRecorder::preview() const
{
    return m_recorder.preview();
}

bool EditorOverlayMotionRecorder::affects(const CreatorMotionItem& item, const QString& profileID,
                                          const VideoDesign& design) const
{
    return m_recorder.affects(item, profileID, design);
}

std::optional<CreatorMotionPose> EditorOverlayMotionRecorder::previewPose(const CreatorMotionPose& pose,
                                                                         VideoDestination destination,
                                                                         const CreatorMotionItem& item) const
{
    // Without a take the result is empty rather than an unchanged `pose`, so the caller can tell
    // "nothing to preview" from a computed pose.
    if (!m_recorder.take())
        return std::nullopt;
    return m_recorder.previewPose(pose, destination, item);
}
