#pragma once

#include "editor/VideoTimelineEditorSession.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QProgressBar;

// The bar along the editor's bottom edge: the first status state that applies, its actions, and
// "Local files · originals preserved".
class EditorStatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit EditorStatusBar(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // A text that wraps onto its second line gets the height for it.
    void fitHeight();

    VideoTimelineEditorSession& m_session;
    QWidget* m_state;
    QHBoxLayout* m_stateRow;
    QPointer<QLabel> m_text;
    QPointer<QProgressBar> m_progress;
    std::optional<VideoTimelineEditorSession::EditorStatus> m_shown; // what the row shows
};
