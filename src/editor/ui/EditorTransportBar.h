#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;
class VideoTimelineEditorSession;

// The row under the previews: return to start, play or pause, position, scrubber, duration and
// Split. Follows the session and its controller.
class EditorTransportBar final : public QWidget {
    Q_OBJECT
public:
    explicit EditorTransportBar(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

    // Scrubber steps per second.
    static constexpr int scrubberScale = 1000;

private:
    void refresh();

    VideoTimelineEditorSession& m_session;
    QToolButton* m_start;
    QToolButton* m_play;
    QLabel* m_position;
    QSlider* m_scrubber;
    QLabel* m_duration;
    QToolButton* m_split;
    bool m_refreshing = false; // the scrubber follows the controller: no scrub of its own
};
