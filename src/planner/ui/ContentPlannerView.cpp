#include "planner/ui/ContentPlannerView.h"

#include "planner/ui/ContentPostStart.h"
#include "planner/ui/PlannerWorkspace.h"

#include "planner/ContentStore.h"

#include "library/CreationStore.h"

#include "app/ui/AppStyle.h"
#include "app/ui/SymbolIcons.h"

#include "base/FileTrash.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

ContentPlannerView::ContentPlannerView(ContentStore& store, CreationStore& creations, CreationActions actions,
                                       std::shared_ptr<FileDialogs> fileDialogs, const Clock& clock, UuidSource& uuids,
                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_creations(creations)
    , m_actions(std::move(actions))
    , m_fileDialogs(std::move(fileDialogs))
    , m_state(std::make_unique<ContentPlannerState>(
          store, [&creations, &store](const QList<ContentAttachment>& files) { creations.retainMedia(files, store); },
          clock, uuids))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(18, 12, 18, 12);
    toolbar->setSpacing(12);
    toolbar->addStretch(1);
    m_newPost = new QPushButton(SymbolIcons::icon(QStringLiteral("square.and.pencil"), 16), QStringLiteral("New post"), this);
    m_newPost->setProperty("accent", true);
    connect(m_newPost, &QPushButton::clicked, m_state.get(), [state = m_state.get()] { state->newPost(); });
    toolbar->addWidget(m_newPost);
    layout->addLayout(toolbar);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().separator.name()));
    layout->addWidget(divider);

    auto* workspace = new QWidget(this);
    m_workspace = new QVBoxLayout(workspace);
    m_workspace->setContentsMargins(0, 0, 0, 0);
    m_workspace->addWidget(new PlannerWorkspace(*m_state, creations, FileTrash::system(), workspace), 1);
    layout->addWidget(workspace, 1);

    connect(m_state.get(), &ContentPlannerState::changed, this, &ContentPlannerView::refresh);
    connect(&m_store, &ContentStore::errorChanged, this, &ContentPlannerView::refresh);
    refresh();
}

ContentPlannerView::~ContentPlannerView()
{
    // The sheets and the alert report to the state while they close.
    for (QWidget* open : {static_cast<QWidget*>(m_startSheet.data()), static_cast<QWidget*>(m_mediaSheet.data()),
                          static_cast<QWidget*>(m_alert.data()), static_cast<QWidget*>(m_campaignEditor.data()),
                          static_cast<QWidget*>(m_postEditor.data())}) {
        if (open) {
            open->disconnect(this);
            delete open;
        }
    }
}

void ContentPlannerView::refresh()
{
    m_newPost->setEnabled(!m_store.readOnly());
    presentSheets();
}

ContentPostStart* ContentPlannerView::openChooser(const ContentPost& post, bool media)
{
    ContentPlannerState* state = m_state.get();
    ContentPostStartState::Setup setup{
        .draft = post,
        .preservePostDetails = media,
        .ready = media ? ContentPostStartState::Ready([state](const ContentPost& updated) { state->mediaReady(updated); })
                       : ContentPostStartState::Ready([state](const ContentPost& draft) { state->newPostReady(draft); }),
        .leaveEditor = {},
        .actions = m_actions,
        .fileDialogs = m_fileDialogs,
    };
    auto* sheet = new ContentPostStart(m_store, m_creations, std::move(setup), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // A closed sheet is gone at once, so the next draft gets a sheet of its own.
    connect(sheet, &QDialog::finished, this, [this, state, media] {
        if (media) {
            m_mediaSheet = nullptr;
            state->setChoosingMediaPost(std::nullopt);
        } else {
            m_startSheet = nullptr;
            state->setStartingPost(std::nullopt);
        }
    });
    sheet->open();
    return sheet;
}

void ContentPlannerView::presentSheets()
{
    ContentPlannerState* state = m_state.get();
    // A sheet whose value was cleared by the state closes.
    if (!state->startingPost() && m_startSheet)
        m_startSheet->dismiss();
    if (!state->choosingMediaPost() && m_mediaSheet)
        m_mediaSheet->dismiss();
    if (state->startingPost() && !m_startSheet)
        m_startSheet = openChooser(*state->startingPost(), false);
    if (state->choosingMediaPost() && !m_mediaSheet)
        m_mediaSheet = openChooser(*state->choosingMediaPost(), true);
    if (state->editingCampaign() && !m_campaignEditor) {
        m_campaignEditor = new ContentCampaignEditor(
            m_store, *state->editingCampaign(), [state](const ContentCampaign& saved) { state->campaignSaved(saved); },
            window());
        m_campaignEditor->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_campaignEditor, &QDialog::finished, this, [state] { state->setEditingCampaign(std::nullopt); });
        m_campaignEditor->open();
    }
    if (state->editingPost() && !m_postEditor) {
        m_postEditor = new ContentPostEditor(m_store, m_creations, *state->editingPost(), false,
                                             [state](const ContentPost& saved) { state->postSaved(saved); }, window());
        m_postEditor->setChooserSupport(m_actions, m_fileDialogs);
        m_postEditor->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_postEditor, &QDialog::finished, this, [state] { state->setEditingPost(std::nullopt); });
        m_postEditor->open();
    }
    if (state->feedback() && !m_alert) {
        m_alert = new QMessageBox(QMessageBox::NoIcon, ContentPlannerState::feedbackTitle(), {}, QMessageBox::Ok,
                                  window());
        m_alert->setWindowModality(Qt::WindowModal);
        m_alert->setAttribute(Qt::WA_DeleteOnClose);
        m_alert->setTextFormat(Qt::PlainText);
        m_alert->setText(ContentPlannerState::feedbackTitle());
        m_alert->setInformativeText(*state->feedback());
        if (auto* message = m_alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            message->setTextFormat(Qt::PlainText);
        connect(m_alert, &QMessageBox::finished, this, [state] { state->setFeedback(std::nullopt); });
        m_alert->open();
    }
}
