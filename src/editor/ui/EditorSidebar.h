#pragma once

#include <QWidget>

class EditorShortcutControls;
class OverflowRow;
class QLabel;
class QToolButton;
class QVBoxLayout;
class VideoTimelineEditorSession;

// The editor's left column: the collapse button, the "Create" and "Workspace" shortcuts and
// Settings at the foot; 146 wide, or 48 with icons only while collapsed.
class EditorSidebar final : public QWidget {
    Q_OBJECT
public:
    EditorSidebar(VideoTimelineEditorSession& session, EditorShortcutControls& controls, QWidget* parent = nullptr);

    QToolButton* collapseButton() const { return m_collapse; }

private:
    void sync();

    VideoTimelineEditorSession& m_session;
    QToolButton* m_collapse;
    // Each section's header: its title while expanded, a divider while collapsed.
    QList<QLabel*> m_headers;
    QList<QWidget*> m_dividers;
    bool m_expandedShown = true;
};

// The row of editor controls at the top: undo, redo, the shortcuts in their compact form, the
// inspector toggle and the keyboard shortcuts menu.
class EditorToolbar final : public QWidget {
    Q_OBJECT
public:
    EditorToolbar(VideoTimelineEditorSession& session, EditorShortcutControls& controls, QWidget* parent = nullptr);

    QToolButton* undoButton() const { return m_undo; }
    QToolButton* redoButton() const { return m_redo; }
    QToolButton* inspectorButton() const { return m_inspector; }
    QToolButton* shortcutsButton() const { return m_shortcuts; }
    // Moves the controls that do not fit into a "More" menu at the row's end.
    OverflowRow* overflow() const { return m_overflow; }

private:
    void sync();

    VideoTimelineEditorSession& m_session;
    QToolButton* m_undo;
    QToolButton* m_redo;
    QToolButton* m_inspector;
    QToolButton* m_shortcuts;
    OverflowRow* m_overflow;
    QString m_inspectorHelp;
};

// A thin line between sections: horizontal unless `vertical`, `length` long across (0 stretches).
QWidget* editorDivider(bool vertical, int length, QWidget* parent);
