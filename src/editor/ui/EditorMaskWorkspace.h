#pragma once

#include "editor/VideoTimelineEditorSession.h"
#include "editor/ui/EditorViewerLayers.h"

#include <QWidget>

#include <optional>

class EditorWorkspaceSelection;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ViewerHost;

// The Mask panel: header with "Mask", the element chooser and "Back to timeline", then the mask
// controls for the selected video clip in the viewer's current output, or the request to select a
// video. The controls are made again whenever the clip or the output changes. GUI thread.
class EditorMaskWorkspace final : public QWidget {
    Q_OBJECT
public:
    EditorMaskWorkspace(VideoTimelineEditorSession& session, ViewerHost& host,
                        EditorViewerLayers::MaskWorkspaceFactory controls, QWidget* parent = nullptr);

    EditorWorkspaceSelection* selection() const { return m_selection; }
    QPushButton* backButton() const { return m_back; }
    QLabel* prompt() const { return m_prompt; }
    // The hosted mask controls; none while the panel asks for a video.
    QWidget* controls() const { return m_controls; }

private:
    void sync();

    VideoTimelineEditorSession& m_session;
    ViewerHost& m_host;
    EditorViewerLayers::MaskWorkspaceFactory m_factory;
    QVBoxLayout* m_column = nullptr;
    EditorWorkspaceSelection* m_selection = nullptr;
    QPushButton* m_back = nullptr;
    QLabel* m_prompt = nullptr;
    QWidget* m_controls = nullptr;
    std::function<void()> m_refresh;
    std::optional<VideoTimelineEditorSession::MaskTarget> m_target;
    bool m_synced = false;
};
