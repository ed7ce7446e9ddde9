#pragma once

#include "motion/CreatorMotionRecording.h"

#include "model/CreatorMotionPreview.h"

#include <QObject>

#include <optional>

// Runs at most one recording take for the editor: starts it, feeds it times and poses, keeps the
// pose the previews show in `preview`, and commits or cancels it. Lives on the GUI thread; the
// take's failures reach the caller as VideoEditorError.
class CreatorMotionRecorder final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit CreatorMotionRecorder(QObject* parent = nullptr);

    // The process-wide preview for views without a recorder, made on first use on the GUI thread.
    static CreatorMotionPreview* inactivePreview();

    bool active() const { return m_active; }
    // Made with the recorder and never replaced.
    CreatorMotionPreview* preview() const { return m_preview; }
    const std::optional<CreatorMotionRecording>& take() const { return m_take; }

    // Starts a take, dropping a running one; a take that cannot start changes nothing.
    void begin(const VideoDesign& design, const CreatorMotionItem& item, const QString& profileID, double time,
               CreatorMotionRecordingMode mode);
    // Whether the running take moves the item in the output's destination.
    bool affects(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design) const;
    // The pose a preview of the destination shows for the item during the take; the pose itself without one.
    CreatorMotionPose previewPose(const CreatorMotionPose& pose, VideoDestination destination,
                                  const std::optional<CreatorMotionItem>& item = std::nullopt) const;
    // These feed the take and return whether it is finished; false without a take.
    bool setManipulating(bool manipulating, double time);
    bool change(const CreatorMotionPose& pose, double time);
    bool advance(double time);
    // The project with the take written, ending the take; unchanged without one. A failure keeps the take.
    VideoDesign commit(const VideoDesign& design);
    void cancel();

signals:
    void activeChanged();

private:
    void setActive(bool active);
    // Runs a feed on the take and shows its pose when it succeeds.
    template <typename Feed>
    bool feed(Feed&& action);

    bool m_active = false;
    CreatorMotionPreview* m_preview;
    std::optional<CreatorMotionRecording> m_take;
};
