/*
 * Shows one account's workspace as its ArtistWorkspaceState describes it. Sidebar rows and buttons
 * only call that state; its changed signal runs refresh, which checks the right row, picks the
 * page of the stack, makes or retires the planner and the creation view, and opens the sheets
 * whose flags are set. A sheet that finishes clears its flag in the state, so the next refresh
 * does not open it again. The views and sheets call back into the state, so the destructor removes
 * them or cuts their links before the state goes.
 */
#include "ArtistWorkspace.h"

#include "app/ArtistLegal.h"
#include "app/ArtistLibrary.h"
#include "app/ArtistWorkspaceState.h"
#include "app/ui/shell/ArtistLegalView.h"
#include "app/ui/shell/ArtistShellViews.h"
#include "app/ui/shell/VideoEditorSurfaces.h"
#include "ui/AppStyle.h"
#include "library/CreationEditorHost.h"
#include "library/CreationStore.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationEditorSurfaces.h"
#include "library/ui/CreationWorkspace.h"
#include "library/ui/CreatorEditorWindow.h"
#include "planner/ui/ContentPlannerView.h"
#include "session/ArtistSession.h"
#include "session/ui/ArtistMusicPicker.h"
#include "session/ui/ArtistSongPlanPicker.h"
#include "import/ui/MediaImportSettingsView.h"
#include "reframe/ui/VideoConversionSheet.h"
#include "ui/QtFileDialogs.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them: the state copies the library
// pointer before m_library moves it away. Declaring m_library ahead of m_state would hand the
// state an empty pointer.
ArtistWorkspace::ArtistWorkspace(ArtistSession& session, std::shared_ptr<ArtistLibrary> library,
                                 std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent)
    , m_state(std::make_unique<ArtistWorkspaceState>(session, library))
    , m_desktop(std::move(desktop))
    , m_library(std::move(library))
    , m_fileDialogs(std::make_shared<QtFileDialogs>())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_splitter->addWidget(makeSidebar());
    m_detail = new QStackedWidget(m_splitter);
    m_web = makeWebArea();
    m_detail->addWidget(m_web);
    // Made here whatever area comes first, so planner() has a view to return even when the
    // workspace opens on another area.
    showPlanner();
    m_splitter->addWidget(m_detail);
    // With factor 0 the sidebar keeps its width when the window is resized, and the detail area
    // takes the difference.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Starts as 230 for the sidebar and 1150 for the detail; the splitter scales these to the
    // width it really has, within the sidebar's limits of 210 and 280.
    m_splitter->setSizes({sidebarIdealWidth, 1380 - sidebarIdealWidth});

    connect(m_state.get(), &ArtistWorkspaceState::changed, this, &ArtistWorkspace::refresh);
    refresh();
}

// Runs while all members still exist. Order matters: first the views that save, then the editor
// windows working on the same creations, and last the links from sheets that belong to the window.
ArtistWorkspace::~ArtistWorkspace()
{
    // The editors save while the stores are still here; the planner's sheets close with it.
    for (CreationWorkspace* creations : findChildren<CreationWorkspace*>())
        delete creations;
    // Its song plan callbacks hold the state as a plain pointer, so it may not be left to the base
    // class, which deletes children only after the members are gone.
    delete m_planner;
    CreatorEditorWindow::closeAll(m_state->library().creations());
    // The sheets and the alert read the state while they close.
    for (QWidget* open : {static_cast<QWidget*>(m_legalSheet.data()), static_cast<QWidget*>(m_songPlanSheet.data()),
                          static_cast<QWidget*>(m_musicPickerSheet.data()), static_cast<QWidget*>(m_alert.data())}) {
        // These dialogs are children of the window and can outlive the workspace. Their finished
        // handlers use a plain state pointer, and the automatic disconnect comes only in the base
        // class destructor, after m_state has been destroyed.
        if (open)
            open->disconnect(this);
    }
    // The song sheets belong to the signed-in account.
    for (QDialog* sheet : {m_songPlanSheet.data(), m_musicPickerSheet.data()}) {
        // Deleted later rather than at once, so a sheet whose own call led here can return first.
        // The terms sheet and the alert hold nothing of the account and may stay open.
        if (sheet)
            sheet->deleteLater();
    }
}

QString ArtistWorkspace::logoPath()
{
    return QDir(AppPaths::resources()).filePath(QStringLiteral("Marketing/Brand/Vellumtide-official-logo.png"));
}

// Builds the sidebar and fills m_rows, which refresh later uses to check the row of the current
// area. The splitter becomes the owner of the returned widget.
QWidget* ArtistWorkspace::makeSidebar()
{
    auto* sidebar = new QWidget;
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    sidebar->setMaximumWidth(sidebarMaximumWidth);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setSpacing(AppStyle::Spacing::large);
    layout->setContentsMargins(18, 18, 18, 18);

    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(AppStyle::Spacing::small);
    QImageReader reader(logoPath());
    const QImage logo = reader.read();
    // A missing or unreadable file gives a null image; the row then holds the name alone.
    if (!logo.isNull()) {
        auto* image = new QLabel(sidebar);
        const qreal ratio = sidebar->devicePixelRatioF();
        // Scaled in device pixels and then marked with the ratio, so the logo is sharp and still
        // the intended size: at ratio 2 it is scaled to fit 76 by 76 pixels and laid out within 38
        // by 38.
        QPixmap scaled = QPixmap::fromImage(logo.scaled(QSize(logoSize, logoSize) * ratio, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(ratio);
        image->setPixmap(scaled);
        image->setObjectName(QStringLiteral("logo"));
        logoRow->addWidget(image);
    }
    QLabel* name = ArtistShellViews::plainLabel(QStringLiteral("Vellumtide Content Manager"), sidebar);
    AppStyle::setTextStyle(name, AppStyle::TextStyle::headline);
    logoRow->addWidget(name, 1);
    layout->addLayout(logoRow);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(AppStyle::Spacing::tight);
    for (const ArtistArea area : allCases<ArtistArea>()) {
        QPushButton* row = ArtistShellViews::button(title(area), symbol(area), sidebar);
        row->setCheckable(true);
        // refresh decides which row is on. Exclusive buttons would refuse to let it turn off the
        // checked one.
        row->setAutoExclusive(false);
        row->setProperty("sidebarRow", true);
        // Toggled, not clicked: a screen reader's toggle action reaches a row without a click. A row
        // turned off by the user stays on and shows its area again.
        connect(row, &QPushButton::toggled, this, [this, row, area](bool on) {
            if (!on) {
                // Blocked so that checking the row again does not run this handler a second time.
                // The blocker ends with this block, before select, so the area is selected once on
                // either path.
                const QSignalBlocker quiet(row);
                row->setChecked(true);
            }
            m_state->select(area);
        });
        // The other rows are not touched here; refresh turns them off when the state reports the
        // change.
        m_rows.insert(area, row);
        rows->addWidget(row);
    }
    layout->addLayout(rows);

    QPushButton* albumArt = ArtistShellViews::button(QStringLiteral("Create album art"), QStringLiteral("opticaldisc"), sidebar);
    connect(albumArt, &QPushButton::clicked, this,
            [this] { m_state->newCreation(CreationKind::graphic, std::nullopt, true); });
    layout->addWidget(albumArt);
    QPushButton* useMusic = ArtistShellViews::button(QStringLiteral("Use my music in a video"), {}, sidebar);
    connect(useMusic, &QPushButton::clicked, this, [this] { m_state->setShowMusicPicker(true); });
    layout->addWidget(useMusic);

    layout->addStretch(1);

    QPushButton* terms = ArtistShellViews::button(QStringLiteral("Terms && privacy"), {}, sidebar);
    connect(terms, &QPushButton::clicked, this, [this] { m_state->setShowLegal(true); });
    QPushButton* feature = ArtistShellViews::button(QStringLiteral("Request a feature"), {}, sidebar);
    connect(feature, &QPushButton::clicked, m_state.get(), &ArtistWorkspaceState::requestFeature);
    QPushButton* account = ArtistShellViews::button(QStringLiteral("Account"), {}, sidebar);
    connect(account, &QPushButton::clicked, m_state.get(), &ArtistWorkspaceState::showAccount);
    QPushButton* signOut = ArtistShellViews::button(QStringLiteral("Sign out"), {}, sidebar);
    connect(signOut, &QPushButton::clicked, m_state.get(), &ArtistWorkspaceState::signOut);
    auto* actions = new QVBoxLayout;
    actions->setSpacing(AppStyle::Spacing::small);
    for (QPushButton* each : {terms, feature, account, signOut})
        actions->addWidget(each);
    layout->addLayout(actions);

    QLabel* caption = ArtistShellViews::plainLabel(QStringLiteral("Local creations · publish through each platform"), sidebar);
    AppStyle::setTextStyle(caption, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(caption);
    layout->addWidget(caption);
    return sidebar;
}

// Builds the one page that My music and My albums share. Its title starts empty and is set by
// refresh when either area is chosen, while the web view below stays the same, so switching
// between the two does not rebuild it.
QWidget* ArtistWorkspace::makeWebArea()
{
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    const int padding = AppStyle::Spacing::medium;
    header->setContentsMargins(padding, padding, padding, padding);
    header->setSpacing(AppStyle::Spacing::small);
    m_webTitle = ArtistShellViews::plainLabel({}, area);
    m_webTitle->setWordWrap(false);
    AppStyle::setTextStyle(m_webTitle, AppStyle::TextStyle::title2);
    header->addWidget(m_webTitle);
    header->addStretch(1);
    auto* plan = new QPushButton(QStringLiteral("Create content plan"), area);
    connect(plan, &QPushButton::clicked, m_state.get(), &ArtistWorkspaceState::createSongPlan);
    auto* upload = new QPushButton(QStringLiteral("Upload music"), area);
    connect(upload, &QPushButton::clicked, m_state.get(), &ArtistWorkspaceState::uploadMusic);
    auto* album = new QPushButton(QStringLiteral("Create album"), area);
    connect(album, &QPushButton::clicked, m_state.get(), &ArtistWorkspaceState::createAlbum);
    for (QPushButton* each : {plan, upload, album})
        header->addWidget(each);
    layout->addLayout(header);
    // Stretch 1 gives the web view all the height the header leaves.
    layout->addWidget(ArtistShellViews::webView(m_state->session().musicBrowser(), area), 1);
    return area;
}

// Brings the whole workspace in line with the state and may run at any change, so each step does
// nothing new when its part is already right. The page is chosen before showCreateArea, so a
// creation view being left is no longer the current page when it is taken out of the stack.
void ArtistWorkspace::refresh()
{
    const ArtistArea area = m_state->area();
    for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row) {
        // Without the blocker, turning off the old row would run its toggled handler, which checks
        // it again and selects the old area.
        const QSignalBlocker quiet(row.value());
        row.value()->setChecked(row.key() == area);
    }
    switch (area) {
    case ArtistArea::posts:
        showPlanner();
        m_detail->setCurrentWidget(m_planner);
        break;
    // Nothing to do yet: showCreateArea below handles both entering and leaving this area.
    case ArtistArea::create:
        break;
    case ArtistArea::music:
    case ArtistArea::albums:
        m_webTitle->setText(title(area));
        m_detail->setCurrentWidget(m_web);
        break;
    }
    showCreateArea();
    presentSheets();
}

ContentPlannerView* ArtistWorkspace::planner() const
{
    return m_planner;
}

// Keeps the planner as long as the post target is unchanged, so its view survives visits to other
// areas. Example: built for post A, it stays while the target is A; when the target becomes B, or
// no post at all, it is replaced.
void ArtistWorkspace::showPlanner()
{
    ArtistWorkspaceState* state = m_state.get();
    if (m_planner && m_plannerPostID != state->postID()) {
        m_detail->removeWidget(m_planner);
        m_planner->hide();
        // Deleted later because the change may have started in one of the planner's own calls. The
        // pointer is cleared by hand, as it would turn null only at the real deletion and the
        // check below needs it null now.
        m_planner->deleteLater();
        m_planner = nullptr;
    }
    if (!m_planner) {
        ArtistLibrary& library = state->library();
        m_planner = new ContentPlannerView(library.content(), library.creations(), state->actions(), m_fileDialogs,
                                           Clock::system(), UuidSource::system(), m_detail);
        m_planner->setDesktopServices(m_desktop);
        // Remembers the target this planner was built for, which the next call compares with the
        // state.
        m_plannerPostID = state->postID();
        ContentPlannerState& planner = m_planner->state();
        planner.setSongPlanActions([state] { state->createSongPlan(); },
                                   [state](const ContentCampaign& plan) { state->linkPlanSong(plan); });
        planner.setInitialCampaignID(state->campaignID());
        planner.setInitialPostID(state->postID());
        m_detail->addWidget(m_planner);
    }
    // A kept planner also follows a new plan target; the post target is handed over only when a
    // planner is built.
    m_planner->state().setInitialCampaignID(state->campaignID());
}

// Makes the creation view when the area is entered and retires it when the area is left. While the
// area stays the same, repeated calls keep the view.
void ArtistWorkspace::showCreateArea()
{
    const bool shown = m_state->area() == ArtistArea::create;
    if (!shown && m_creations) {
        // Its editor leaves now; the view may be inside one of its own calls.
        CreationWorkspace* leaving = m_creations;
        // Cleared before the editor leaves: if leaving makes the state report a change, the nested
        // refresh finds no view to retire a second time.
        m_creations = nullptr;
        // The view stays alive until the event loop deletes it, and must not go on following the
        // selection meanwhile.
        m_state->disconnect(&leaving->state());
        if (CreationEditor* editor = leaving->editor())
            editor->host().leave();
        leaving->hide();
        m_detail->removeWidget(leaving);
        leaving->deleteLater();
    }
    if (shown && !m_creations) {
        ArtistLibrary& library = m_state->library();
        ArtistWorkspaceState* state = m_state.get();
        // The selected creation lives in the workspace state, not in the view, so a view made anew
        // starts from the same choice. Both sides see a change made by the other: set writes to
        // the state, observe reports the state's changes.
        CreationSelection selection{
            .get = [state] { return state->creationID(); },
            .set = [state](const std::optional<QUuid>& id) { state->setCreationID(id); },
            .observe =
                [state](QObject* receiver, std::function<void()> changed) {
                    // The receiver is the connection's context, so the callback stops when the
                    // receiver is destroyed.
                    connect(state, &ArtistWorkspaceState::changed, receiver, std::move(changed));
                },
        };
        m_creations = new CreationWorkspace(library.creations(), library.content(), std::move(selection),
                                            [state](const QUuid& id) { state->openPost(id); }, m_desktop,
                                            VideoEditorSurfaces::shared(),
                                            CreationWorkspaceSheets{.importSettings = &MediaImportSettingsView::sheet,
                                                                    .conversion = &VideoConversionSheet::sheet},
                                            m_detail);
        m_detail->addWidget(m_creations);
    }
    // Adding a page to a stack that already has one does not show it, so it is made current here.
    // At this point the view exists only if the area is Create.
    if (m_creations)
        m_detail->setCurrentWidget(m_creations);
}

// Opens what the state asks for. It runs at every refresh, so each pointer guards against a second
// copy while one is open. Clearing a flag does not close an open sheet; it only keeps a closed one
// from coming back.
void ArtistWorkspace::presentSheets()
{
    ArtistWorkspaceState* state = m_state.get();
    if (state->showLegal() && !m_legalSheet) {
        m_legalSheet = ArtistLegalView::showSheet(window(), ArtistLegal::document(), state->session().service().origin,
                                                  m_desktop);
        connect(m_legalSheet, &QDialog::finished, this, [state] { state->setShowLegal(false); });
    }
    if (state->showSongPlan() && !m_songPlanSheet) {
        // The callbacks hold the stores and reach the state only while it lives.
        QPointer<ArtistWorkspaceState> target(state);
        // Captured by the callback though its body does not use it: the sheet works on a store
        // inside the library by reference, and this copy keeps the library alive if the workspace
        // goes first.
        std::shared_ptr<ArtistLibrary> library = m_library;
        auto* sheet = new ArtistSongPlanPicker(
            state->session(), library->content(), state->songPlanTarget(),
            [target, library] {
                if (target)
                    target->openUpload();
            },
            [target](const QUuid& planID) {
                if (target)
                    target->openPlan(planID);
            },
            m_fileDialogs, window());
        // Deletion on close turns m_songPlanSheet null again, which lets a later request open a
        // new sheet.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        m_songPlanSheet = sheet;
        connect(m_songPlanSheet, &QDialog::finished, this, [state] { state->setShowSongPlan(false); });
        // Returns at once, unlike exec, so refresh goes on and the finished handler does the rest.
        sheet->open();
    }
    if (state->showMusicPicker() && !m_musicPickerSheet) {
        QPointer<ArtistWorkspaceState> target(state);
        std::shared_ptr<ArtistLibrary> library = m_library;
        auto* sheet = new ArtistMusicPicker(
            state->session(), library->creations(),
            [target, library](const QUuid& creationID) {
                if (target)
                    target->openCreation(creationID);
            },
            window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        m_musicPickerSheet = sheet;
        connect(m_musicPickerSheet, &QDialog::finished, this, [state] { state->setShowMusicPicker(false); });
        sheet->open();
    }
    if (state->error() && !m_alert) {
        m_alert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Could not finish"), {}, QMessageBox::Ok,
                                  window());
        m_alert->setWindowModality(Qt::WindowModal);
        m_alert->setAttribute(Qt::WA_DeleteOnClose);
        // The title is the alert's headline; the error, outside text, its message.
        m_alert->setTextFormat(Qt::PlainText);
        m_alert->setText(QStringLiteral("Could not finish"));
        m_alert->setInformativeText(*state->error());
        // Qt creates this label only when a non-empty informative text is set, so it is looked up
        // after that. With plain text, angle brackets in an error show as typed.
        if (auto* message = m_alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            message->setTextFormat(Qt::PlainText);
        // Until the error is cleared, a refresh after the alert has closed would show the same
        // error again.
        connect(m_alert, &QMessageBox::finished, this, [state] { state->clearError(); });
        m_alert->open();
    }
}
