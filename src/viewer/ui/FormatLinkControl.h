#pragma once

#include "model/VideoPreviewGroup.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QPushButton;
class QToolButton;
class ViewerHost;

// The link control of a preview column: a "Link" checkbox for a group of one platform, else the
// "checklist" button whose popover links and unlinks each platform of the group. The popover shows
// while the state names the group; hiding it for any reason clears that.
class FormatLinkControl : public QWidget {
    Q_OBJECT
public:
    FormatLinkControl(ViewerHost& host, VideoPreviewGroup group, QWidget* parent = nullptr);
    ~FormatLinkControl() override;

    // The checkbox of a one-platform group; else null.
    QCheckBox* linkBox() const { return m_link; }
    // The checklist button and its popover of a larger group; else null.
    QToolButton* checklistButton() const { return m_checklist; }
    QFrame* popover() const { return m_popover; }
    // The popover's checkboxes in the group's order, and its "Done".
    const QList<QCheckBox*>& popoverBoxes() const { return m_boxes; }
    QPushButton* doneButton() const { return m_done; }
    // True while any platform of the group keeps its own version (the button shows orange).
    bool anyUnlinked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPopover();
    void refresh();
    void closePopover();

    ViewerHost& m_host;
    VideoPreviewGroup m_group;
    QCheckBox* m_link = nullptr;
    QToolButton* m_checklist = nullptr;
    QFrame* m_popover = nullptr;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_done = nullptr;
};
