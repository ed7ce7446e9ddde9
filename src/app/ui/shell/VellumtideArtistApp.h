#pragma once

#include "app/CreatorAppDelegate.h"
#include "session/ArtistSession.h"

#include "base/DesktopServices.h"
#include "base/UserDefaults.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ArtistMainWindow;
class ArtistRoot;
class CreatorSettingsView;
class CreatorSettingsWindow;
class QAction;
class QApplication;
class QSessionManager;

// The application object, made once by main: registers the fonts, styles the application, and
// owns the quit guard, the process's one account session and the window around the root view.
class VellumtideArtistApp final : public QObject {
    Q_OBJECT
public:
    struct Setup {
        ArtistSession::Setup session; // its creation store provider is the quit guard's reference
        std::shared_ptr<DesktopServices> desktop;   // none: the desktop's own handlers
        std::shared_ptr<CreatorQuitAlert> quitAlert; // none: a message box over the window
        UserDefaults* defaults = nullptr;           // none: the standard defaults
    };

    // The program: makes the Qt application, shows the window and runs until quit.
    static int run(int argc, char* argv[]);

    explicit VellumtideArtistApp(QApplication& application);
    VellumtideArtistApp(QApplication& application, Setup setup);
    ~VellumtideArtistApp() override;

    CreatorAppDelegate& delegate() { return m_delegate; }
    // Made on first use and kept until the process ends.
    ArtistSession& session();
    // The window around the root view, made on first use.
    ArtistMainWindow& window();
    ArtistRoot& root();
    void show();

    // The one settings window, made on first use; it never keeps the program running.
    CreatorSettingsWindow& settingsWindow();
    // Shows the settings window, or raises it when it is open (Ctrl+, the "Settings" menu, the toolbar).
    void openSettings();
    QAction& settingsAction() { window(); return *m_settingsAction; }
    QAction& userGuideAction() { window(); return *m_userGuideAction; }

private:
    void commitData(QSessionManager& manager);

    Setup m_setup;
    CreatorAppDelegate m_delegate;
    std::unique_ptr<ArtistSession> m_session;
    std::unique_ptr<ArtistMainWindow> m_window;
    QPointer<ArtistRoot> m_root;
    std::unique_ptr<CreatorSettingsWindow> m_settings;
    QAction* m_settingsAction = nullptr;
    QAction* m_userGuideAction = nullptr;
};
