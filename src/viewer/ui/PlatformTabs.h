#pragma once

#include "model/VideoPreviewGroup.h"

#include <QList>
#include <QScrollArea>

class PreviewDragHandle;
class QAbstractButton;
class ViewerHost;

// The tab row over a preview column: the drag handle (unless one viewer is forced), "Viewing",
// and one tab per destination of the group choosing whose version the column shows. Scrolls
// sideways without scroll bars.
class PlatformTabs : public QScrollArea {
    Q_OBJECT
public:
    PlatformTabs(ViewerHost& host, VideoPreviewGroup group, QWidget* parent = nullptr);

    // The tabs in the group's order; the property "chosen" marks the shown platform's tab.
    const QList<QAbstractButton*>& tabs() const { return m_tabs; }
    // Null while one viewer is forced.
    PreviewDragHandle* handle() const { return m_handle; }

private:
    void refresh();

    ViewerHost& m_host;
    VideoPreviewGroup m_group;
    PreviewDragHandle* m_handle = nullptr;
    QList<QAbstractButton*> m_tabs;
};
