#pragma once

#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorPanel.h"

#include "model/VideoTrackKind.h"

#include <QUuid>

class AudioEffectRack;
class QComboBox;
class QLabel;
class VideoEffectRack;
class VideoTimelineEditorSession;

// The page of one video or audio track: its name, and its opacity, blend mode and video rack, or
// its audio rack, level and balance. Every field writes through the session's track bindings.
class TrackInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    TrackInspectorPage(VideoTimelineEditorSession& session, const QUuid& trackID, VideoTrackKind kind,
                       QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    InspectorAdjustable* opacity() const { return m_opacity; }
    QComboBox* blendMode() const { return m_blend; }
    VideoEffectRack* videoRack() const { return m_videoRack; }
    AudioEffectRack* audioRack() const { return m_audioRack; }
    InspectorGainControl* level() const { return m_level; }
    InspectorAdjustable* balance() const { return m_balance; }

    // Its entry in the panel's table.
    static void registerPage(InspectorPageTable& pages);

    void refresh() override;

private:
    VideoTimelineEditorSession& m_session;
    QUuid m_id;
    QLabel* m_heading;
    InspectorAdjustable* m_opacity = nullptr;
    QComboBox* m_blend = nullptr;
    VideoEffectRack* m_videoRack = nullptr;
    AudioEffectRack* m_audioRack = nullptr;
    InspectorGainControl* m_level = nullptr;
    InspectorAdjustable* m_balance = nullptr;
};

