/*
 * Drives the whole application through one first session: welcome, sign-in, terms, workspace, song
 * list and a new video made from a song. The fixture starts the local service, points the
 * application at it and clears up what would outlast a test. The stages form a single test because
 * each needs the state the one before it left. Work that finishes later is awaited by turning the
 * event loop until a condition holds, and screens are saved along the way.
 */
#include "session/ArtistStandIn.h"

#include "app/ArtistLibrary.h"
#include "app/ArtistWorkspaceState.h"
#include "app/CreatorAppDelegate.h"
#include "app/ui/shell/ArtistAccountSheet.h"
#include "app/ui/shell/ArtistMainWindow.h"
#include "app/ui/shell/ArtistRoot.h"
#include "app/ui/shell/ArtistWelcomePanel.h"
#include "app/ui/shell/ArtistWorkspace.h"
#include "app/ui/shell/VellumtideArtistApp.h"
#include "library/CreationStore.h"
#include "session/ArtistMusicPickerState.h"
#include "session/ui/ArtistMusicPicker.h"
#include "session/ui/ArtistWebView.h"
#include "standin/ArtistSampleService.h"
#include "support/ScreenGrab.h"

#include "base/EditorTextBuffers.h"
#include "base/UserDefaults.h"
#include "platform/media/MediaAsset.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a visible button by the title a user reads. Qt takes a single & in a button's text as a
// shortcut mark, so "Agree & continue" is stored as "Agree && continue" and is folded back before
// comparing. Null when no visible button matches.
QPushButton* button(QWidget& view, const QString& title)
{
    for (auto* each : view.findChildren<QPushButton*>()) {
        if (QString(each->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == title && each->isVisible())
            return each;
    }
    return nullptr;
}

// A failed ASSERT leaves only this helper, not the test that called it; the caller then runs on to
// its own next check.
void click(QWidget& view, const QString& title)
{
    QPushButton* found = button(view, title);
    ASSERT_TRUE(found && found->isEnabled()) << title.toStdString();
    QTest::mouseClick(found, Qt::LeftButton);
}

// The application's own window against the sample account of the local service stand-in, as
// tools/run --local-service opens it; only the web profile and the defaults are the test's own.
class SignedInWindowTest : public ::testing::Test {
protected:
    SignedInWindowTest()
    {
        // The server starts first because standInService reads its address and port. The sample
        // account is already attached by then, as members are built before this body runs.
        https.start();
        VellumtideArtistApp::Setup setup;
        // Only the origin, port and certificates come from the local service; every other setting
        // stays the product's.
        ArtistServiceConfiguration service = ArtistServiceConfiguration::product();
        const ArtistServiceConfiguration local = standInService(https);
        service.origin = local.origin;
        service.httpsPort = local.httpsPort;
        service.trustedCertificates = local.trustedCertificates;
        setup.session.web.service = service;
        setup.session.web.dataStore = std::make_shared<ArtistWebsiteDataStore>(folder.filePath(QStringLiteral("WebData")));
        setup.desktop = desktop;
        setup.defaults = &defaults;
        app = std::make_unique<VellumtideArtistApp>(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                                                    std::move(setup));
    }

    ~SignedInWindowTest() override
    {
        // Dialogs can still be open here when an ASSERT ended the test early. They go before the
        // application, and the application goes before the server it talks to.
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(each))
                delete each;
        }
        app.reset();
        https.stop();
        // This pointer and the text buffers are static, so what they hold would otherwise carry
        // over into the next test. The account's library folder lies outside the temporary folders
        // and has to be removed by hand.
        CreatorAppDelegate::creationStore = nullptr;
        EditorTextBuffers::saves().clear();
        QDir(ArtistLibrary::folder(account)).removeRecursively();
    }

    static bool turnUntil(const std::function<bool()>& condition) { return ArtistStandIn::waitUntil(condition); }

    // A new account per run: suites share the application data folder.
    const QUuid account = QUuid::createUuid();
    QTemporaryDir folder;
    QTemporaryDir audio;
    // The order of these members matters: api is built on https, and sample on https, api, the
    // audio folder and the account. Destruction runs in reverse, so none of them outlives what it
    // was given.
    HttpsStandIn https;
    ArtistServiceStandIn api{https};
    ArtistSampleService sample{https, api, audio.path(), account};
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    MemoryUserDefaults defaults;
    std::unique_ptr<VellumtideArtistApp> app;
};

TEST_F(SignedInWindowTest, SignsInAcceptsTheTermsAndAddsASongToANewVideo)
{
    app->show();
    ArtistMainWindow& window = app->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ArtistRoot& root = app->root();
    ArtistSession& session = app->session();

    // Nobody is signed in at the service yet.
    ASSERT_TRUE(turnUntil([&] { return https.requests().contains(QStringLiteral("GET /api/desktop/me")); }));
    ASSERT_TRUE(root.welcome().isVisible());
    EXPECT_FALSE(session.signedIn());
    saveScreen(window, QStringLiteral("welcome"));

    // The service's sign-in form, in the account sheet, over the stand-in's trusted certificate.
    click(root.welcome(), QStringLiteral("Sign in"));
    ArtistAccountSheet* sheet = root.accountSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* view = sheet->findChild<ArtistWebView*>();
    ASSERT_TRUE(view);
    QWebEnginePage& page = view->browser().page();
    // The page loads on its own time, so the form is looked for again on each turn until its
    // button exists.
    ASSERT_TRUE(turnUntil([&] {
        return ArtistStandIn::evaluate(page, QStringLiteral("document.getElementById('sign-in') !== null")).toBool();
    }));
    EXPECT_EQ(page.url().path(), QStringLiteral("/login"));
    ASSERT_TRUE(ArtistStandIn::painted(*view));
    saveScreen(*sheet, QStringLiteral("sign-in"));

    // The form sets the website's cookie; the session learns the account and closes the sheet.
    ArtistStandIn::click(*view, page, "sign-in");
    ASSERT_TRUE(turnUntil([&] { return session.ready(); }));
    EXPECT_EQ(session.userID(), account);
    // The sheet has to be gone as well as the terms visible, or the saved screen could show both.
    ASSERT_TRUE(turnUntil([&] { return !root.accountSheet() && root.gate().isVisible(); }));
    saveScreen(window, QStringLiteral("terms"));

    auto* agree = root.gate().findChild<QCheckBox*>();
    ASSERT_TRUE(agree);
    QTest::mouseClick(agree, Qt::LeftButton);
    click(root.gate(), QStringLiteral("Agree & continue"));
    ArtistWorkspace* workspace = root.workspace();
    ASSERT_TRUE(workspace);
    ASSERT_TRUE(turnUntil([&] { return workspace->isVisible() && workspace->isEnabled(); }));
    saveScreen(window, QStringLiteral("workspace"));

    // The song list pages through the sample account's songs.
    click(*workspace, QStringLiteral("Use my music in a video"));
    ArtistMusicPicker* picker = nullptr;
    // The picker may not exist at first, so it is looked up anew each time and its state is read
    // only once it is found and visible.
    ASSERT_TRUE(turnUntil([&] {
        picker = window.findChild<ArtistMusicPicker*>();
        return picker && picker->isVisible() && !picker->state().spinning();
    }));
    const auto songs = ArtistSampleService::songs();
    // Each pass must add songs: the count is taken before the click and has to grow. A page that
    // brings nothing makes the wait fail, so the loop cannot run forever.
    while (picker->state().library().hasMore()) {
        const auto loaded = picker->state().library().songs().size();
        click(*picker, QStringLiteral("Load more"));
        ASSERT_TRUE(turnUntil([&] { return picker->state().library().songs().size() > loaded && !picker->state().spinning(); }));
    }
    QListView* list = picker->songList();
    ASSERT_EQ(list->model()->rowCount(), songs.size());
    for (qsizetype row = 0; row < songs.size(); ++row)
        EXPECT_EQ(list->model()->index(int(row), 0).data().toString().toStdString(), songs[row].title);
    saveScreen(*picker, QStringLiteral("songs"));

    // "Use in video" downloads the first song from the storage host into a new video creation.
    const QRect use = picker->rows()->buttonRect(list->visualRect(list->model()->index(0, 0)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, use.center());
    ASSERT_TRUE(turnUntil([&] { return !window.findChild<ArtistMusicPicker*>(); }));
    const CreationStore& creations = workspace->state().library().creations();
    // The account is new for this run, so its library starts empty and the one project must be the
    // one just made.
    ASSERT_EQ(creations.projects().size(), 1);
    const CreationProject& made = creations.projects().first();
    EXPECT_EQ(made.title.toStdString(), songs.first().title + " video");
    ASSERT_EQ(made.video.audio.size(), 1);
    // The audio must lie in the creation's own Music folder, so the video does not depend on a
    // file kept elsewhere.
    const QFileInfo audio(made.video.audio.first().source.path);
    EXPECT_EQ(audio.absolutePath(), QDir(creations.directory(made.id).toLocalFile()).filePath(QStringLiteral("Music")));
    EXPECT_EQ(audio.suffix().toStdString(), songs.first().extension);
    EXPECT_NEAR(made.video.audio.first().sourceDuration, ArtistSampleService::songSeconds, 0.1);
    EXPECT_EQ(workspace->state().area(), ArtistArea::create);
    saveScreen(window, QStringLiteral("creation"));
}

} // namespace
