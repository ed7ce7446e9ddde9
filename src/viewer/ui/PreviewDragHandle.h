#pragma once

#include "model/VideoPreviewGroup.h"

#include <QPoint>
#include <QWidget>

class QDrag;
class QMenu;
class ViewerHost;

// The handle of a preview column: dragging it carries the group's preview payload and card, its
// context menu moves the column one place left or right. Takes no pointer input while a movement
// take is busy.
class PreviewDragHandle : public QWidget {
    Q_OBJECT
public:
    PreviewDragHandle(ViewerHost& host, VideoPreviewGroup group, QWidget* parent = nullptr);

    const VideoPreviewGroup& group() const { return m_group; }
    // A drag of the group, not yet run.
    QDrag* makeDrag();
    // The context menu, rebuilt each time it is about to show.
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override { return {22, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildMenu();

    ViewerHost& m_host;
    VideoPreviewGroup m_group;
    QMenu* m_menu;
    QPoint m_pressAt;
    bool m_pressed = false;
};
