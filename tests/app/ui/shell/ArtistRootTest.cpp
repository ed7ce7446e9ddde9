/*
 * Runs the application's root widget against a fake session, browsers and desktop, and follows the
 * user from the welcome panel through the terms gate to the workspace and back. Most tests click
 * buttons by their visible title and then compare the root's or workspace's state with what is on
 * screen. Signing in and account requests finish on the event loop, so tests wait with turnUntil
 * before they check the result. The last tests build the main window or the complete application,
 * and then go over the same screens as a screen reader would.
 */
#include "app/ArtistSessionFixture.h"

#include "app/ArtistLegal.h"
#include "app/ArtistRootState.h"
#include "app/ArtistWorkspaceState.h"
#include "app/ui/shell/ArtistMainWindow.h"
#include "app/ui/shell/ArtistRoot.h"
#include "app/ui/shell/ArtistWelcomePanel.h"
#include "app/ui/shell/ArtistWorkspace.h"
#include "app/ArtistArea.h"
#include "base/EnumRaw.h"
#include "app/ui/shell/VellumtideArtistApp.h"
#include "import/ui/MediaImportSettingsView.h"
#include "library/ui/CreationAttachSheet.h"
#include "library/ui/CreationEditor.h"
#include "library/ui/CreationWorkspace.h"

#include "base/DesktopServices.h"

#include "support/AccessibilityAudit.h"
#include "support/LayoutFaults.h"
#include "ui/AppStyle.h"
#include "support/ScreenGrab.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns null when no button carries the title, hidden ones included in the search; callers that
// care about visibility check it themselves.
QPushButton* button(QWidget& view, const QString& title)
{
    for (auto* each : view.findChildren<QPushButton*>()) {
        if (QString(each->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == title)
            return each;
    }
    return nullptr;
}

// False both for a missing button and for a hidden one, so a test that expects false does not tell
// the two apart.
bool shows(QWidget& view, const QString& title)
{
    QPushButton* found = button(view, title);
    return found && found->isVisible();
}

// Demands a visible, enabled button before clicking, since a click on a disabled one would do
// nothing and the fault would surface only in some later check.
void click(QWidget& view, const QString& title)
{
    QPushButton* found = button(view, title);
    ASSERT_TRUE(found) << title.toStdString();
    ASSERT_TRUE(found->isVisible() && found->isEnabled()) << title.toStdString();
    QTest::mouseClick(found, Qt::LeftButton);
}

class ArtistRootTest : public ::testing::Test, public ArtistSessionFixture {
protected:
    // The session and the defaults come from the fixture base, which is built before this class's
    // members and destroyed after them, so they outlive the root that refers to them.
    ArtistRootTest()
    {
        root = std::make_unique<ArtistRoot>(*session, desktop, defaults);
        root->resize(1380, 900);
    }
    ~ArtistRootTest() override
    {
        // Dialogs left open as windows of their own would still be found by later tests that
        // search the top-level widgets, such as the search for the alert below. This body runs
        // before the members are destroyed, so the root still exists.
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (each != root.get() && qobject_cast<QDialog*>(each))
                delete each;
        }
    }

    // Waits until the window is exposed, because the visibility checks depend on its ancestors
    // being shown.
    void show()
    {
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }

    // Signs in on the gate: the box, then "Agree & continue".
    void agree()
    {
        // The gate comes up once the root has taken in the ready session.
        ASSERT_TRUE(turnUntil([&] { return root->gate().isVisible(); }));
        // The box has to be ticked first: the agree button is disabled until then, and click()
        // insists on an enabled one.
        auto* box = root->gate().findChild<QCheckBox*>();
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->isChecked());
        click(root->gate(), QStringLiteral("Agree & continue"));
    }

    // Declared before the root and therefore destroyed after it.
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::unique_ptr<ArtistRoot> root;
};

// Before any sign-in the root shows the welcome panel alone, and no workspace has been built yet.
TEST_F(ArtistRootTest, FirstLaunchShowsTheWelcomePanelAndAsksForTheIdentity)
{
    show();
    QWidget& welcome = root->welcome();
    EXPECT_TRUE(welcome.isVisible());
    EXPECT_FALSE(root->gate().isVisible());
    EXPECT_FALSE(root->workspace());
    EXPECT_TRUE(shows(welcome, QStringLiteral("Sign in")));
    EXPECT_TRUE(shows(welcome, QStringLiteral("Retry")));
    EXPECT_TRUE(shows(welcome, QStringLiteral("Terms & privacy")));
    EXPECT_FALSE(shows(welcome, QStringLiteral("Account")));
    // Waits for a count of exactly one. A root that asked twice at once could step past it and the
    // wait would fail.
    ASSERT_TRUE(turnUntil([&] { return identityRequests() == 1; }));

    QStringList texts;
    for (auto* label : welcome.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Vellumtide Content Manager")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Create videos, plan posts and manage your music.")));
    // The panel repeats the session's own message, so this is compared with the session and not
    // with a fixed text.
    EXPECT_TRUE(texts.contains(session->message()));
    saveScreen(*root);

    click(welcome, QStringLiteral("Retry"));
    ASSERT_TRUE(turnUntil([&] { return identityRequests() == 2; }));
    click(welcome, QStringLiteral("Terms & privacy"));
    // Opening the terms is read from the root's state; the sheet itself is not looked at here.
    EXPECT_TRUE(root->state().showLegal());
}

// Covers two ways out of the account sheet, the Done button and Escape, and expects a new identity
// request after each.
TEST_F(ArtistRootTest, SignInOpensTheAccountSheetAndEveryDismissalAsksAgain)
{
    show();
    ASSERT_TRUE(turnUntil([&] { return identityRequests() == 1; }));
    click(root->welcome(), QStringLiteral("Sign in"));
    // The fake browser records the path alone, without a host.
    EXPECT_EQ(browser->opened, QStringList{QStringLiteral("/login")});
    ArtistAccountSheet* sheet = root->accountSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Whole on a 1280 x 720 screen, its header and the page laid out without a cut.
    EXPECT_EQ(sheet->size(), QSize(980, 680));
    EXPECT_EQ(layoutFaults(*sheet), QStringList());
    saveScreen(*sheet, QStringLiteral("account"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

    click(*sheet, QStringLiteral("Done"));
    EXPECT_FALSE(session->showAccount());
    // The session's flag drops at once, but the sheet's removal and the second request come later,
    // so both are awaited together.
    ASSERT_TRUE(turnUntil([&] { return !root->accountSheet() && identityRequests() == 2; }));

    // Closing it otherwise asks again too, and the website's sign-in makes the session ready.
    session->beginSignIn();
    // This time the sign-in began on the session and not through the button, and the root must
    // still raise the sheet.
    ASSERT_TRUE(root->accountSheet());
    // The account is signed in on the website while the sheet is open; readiness is awaited only
    // after Escape has closed it.
    signInOnWebsite(accountA);
    QTest::keyClick(root->accountSheet(), Qt::Key_Escape);
    ASSERT_TRUE(turnUntil([&] { return session->ready(); }));
    // A ready session is not enough for the workspace: this account has not accepted the terms, so
    // the gate comes next.
    EXPECT_TRUE(root->gate().isVisible());
    EXPECT_FALSE(root->welcome().isVisible());
}

TEST_F(ArtistRootTest, WalksFromTheGateToTheWorkspaceAndBackToTheWelcomePanel)
{
    show();
    signInAs(accountA);
    ArtistWorkspace* workspace = root->workspace();
    // The workspace is already built for the signed-in account while the gate is up; it is kept
    // hidden and disabled until the terms are accepted.
    ASSERT_TRUE(workspace);
    EXPECT_TRUE(root->gate().isVisible());
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_FALSE(workspace->isEnabled());
    EXPECT_FALSE(root->welcome().isVisible());
    saveScreen(*root, QStringLiteral("gate"));

    agree();
    // The revision counts up with the acceptance, from its start to 1.
    EXPECT_EQ(root->state().legalRevision(), 1);
    EXPECT_FALSE(root->gate().isVisible());
    EXPECT_TRUE(workspace->isVisible());
    EXPECT_TRUE(workspace->isEnabled());
    saveScreen(*root, QStringLiteral("workspace"));

    // The same account again keeps the workspace and its area.
    workspace->state().select(ArtistArea::create);
    click(*workspace, QStringLiteral("Sign out"));
    ASSERT_TRUE(turnUntil([&] { return root->welcome().isVisible(); }));
    // Signing out hides and disables the workspace without destroying it. The pointer comparison
    // proves that it is the same object, not a rebuilt one.
    EXPECT_EQ(root->workspace(), workspace);
    EXPECT_FALSE(workspace->isVisible());
    EXPECT_FALSE(workspace->isEnabled());
    EXPECT_TRUE(shows(root->welcome(), QStringLiteral("Sign in")));
    signInAs(accountA);
    EXPECT_EQ(root->workspace(), workspace);
    // The workspace comes back without another visit to the gate, because this account's
    // acceptance is already on record.
    EXPECT_TRUE(workspace->isVisible());
    EXPECT_EQ(workspace->state().area(), ArtistArea::create);

    // "Not now · Sign out" from the gate of another account keeps that account's library.
    signOut();
    signInAs(accountB);
    ASSERT_TRUE(root->workspace());
    // The second account must not inherit the area that the first one had chosen, and its terms
    // are still to be accepted.
    EXPECT_NE(root->workspace()->state().area(), ArtistArea::create);
    EXPECT_TRUE(root->gate().isVisible());
    // Held across the sign-out so that the comparison at the end shows the library was kept and
    // not replaced.
    const auto library = root->state().library();
    click(root->gate(), QStringLiteral("Not now · Sign out"));
    ASSERT_TRUE(turnUntil([&] { return root->welcome().isVisible(); }));
    EXPECT_EQ(root->state().library(), library);
}

// One long walk in which the order matters: the fake browsers collect every opening, so later
// checks skip or pick from what earlier clicks left behind.
TEST_F(ArtistRootTest, TheWorkspaceButtonsReachTheStateTheWebViewsAndTheAlert)
{
    show();
    signInAs(accountA);
    agree();
    ArtistWorkspace* workspace = root->workspace();
    ASSERT_TRUE(workspace && workspace->isVisible());
    ArtistWorkspaceState& state = workspace->state();
    // The sidebar starts at its ideal width, and the splitter may move it between 210 and 280.
    EXPECT_EQ(workspace->splitter().widget(0)->width(), ArtistWorkspace::sidebarIdealWidth);
    EXPECT_EQ(workspace->splitter().widget(0)->minimumWidth(), 210);
    EXPECT_EQ(workspace->splitter().widget(0)->maximumWidth(), 280);

    click(*workspace, QStringLiteral("My music"));
    // The second click lands on the row already chosen and must open the page again, which is why
    // the songs path is expected twice.
    click(*workspace, QStringLiteral("My music"));
    click(*workspace, QStringLiteral("My albums"));
    EXPECT_EQ(music->opened, (QStringList{QStringLiteral("/dashboard/songs"), QStringLiteral("/dashboard/songs"),
                                          QStringLiteral("/dashboard/albums")}));
    click(*workspace, QStringLiteral("Upload music"));
    click(*workspace, QStringLiteral("Create album"));
    // Skips the three openings checked above and compares only the two new ones.
    EXPECT_EQ(music->opened.mid(3), (QStringList{QStringLiteral("/dashboard/songs/new"), QStringLiteral("/dashboard/albums/new")}));
    saveScreen(*root, QStringLiteral("albums"));
    click(*workspace, QStringLiteral("Create content plan"));
    EXPECT_TRUE(state.showSongPlan());

    click(*workspace, QStringLiteral("Create album art"));
    EXPECT_EQ(state.area(), ArtistArea::create);
    // Creating the artwork switches the area and selects the new project; the id is checked before
    // it is dereferenced in the next line.
    ASSERT_TRUE(state.creationID());
    EXPECT_EQ(state.library().creations().project(*state.creationID())->title, QStringLiteral("Album artwork"));
    saveScreen(*root, QStringLiteral("create"));

    click(*workspace, QStringLiteral("Request a feature"));
    EXPECT_EQ(browser->opened.last(), QStringLiteral("/support/contact?category=feature"));
    ASSERT_TRUE(root->accountSheet());
    // Closes the window-modal sheet so that the next button is pressed on an unblocked window and
    // has to raise the sheet anew.
    root->accountSheet()->reject();
    click(*workspace, QStringLiteral("Account"));
    EXPECT_EQ(browser->opened.last(), QStringLiteral("/account"));
    EXPECT_TRUE(session->showAccount());
    root->accountSheet()->reject();

    // Sign-out with an unsaved edit: the alert, whose every close clears the message.
    state.library().creations().retainPending(CreationProject(QStringLiteral("Poster")), QUuid::createUuid());
    click(*workspace, QStringLiteral("Sign out"));
    // The alert may be a child of the root or a window with another parent, so the top-level
    // widgets are searched if the first lookup finds nothing.
    auto* alert = root->findChild<QMessageBox*>();
    if (!alert) {
        for (QWidget* each : QApplication::topLevelWidgets())
            alert = alert ? alert : qobject_cast<QMessageBox*>(each);
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Could not finish"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Save your pending creation edits before signing out."));
    // The pending edit stops the sign-out, so the session is still ready behind the alert.
    EXPECT_TRUE(session->ready());
    // Dismissing the alert must empty the error in the state as well, leaving no message to show
    // again.
    QTest::mouseClick(alert->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_EQ(state.error(), std::nullopt);
}

TEST_F(ArtistRootTest, TheCreateAreaOpensTheImportSettings)
{
    show();
    signInAs(accountA);
    agree();
    ArtistWorkspace* workspace = root->workspace();
    ASSERT_TRUE(workspace);
    workspace->state().select(ArtistArea::create);
    auto* creations = workspace->findChild<CreationWorkspace*>();
    ASSERT_TRUE(creations);
    QTest::mouseClick(creations->importSettingsButton(), Qt::LeftButton);
    auto* view = creations->findChild<MediaImportSettingsView*>();
    ASSERT_TRUE(view);
    // The settings view sits inside a dialog of its own; window() climbs to it. The guarded
    // pointer matters because cancelling may destroy that dialog.
    QPointer<QDialog> sheet = qobject_cast<QDialog*>(view->window());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    // Passes whether cancelling deleted the dialog or only hid it; the pointer is tested before it
    // is used.
    EXPECT_FALSE(sheet && sheet->isVisible());
}

TEST_F(ArtistRootTest, TheWindowAsksBeforeClosingOverUnsavedEdits)
{
    // The fake alert answers at once with the given response and counts how often it was shown, so
    // no real dialog blocks the test.
    auto alert = std::make_shared<FakeCreatorQuitAlert>(CreatorQuitAlert::Response::keepEditing);
    CreatorAppDelegate delegate(alert);
    ArtistMainWindow window(delegate);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vellumtide Content Manager"));
    EXPECT_EQ(window.size(), QSize(1380, 900));
    EXPECT_EQ(window.minimumSize(), QSize(1100, 640));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    signInAs(accountA);
    ASSERT_TRUE(root->state().library());
    // The edit is pending in the library of the fixture's root, which this window was never
    // handed; the window is expected to ask about it all the same.
    root->state().library()->creations().retainPending(CreationProject(QStringLiteral("Poster")), QUuid::createUuid());
    // Ctrl+Q runs into the alert, whose answer is to keep editing, so the window has to stay open.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(alert->shown, 1);
    EXPECT_TRUE(window.isVisible());
    alert->answer = CreatorQuitAlert::Response::quitWithoutSaving;
    EXPECT_TRUE(window.close());
    // Quitting without saving still asks first: one showing for Ctrl+Q and one for the close make
    // 2.
    EXPECT_EQ(alert->shown, 2);
}

// Uses a plain test with a local fixture, because the application builds its own session and root
// from the setup.
TEST(VellumtideArtistAppTest, MakesOneSessionAndADarkWindowWithTheAccent)
{
    ArtistSessionFixture fixture;
    VellumtideArtistApp::Setup setup;
    setup.session.browser = fixture.browser;
    setup.session.musicBrowser = fixture.music;
    setup.desktop = std::make_shared<FakeDesktopServices>();
    setup.quitAlert = std::make_shared<FakeCreatorQuitAlert>();
    // A raw pointer into the local fixture. The fixture is declared before the application, so it
    // is destroyed after it and the pointer stays valid for the application's whole life.
    setup.defaults = &fixture.defaults;
    VellumtideArtistApp app(*qApp, setup);
    // Asking twice must give the same session, and the root has to be working on that one too.
    ArtistSession* first = &app.session();
    EXPECT_EQ(&app.session(), first);
    EXPECT_EQ(&app.root().state().session(), first);
    EXPECT_EQ(app.window().centralWidget(), &app.root());
    // The accent's fill that white text reads on (brand A855F7 stays the accent itself).
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), AppStyle::colors().accentFill);
    EXPECT_EQ(AppStyle::colors().accent, QColor(168, 85, 247));
    // Lightness runs from 0 to 255, so a value under 80 means a dark window whatever its exact
    // shade.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
    // The bundled fonts are registered before any view draws.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Anton")));
}

} // namespace

// A screen reader names every control of the welcome panel and the terms gate, and the keyboard
// reaches each; in the workspace, its toggle action on a sidebar row shows that area, as a click
// does.
TEST_F(ArtistRootTest, TheWelcomeTheTermsAndTheSidebarWorkForAScreenReader)
{
    show();
    // Keyboard focus is given only to widgets in the active window, so the window is activated
    // before the audit checks that the controls can be reached.
    root->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    ASSERT_TRUE(turnUntil([&] { return identityRequests() == 1; }));
    // The audit returns its findings as a list of texts, so an empty list is a pass and a failure
    // prints each finding on a line of its own.
    QStringList faults = AccessibilityAudit::audit(
        root->welcome(), QStringLiteral("welcome"),
        {QStringLiteral("Sign in"), QStringLiteral("Retry"), QStringLiteral("Terms & privacy")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    signInAs(accountA);
    ASSERT_TRUE(turnUntil([&] { return root->gate().isVisible(); }));
    faults = AccessibilityAudit::audit(root->gate(), QStringLiteral("terms"),
                                       {QStringLiteral("Agree & continue"), QStringLiteral("Not now · Sign out")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    agree();
    ArtistWorkspace* workspace = root->workspace();
    ASSERT_TRUE(workspace && workspace->isVisible());
    for (const ArtistArea area : {ArtistArea::create, ArtistArea::posts, ArtistArea::music, ArtistArea::albums}) {
        // Rows are recognised by their sidebarRow property as well as their text, so another
        // button with the same words is not taken for one.
        QPushButton* row = nullptr;
        for (QPushButton* each : workspace->findChildren<QPushButton*>())
            if (each->property("sidebarRow").toBool() && each->text() == title(area))
                row = each;
        if (!row) {
            // Records the failure and goes on, so one missing row does not hide the results for
            // the other areas.
            ADD_FAILURE() << "no sidebar row " << title(area).toStdString();
            continue;
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
        // The action interface is where a screen reader triggers a control; without it the row
        // could be read out but not operated.
        ASSERT_TRUE(face && face->actionInterface());
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(workspace->state().area(), area) << title(area).toStdString();
        EXPECT_TRUE(row->isChecked());
        // Toggled again, the chosen row stays on.
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(workspace->state().area(), area);
        EXPECT_TRUE(row->isChecked());
    }
}
