#pragma once

#include <QString>
#include <QUuid>
#include <QWidget>

class CreatorMaskWorkspace;
class ViewerHost;
class VideoTimelineEditorSession;

// The mask workspace's pane: the mask panel of the selected video clip in the output the viewer
// edits, bound to that clip's mask there, to the session's drawing flag and to its mask editing
// callback. Empty without a selected video clip or an edited output; made anew when either changes.
class EditorMaskPane final : public QWidget {
    Q_OBJECT
public:
    EditorMaskPane(VideoTimelineEditorSession& session, ViewerHost& viewer, QWidget* parent = nullptr);

    // The panel shown; none while the pane is empty.
    CreatorMaskWorkspace* workspace() const { return m_workspace; }

    // The panel's sizes. Placed leading, the pane is given at most its preferred width, so its height
    // for a wider width is the one at that width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();

    VideoTimelineEditorSession& m_session;
    ViewerHost& m_viewer;
    CreatorMaskWorkspace* m_workspace = nullptr;
    QUuid m_clipID;
    QString m_profileID;
};
