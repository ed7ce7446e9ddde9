#include "ArtistStandIn.h"
#include "FakeSessionBrowser.h"

#include "session/ArtistSession.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QUuid account(QStringLiteral("6F1E2D3C-4B5A-4968-8776-655443322110"));

} // namespace

// The steps depend on one another: each load must be waited for before the next action, and the
// calls in the middle work only with cookies that the page itself has set.
TEST(ArtistSessionWebTest, TheServicePagesSignInAndOut)
{
    ArtistStandIn standIn;
    standIn.api->setAccount(account);
    standIn.api->setPage(0, 200, R"({"songs": [{"id": "0C3F9A12-1111-4222-8333-444455556666", "title": "Night/Drive: Live."}],
                                     "hasMore": false})");
    standIn.api->setDownload(302, standIn.api->storageURL("/storage/night.mp3"));
    // No browsers are supplied, so the session has to provide its own, and webBrowser() must
    // return a real view for both.
    ArtistSession::Setup setup;
    setup.web = standIn.setup();
    ArtistSession session(std::move(setup));
    ArtistBrowser* signIn = session.browser().webBrowser();
    ASSERT_TRUE(signIn && session.musicBrowser().webBrowser());
    // The spy is attached before the event loop turns again, so it can still catch the end of the
    // login page's first load.
    QSignalSpy loads(&signIn->page(), &QWebEnginePage::loadFinished);
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    EXPECT_EQ(signIn->page().url(), standIn.url("/login"));
    // The music view stays blank until something uses it; only the sign-in view loads at start.
    EXPECT_TRUE(session.musicBrowser().webBrowser()->page().url().isEmpty());

    // Start-up: nobody is signed in.
    QCoro::waitFor(session.establishIdentity());
    EXPECT_EQ(session.message(), QStringLiteral("Sign in to get started."));
    EXPECT_FALSE(session.signedIn());

    session.beginSignIn();
    ASSERT_EQ(ArtistStandIn::nextLoad(loads), true);
    EXPECT_TRUE(session.showAccount());
    // Read after beginSignIn, so the step which that call adds is not part of the count below.
    const qint64 before = session.generation();
    // The click is all the test does. The cookie changes must lead to the identity check by
    // themselves, as nothing here calls establishIdentity again. The closing true gives the script
    // a plain value, since click() returns none.
    ArtistStandIn::evaluate(signIn->page(), QStringLiteral("document.getElementById('go').click(); true"));
    ASSERT_TRUE(ArtistStandIn::waitUntil([&] { return session.ready(); }));
    EXPECT_EQ(session.userID(), account);
    EXPECT_FALSE(session.signingIn());
    EXPECT_FALSE(session.showAccount());
    // Three cookies and the dashboard's load.
    EXPECT_GE(session.generation(), before + 4);
    EXPECT_EQ(signIn->page().url(), standIn.url("/dashboard"));

    // The calls carry the cookies that the web view holds.
    const auto page = finish(session.songs(0));
    ASSERT_TRUE(page.value) << page.failure.toStdString();
    ASSERT_EQ(page.value->songs.size(), 1);
    const QString music = standIn.folder.filePath(QStringLiteral("Creation/Music"));
    const auto saved = finish(session.download(page.value->songs.first(), QUrl::fromLocalFile(music)));
    ASSERT_TRUE(saved.value) << saved.failure.toStdString();
    EXPECT_EQ(QDir(music).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(saved.value->fileName().startsWith(QStringLiteral("Night-Drive- Live-")));
    for (const auto& received : standIn.https.received()) {
        if (received.request.startsWith(QStringLiteral("GET /api/desktop/library"))) {
            // Both cookies that apply to this path are sent, joined in a single header. The
            // storage host below gets none of them.
            EXPECT_EQ(received.cookie, QStringLiteral("vt_session=signed-in; vt_theme=dark"));
        }
        if (received.request.startsWith(QStringLiteral("GET /storage/"))) {
            EXPECT_FALSE(received.hasCookie);
        }
    }

    QCoro::waitFor(session.signOut());
    EXPECT_TRUE(standIn.store->cookies().isEmpty());
    EXPECT_EQ(session.userID(), std::nullopt);
    EXPECT_FALSE(session.signedIn());
    EXPECT_EQ(session.message(), QStringLiteral("You are signed out. Local projects stay on this computer."));
    // The view is sent to "/login"; whether the web engine finishes that load while it is still
    // clearing the profile's cache is its own affair.
    EXPECT_EQ(signIn->page().requestedUrl(), standIn.url("/login"));
    // Sign-out empties the cookies at once but leaves the marker, so that the remaining site
    // storage goes when the profile is next opened.
    EXPECT_TRUE(QFile::exists(ArtistWebsiteDataStore::removalMarker(standIn.folder.filePath(QStringLiteral("WebData")))));
}

// The removal happens in the constructor, before a profile uses the folder. The marker decides
// whether it happens at all.
TEST(ArtistWebsiteDataStoreTest, SiteStorageLeftByASignOutGoesBeforeTheProfileOpens)
{
    QTemporaryDir folder;
    const QDir web(folder.filePath(QStringLiteral("WebData")));
    // The first two folders hold what sites store and must go; Cache is there to show that the
    // rest of the folder is left in place.
    for (const char* path : {"Local Storage/leveldb", "IndexedDB/site", "Cache/data"})
        ASSERT_TRUE(web.mkpath(QString::fromLatin1(path)));
    QFile marker(ArtistWebsiteDataStore::removalMarker(web.path()));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    {
        // The inner block destroys this store before a second one opens the same folder.
        ArtistWebsiteDataStore store(web.path());
        EXPECT_FALSE(web.exists(QStringLiteral("Local Storage")));
        EXPECT_FALSE(web.exists(QStringLiteral("IndexedDB")));
        EXPECT_TRUE(web.exists(QStringLiteral("Cache")));
        // The marker is used up by the removal. If it stayed, the next start would delete the
        // storage of a user who had signed in again.
        EXPECT_FALSE(QFile::exists(marker.fileName()));
    }
    // Without a marker nothing is removed.
    ASSERT_TRUE(web.mkpath(QStringLiteral("Local Storage/leveldb")));
    ArtistWebsiteDataStore again(web.path());
    EXPECT_TRUE(web.exists(QStringLiteral("Local Storage")));
}
