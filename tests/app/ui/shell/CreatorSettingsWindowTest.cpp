/*
 * Starts the whole application with fakes and works through its settings window in a single test,
 * from the shortcut, toolbar link and menu that open it to the sheets that open over it. The same
 * window object is reused throughout, so each stage starts from how the last one left it. The Help
 * menu and the font library open files through one shared fake desktop, whose growing list is
 * checked by position.
 */
#include "app/ArtistSessionFixture.h"

#include "settings/ui/CreatorSettingsLink.h"
#include "settings/ui/CreatorSettingsView.h"
#include "settings/ui/CreatorSettingsWindow.h"
#include "settings/ui/CreatorUserGuideLink.h"
#include "app/ui/shell/ArtistMainWindow.h"
#include "app/ui/shell/VellumtideArtistApp.h"
#include "import/ui/MediaImportSettingsView.h"
#include "assets/ui/CreatorFontLibrary.h"

#include "base/AppPaths.h"
#include "base/DesktopServices.h"

#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Looks for a top-level menu by its exact title and returns null if there is none; actions in the
// bar without a menu are passed over.
QMenu* menu(ArtistMainWindow& window, const QString& title)
{
    for (QAction* each : window.menuBar()->actions()) {
        if (each->menu() && each->text() == title)
            return each->menu();
    }
    return nullptr;
}

TEST(CreatorSettingsWindowTest, CtrlCommaTheMenuAndTheToolbarOpenOneSettingsWindow)
{
    ArtistSessionFixture fixture;
    VellumtideArtistApp::Setup setup;
    setup.session.browser = fixture.browser;
    setup.session.musicBrowser = fixture.music;
    // Kept in a variable of its own type as well as in the setup, so the test can read back what
    // was opened.
    auto desktop = std::make_shared<FakeDesktopServices>();
    setup.desktop = desktop;
    setup.quitAlert = std::make_shared<FakeCreatorQuitAlert>();
    setup.defaults = &fixture.defaults;
    VellumtideArtistApp app(*qApp, setup);
    ArtistMainWindow& window = app.window();
    window.show();
    window.activateWindow();
    // The shortcut is sent as a key press to this window, and shortcuts act only in an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    auto* link = window.findChild<QToolBar*>()->findChild<CreatorSettingsLink*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), QStringLiteral("Settings"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("App settings · Ctrl+,"));
    EXPECT_EQ(link->accessibleName(), QStringLiteral("Settings"));

    QMenu* settings = menu(window, QStringLiteral("Settings"));
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->actions().size(), 1);
    // The menu must hold the application's own action and not a copy, so the shortcut and the menu
    // entry cannot drift apart.
    EXPECT_EQ(settings->actions()[0], &app.settingsAction());
    EXPECT_EQ(app.settingsAction().shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));

    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    // Remembered here so that later openings can be compared with it.
    CreatorSettingsWindow* settingsWindow = &app.settingsWindow();
    CreatorSettingsView* view = &settingsWindow->view();
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(settingsWindow->isWindow());
    EXPECT_FALSE(settingsWindow->isModal());
    EXPECT_EQ(view->window(), settingsWindow);
    // As a window of its own it is closed like any window, so the view has no Done button.
    EXPECT_EQ(view->doneButton(), nullptr);
    // Without this, closing the settings could count as closing the last window and quit the
    // application.
    EXPECT_FALSE(settingsWindow->testAttribute(Qt::WA_QuitOnClose));
    settingsWindow->close();
    // The link reopens the window after a close, and the action that follows is triggered while it
    // is already open; neither may create a second one.
    link->click();
    EXPECT_TRUE(view->isVisible());
    app.settingsAction().trigger();
    EXPECT_EQ(&app.settingsWindow(), settingsWindow);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts the settings windows among all top-level widgets, hidden ones too, which would expose
    // a duplicate that the pointer comparison cannot see.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](const QWidget* each) { return qobject_cast<const CreatorSettingsWindow*>(each); }),
              1);
    saveScreen(window);

    // A screen reader finds a window named "Settings", not a bare area.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(settingsWindow);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Dialog);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Settings"));

    // Escape and Ctrl+W close it, as they close a window.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Each key closes the window, so every round has to open it again and wait until it is
        // active.
        app.openSettings();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
        view->setFocus();
        // Sends the key to whatever holds the focus, as a keyboard would, and to the window itself
        // when nothing does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : settingsWindow, key.key(),
                        key.keyboardModifiers());
        EXPECT_FALSE(settingsWindow->isVisible());
    }
    app.openSettings();

    // Its import settings open over it as a sheet.
    ASSERT_TRUE(view->importSettingsButton()->isEnabled());
    view->importSettingsButton()->click();
    auto* importSettings = settingsWindow->findChild<MediaImportSettingsView*>();
    ASSERT_TRUE(importSettings);
    EXPECT_EQ(importSettings->window()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(importSettings->isVisible());
    QTest::mouseClick(importSettings->cancelButton(), Qt::LeftButton);
    // The sheet is read after it was cancelled, so cancelling may hide it or delete it later, but
    // not delete it at once.
    EXPECT_FALSE(importSettings->window()->isVisible());

    // The Help menu holds only the guide, which opens the shipped file.
    QMenu* help = menu(window, QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->actions().size(), 1);
    EXPECT_EQ(help->actions()[0]->text(), QStringLiteral("Vellumtide Creator User Guide"));
    help->actions()[0]->trigger();
    QTest::qWait(20); // the opening finishes on the event loop
    ASSERT_EQ(desktop->opened().size(), 1);
    // The local path is empty for an address that is not a file, so the comparison also proves
    // that a file was opened.
    const QString guide = desktop->opened()[0].toLocalFile();
    EXPECT_EQ(guide, QDir(AppPaths::resources()).filePath(QStringLiteral("UserGuide/index.html")));
    // A missing file has size 0, so this fails for an absent guide as well as for a stub.
    EXPECT_TRUE(QFileInfo(guide).size() > 1000);

    // The font library opens over it on the application's desktop.
    ASSERT_TRUE(view->fontLibraryButton()->isEnabled());
    view->fontLibraryButton()->click();
    auto* fonts = settingsWindow->findChild<CreatorFontLibrary*>();
    ASSERT_TRUE(fonts);
    EXPECT_TRUE(fonts->isVisible());
    EXPECT_EQ(fonts->windowModality(), Qt::WindowModal);
    fonts->licensesButton()->click();
    QTest::qWait(20);
    // The guide is still the first entry, so the licences folder is expected as the second.
    ASSERT_EQ(desktop->opened().size(), 2);
    EXPECT_EQ(desktop->opened()[1].toLocalFile(), QDir(AppPaths::resources()).filePath(QStringLiteral("CreatorFonts")));
    fonts->doneButton()->click();
    // Done must close the font library alone; like the import sheet, it is still read after being
    // dismissed.
    EXPECT_FALSE(fonts->isVisible());
}

} // namespace
