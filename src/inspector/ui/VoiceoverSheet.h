#pragma once

#include "inspector/VoiceoverTrackChoice.h"
#include "inspector/ui/VoiceoverPanel.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class VideoTimelineEditorSession;

// The editor's "Record voiceover" sheet: names the playhead, chooses the audio track that receives
// the take, and holds a voiceover panel whose takes play the video while they record and become
// voiceover clips where playback started. "Done" closes it.
class VoiceoverSheet final : public QWidget {
    Q_OBJECT
public:
    // `makeRecorder` as the panel takes it (default: this computer's microphones). The session must
    // outlive the sheet.
    explicit VoiceoverSheet(VideoTimelineEditorSession& session, VoiceoverPanel::RecorderFactory makeRecorder = {},
                            QWidget* parent = nullptr);

    VoiceoverPanel* panel() const { return m_panel; }
    QPushButton* doneButton() const { return m_done; }
    QLabel* playheadLine() const { return m_playhead; }
    QComboBox* trackPicker() const { return m_tracks; }

private:
    void refreshPlayhead();
    void refreshTracks();

    QPointer<VideoTimelineEditorSession> m_session;
    QList<VoiceoverTrackChoice> m_choices;
    QPushButton* m_done;
    QLabel* m_playhead;
    QComboBox* m_tracks;
    VoiceoverPanel* m_panel;
};
