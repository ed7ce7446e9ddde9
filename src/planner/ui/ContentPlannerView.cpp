/*
 * Builds the planner's screen from an error row, a toolbar and a workspace, and opens the sheets
 * and the alert that the planner's state asks for. Clicks in the toolbar go to
 * ContentPlannerState; its changed signal and the store's errorChanged both run refresh, which
 * updates the toolbar and ends in presentSheets. There the state's optional values decide what
 * opens, and a finished sheet clears its value again. The sheets are children of the window rather
 * than of this view, so the destructor has to remove them while the state still exists.
 */
#include "planner/ui/ContentPlannerView.h"

#include "planner/ui/ContentPostStart.h"
#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PlannerWorkspace.h"

#include "planner/ContentStore.h"

#include "library/CreationStore.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/EnumRaw.h"
#include "base/FileTrash.h"

#include "platform/pasteboard/SystemPasteboard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The callback handed to the state refers to store and creations directly, so both must outlive
// the view.
ContentPlannerView::ContentPlannerView(ContentStore& store, CreationStore& creations, CreationActions actions,
                                       std::shared_ptr<FileDialogs> fileDialogs, const Clock& clock, UuidSource& uuids,
                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_creations(creations)
    , m_actions(std::move(actions))
    , m_fileDialogs(std::move(fileDialogs))
    , m_clock(clock)
    , m_uuids(uuids)
    , m_pasteboard(std::make_shared<SystemPasteboard>())
    , m_trash(&FileTrash::system())
    , m_state(std::make_unique<ContentPlannerState>(
          store, [&creations, &store](const QList<ContentAttachment>& files) { creations.retainMedia(files, store); },
          clock, uuids))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The store's error, with its symbol, above the toolbar.
    m_errorRow = new QWidget(this);
    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(12, 12, 12, 12);
    const QColor orange = AppStyle::colors().warning;
    errorLayout->addWidget(PlannerLabels::symbol(QStringLiteral("exclamationmark.triangle"), 14, orange, m_errorRow));
    m_errorBanner = new QLabel(m_errorRow);
    m_errorBanner->setObjectName(QStringLiteral("storeErrorBanner"));
    // Plain text shows the store's message literally, even if it contains something that looks
    // like markup.
    m_errorBanner->setTextFormat(Qt::PlainText);
    m_errorBanner->setWordWrap(true);
    AppStyle::setTextStyle(m_errorBanner, AppStyle::TextStyle::callout);
    m_errorBanner->setStyleSheet(QStringLiteral("color: %1;").arg(orange.name()));
    errorLayout->addWidget(m_errorBanner, 1);
    layout->addWidget(m_errorRow);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(18, 12, 18, 12);
    toolbar->setSpacing(12);

    // The layout picker: one segment per layout.
    auto* picker = new QWidget(this);
    picker->setAccessibleName(QStringLiteral("Planning view"));
    picker->setToolTip(QStringLiteral("View"));
    picker->setFixedWidth(190);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_layoutPicker = new QButtonGroup(this);
    m_layoutPicker->setExclusive(true);
    // Each button's id is the case's index, which links the picker to the layout in both
    // directions: the click handler turns an id into a case, and refresh turns a case into an id.
    // This needs caseIndex to follow the order of allCases.
    for (ContentPlannerLayout layoutCase : allCases<ContentPlannerLayout>()) {
        auto* segment = new QPushButton(rawValue(layoutCase), picker);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        segments->addWidget(segment, 1);
        m_layoutPicker->addButton(segment, caseIndex(layoutCase));
    }
    // idClicked fires for clicks, not for setChecked, so refresh can check a segment without
    // setting the layout again. An index outside the list falls back to the calendar.
    connect(m_layoutPicker, &QButtonGroup::idClicked, this, [this](int index) {
        m_state->setLayout(allCases<ContentPlannerLayout>().value(index, ContentPlannerLayout::calendar));
    });
    toolbar->addWidget(picker);

    m_backToCalendar =
        new QPushButton(SymbolIcons::icon(QStringLiteral("calendar"), 16), QStringLiteral("Back to calendar"), this);
    // The state is the context object here, so the connection ends with the state whose pointer
    // the lambda holds.
    connect(m_backToCalendar, &QPushButton::clicked, m_state.get(), [state = m_state.get()] { state->backToCalendar(); });
    toolbar->addWidget(m_backToCalendar);
    toolbar->addStretch(1);

    m_planSong = new QPushButton(SymbolIcons::icon(QStringLiteral("music.note.list"), 16), QStringLiteral("Plan a song"), this);
    connect(m_planSong, &QPushButton::clicked, m_state.get(), [state = m_state.get()] { state->createSongPlan(); });
    toolbar->addWidget(m_planSong);
    m_newPlan = new QPushButton(SymbolIcons::icon(QStringLiteral("folder.badge.plus"), 16), QStringLiteral("New plan"), this);
    connect(m_newPlan, &QPushButton::clicked, m_state.get(), [state = m_state.get()] { state->newPlan(); });
    toolbar->addWidget(m_newPlan);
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
    m_plannerWorkspace = new PlannerWorkspace(*m_state, creations, FileTrash::system(), workspace);
    // The workspace calls back into this view for its post details, because the view holds what
    // they need: the actions, file dialogs, pasteboard and trash.
    m_plannerWorkspace->setDetailFactory(
        [this](const ContentPost& post, QWidget* parent) { return makeDetail(post, parent); });
    m_workspace->addWidget(m_plannerWorkspace, 1);
    layout->addWidget(workspace, 1);

    // Connected once all widgets exist, because refresh touches the error row, the picker and the
    // buttons. The call below shows the starting state, since no signal has announced it.
    connect(m_state.get(), &ContentPlannerState::changed, this, &ContentPlannerView::refresh);
    connect(&m_store, &ContentStore::errorChanged, this, &ContentPlannerView::refresh);
    refresh();
}

// The sheets are created with window() as their parent, so a view inside a larger window does not
// own them and Qt would leave them behind. Their callbacks hold m_state as a plain pointer, and
// members are destroyed only after this body, so deleting the sheets here keeps that pointer
// valid.
ContentPlannerView::~ContentPlannerView()
{
    // The sheets and the alert report to the state while they close.
    for (QWidget* open : {static_cast<QWidget*>(m_startSheet.data()), static_cast<QWidget*>(m_mediaSheet.data()),
                          static_cast<QWidget*>(m_alert.data()), static_cast<QWidget*>(m_campaignEditor.data()),
                          static_cast<QWidget*>(m_postEditor.data())}) {
        if (open) {
            // Drops the finished handlers bound to this view, so that they cannot run during the
            // deletion.
            open->disconnect(this);
            delete open;
        }
    }
}

void ContentPlannerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag limits appear() to the
    // first. It is set before the call, so a show event caused by appear() would not repeat it.
    if (!m_appeared) {
        m_appeared = true;
        m_state->appear();
    }
}

// Copies the state and the store's error into the toolbar and the error row, then brings the
// sheets in line. It runs for every change, so each step must be harmless when nothing has
// changed.
void ContentPlannerView::refresh()
{
    const bool writable = !m_store.readOnly();
    const std::optional<QString> error = m_store.error();
    m_errorRow->setVisible(error.has_value());
    m_errorBanner->setText(error.value_or(QString()));
    const ContentPlannerLayout layout = m_state->layout();
    // button() returns null for an id that no segment has; the picker then keeps its current
    // segment.
    if (QAbstractButton* segment = m_layoutPicker->button(caseIndex(layout)))
        segment->setChecked(true);
    m_backToCalendar->setVisible(layout == ContentPlannerLayout::agenda);
    m_planSong->setVisible(m_state->canCreateSongPlan());
    // A read-only store disables the creating buttons but leaves them in place; whether "Plan a
    // song" shows at all is decided separately above.
    for (QPushButton* creating : {m_planSong, m_newPlan, m_newPost})
        creating->setEnabled(writable);
    // Sheets are opened with open(), which returns at once, so refresh is not held up while one is
    // up.
    presentSheets();
}

// Makes the detail widget for one post, with a state of its own. The callbacks hold plain pointers
// to the planner's state and the store, so both must outlive the widget.
ContentPostDetail* ContentPlannerView::makeDetail(const ContentPost& post, QWidget* parent)
{
    auto detailState = std::make_shared<ContentPostDetailState>(m_store, m_creations, post, m_clock, *m_trash);
    ContentPlannerState* state = m_state.get();
    ContentStore* store = &m_store;
    // Only the identifier is kept: the post passed in is a reference that may be gone or out of
    // date by the time a button is pressed.
    const QUuid id = post.id;
    // The actions act on the post as stored when they run.
    auto stored = [store, id]() { return store->post(id); };
    // Each callback looks the post up first and does nothing when the store no longer has it, for
    // example after it was deleted.
    ContentPostDetail::Setup setup{
        .actions = m_actions,
        .fileDialogs = m_fileDialogs,
        .desktop = m_desktop,
        .uuids = &m_uuids,
        .onEdit = [state, stored] { if (auto current = stored()) state->editPost(*current); },
        .onChooseMedia = [state, stored] { if (auto current = stored()) state->chooseMedia(*current); },
        .onDuplicate = [state, stored] { if (auto current = stored()) state->duplicate(*current); },
        .pasteboard = m_pasteboard,
    };
    return new ContentPostDetail(std::move(detailState), std::move(setup), parent);
}

// Opens the same sheet for two jobs. With media false it starts a new post and hands the draft to
// newPostReady; with media true it preserves the details of an existing post and hands the result
// to mediaReady. The caller stores the returned pointer in the matching member, which the finished
// handler clears again.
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
        // The pointer is cleared before the state. WA_DeleteOnClose deletes the sheet only later,
        // so if clearing the value led back into presentSheets, a pointer still set would make it
        // dismiss a sheet that is already closing.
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

// Compares each optional value of the state with the matching sheet pointer and acts only where
// they differ. A value with its sheet already open is left alone, so repeated calls do not open a
// second one.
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
    // Unlike the choosers, the two editors are not dismissed from here when their value is
    // cleared. They close on their own, and their finished signal clears the value.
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
        // Handed over before open(), so the editor has the actions and file dialogs from the
        // moment it appears.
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
        // The title is repeated as the main text because macOS does not show the window title of a
        // message box.
        m_alert->setText(ContentPlannerState::feedbackTitle());
        m_alert->setInformativeText(*state->feedback());
        // setTextFormat above covers only the main text. The informative text has a label of its
        // own, which Qt creates in setInformativeText, so the lookup must come after that call.
        // The name is internal to Qt; if it is not found, the format is simply left as it is.
        if (auto* message = m_alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            message->setTextFormat(Qt::PlainText);
        // Clearing the feedback when the alert closes keeps the next refresh from showing the same
        // message again.
        connect(m_alert, &QMessageBox::finished, this, [state] { state->setFeedback(std::nullopt); });
        m_alert->open();
    }
}
