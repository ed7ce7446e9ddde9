#pragma once

#include "model/VideoDestination.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class ViewerHost;

// The content of the sheet "Where is this video going?": one row per platform switching it on
// and off, and how many distinct output files the export writes. Disabled while the editor is
// locked; "Done" is the default button and closes the sheet.
class DestinationSheetContent : public QWidget {
    Q_OBJECT
public:
    explicit DestinationSheetContent(ViewerHost& host, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return m_done; }
    // "Choose platforms for this existing edit…", shown with the shared vertical video only.
    QPushButton* chooseButton() const { return m_choose; }
    QLabel* facebookNote() const { return m_facebookNote; }
    QLabel* countLabel() const { return m_count; }
    // The row of a platform other than the shared vertical video: its checkbox and its detail.
    QCheckBox* box(VideoDestination destination) const { return m_boxes.value(destination); }
    QLabel* detail(VideoDestination destination) const { return m_details.value(destination); }

private:
    void refresh();

    ViewerHost& m_host;
    QPushButton* m_done;
    QPushButton* m_choose;
    QLabel* m_facebookNote;
    QLabel* m_count;
    QMap<VideoDestination, QCheckBox*> m_boxes;
    QMap<VideoDestination, QLabel*> m_details;
};
