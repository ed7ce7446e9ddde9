#pragma once

#include "import/ProjectMediaList.h"

#include <QWidget>

#include <functional>
#include <memory>

class CreatorMediaRow;
class DesktopServices;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The content of the editor's "Project media" sheet: a row for every listed source with its
// storage, size or missing notice, "Relink…" and "Reveal", between the sheet's two notes. Rows
// are made at once; each checks its file on its own.
class ProjectMediaSheet final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QUuid& clipID)> relinkVideo;
        std::function<void(const QUuid& clipID)> relinkAudio;
        std::function<void()> done; // "Done"
    };

    // The desktop shows revealed files; none leaves "Reveal" doing nothing.
    ProjectMediaSheet(const VideoDesign& design, Actions actions, std::shared_ptr<DesktopServices> desktop,
                      QWidget* parent = nullptr);

    // Lists the project as it is now; rows of the same clips keep their widgets.
    void setDesign(const VideoDesign& design);

    const QList<ProjectMediaList::Row>& rows() const { return m_rows; }
    QList<CreatorMediaRow*> rowViews() const { return m_rowViews; }
    QPushButton* doneButton() const { return m_done; }
    QScrollArea* scrollArea() const { return m_scroll; }

private:
    void rebuild();

    Actions m_actions;
    std::shared_ptr<DesktopServices> m_desktop;
    QList<ProjectMediaList::Row> m_rows;
    QList<CreatorMediaRow*> m_rowViews;
    QPushButton* m_done = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_list = nullptr;
};
