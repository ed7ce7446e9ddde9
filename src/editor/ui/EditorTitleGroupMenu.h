#pragma once

#include "editor/EditorWorkspaceElements.h"

#include <QToolButton>

#include <optional>

class QMenu;
class VideoTimelineEditorSession;

// The title-group menu of the Animation panel's header: shown while a title is selected, it counts
// the title's linked pieces and groups, removes or ungroups them through the session. The menu is
// built when it opens. GUI thread.
class EditorTitleGroupMenu final : public QToolButton {
    Q_OBJECT
public:
    EditorTitleGroupMenu(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

    QMenu* groupMenu() const { return m_menu; }

private:
    void sync();
    void buildMenu();

    VideoTimelineEditorSession& m_session;
    QMenu* m_menu = nullptr;
    std::optional<EditorWorkspaceElements::TitleGroup> m_group;
    bool m_synced = false;
};
