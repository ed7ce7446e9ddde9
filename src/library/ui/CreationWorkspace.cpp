/*
 * Ties the pages, editor and dialogs of the Create area to one CreationWorkspaceState. Controls
 * change the state, and its signals drive three passes: refresh() picks the tab page and opens the
 * dialogs the state asks for, refreshNotices() shows library trouble and enables the creation
 * buttons, and showOpenedCreation() swaps the tabs page for an editor and back. The pointers to
 * open dialogs also serve as guards against opening the same one twice. Teardown has a fixed
 * order, because the editor still needs the stores and the views read the state.
 */
#include "library/ui/CreationWorkspace.h"

#include "library/ui/CreationAlerts.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationLibrarySection.h"
#include "library/ui/CreationTemplatesSection.h"
#include "library/ui/CreationViews.h"
#include "library/ui/SavedMediaLibrary.h"

#include "library/CreationEditorHost.h"
#include "library/CreationStore.h"

#include "viewer/ui/CreatorPreviewChoice.h"

#include "assets/GraphicFonts.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int headerIconSize = 16;

// The title is stored as the accessible name too, because fitHeader() clears the text when room is
// short and reads the title back from there. A header button without that name would lose its
// title for good.
QPushButton* headerButton(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(SymbolIcons::icon(symbol, headerIconSize), text, parent);
    button->setToolTip(text);
    button->setAccessibleName(text);
    return button;
}

QScrollArea* verticalScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page follows the focus of its controls; it is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area becomes the owner of the content, which is why the sections can be created
    // without a parent.
    scroll->setWidget(content);
    return scroll;
}

} // namespace

CreationWorkspace::CreationWorkspace(CreationStore& store, ContentStore& content, CreationSelection selection,
                                     std::function<void(const QUuid&)> openPost,
                                     std::shared_ptr<DesktopServices> desktop, CreationEditorSurfaces& surfaces,
                                     CreationWorkspaceSheets sheets, QWidget* parent)
    : QWidget(parent)
    , m_state(std::make_unique<CreationWorkspaceState>(store, content, std::move(selection), std::move(openPost)))
    , m_desktop(std::move(desktop))
    , m_surfaces(surfaces)
    , m_sheets(std::move(sheets))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The notices sit above the stack and not inside a page, so they stay in view while an editor
    // is open.
    layout->addWidget(makeNotices());
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(makeTabsPage());
    layout->addWidget(m_stack, 1);

    // The connections catch only later changes, so the three direct calls below give the first
    // view. They need the notices, the tabs page and the stack to be in place.
    CreationWorkspaceState* state = m_state.get();
    connect(state, &CreationWorkspaceState::changed, this, &CreationWorkspace::refresh);
    connect(state, &CreationWorkspaceState::libraryStateChanged, this, &CreationWorkspace::refreshNotices);
    connect(state, &CreationWorkspaceState::selectionChanged, this, &CreationWorkspace::showOpenedCreation);
    refreshNotices();
    refresh();
    showOpenedCreation();
}

CreationWorkspace::~CreationWorkspace()
{
    // The editor saves while the stores are still here.
    if (m_editor) {
        m_editor->host().leave();
        delete m_editor;
    }
    for (QWidget* open : {static_cast<QWidget*>(m_presentationSheet.data()), static_cast<QWidget*>(m_errorAlert.data()),
                          static_cast<QWidget*>(m_deletionDialog.data()), static_cast<QWidget*>(m_importSheet.data()),
                          static_cast<QWidget*>(m_conversionSheet.data())}) {
        if (open) {
            // Drops the handlers of the dialog's own signals first, so that deleting an open one
            // cannot call back into the state while the workspace is going away.
            open->disconnect();
            delete open;
        }
    }
    // The views go before the state they read.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* CreationWorkspace::makeNotices()
{
    auto* notices = new QWidget(this);
    auto* layout = new QVBoxLayout(notices);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Holds the error and the recovery button together, so refreshNotices() can hide both at once
    // and still show the error without the button.
    m_libraryNotice = new QWidget(notices);
    auto* library = new QVBoxLayout(m_libraryNotice);
    library->setContentsMargins(12, 12, 12, 12);
    library->setSpacing(AppStyle::Spacing::small);
    m_libraryError = CreationViews::label({}, AppStyle::TextStyle::callout, m_libraryNotice);
    CreationViews::setWarning(m_libraryError, true);
    library->addWidget(m_libraryError);
    m_recover = new QPushButton(QStringLiteral("Recover previous library"), m_libraryNotice);
    connect(m_recover, &QPushButton::clicked, m_state.get(), &CreationWorkspaceState::recoverLibrary);
    library->addWidget(m_recover, 0, Qt::AlignLeft);
    layout->addWidget(m_libraryNotice);

    // This text is fixed, so refreshNotices() only shows or hides the label, while it sets the
    // library error anew on each pass.
    m_pendingNotice = CreationViews::label(CreationWorkspaceState::pendingEditsNotice(), AppStyle::TextStyle::caption,
                                           notices);
    m_pendingNotice->setContentsMargins(10, 10, 10, 10);
    CreationViews::setWarning(m_pendingNotice, true);
    layout->addWidget(m_pendingNotice);
    return notices;
}

QWidget* CreationWorkspace::makeTabsPage()
{
    CreationWorkspaceState* state = m_state.get();
    m_tabsPage = new QWidget(this);
    auto* layout = new QVBoxLayout(m_tabsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(m_tabsPage);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 18, 18, 18);
    row->setSpacing(AppStyle::Spacing::small);
    auto* picker = new QWidget(header);
    picker->setAccessibleName(QStringLiteral("Create workspace"));
    picker->setFixedWidth(pickerWidth);
    m_picker = picker;
    // Kept so that fitHeader() can read the row's margins and spacing.
    m_header = header;
    // fitHeader() makes the row fit whatever width the area gets; the row's own minimum would not.
    header->setMinimumWidth(pickerMinimumWidth + 4 * 48 + 36 + 4 * AppStyle::Spacing::small);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // One control of three segments; the chosen one in the accent colour.
    const AppStyle::Colors& colors = AppStyle::colors();
    // With the focus the border grows from 1 to 2 pixels and the padding shrinks from 4 to 3 and
    // from 12 to 11. The sums stay at 5 and 13, so a segment does not change size when it gets the
    // focus.
    picker->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 0;"
                                         " padding: 4px 12px; }"
                                         "QPushButton:checked { background-color: %3; color: %4; border-color: %3; }"
                                         "QPushButton:focus { border: 2px solid %5; padding: 3px 11px; }")
                              .arg(colors.button.name(), colors.separator.name(), colors.accentFill.name(),
                                   colors.accentText.name(), colors.link.name()));
    m_tabs = new QButtonGroup(picker);
    m_tabs->setExclusive(true);
    for (const QString& tab : {CreationWorkspaceState::projectsTab(), CreationWorkspaceState::savedMediaTab(),
                               CreationWorkspaceState::templatesTab()}) {
        auto* segment = new QPushButton(tab, picker);
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_tabs->addButton(segment);
        segments->addWidget(segment);
        // Listens to clicked() and not toggled(): refresh() checks the segment in code, which
        // emits toggled() but not clicked(), so the shown tab is not sent back to the state as a
        // new choice.
        connect(segment, &QPushButton::clicked, state, [state, tab] { state->setTab(tab); });
    }
    row->addWidget(picker);
    row->addStretch(1);

    m_importSettings = headerButton(QStringLiteral("Import settings"), QStringLiteral("folder.badge.gearshape"), header);
    connect(m_importSettings, &QPushButton::clicked, this, &CreationWorkspace::openImportSettings);
    row->addWidget(m_importSettings);
    m_newGraphic = headerButton(QStringLiteral("New graphic"), QStringLiteral("photo.badge.plus"), header);
    connect(m_newGraphic, &QPushButton::clicked, state, [state] { state->create(CreationKind::graphic); });
    row->addWidget(m_newGraphic);
    m_convert = new QPushButton(
        SymbolIcons::icon(QStringLiteral("arrow.triangle.2.circlepath"), headerIconSize, AppStyle::colors().accentText),
        QStringLiteral("Convert video"), header);
    // This button is not made by headerButton(), so its tooltip and accessible name are set here;
    // fitHeader() relies on the latter.
    m_convert->setToolTip(m_convert->text());
    m_convert->setAccessibleName(m_convert->text());
    // The prominent style of the accent button, tinted teal.
    m_convert->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: #0d9488; border: none;"
                                            " border-radius: 6px; padding: 4px 12px; }"
                                            "QPushButton:hover { background-color: #14a89a; }"
                                            "QPushButton:pressed { background-color: #0b7a70; }"
                                            "QPushButton:disabled { color: %1; background-color: %2; }")
                                 .arg(AppStyle::colors().disabledText.name(), AppStyle::colors().button.name()));
    connect(m_convert, &QPushButton::clicked, this, &CreationWorkspace::openConversion);
    row->addWidget(m_convert);
    m_newVideo = new QPushButton(
        SymbolIcons::icon(QStringLiteral("video.badge.plus"), headerIconSize, AppStyle::colors().accentText),
        QStringLiteral("New video"), header);
    m_newVideo->setToolTip(m_newVideo->text());
    m_newVideo->setAccessibleName(m_newVideo->text());
    m_newVideo->setProperty("accent", true);
    connect(m_newVideo, &QPushButton::clicked, state, [state] { state->create(CreationKind::video); });
    row->addWidget(m_newVideo);
    layout->addWidget(header);
    layout->addWidget(CreationViews::divider(m_tabsPage));

    m_pages = new QStackedWidget(m_tabsPage);
    m_library = new CreationLibrarySection(*state);
    m_projectsPage = verticalScroll(m_library, m_pages);
    m_pages->addWidget(m_projectsPage);
    // An empty holder with a layout. showSavedMedia() puts a new view into it each time the page
    // comes up.
    m_savedMediaPage = new QWidget(m_pages);
    (new QVBoxLayout(m_savedMediaPage))->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_savedMediaPage);
    m_templates = new CreationTemplatesSection(*state);
    m_templatesPage = verticalScroll(m_templates, m_pages);
    m_pages->addWidget(m_templatesPage);
    layout->addWidget(m_pages, 1);
    return m_tabsPage;
}

void CreationWorkspace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeader();
}

// Shares the header's width between the picker and the four buttons. With room for 700 and titled
// buttons that need 480, the picker is left 220. If that is less than pickerMinimumWidth, the
// buttons lose their titles and the picker gets what they free, up to pickerWidth.
void CreationWorkspace::fitHeader()
{
    // The picker narrows first; below its least width the buttons drop their titles (kept as tooltips).
    const auto* row = static_cast<QHBoxLayout*>(m_header->layout());
    const QMargins margins = row->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // Measuring changes the buttons: the text is set first because sizeHint() depends on it, so
    // the last call decides what is shown. Each button counts with one gap of the row.
    const auto buttonsWidth = [&](bool compact) {
        int total = 0;
        for (QPushButton* button : {m_importSettings, m_newGraphic, m_convert, m_newVideo}) {
            button->setText(compact ? QString() : button->accessibleName());
            total += button->sizeHint().width() + row->spacing();
        }
        return total;
    };
    // Each pass starts from the full titles, which is how they come back when the area grows
    // wider.
    int buttons = buttonsWidth(false);
    if (room - buttons < pickerMinimumWidth)
        buttons = buttonsWidth(true);
    // Any room beyond pickerWidth goes to the stretch in the row. The picker keeps its least width
    // even if the buttons without titles still leave too little.
    m_picker->setFixedWidth(std::clamp(room - buttons, pickerMinimumWidth, pickerWidth));
}

// Finds a segment by the text on it, so the tab names must differ from one another and the
// segments must keep their full text. An unknown name gives null.
QAbstractButton* CreationWorkspace::tabButton(const QString& tab) const
{
    for (QAbstractButton* button : m_tabs->buttons()) {
        if (button->text() == tab)
            return button;
    }
    return nullptr;
}

QWidget* CreationWorkspace::currentPage() const
{
    return m_pages->currentWidget();
}

void CreationWorkspace::refresh()
{
    const CreationWorkspaceState::Page page = m_state->page();
    // The page decides both the checked segment and the widget shown. Any page other than projects
    // or saved media counts as templates here and in the choice of target below, so a new page
    // needs a case in both.
    const QString shownTab = page == CreationWorkspaceState::Page::projects     ? CreationWorkspaceState::projectsTab()
                             : page == CreationWorkspaceState::Page::savedMedia ? CreationWorkspaceState::savedMediaTab()
                                                                               : CreationWorkspaceState::templatesTab();
    if (QAbstractButton* segment = tabButton(shownTab))
        segment->setChecked(true);
    QWidget* target = page == CreationWorkspaceState::Page::projects     ? static_cast<QWidget*>(m_projectsPage)
                      : page == CreationWorkspaceState::Page::savedMedia ? m_savedMediaPage
                                                                         : static_cast<QWidget*>(m_templatesPage);
    // Many `changed` signals leave the page as it is. Without this test each of them would build
    // the saved media view again and lose its place.
    if (m_pages->currentWidget() != target) {
        m_pages->setCurrentWidget(target);
        // The templates use the application's own fonts.
        if (target == m_templatesPage)
            GraphicFonts::registerBundled();
        if (target == m_savedMediaPage)
            showSavedMedia();
    }
    // Done on each pass, page switch or not, as a request for a dialog can come on any page.
    presentSheets();
}

void CreationWorkspace::refreshNotices()
{
    const std::optional<QString> error = m_state->libraryError();
    // Without an error the whole notice is hidden and its text emptied.
    m_libraryNotice->setVisible(error.has_value());
    m_libraryError->setText(error.value_or(QString()));
    m_recover->setVisible(m_state->offersLibraryRecovery());
    m_pendingNotice->setVisible(m_state->showsPendingEdits());
    const bool writable = m_state->writable();
    // Import settings is left out on purpose of this list and stays enabled while the library
    // cannot be written.
    for (QPushButton* button : {m_newGraphic, m_convert, m_newVideo})
        button->setEnabled(writable);
}

// Brings the stack in line with the selection in two steps: let go of an editor that no longer
// fits, then build one if a creation is open without an editor. Going from creation A to B runs
// both steps, going back to the tabs only the first. If the same id is still open, neither runs
// and the editor keeps its state.
void CreationWorkspace::showOpenedCreation()
{
    const std::optional<CreationProject> project = m_state->openedCreation();
    if (m_editor && (!project || m_editor->host().draft().id != project->id)) {
        CreationEditor* leaving = m_editor;
        // Cleared before leave(), so that a signal leading back into this method during the save
        // would not find the departing editor and leave it a second time.
        m_editor = nullptr;
        leaving->host().leave();
        leaving->hide();
        m_stack->removeWidget(leaving);
        // The switch can start in the editor's own `back` handler, whose code is then still
        // running, so the editor may be deleted only after control returns to the event loop.
        leaving->deleteLater();
    }
    if (project && !m_editor) {
        CreationWorkspaceState* state = m_state.get();
        m_editor = new CreationEditor(state->store(), state->content(), *project, false, m_desktop, m_surfaces, m_stack);
        // The handlers hold the bare state pointer. This works because the destructor deletes the
        // editor before the state goes.
        m_editor->host().back = [state] { state->select(std::nullopt); };
        m_editor->host().openPost = [state](const QUuid& id) {
            if (state->openPost())
                state->openPost()(id);
        };
        m_stack->addWidget(m_editor);
    }
    m_stack->setCurrentWidget(m_editor ? static_cast<QWidget*>(m_editor) : m_tabsPage);
}

// Opens each dialog that the state asks for and that is not open yet. Both tests are needed
// because this runs on each `changed` signal, also while a dialog is up. The answers go back to
// the state through the callbacks.
void CreationWorkspace::presentSheets()
{
    CreationWorkspaceState* state = m_state.get();
    if (state->pendingVideo() && !m_presentationSheet) {
        m_presentationSheet = new CreatorPreviewChoice(
            [state](CreatorPreviewPresentation presentation) { state->choosePresentation(presentation); },
            [state] { state->cancelPresentation(); }, this);
        // Deleting the sheet on close also clears the guarded pointer, so the next pending video
        // can open a new one.
        m_presentationSheet->setAttribute(Qt::WA_DeleteOnClose);
        m_presentationSheet->open();
    }
    if (state->deletionTarget() && !m_deletionDialog) {
        m_deletionDialog = CreationAlerts::deletion(
            this, CreationWorkspaceState::deletionMessage(state->deletionTarget()->title),
            state->offersTrashingCopies(),
            {[state] { state->deleteKeepingFiles(); }, [state] { state->deleteTrashingCopies(); },
             [state] { state->cancelDeletion(); }});
    }
    if (state->error() && !m_errorAlert) {
        m_errorAlert = CreationAlerts::alert(this, QMessageBox::NoIcon, CreationWorkspaceState::errorTitle(),
                                             *state->error(), [state] { state->clearError(); });
    }
}

// Does nothing without a factory for the sheet or while one is open.
void CreationWorkspace::openImportSettings()
{
    if (!m_sheets.importSettings || m_importSheet)
        return;
    CreationWorkspaceState* state = m_state.get();
    // Used twice: the factory gets it so that the sheet can ask to be hidden, and presentSheet()
    // runs it when the sheet has finished.
    const auto hide = [state] { state->setImportSettingsVisible(false); };
    state->setImportSettingsVisible(true);
    m_importSheet = presentSheet(m_sheets.importSettings(this, hide), hide);
    if (m_importSheet) {
        // Closes the sheet once the state no longer wants it. The sheet is the context of the
        // connection, so the connection ends when the sheet is deleted.
        connect(state, &CreationWorkspaceState::changed, m_importSheet, [state, sheet = m_importSheet.data()] {
            if (!state->importSettingsVisible())
                sheet->close();
        });
    }
}

void CreationWorkspace::openConversion()
{
    if (!m_sheets.conversion || m_conversionSheet)
        return;
    CreationWorkspaceState* state = m_state.get();
    // Set before the factory runs; presentSheet() resets it through the second callback, either
    // when the sheet finishes or at once if the factory returns null.
    state->setConversionVisible(true);
    m_conversionSheet =
        presentSheet(m_sheets.conversion(this, state->store(), [state](const QUuid& id) { state->conversionOpened(id); }),
                     [state] { state->setConversionVisible(false); });
}

// Opens the sheet without blocking and makes sure that `closed` runs when it ends. Returns the
// sheet for the caller's guard pointer; the sheet deletes itself on close.
QDialog* CreationWorkspace::presentSheet(QDialog* sheet, const std::function<void()>& closed)
{
    if (!sheet) {
        // The caller has already marked the sheet as visible in the state, so the mark must be
        // taken back when there is no sheet to finish.
        closed();
        return nullptr;
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // finished() comes for accept, reject and a closed window alike, so one connection covers each
    // way out. With the state as context, the handler cannot run after the state is gone.
    connect(sheet, &QDialog::finished, m_state.get(), closed);
    sheet->open();
    return sheet;
}

void CreationWorkspace::showSavedMedia()
{
    // The old view goes and a new one is built from the stores whenever the page comes up. On the
    // first visit there is nothing to delete.
    delete m_savedMedia;
    CreationWorkspaceState* state = m_state.get();
    m_savedMedia = new SavedMediaLibrary(
        state->store(), state->content(),
        [state](const QUuid& id) {
            if (state->openPost())
                state->openPost()(id);
        },
        m_desktop, m_savedMediaPage);
    m_savedMediaPage->layout()->addWidget(m_savedMedia);
    // The page can already be on screen, and a child added to a visible parent does not appear at
    // once by itself.
    m_savedMedia->show();
}
