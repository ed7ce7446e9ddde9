#pragma once

#include "editor/EditorWorkspaceElements.h"

#include <QWidget>

class QComboBox;
class VideoTimelineEditorSession;

// The element chooser of the movement and mask workspaces' headers: "Element" and a menu of the
// project's titles, graphics and video clips (video clips only in Mask). A choice goes to the
// session; the entries are rebuilt only when they change. GUI thread.
class EditorWorkspaceSelection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumChooserWidth = 330;

    EditorWorkspaceSelection(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

    QComboBox* chooser() const { return m_chooser; }
    // As wide as allowed where the row has room.
    QSize sizeHint() const override;
    const QList<EditorWorkspaceElements::Entry>& entries() const { return m_entries; }

private:
    void sync();

    VideoTimelineEditorSession& m_session;
    QComboBox* m_chooser = nullptr;
    QList<EditorWorkspaceElements::Entry> m_entries;
};
