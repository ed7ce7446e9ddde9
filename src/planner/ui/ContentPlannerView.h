#pragma once

#include "planner/ui/ContentCampaignEditor.h"
#include "planner/ui/ContentPostEditor.h"
#include "planner/ui/ContentPostStart.h"

#include "planner/ContentPlannerState.h"

#include "library/CreationActions.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>

class ContentStore;
class CreationStore;
class FileDialogs;
class QPushButton;
class QVBoxLayout;

// The Posts area: the toolbar row over the workspace, the new-post and media choosers as sheets and
// the "Could not finish" alert, all on the planner's state. The creation library keeps the media a
// post loses to the media chooser.
class ContentPlannerView final : public QWidget {
    Q_OBJECT
public:
    ContentPlannerView(ContentStore& store, CreationStore& creations, CreationActions actions,
                       std::shared_ptr<FileDialogs> fileDialogs, const Clock& clock = Clock::system(),
                       UuidSource& uuids = UuidSource::system(), QWidget* parent = nullptr);
    ~ContentPlannerView() override;

    ContentPlannerState& state() const { return *m_state; }
    QPushButton* newPostButton() const { return m_newPost; }
    // The open chooser: in new-post mode, or in media mode.
    ContentPostStart* startSheet() const { return m_startSheet; }
    ContentPostStart* mediaSheet() const { return m_mediaSheet; }
    QMessageBox* feedbackAlert() const { return m_alert; }
    // The plan editor and the post draft editor while they are open.
    ContentCampaignEditor* campaignEditor() const { return m_campaignEditor; }
    ContentPostEditor* postEditor() const { return m_postEditor; }
    // Where the planner's layouts go, below the toolbar row.
    QVBoxLayout* workspaceLayout() const { return m_workspace; }

private:
    void refresh();
    void presentSheets();
    ContentPostStart* openChooser(const ContentPost& post, bool media);

    ContentStore& m_store;
    CreationStore& m_creations;
    const CreationActions m_actions;
    const std::shared_ptr<FileDialogs> m_fileDialogs;
    std::unique_ptr<ContentPlannerState> m_state;
    QPushButton* m_newPost = nullptr;
    QVBoxLayout* m_workspace = nullptr;
    QPointer<ContentPostStart> m_startSheet;
    QPointer<ContentPostStart> m_mediaSheet;
    QPointer<QMessageBox> m_alert;
    QPointer<ContentCampaignEditor> m_campaignEditor;
    QPointer<ContentPostEditor> m_postEditor;
};
