#pragma once

#include "model/VideoDestination.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QVBoxLayout;
class ViewerHost;

// The content of the "Link platforms" panel, 370 wide: for a project made as one shared vertical
// video the platforms to split it into, else one link checkbox per platform of the project.
class PlatformLinkPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlatformLinkPanel(ViewerHost& host, QWidget* parent = nullptr);

    // The shared-video form: true while it shows instead of the link list.
    bool variationForm() const;
    // A platform's checkbox in the shared-video form, and in the link list.
    QCheckBox* variationBox(VideoDestination destination) const { return m_variationBoxes.value(destination); }
    QCheckBox* linkBox(VideoDestination destination) const { return m_linkBoxes.value(destination); }
    QPushButton* useButton() const { return m_use; }
    QPushButton* linkAllButton() const { return m_linkAll; }
    QPushButton* chooseFormatsButton() const { return m_chooseFormats; }
    QPushButton* doneButton() const { return m_done; }

    // 370 wide and as tall as the wrapped texts need at that width.
    QSize sizeHint() const override;

private:
    void refresh();

    ViewerHost& m_host;
    QWidget* m_variations;
    QWidget* m_links;
    QVBoxLayout* m_linkList;
    QMap<VideoDestination, QCheckBox*> m_variationBoxes;
    QMap<VideoDestination, QCheckBox*> m_linkBoxes;
    QPushButton* m_use;
    QPushButton* m_linkAll;
    QPushButton* m_chooseFormats;
    QPushButton* m_done;
};
