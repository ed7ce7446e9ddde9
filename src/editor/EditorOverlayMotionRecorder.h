/*
 * Adapts the editor's recorder to the interface the viewer's overlay works with, keeping nothing
 * but a reference to it.
 */
#pragma once

#include "viewer/OverlayMotionRecorder.h"

class CreatorMotionRecorder;

// The preview overlay's view of the editor's movement recorder. GUI thread.
class EditorOverlayMotionRecorder final : public OverlayMotionRecorder {
public:
    explicit EditorOverlayMotionRecorder(const CreatorMotionRecorder& recorder) : m_recorder(recorder) {}

    bool active() const override;
    CreatorMotionPreview* preview() const override;
    bool affects(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design) const override;
    std::optional<CreatorMotionPose> previewPose(const CreatorMotionPose& pose, VideoDestination destination,
                                                 const CreatorMotionItem& item) const override;

private:
    // Not owned: the recorder must outlive this object. Being a reference, it gives answers from
    // the recorder's present state.
    const CreatorMotionRecorder& m_recorder;
};
