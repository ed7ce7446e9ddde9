/*
 * Starts the program and owns its long-lived parts. run prepares Qt, answers command-line requests
 * that need no window, then shows the application and enters the event loop. The constructor fills
 * the gaps in its setup and registers process-wide hooks for settings, fonts and timeline headers;
 * the destructor takes back those that refer to this object or its desktop. Session, main window
 * and settings window are made at first use, the main window pulling in the session through its
 * root. Closing the main window ends the event loop; the end of the desktop session goes through
 * commitData.
 */
#include "VellumtideArtistApp.h"

#include "app/ArtistCommandLine.h"
#include "app/ui/shell/ArtistMainWindow.h"
#include "app/ui/shell/ArtistRoot.h"
#include "app/ui/shell/QtCreatorQuitAlert.h"
#include "ui/AppStyle.h"
#include "ui/AccessibleLabel.h"
#include "ui/SheetDimming.h"
#include "settings/ui/CreatorSettingsLink.h"
#include "settings/ui/CreatorSettingsSheets.h"
#include "settings/ui/CreatorSettingsView.h"
#include "settings/ui/CreatorSettingsWindow.h"
#include "settings/ui/CreatorUserGuideLink.h"
#include "ui/QtDesktopServices.h"
#include "ui/QtFileDialogs.h"
#include "import/ui/MediaImportSettingsView.h"
#include "assets/GraphicFonts.h"
#include "assets/ui/CreatorFontLibrary.h"
#include "captions/ui/CaptionTrackStyleMenu.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineOverlayHeaders.h"
#include "editor/VideoExportVersions.h"
#include "session/ui/QtArtistWebPrompts.h"

#include "ui/SymbolIcons.h"

#include "base/AppPaths.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMenuBar>
#include <QSessionManager>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <cstdio>

namespace {

// The quit question over whatever the application's window is when it is asked.
class WindowQuitAlert final : public CreatorQuitAlert {
public:
    explicit WindowQuitAlert(std::function<QWidget*()> window)
        : m_window(std::move(window))
    {
    }

    // The window is looked up at each question, since none exists yet when the alert is made.
    Response run() override { return QtCreatorQuitAlert(m_window()).run(); }

private:
    std::function<QWidget*()> m_window;
};

// For the install test alone: with VELLUMTIDE_QUIT_AFTER_FIRST_WINDOW set, the program writes the
// title of its first window to show and its resources folder on standard error, then quits with 0.
class FirstWindowQuit final : public QObject {
public:
    // Installed on the application, it sees the events of every object and so filters down to a
    // window's first real exposure. It returns false on every path, so no event is held back.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !window || !window->isExposed() || m_shown)
            return false;
        // Expose events repeat; the flag keeps the report to the first one.
        m_shown = true;
        const QByteArray text = QStringLiteral("First window shown: %1\nResources: %2\n")
                                    .arg(window->title(), AppPaths::resources())
                                    .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
        // Exit has no effect before the event loop runs, and a window may be exposed earlier than
        // that. A zero timer fires only from the loop.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        return false;
    }

private:
    bool m_shown = false;
};

} // namespace

int VellumtideArtistApp::run(int argc, char* argv[])
{
    // The web views share their OpenGL contexts with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // This web engine builds no accessibility tree for its pages on Linux unless asked before it
    // starts; asked, it builds one while a screen reader is on, so the sign-in page can be read.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vellumtide"));
    QApplication::setApplicationName(QStringLiteral("VellumtideManager"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vellumtide Content Manager"));
    // The desktop matches the windows to the entry of this name and shows its icon.
    QGuiApplication::setDesktopFileName(ArtistCommandLine::desktopId());
    // Its icon from the installed hicolor theme, the prefix's own included, for desktops that read
    // the window's icon instead; none from the build tree.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths()
                               << QDir(AppPaths::resources()).absoluteFilePath(QStringLiteral("../icons")));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(ArtistCommandLine::desktopId()));
    // Qt has taken its own options: the rest must be the program's.
    if (const std::optional<ArtistCommandLine::Answer> answer = ArtistCommandLine::afterQt(QCoreApplication::arguments()))
        return ArtistCommandLine::print(*answer);
    // Export fingerprints change with the build that renders them.
    VideoExportVersions::setBuildVersion(VideoExportVersions::programBuildVersion());

    // Declared after the QApplication and so destroyed before it: widgets may not outlive the
    // application object.
    VellumtideArtistApp app(application);
    FirstWindowQuit firstWindowQuit;
    if (qEnvironmentVariableIsSet("VELLUMTIDE_QUIT_AFTER_FIRST_WINDOW"))
        application.installEventFilter(&firstWindowQuit);
    app.show();
    return application.exec();
}

VellumtideArtistApp::VellumtideArtistApp(QApplication& application)
    : VellumtideArtistApp(application, Setup{})
{
}

// Gaps in the setup are filled here, while anything the caller supplied is kept. The alert's
// function captures this but reads m_window only when the question is asked; before the window is
// made it gives null.
VellumtideArtistApp::VellumtideArtistApp(QApplication& application, Setup setup)
    : m_setup(std::move(setup))
    , m_delegate(m_setup.quitAlert ? m_setup.quitAlert : std::make_shared<WindowQuitAlert>([this]() -> QWidget* {
        return m_window.get();
    }))
{
    // Comes before the session's part, which shares this same desktop when it has none of its own.
    if (!m_setup.desktop)
        m_setup.desktop = std::make_shared<QtDesktopServices>();
    if (!m_setup.defaults)
        m_setup.defaults = &UserDefaults::standard();
    ArtistSession::Setup& session = m_setup.session;
    if (!session.web.desktop)
        session.web.desktop = m_setup.desktop;
    if (!session.web.prompts)
        session.web.prompts = std::make_shared<QtArtistWebPrompts>(std::make_shared<QtFileDialogs>());
    // Reads the delegate's static store when the session calls it, not now, so a store set later
    // is still found.
    if (!session.creationStore)
        session.creationStore = [] { return CreatorAppDelegate::creationStore; };

    AppStyle::apply(application, AppStyle::Appearance::dark);
    SheetDimming::dimEverySheet();
    labelEveryNamedPicker();
    GraphicFonts::registerBundled();
    // Captures this object in a process-wide hook, which is why the destructor resets it.
    CreatorSettingsLink::setOpener([this] { openSettings(); });
    CreatorSettingsSheets::registerImportSettings(&MediaImportSettingsView::sheet);
    CreatorSettingsSheets::registerFontLibrary(
        CreatorFontLibrary::factory(m_setup.desktop, std::make_shared<QtFileDialogs>()));
    CreatorUserGuideLink::setDesktop(m_setup.desktop);
    // Every title track header gets the captions' track style control, editing the timeline's project
    // in its active output.
    TimelineCaptionTrackStyleMenu::factory() = [](VideoTimelineViewState& state, const TitleTimelineLane& lane) {
        // Reads and writes the design through the timeline's state by reference, so the control
        // keeps no copy of the project but needs that state to outlive it.
        EditorBinding<VideoDesign> design{[&state] { return state.design(); },
                                          [&state](const VideoDesign& next) { state.writeDesign(next); }};
        auto* menu = new CaptionTrackStyleMenu(std::move(design), lane, state.inputs().activeProfileID, true);
        // The update function may be kept longer than the menu; once the menu is deleted, this
        // pointer is null and an update does nothing.
        const QPointer<CaptionTrackStyleMenu> control(menu);
        return TimelineCaptionTrackStyleMenu::Control{menu, [control, &state](const TitleTimelineLane& now) {
                                                          if (!control)
                                                              return;
                                                          // The active output can change along with the lane,
                                                          // so both are renewed at each update.
                                                          control->setProfileID(state.inputs().activeProfileID);
                                                          control->setLane(now);
                                                      }};
    };

    // Only the main window keeps the program running.
    application.setQuitOnLastWindowClosed(false);
    connect(&application, &QGuiApplication::commitDataRequest, this, &VellumtideArtistApp::commitData);
}

VellumtideArtistApp::~VellumtideArtistApp()
{
    // Hooks go first, so nothing can call into this object while its windows are being destroyed.
    CreatorSettingsLink::setOpener(nullptr);
    // The panel's factory holds this application's desktop.
    CreatorSettingsSheets::registerFontLibrary(nullptr);
    TimelineCaptionTrackStyleMenu::factory() = nullptr;
    m_settings.reset();
    // The window's views read the session.
    m_window.reset();
}

// Made at the first call and kept, so the root and later callers share one session.
ArtistSession& VellumtideArtistApp::session()
{
    if (!m_session)
        m_session = std::make_unique<ArtistSession>(m_setup.session);
    return *m_session;
}

// Builds the window, its root, toolbar and menus at the first call; later calls return the same
// window.
ArtistMainWindow& VellumtideArtistApp::window()
{
    if (!m_window) {
        m_window = std::make_unique<ArtistMainWindow>(m_delegate);
        auto* root = new ArtistRoot(session(), m_setup.desktop, *m_setup.defaults);
        m_root = root;
        // The root was made without a parent; from here the window owns and deletes it, and m_root
        // only refers to it.
        m_window->setCentralWidget(root);
        // Queued, so the window finishes handling its close before the event loop is told to end.
        connect(m_window.get(), &ArtistMainWindow::closed, this, [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);

        QToolBar* toolbar = m_window->addToolBar(QStringLiteral("Toolbar"));
        toolbar->setObjectName(QStringLiteral("mainToolbar"));
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The main window's context menu offers this action to hide the toolbar; disabled, it
        // cannot be used for that.
        toolbar->toggleViewAction()->setEnabled(false);
        // Takes the free width and so pushes the settings link to the far end.
        auto* spacer = new QWidget;
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        toolbar->addWidget(spacer);
        toolbar->addWidget(new CreatorSettingsLink);

        QMenu* settings = m_window->menuBar()->addMenu(QStringLiteral("Settings"));
        m_settingsAction = settings->addAction(SymbolIcons::icon(QStringLiteral("gearshape"), 16),
                                               QStringLiteral("Settings"));
        m_settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        // Works in the program's other windows too, not just the main one.
        m_settingsAction->setShortcutContext(Qt::ApplicationShortcut);
        m_settingsAction->setMenuRole(QAction::PreferencesRole);
        connect(m_settingsAction, &QAction::triggered, this, &VellumtideArtistApp::openSettings);

        QMenu* help = m_window->menuBar()->addMenu(QStringLiteral("Help"));
        m_userGuideAction = help->addAction(SymbolIcons::icon(QStringLiteral("book.closed"), 16),
                                            CreatorUserGuideLink::title);
        connect(m_userGuideAction, &QAction::triggered, this,
                [this] { CreatorUserGuideLink::openGuide(m_window.get()); });
    }
    return *m_window;
}

ArtistRoot& VellumtideArtistApp::root()
{
    // m_root is set while the window is built, so the window has to exist first.
    window();
    return *m_root;
}

void VellumtideArtistApp::show()
{
    window().show();
}

CreatorSettingsWindow& VellumtideArtistApp::settingsWindow()
{
    if (!m_settings)
        m_settings = std::make_unique<CreatorSettingsWindow>();
    return *m_settings;
}

// Showing a window that is already open does not bring it forward; raising and activating it does.
void VellumtideArtistApp::openSettings()
{
    CreatorSettingsWindow& settings = settingsWindow();
    settings.show();
    settings.raise();
    settings.activateWindow();
}

// Called when the desktop session is about to end, for example at logout. Without leave to
// interact no question may be shown, so it returns and lets the session end.
void VellumtideArtistApp::commitData(QSessionManager& manager)
{
    if (!manager.allowsInteraction())
        return;
    // Asks the delegate for its termination answer; a refusal cancels the logout as well.
    if (m_delegate.applicationShouldTerminate() == CreatorAppDelegate::TerminateReply::terminateCancel)
        manager.cancel();
    // Gives the right to interact back, after either answer, so that other programs can ask their
    // own questions.
    manager.release();
}
