#pragma once

#include "inspector/ui/InspectorFields.h"

#include "model/VideoClip.h"

#include <QList>
#include <QUuid>

#include <optional>

class ClipInspectorHeader;
class ClipSpeedRow;
class DisclosureGroup;
class FramingPositionPad;
class FramingZoomSlider;
class InspectorPanel;
class QComboBox;
class QLabel;
class QPushButton;
class VideoEffectRack;
class VideoTimelineEditorSession;

// The inspector page of one video clip: the shared header rows, speed or freeze frame, the
// companion's channels, "Separate existing audio", and the "Clip controls" halves: Effects (the
// clip's effect rack and the older project colour) and Edit (relink and split, the framing of the
// edited format, opacity and track blend, the all-format transform, timing and track). Every field
// writes through the session's bindings; the page only shows what they read.
class VideoClipInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    VideoClipInspectorPage(VideoTimelineEditorSession& session, const QUuid& clipID, QWidget* parent = nullptr);

    // The page's entry in the panel's table.
    static QWidget* make(InspectorPanel& panel, QWidget* parent);

    // ---- parts, for tests ----
    ClipInspectorHeader* header() const { return m_header; }
    QWidget* freezeRow() const { return m_freeze; }
    QLabel* freezeLabel() const { return m_freezeText; }
    ClipSpeedRow* speedRow() const { return m_speed; }
    QWidget* companionChannels() const { return m_companion; }
    QPushButton* separateAudioButton() const { return m_separate; }
    QPushButton* editSegment() const { return m_edit; }
    QPushButton* effectsSegment() const { return m_effects; }
    QWidget* effectsHalf() const { return m_effectsHalf; }
    VideoEffectRack* effectRack() const { return m_rack; }
    DisclosureGroup* projectColor() const { return m_projectColor; }
    QWidget* editHalf() const { return m_editHalf; }
    QWidget* framingControls() const { return m_framing; }
    QPushButton* fitSegment() const { return m_fit; }
    QPushButton* fillSegment() const { return m_fill; }
    FramingPositionPad* positionPad() const { return m_pad; }
    FramingZoomSlider* zoomSlider() const { return m_zoom; }
    QWidget* keyframeEditor() const { return m_keyframes; }
    QPushButton* resetFramingButton() const { return m_resetFraming; }
    QLabel* framingNote() const { return m_framingNote; }
    QComboBox* blendPicker() const { return m_blend; }
    DisclosureGroup* transform() const { return m_transform; }
    DisclosureGroup* timing() const { return m_timing; }
    QComboBox* trackPicker() const { return m_track; }

    void refresh() override;

private:
    QWidget* buildEffectsHalf();
    QWidget* buildEditHalf();
    QWidget* buildFraming(QWidget* parent);
    std::optional<VideoClip> clip() const;
    std::optional<QString> profileID() const;

    VideoTimelineEditorSession& m_session;
    QUuid m_id;
    ClipInspectorHeader* m_header;
    QWidget* m_freeze = nullptr;
    QLabel* m_freezeText = nullptr;
    ClipSpeedRow* m_speed = nullptr;
    QWidget* m_companion = nullptr;
    QPushButton* m_separate = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_effects = nullptr;
    QWidget* m_effectsHalf = nullptr;
    VideoEffectRack* m_rack = nullptr;
    DisclosureGroup* m_projectColor = nullptr;
    QWidget* m_editHalf = nullptr;
    QWidget* m_framing = nullptr;
    QPushButton* m_fit = nullptr;
    QPushButton* m_fill = nullptr;
    FramingPositionPad* m_pad = nullptr;
    FramingZoomSlider* m_zoom = nullptr;
    QWidget* m_keyframes = nullptr;
    QPushButton* m_resetFraming = nullptr;
    QLabel* m_framingNote = nullptr;
    QComboBox* m_blend = nullptr;
    DisclosureGroup* m_transform = nullptr;
    DisclosureGroup* m_timing = nullptr;
    QComboBox* m_track = nullptr;
    QList<QUuid> m_trackIDs;
};
