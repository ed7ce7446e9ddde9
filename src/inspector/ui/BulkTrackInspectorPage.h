#pragma once

#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorPanel.h"

#include "model/VideoTimelineTrack.h"

#include <QList>

#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QAbstractButton;
class VideoTimelineEditorSession;

// The page of several selected tracks: values shared by the selected audio tracks and by the
// selected video tracks, and the two copies of one track's effects onto the others. The groups are
// taken again from the project on every read and write.
class BulkTrackInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    explicit BulkTrackInspectorPage(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

    QLabel* headline() const { return m_headline; }
    QWidget* audioGroup() const { return m_audio; }
    QLabel* audioHeadline() const { return m_audioHeadline; }
    InspectorGainControl* level() const { return m_level; }
    InspectorAdjustable* pan() const { return m_pan; }
    QCheckBox* mute() const { return m_mute; }
    QCheckBox* solo() const { return m_solo; }
    QAbstractButton* audioCopy() const { return m_audioCopy; }
    QWidget* videoGroup() const { return m_video; }
    QLabel* videoHeadline() const { return m_videoHeadline; }
    InspectorAdjustable* opacity() const { return m_opacity; }
    QCheckBox* hide() const { return m_hide; }
    QWidget* visualGroup() const { return m_visual; }
    QAbstractButton* visualCopy() const { return m_visualCopy; }
    // The key the visual copy reads from, as last shown.
    std::optional<QString> firstVisualKey() const;

    // Its entry in the panel's table.
    static void registerPage(InspectorPageTable& pages);

    void refresh() override;

private:
    template <typename T>
    EditorBinding<T> groupValue(VideoTrackKind kind, T VideoTimelineTrack::*key, T fallback);
    QCheckBox* toggle(const QString& title, EditorBinding<bool> value, QWidget* parent);

    VideoTimelineEditorSession& m_session;
    QLabel* m_headline;
    QWidget* m_audio;
    QLabel* m_audioHeadline;
    InspectorGainControl* m_level;
    InspectorAdjustable* m_pan;
    QCheckBox* m_mute;
    QCheckBox* m_solo;
    QAbstractButton* m_audioCopy;
    QWidget* m_video;
    QLabel* m_videoHeadline;
    InspectorAdjustable* m_opacity;
    QCheckBox* m_hide;
    QWidget* m_visual;
    QAbstractButton* m_visualCopy;
    QList<std::pair<QCheckBox*, EditorBinding<bool>>> m_toggles;
};

