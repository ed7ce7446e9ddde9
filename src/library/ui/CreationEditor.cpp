/*
 * Puts a header, an error row and a graphic or video editor around a CreationEditorHost, which
 * holds the draft and the state of every sheet. Controls call the host, and its `changed` signal
 * runs refresh(), which brings the widgets in line and opens or closes dialogs to match what the
 * host wants. A dialog that closes reports back to the host, so host and screen agree whichever
 * side acted first. The editor itself comes from CreationEditorSurfaces and reaches the host only
 * through the callbacks given to it here.
 */
#include "library/ui/CreationEditor.h"

#include "library/ui/CreationAlerts.h"
#include "library/ui/CreationAttachSheet.h"
#include "library/ui/CreationExportLibrary.h"
#include "library/ui/CreationLinkedPosts.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationViews.h"
#include "library/ui/CreatorEditorWindow.h"

#include "library/CreationAttachState.h"
#include "library/CreationEditorHost.h"
#include "library/CreationStore.h"

#include "planner/ContentStore.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include "base/Clock.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 16;

QPushButton* headerButton(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Without a symbol the button shows its text alone.
    if (!symbol.isEmpty())
        button->setIcon(SymbolIcons::icon(symbol, iconSize));
    return button;
}

} // namespace

// The store, the content and the surfaces are kept or captured by reference, so they must outlive
// this screen. The kind of the draft decides once, here, which editor is built; refresh() does not
// swap it.
CreationEditor::CreationEditor(CreationStore& store, ContentStore& content, const CreationProject& project,
                               bool detached, std::shared_ptr<DesktopServices> desktop,
                               CreationEditorSurfaces& surfaces, QWidget* parent)
    : QWidget(parent)
    , m_host(std::make_unique<CreationEditorHost>(store, content, project, detached, desktop))
    , m_surfaces(surfaces)
{
    CreationEditorHost* host = m_host.get();
    // Stored in the host itself, so the plain pointer is valid whenever this runs. host->openPost
    // is read at the time of the call, which lets it be set after construction.
    host->openWindow = [host, &store, &content, desktop, &surfaces](const CreationProject& opened) {
        CreatorEditorWindow::open(store, content, opened, host->openPost, desktop, surfaces);
    };
    // Blocks until the question is answered, so the host gets a plain bool back in the middle of
    // its own work.
    host->confirm = [this](const CreationConfirmation& question) { return CreationAlerts::confirm(this, question); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 6, 12, 6);
    headerRow->setSpacing(12);
    m_back = headerButton(host->backLabel(), QStringLiteral("chevron.left"), header);
    m_back->setFlat(true);
    // `back` is looked up at each click and may be unset, in which case the button does nothing.
    connect(m_back, &QPushButton::clicked, this, [host] {
        if (host->back)
            host->back();
    });
    headerRow->addWidget(m_back);
    m_name = new QLineEdit(host->draft().title, header);
    m_name->setPlaceholderText(QStringLiteral("Creation name"));
    m_name->setAccessibleName(QStringLiteral("Creation name"));
    m_name->setMaximumWidth(290);
    m_name->setMinimumWidth(160);
    // textEdited comes only from the user's typing. With textChanged, the setText() in refresh()
    // would be sent back to the host as a new title.
    connect(m_name, &QLineEdit::textEdited, host, &CreationEditorHost::setTitle);
    headerRow->addWidget(m_name, 1);
    m_status = new QLabel(header);
    m_status->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(m_status, AppStyle::TextStyle::caption);
    headerRow->addWidget(m_status);
    headerRow->addSpacing(8);
    headerRow->addStretch(1);
    m_openPost = headerButton(QStringLiteral("Open post"), {}, header);
    connect(m_openPost, &QPushButton::clicked, host, &CreationEditorHost::openLinkedPost);
    headerRow->addWidget(m_openPost);
    // A detached editor already has its own window, so it gets no button to move there.
    if (!detached) {
        m_window = headerButton(QStringLiteral("Editor window"), QStringLiteral("macwindow.badge.plus"), header);
        m_window->setToolTip(QStringLiteral("Move this editor to a separate window without the business sidebar"));
        connect(m_window, &QPushButton::clicked, host, &CreationEditorHost::moveToWindow);
        headerRow->addWidget(m_window);
    }
    m_links = headerButton(QStringLiteral("Linked posts"), {}, header);
    // This only sets the wish; the panel itself is opened by presentPanels() on the next refresh.
    // Having the host as receiver ends the connection when the host is destroyed.
    connect(m_links, &QPushButton::clicked, host, [host] { host->setShowLinks(true); });
    headerRow->addWidget(m_links);
    m_exports = headerButton(host->exportsLabel(), {}, header);
    connect(m_exports, &QPushButton::clicked, host, [host] { host->setShowExports(true); });
    headerRow->addWidget(m_exports);
    m_actions = new QToolButton(header);
    const QIcon more = SymbolIcons::icon(QStringLiteral("ellipsis.circle"), iconSize);
    // Falls back to a text sign when the symbol gives no icon, as the button would otherwise be
    // blank.
    if (more.isNull())
        m_actions->setText(QStringLiteral("⋯"));
    else
        m_actions->setIcon(more);
    m_actions->setToolTip(QStringLiteral("More creation actions"));
    m_actions->setAccessibleName(QStringLiteral("More creation actions"));
    m_actions->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_actions);
    m_actions->setMenu(m_menu);
    // The entries depend on the host's state, so they are made each time the menu is about to
    // show.
    connect(m_menu, &QMenu::aboutToShow, this, &CreationEditor::fillMenu);
    headerRow->addWidget(m_actions);
    layout->addWidget(header);

    // One row serves both errors and what can be done about them. refresh() shows it only while
    // the host has an error, so its buttons, the reveal button included, are out of reach
    // otherwise.
    m_errorRow = new QWidget(this);
    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(14, 0, 14, 10);
    errorLayout->setSpacing(12);
    m_errorMessage = new QLabel(m_errorRow);
    m_errorMessage->setTextFormat(Qt::PlainText);
    m_errorMessage->setWordWrap(true);
    AppStyle::setTextStyle(m_errorMessage, AppStyle::TextStyle::caption);
    CreationViews::setWarning(m_errorMessage, true);
    errorLayout->addWidget(m_errorMessage, 1);
    m_retry = new QPushButton(QStringLiteral("Retry save"), m_errorRow);
    connect(m_retry, &QPushButton::clicked, host, &CreationEditorHost::persist);
    errorLayout->addWidget(m_retry);
    m_saveAsNew = new QPushButton(QStringLiteral("Save as new creation"), m_errorRow);
    connect(m_saveAsNew, &QPushButton::clicked, host, &CreationEditorHost::saveAsNewCreation);
    errorLayout->addWidget(m_saveAsNew);
    m_revealExport = new QPushButton(QStringLiteral("Reveal export"), m_errorRow);
    connect(m_revealExport, &QPushButton::clicked, host, &CreationEditorHost::revealExport);
    errorLayout->addWidget(m_revealExport);
    layout->addWidget(m_errorRow);

    layout->addWidget(CreationViews::divider(this));

    m_editorArea = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(m_editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    if (host->draft().kind == CreationKind::graphic) {
        // A graphic export run outlives the screen: a file finished after the host is gone stays
        // in the folder, unrecorded.
        const QPointer<CreationEditorHost> guard(host);
        // Each callback checks the guard, as the run may call back late: reading the design then
        // gives a blank one, and changes and finished files are dropped.
        editor = surfaces.graphicEditor(
            GraphicEditorSetup{
                .design = [guard] { return guard ? guard->draft().graphic : GraphicDesign::blank(); },
                .setDesign =
                    [guard](const GraphicDesign& design) {
                        if (guard)
                            guard->setGraphic(design);
                    },
                .outputDirectory = host->outputDirectory(),
                .onExport =
                    [guard](const QUrl& url) {
                        if (guard)
                            guard->exported(url);
                    },
            },
            m_editorArea);
    } else {
        // These callbacks use the host directly, so they may be called only while it exists. The
        // design, name and linked post are passed as functions and so are read fresh at each call,
        // while the output folder is fixed when the editor is built. onExport records a single
        // file; onExportFinished asks for the export panel.
        editor = surfaces.videoEditor(
            VideoEditorSetup{
                .design = [host] { return host->draft().video; },
                .setDesign = [host](const VideoDesign& design) { host->setVideo(design); },
                .outputDirectory = host->outputDirectory(),
                .projectName = [host] { return host->draft().title; },
                .linkedPostTitle = [host] { return host->linkedPostTitle(); },
                .onExportFinished = [host] { host->setShowExports(true); },
                .onCreatePost = [host](const QList<QUrl>& urls) { host->createPostFromExports(urls); },
                .onCreatePostStart = [host](bool createsNewPost, bool replacing) {
                    host->preparePostDuringExport(createsNewPost, replacing);
                },
                .onChooseExistingPost = [host](std::function<void()> begin) { host->choosePlannedPost(std::move(begin)); },
                .onExportFailure = [host](const QString& message) { host->postExportFailed(message); },
                .onExport = [host](const QUrl& url) { host->exported(url); },
            },
            m_editorArea);
    }
    // The surfaces may give no editor; the area then stays empty and the rest of the screen still
    // works.
    if (editor)
        editorLayout->addWidget(editor);
    layout->addWidget(m_editorArea, 1);

    connect(host, &CreationEditorHost::changed, this, &CreationEditor::refresh);
    // The host may already want something shown, so the first pass is made by hand, and it can
    // open dialogs too.
    refresh();
}

CreationEditor::~CreationEditor()
{
    // Has to run in the body, while the host still exists. After it the members are destroyed, the
    // host among them, and the child widgets, dialogs included, go last with the QWidget base.
    m_host->leave();
}

// Runs on every change of the host, so each step must be harmless when repeated. The widgets are
// simply set again; the three present functions compare what the host wants with what is open and
// act only on a difference.
void CreationEditor::refresh()
{
    const CreationEditorHost& host = *m_host;
    const CreationProject& draft = host.draft();
    // A saved title is trimmed; the field keeps the spaces the user is still typing.
    if (m_name->text() != draft.title && m_name->text().trimmed() != draft.title)
        m_name->setText(draft.title);
    // Typing "Tour " with a saved title of "Tour" leaves the field alone, as the trimmed texts
    // match; a title changed elsewhere to "Trip" replaces it.
    m_status->setText(host.saveStatus());
    CreationViews::setWarning(m_status, host.error().has_value());
    m_openPost->setVisible(host.openablePost().has_value());
    m_openPost->setEnabled(host.canOpenPost());
    m_exports->setText(host.exportsLabel());
    m_errorRow->setVisible(host.error().has_value());
    m_errorMessage->setText(host.error().value_or(QString()));
    m_revealExport->setVisible(host.lastUnregisteredExport().has_value());
    // Only the editor is disabled; the header stays usable, so the user can still go back or open
    // the menu.
    m_editorArea->setEnabled(host.editorEnabled());
    presentDialogs();
    presentPanels();
    presentPostSheets();
}

void CreationEditor::fillMenu()
{
    CreationEditorHost* host = m_host.get();
    // Clearing also deletes the actions of the last showing, as the menu owns them, so no old
    // entries or connections pile up.
    m_menu->clear();
    if (host->hasRecovery())
        m_menu->addAction(QStringLiteral("Recover previous edits as a copy"), host, &CreationEditorHost::recoverCopy);
    m_menu->addAction(QStringLiteral("Duplicate creation"), host, &CreationEditorHost::duplicate);
    m_menu->addAction(host->archiveLabel(), host, &CreationEditorHost::toggleArchived);
    m_menu->addAction(QStringLiteral("Reveal project folder"), host, &CreationEditorHost::revealProjectFolder);
    m_menu->addSeparator();
    QAction* remove = m_menu->addAction(QStringLiteral("Delete creation…"), host, &CreationEditorHost::requestDelete);
    remove->setEnabled(host->canDelete());
}

// Opens what the host asks for and leaves the closing to the boxes. Each member pointer stops a
// further refresh from opening a second box while the first is up.
void CreationEditor::presentDialogs()
{
    CreationEditorHost* host = m_host.get();
    QPointer<CreationEditorHost> guard(host);
    if (host->deletionTarget() && !m_deleteDialog) {
        // Makes a callback out of a host method that does nothing once the host is gone. The guard
        // is captured by value, as the box calls back long after this function has returned.
        const auto onHost = [guard](void (CreationEditorHost::*action)()) {
            return [guard, action] {
                if (guard)
                    (guard.data()->*action)();
            };
        };
        m_deleteDialog = CreationAlerts::deletion(
            this, CreationEditorHost::deletionMessage(host->deletionTarget()->title), host->offersTrashingCopies(),
            {onHost(&CreationEditorHost::deleteKeepingFiles), onHost(&CreationEditorHost::deleteTrashingCopies),
             onHost(&CreationEditorHost::cancelDelete)});
    }
    if (host->deletionNote() && !m_noteAlert) {
        m_noteAlert = CreationAlerts::alert(this, QMessageBox::Information, QStringLiteral("Copied media kept"),
                                            *host->deletionNote(), [guard] {
                                                if (guard)
                                                    guard->dismissDeletionNote();
                                            });
    }
}

// Each panel has a flag in the host and a pointer here. Flag set and no panel opens one; flag
// cleared and a panel still up closes it. When the user closes the panel, `finished` clears the
// flag, so both ways end in the same state.
void CreationEditor::presentPanels()
{
    CreationEditorHost* host = m_host.get();
    if (host->showExports() && !m_exportLibrary) {
        m_exportLibrary = new CreationExportLibrary(*host, this);
        m_exportLibrary->setAttribute(Qt::WA_DeleteOnClose);
        // Without this the flag would stay set after the user closes the panel, and the next
        // refresh would open it again.
        connect(m_exportLibrary, &QDialog::finished, host, [host] { host->setShowExports(false); });
        m_exportLibrary->open();
    } else if (!host->showExports() && m_exportLibrary) {
        m_exportLibrary->close();
    }
    if (host->showLinks() && !m_linkedPosts) {
        m_linkedPosts = new CreationLinkedPosts(*host, this);
        m_linkedPosts->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_linkedPosts, &QDialog::finished, host, [host] { host->setShowLinks(false); });
        m_linkedPosts->open();
    } else if (!host->showLinks() && m_linkedPosts) {
        m_linkedPosts->close();
    }
    // There is no closing branch here, as the sheet closes itself after an attach or a cancel, and
    // closeAttachSheet() then tells the host.
    if (host->attachExport() && !m_attachSheet) {
        QPointer<CreationEditorHost> guard(host);
        // The state is made from the host's values at this moment and passes into the sheet's
        // ownership, so it lives exactly as long as the sheet does.
        auto state = std::make_unique<CreationAttachState>(
            host->store(), host->content(), host->draft().id, *host->attachExport(), host->preferredAttachPost(),
            [guard](const QUuid& postID) {
                if (guard)
                    guard->didAttach(postID);
            });
        m_attachSheet = new CreationAttachSheet(std::move(state), this);
        m_attachSheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_attachSheet, &QDialog::finished, host, [host] { host->closeAttachSheet(); });
        m_attachSheet->open();
    }
}

// Keeps two sheets in step with the host: the post editor, which can be exchanged for another post
// or fed with the progress of a running export, and the calendar for choosing a planned post. The
// order matters: an outdated editor goes first, then a new one is made, and only then are status
// and media pushed, so a new editor gets them in the same pass.
void CreationEditor::presentPostSheets()
{
    CreationEditorHost* host = m_host.get();
    QPointer<CreationEditorHost> guard(host);
    const std::optional<ContentPost>& wanted = host->exportPostDraft();
    // Covers both no post wanted and a different one. When the host goes from post A to post B,
    // A's editor is closed here and B's is opened just below. Were `finished` still connected,
    // done() would call closeExportPostEditor() while the host already holds B. The pointer is
    // cleared by hand because the dialog is deleted only later.
    if (m_postEditor && wanted != m_postEditorPost) {
        // Closed here, not by the artist: the host already holds what comes next.
        disconnect(m_postEditor, &QDialog::finished, nullptr, nullptr);
        m_postEditor->done(QDialog::Rejected);
        m_postEditor = nullptr;
    }
    if (wanted && !m_postEditor) {
        // Remembers the post as the host gave it, which is what the comparison above uses, not
        // what the user has typed into the editor since.
        m_postEditorPost = wanted;
        // Forgets what the previous editor was sent; otherwise an unchanged status or media would
        // count as delivered and the new editor would never receive it.
        m_pushedMedia.reset();
        m_pushedStatus.reset();
        m_postEditor = m_surfaces.postEditor(
            PostEditorSetup{
                .store = &host->content(),
                .creations = &host->store(),
                .post = *wanted,
                .exportingCreation = host->preparingExportPost(),
                .onSave = [guard](const ContentPost& post) {
                    if (guard)
                        guard->savedExportPost(post);
                },
            },
            this);
        // The surfaces may return no editor. Nothing is shown then, and the next refresh asks
        // again while the post is still wanted.
        if (m_postEditor) {
            m_postEditor->setAttribute(Qt::WA_DeleteOnClose);
            connect(m_postEditor, &QDialog::finished, host, [host] { host->closeExportPostEditor(); });
            m_postEditor->open();
        }
    }
    if (m_postEditor) {
        // Refreshes are frequent, so only a changed value is passed on. It is remembered before
        // the call, so a refresh set off by the editor meanwhile does not send it twice.
        if (host->postExportStatus() != m_pushedStatus) {
            m_pushedStatus = host->postExportStatus();
            m_postEditor->setExportStatus(m_pushedStatus);
        }
        if (host->preparedPostMedia() != m_pushedMedia) {
            m_pushedMedia = host->preparedPostMedia();
            m_postEditor->setPreparedMedia(m_pushedMedia);
        }
    }

    // The calendar answers with choose() or onCancel() on the host, and the host's flag then
    // decides whether it stays open.
    if (host->choosingExportPost() && !m_postCalendar) {
        m_postCalendar = new CreationPostCalendar(
            host->content(),
            [guard] {
                if (guard)
                    guard->onCancel();
            },
            [guard](const ContentPost& post) {
                if (guard)
                    guard->choose(post);
            },
            host->clock ? *host->clock : Clock::system(), this);
        m_postCalendar->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the sheet any other way gives up as well.
        connect(m_postCalendar, &QDialog::finished, host, [host] {
            // The flag tells an unanswered sheet from a settled one. If the host has already
            // cleared it, close() below also emits `finished`, and cancelling then would undo a
            // choice just made.
            if (host->choosingExportPost())
                host->onCancel();
        });
        m_postCalendar->open();
    } else if (!host->choosingExportPost() && m_postCalendar) {
        m_postCalendar->close();
    }
}
