#pragma once

#include <QWidget>

class QMenu;
class QToolButton;
class ViewerHost;

// The three viewer actions beside the editor's toolbar: the editing-workspace menu, expand or
// return to all formats, and the full-screen review. GUI thread.
class ViewerActions final : public QWidget {
    Q_OBJECT
public:
    explicit ViewerActions(ViewerHost& host, QWidget* parent = nullptr);

    QToolButton* workspace() const { return m_workspace; }
    QMenu* workspaceMenu() const { return m_menu; }
    QToolButton* expand() const { return m_expand; }
    QToolButton* review() const { return m_review; }

private:
    void sync();
    void openReview();

    ViewerHost& m_host;
    QToolButton* m_workspace;
    QMenu* m_menu;
    QToolButton* m_expand;
    QToolButton* m_review;
};
