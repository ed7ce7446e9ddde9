#pragma once

#include "planner/ui/ContentCampaignEditor.h"
#include "planner/ui/ContentPostDetail.h"
#include "planner/ui/ContentPostEditor.h"
#include "planner/ui/ContentPostStart.h"

#include "planner/ContentPlannerState.h"

#include "library/CreationActions.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

class ContentStore;
class FileTrash;
class CreationStore;
class DesktopServices;
class FileDialogs;
class Pasteboard;
class PlannerWorkspace;
class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The Posts area: the store's error banner and the toolbar row over the calendar or the agenda with
// the selected post's detail, the choosers and editors as sheets and the "Could not finish" alert,
// all on the planner's state. The creation library keeps the media a post loses to the media chooser.
class ContentPlannerView final : public QWidget {
    Q_OBJECT
public:
    ContentPlannerView(ContentStore& store, CreationStore& creations, CreationActions actions,
                       std::shared_ptr<FileDialogs> fileDialogs, const Clock& clock = Clock::system(),
                       UuidSource& uuids = UuidSource::system(), QWidget* parent = nullptr);
    ~ContentPlannerView() override;

    ContentPlannerState& state() const { return *m_state; }
    // Reveals files for the post detail; without it nothing is revealed.
    void setDesktopServices(std::shared_ptr<DesktopServices> desktop) { m_desktop = std::move(desktop); }
    // The pasteboard that takes the caption of a posting run (the system's by default).
    void setPasteboard(std::shared_ptr<Pasteboard> pasteboard) { m_pasteboard = std::move(pasteboard); }
    // The trash of the post detail's detach-and-trash (the system's by default).
    void setTrash(FileTrash& trash) { m_trash = &trash; }

    QLabel* errorBanner() const { return m_errorBanner; }
    QButtonGroup* layoutPicker() const { return m_layoutPicker; }
    QPushButton* backToCalendarButton() const { return m_backToCalendar; }
    QPushButton* planSongButton() const { return m_planSong; }
    QPushButton* newPlanButton() const { return m_newPlan; }
    QPushButton* newPostButton() const { return m_newPost; }
    PlannerWorkspace* workspace() const { return m_plannerWorkspace; }
    // The open chooser: in new-post mode, or in media mode.
    ContentPostStart* startSheet() const { return m_startSheet; }
    ContentPostStart* mediaSheet() const { return m_mediaSheet; }
    QMessageBox* feedbackAlert() const { return m_alert; }
    // The plan editor and the post draft editor while they are open.
    ContentCampaignEditor* campaignEditor() const { return m_campaignEditor; }
    ContentPostEditor* postEditor() const { return m_postEditor; }
    // Where the planner's layouts go, below the toolbar row.
    QVBoxLayout* workspaceLayout() const { return m_workspace; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    ContentPostDetail* makeDetail(const ContentPost& post, QWidget* parent);
    void presentSheets();
    ContentPostStart* openChooser(const ContentPost& post, bool media);

    ContentStore& m_store;
    CreationStore& m_creations;
    const CreationActions m_actions;
    const std::shared_ptr<FileDialogs> m_fileDialogs;
    const Clock& m_clock;
    UuidSource& m_uuids;
    std::shared_ptr<DesktopServices> m_desktop;
    std::shared_ptr<Pasteboard> m_pasteboard;
    FileTrash* m_trash;
    bool m_appeared = false;
    QWidget* m_errorRow = nullptr;
    QLabel* m_errorBanner = nullptr;
    QButtonGroup* m_layoutPicker = nullptr;
    QPushButton* m_backToCalendar = nullptr;
    QPushButton* m_planSong = nullptr;
    QPushButton* m_newPlan = nullptr;
    PlannerWorkspace* m_plannerWorkspace = nullptr;
    std::unique_ptr<ContentPlannerState> m_state;
    QPushButton* m_newPost = nullptr;
    QVBoxLayout* m_workspace = nullptr;
    QPointer<ContentPostStart> m_startSheet;
    QPointer<ContentPostStart> m_mediaSheet;
    QPointer<QMessageBox> m_alert;
    QPointer<ContentCampaignEditor> m_campaignEditor;
    QPointer<ContentPostEditor> m_postEditor;
};
