#pragma once

#include "inspector/ui/InspectorFields.h"

#include <QList>
#include <QUuid>

class AudioEffectRack;
class ClipInspectorHeader;
class ClipSpeedRow;
class DisclosureGroup;
class InspectorPanel;
class QComboBox;
class SourceAudioInspector;
class VideoTimelineEditorSession;

// The inspector page of one audio clip: the shared header rows, speed, the source's channels, the
// audio effect rack, level, fades, role, and "Timing and source" with relink, timing and track.
// Every field writes through the session's bindings.
class AudioClipInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    AudioClipInspectorPage(VideoTimelineEditorSession& session, const QUuid& clipID, QWidget* parent = nullptr);

    // The page's entry in the panel's table.
    static QWidget* make(InspectorPanel& panel, QWidget* parent);

    // ---- parts, for tests ----
    ClipInspectorHeader* header() const { return m_header; }
    ClipSpeedRow* speedRow() const { return m_speed; }
    SourceAudioInspector* sourceChannels() const { return m_channels; }
    AudioEffectRack* effectRack() const { return m_rack; }
    QComboBox* rolePicker() const { return m_role; }
    DisclosureGroup* timing() const { return m_timing; }
    QComboBox* trackPicker() const { return m_track; }

    void refresh() override;

private:
    VideoTimelineEditorSession& m_session;
    QUuid m_id;
    ClipInspectorHeader* m_header;
    ClipSpeedRow* m_speed;
    SourceAudioInspector* m_channels;
    AudioEffectRack* m_rack;
    QComboBox* m_role;
    DisclosureGroup* m_timing;
    QComboBox* m_track;
    QList<QUuid> m_trackIDs;
};
