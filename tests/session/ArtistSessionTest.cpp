#include "FakeSessionBrowser.h"

#include "base/EditorTextBuffers.h"
#include "library/CreationStore.h"
#include "session/ArtistSession.h"
#include "support/ArtistServiceStandIn.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString signIn = QStringLiteral("Sign in to get started.");
const QString unreachable = QStringLiteral("Could not reach Vellumtide. Check your connection, then choose Retry.");
const QString switchRefusal = QStringLiteral(
    "Sign back in to your previous account and save its pending creation edits before switching accounts.");
const QString invalidLink = QStringLiteral("The music service returned an invalid download link. Please retry.");
const QString unsupported = QStringLiteral("This audio format is not supported in the editor yet.");
// Two distinct accounts, so that a test can sign in as one and then let the service answer with
// the other. The malformed bodies in the identity test repeat accountA's id, so the shape of the
// answer is what gets it rejected.
const QUuid accountA(QStringLiteral("6F1E2D3C-4B5A-4968-8776-655443322110"));
const QUuid accountB(QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3"));
// The id is in lower case here while the download request is expected to carry it in upper case.
// The title holds a slash, a colon and a closing full stop, which the saved file's name must
// replace or drop.
const ArtistSong song{QUuid(QStringLiteral("0c3f9a12-1111-4222-8333-444455556666")), QStringLiteral("Night/Drive: Live."),
                      std::nullopt};

class ArtistSessionTest : public ::testing::Test {
protected:
    ArtistSessionTest()
    {
        // Each step feeds a later one: service is made from the started server, and makeSession is
        // given service.
        https.start();
        service = standInService(https);
        store = std::make_unique<CreationStore>(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Creations"))));
        session = makeSession(service);
    }
    ~ArtistSessionTest() override
    {
        // Releases a storage answer that is still held when a test ended early through an ASSERT,
        // before the server is stopped.
        api.holdStorage(false);
        https.stop();
        // The registry is reached through a static call and so outlasts one test. Its callbacks
        // capture this fixture and would refer to a destroyed object if they stayed.
        EditorTextBuffers::saves().clear();
    }

    // Takes the configuration as a parameter so that a test can build a second session with
    // another origin. Sessions built here share the fixture's browsers and store.
    std::unique_ptr<ArtistSession> makeSession(const ArtistServiceConfiguration& configuration)
    {
        ArtistSession::Setup setup;
        setup.web.service = configuration;
        setup.browser = browser;
        setup.musicBrowser = music;
        // The session gets a callback, not the store itself, so it sees the current state of the
        // fixture. After store.reset() the callback returns a null QPointer, which stands for
        // having no library.
        setup.creationStore = [this] { return QPointer<CreationStore>(store.get()); };
        return std::make_unique<ArtistSession>(std::move(setup));
    }

    // The website's sign-in cookie, plus cookies that must not be sent with the calls.
    void setSignedInCookies()
    {
        // The expiry lies 60 seconds in the past, so this cookie is out of date from the moment it
        // enters the jar.
        QNetworkCookie expired = FakeSessionBrowser::cookie("vt_old", "1", QStringLiteral("localhost"));
        expired.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(-60));
        // Three cookies fail one rule each for a call to localhost under /api: vt_account has
        // another path, vt_parent names only the parent domain and vt_old has expired. That leaves
        // vt_session. Filling the jar does not announce a change; a test calls change() for that.
        browser->jar = {FakeSessionBrowser::cookie("vt_session", "signed-in", QStringLiteral("localhost")),
                        FakeSessionBrowser::cookie("vt_account", "1", QStringLiteral("localhost"),
                                                   QStringLiteral("/account")),
                        FakeSessionBrowser::cookie("vt_parent", "1", QStringLiteral("com")), expired};
    }

    // Runs the identity step directly instead of waiting for a browser change. It ends by clearing
    // the request log, so a test's own counts start at zero. A failed ASSERT here returns from
    // this helper only, and the calling test goes on.
    void signInAs(const QUuid& account)
    {
        api.setAccount(account);
        setSignedInCookies();
        QCoro::waitFor(session->establishIdentity());
        ASSERT_EQ(session->userID(), account);
        ASSERT_TRUE(session->ready());
        https.clearRequests();
    }

    // The random id stands for an editor with an unsaved edit. Until clearPending is called for
    // it, the session refuses to sign out or to switch accounts.
    void holdPendingEdit() { store->retainPending(CreationProject(QStringLiteral("Poster")), QUuid::createUuid()); }

    // Compares by prefix, so a request with a query or a longer path counts as well.
    int requestsTo(const QString& prefix) const
    {
        int count = 0;
        for (const QString& request : https.requests())
            count += request.startsWith(prefix) ? 1 : 0;
        return count;
    }

    // Hidden files are listed too, so a partly written file with a leading dot would not go
    // unnoticed. A folder that does not exist gives an empty list.
    QStringList filesIn(const QString& path) const
    {
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order: the session goes first, then the store and browsers
    // it uses, then api before the server it refers to, and the folder last. Keep that order when
    // adding members.
    QTemporaryDir folder;
    HttpsStandIn https;
    ArtistServiceStandIn api{https};
    ArtistServiceConfiguration service;
    std::shared_ptr<FakeSessionBrowser> browser = std::make_shared<FakeSessionBrowser>();
    std::shared_ptr<FakeSessionBrowser> music = std::make_shared<FakeSessionBrowser>();
    std::unique_ptr<CreationStore> store;
    std::unique_ptr<ArtistSession> session;
};

} // namespace

// Both browsers are handed to the session, yet only a change in the sign-in browser may advance
// the generation and schedule an identity check.
TEST_F(ArtistSessionTest, StartsSignedOutAndOnlyTheSignInBrowserAnnouncesChanges)
{
    EXPECT_EQ(session->message(), signIn);
    EXPECT_FALSE(session->signedIn());
    EXPECT_FALSE(session->showAccount());
    EXPECT_EQ(session->userID(), std::nullopt);
    EXPECT_EQ(session->generation(), 0);
    music->change();
    EXPECT_EQ(session->generation(), 0);
    EXPECT_FALSE(session->sessionCheckPending());
    EXPECT_EQ(&session->browser(), browser.get());
    EXPECT_EQ(&session->musicBrowser(), music.get());

    // Nobody is signed in yet.
    QCoro::waitFor(session->establishIdentity());
    EXPECT_EQ(session->message(), signIn);
    EXPECT_FALSE(session->signedIn());
    ASSERT_EQ(https.received().size(), 1);
    EXPECT_EQ(https.received().first().request, QStringLiteral("GET /api/desktop/me"));
    EXPECT_FALSE(https.received().first().hasCookie);
}

// Each change advances the generation at once, while the identity request waits until the changes
// have stopped for a while. A sign-in that sets several cookies thus costs one request.
TEST_F(ArtistSessionTest, ABurstOfChangesLeadsToOneIdentityStep)
{
    api.setAccount(accountA);
    QSignalSpy readied(session.get(), &ArtistSession::signedInChanged);
    setSignedInCookies();
    browser->change();
    QTest::qWait(100);
    browser->change();
    QTest::qWait(100);
    browser->change();
    EXPECT_EQ(session->generation(), 3);
    EXPECT_TRUE(session->sessionCheckPending());
    // About 200 ms have passed since the first change and nothing was sent, so the delay must
    // outlast the 100 ms gaps between the changes.
    EXPECT_EQ(requestsTo(QStringLiteral("GET /api/desktop/me")), 0);

    ASSERT_TRUE(turnUntil([&] { return session->ready(); }));
    EXPECT_EQ(session->userID(), accountA);
    EXPECT_EQ(readied.size(), 1);
    // Leaves time for a second, late request to show up. The count must still be one, and the
    // identity step itself must not have advanced the generation.
    QTest::qWait(600);
    EXPECT_EQ(requestsTo(QStringLiteral("GET /api/desktop/me")), 1);
    EXPECT_EQ(session->generation(), 3);
    // Only the sign-in cookie goes with the call.
    EXPECT_EQ(https.received().first().cookie, QStringLiteral("vt_session=signed-in"));
}

// Covers the sheet's whole life: opened by beginSignIn, kept open when an outdated answer arrives,
// and closed by an answer that names an account.
TEST_F(ArtistSessionTest, SignInOpensTheSheetUntilTheIdentityStepNamesTheAccount)
{
    QSignalSpy sheet(session.get(), &ArtistSession::showAccountChanged);
    session->beginSignIn();
    // A second call reloads the login page and advances the generation again, but the sheet is
    // already shown, so showAccountChanged fires once.
    session->beginSignIn();
    EXPECT_EQ(session->generation(), 2);
    EXPECT_EQ(browser->opened, QStringList({QStringLiteral("/login"), QStringLiteral("/login")}));
    EXPECT_TRUE(session->showAccount());
    EXPECT_TRUE(session->signingIn());
    EXPECT_EQ(sheet.size(), 1);

    // A result that arrives after another change counts for nothing.
    api.setAccount(accountA);
    setSignedInCookies();
    // The task starts running when it is created, so its request belongs to generation 2. The
    // beginSignIn below moves to generation 3 before the answer is handled, and the answer for
    // accountA is dropped even though it is valid.
    auto stale = session->establishIdentity();
    session->beginSignIn();
    QCoro::waitFor(std::move(stale));
    EXPECT_EQ(session->userID(), std::nullopt);
    EXPECT_FALSE(session->signedIn());
    EXPECT_TRUE(session->showAccount());

    QCoro::waitFor(session->establishIdentity());
    EXPECT_EQ(session->userID(), accountA);
    EXPECT_TRUE(session->signedIn());
    EXPECT_FALSE(session->signingIn());
    EXPECT_FALSE(session->showAccount());
}

// Separates two kinds of bad answer. A server error or a malformed body says nothing about the
// session, so the user stays signed in; 401, 403 and a redirect mean the website no longer accepts
// it. The user id survives both kinds.
TEST_F(ArtistSessionTest, IdentityAnswersOtherThanAnAccount)
{
    signInAs(accountA);
    // The rows run in order on one session without signing in again, so those that keep signedIn
    // true must come before those that clear it. The two 200 rows hold an id in braces, which
    // QUuid alone would accept, and an object without the id key.
    const struct {
        int status;
        std::string body;
        QString message;
        bool signedIn;
    } cases[] = {
        {500, "{}", unreachable, true},
        {200, R"({"id": "{6F1E2D3C-4B5A-4968-8776-655443322110}"})", unreachable, true},
        {200, R"({"user": "6F1E2D3C-4B5A-4968-8776-655443322110"})", unreachable, true},
        {401, "{}", signIn, false},
        {403, "{}", signIn, false},
        {302, "", signIn, false},
    };
    for (const auto& item : cases) {
        api.answerIdentity(item.status, item.body);
        QCoro::waitFor(session->establishIdentity());
        EXPECT_EQ(session->message(), item.message) << item.status;
        EXPECT_EQ(session->signedIn(), item.signedIn) << item.status;
        EXPECT_EQ(session->userID(), accountA) << item.status;
    }
    // Once the website stopped accepting the session, calls are refused before sending anything.
    https.clearRequests();
    // The last row left the session signed out while userID still names accountA. The refusal
    // therefore cannot rest on the user id alone.
    const auto songs = finish(session->songs(0));
    EXPECT_EQ(songs.code, ArtistServiceError::Code::userAuthenticationRequired);
    EXPECT_TRUE(https.requests().isEmpty());

    // A service that cannot be reached changes nothing but the message.
    auto closed = service;
    // Nothing is expected to listen on this port, so the connection fails. The service is copied
    // first, which leaves the fixture's own configuration as it was.
    closed.origin = QUrl(QStringLiteral("https://localhost:1"));
    const auto offline = makeSession(closed);
    QCoro::waitFor(offline->establishIdentity());
    EXPECT_EQ(offline->message(), unreachable);
    EXPECT_FALSE(offline->signedIn());
}

// Goes through a refused switch, a return to the first account and a switch that succeeds once the
// edit is saved, all on one session.
TEST_F(ArtistSessionTest, SwitchingAccountsWaitsForPendingEdits)
{
    signInAs(accountA);
    holdPendingEdit();
    api.setAccount(accountB);
    QCoro::waitFor(session->establishIdentity());
    EXPECT_EQ(session->userID(), accountA);
    EXPECT_EQ(session->message(), switchRefusal);
    // B's cookies must not serve A's workspace.
    https.clearRequests();
    // The browser now holds B's sign-in while the session still names A. Both calls must be
    // refused locally, as the empty request log shows, or B's songs would end up in A's workspace.
    EXPECT_EQ(finish(session->songs(0)).code, ArtistServiceError::Code::userAuthenticationRequired);
    EXPECT_EQ(finish(session->download(song, QUrl::fromLocalFile(folder.filePath(QStringLiteral("Music"))))).code,
              ArtistServiceError::Code::userAuthenticationRequired);
    EXPECT_TRUE(https.requests().isEmpty());

    // Back on A, calls run again.
    api.setAccount(accountA);
    api.setPage(0, 200, R"({"songs": [], "hasMore": false})");
    QCoro::waitFor(session->establishIdentity());
    EXPECT_TRUE(finish(session->songs(0)).value.has_value());

    // A pending save that the flush writes lets the switch go through.
    api.setAccount(accountB);
    // Plays an editor whose text is still buffered. The session has to run these saves before it
    // asks the store for pending edits; in the other order it would still see the edit and refuse.
    // The loop walks the list that keys() returns, so clearing entries does not disturb it.
    EditorTextBuffers::saves().insert(QUuid::createUuid(), [this] {
        for (const QUuid& editor : store->pendingEdits().keys())
            store->clearPending(editor);
    });
    QCoro::waitFor(session->establishIdentity());
    EXPECT_EQ(session->userID(), accountB);
}

// A refusal may change the message and nothing else. The generation, the website data and the
// login page are checked because a sign-out that stopped halfway would show up there.
TEST_F(ArtistSessionTest, SignOutIsRefusedWhileCreationsHoldUnsavedEdits)
{
    signInAs(accountA);
    holdPendingEdit();
    const qint64 generation = session->generation();
    QSignalSpy messages(session.get(), &ArtistSession::messageChanged);
    QCoro::waitFor(session->signOut());
    EXPECT_EQ(session->message(), QStringLiteral("Save your pending creation edits before signing out."));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(session->userID(), accountA);
    EXPECT_TRUE(session->signedIn());
    EXPECT_EQ(session->generation(), generation);
    EXPECT_EQ(browser->removals, 0);
    EXPECT_TRUE(browser->opened.isEmpty());
}

// Follows a full sign-out, including its order: flush the buffered saves, ask the store, then
// remove the website data and open the login page.
TEST_F(ArtistSessionTest, SignOutRemovesTheWebsiteDataAndOpensTheSignInPage)
{
    signInAs(accountA);
    // The flush writes the pending edit away before the store is asked.
    holdPendingEdit();
    EditorTextBuffers::saves().insert(QUuid::createUuid(), [this] {
        for (const QUuid& editor : store->pendingEdits().keys())
            store->clearPending(editor);
    });
    // Read after signing in, so the difference below counts just what the sign-out adds.
    const qint64 generation = session->generation();
    QCoro::waitFor(session->signOut());
    EXPECT_EQ(session->userID(), std::nullopt);
    EXPECT_FALSE(session->signedIn());
    EXPECT_EQ(browser->removals, 1);
    EXPECT_TRUE(browser->jar.isEmpty());
    EXPECT_EQ(browser->opened, QStringList{QStringLiteral("/login")});
    EXPECT_EQ(session->message(), QStringLiteral("You are signed out. Local projects stay on this computer."));
    // The sign-out and the cookie removal it causes.
    EXPECT_EQ(session->generation(), generation + 2);
    // Removing the cookies counts as a browser change, so a new identity check is already
    // scheduled although the user has just signed out.
    EXPECT_TRUE(session->sessionCheckPending());
    EXPECT_EQ(finish(session->songs(0)).code, ArtistServiceError::Code::userAuthenticationRequired);

    // Without any account's library, nothing is asked.
    EditorTextBuffers::saves().clear();
    // From here on the creationStore callback returns null, and the sign-out must go through
    // without a library to ask.
    store.reset();
    signInAs(accountB);
    QCoro::waitFor(session->signOut());
    EXPECT_EQ(session->userID(), std::nullopt);
}

// Each page number is scripted with a different answer, so one signed-in session can meet them
// all: 3 is good, 4 redirects, 5 lacks hasMore, 6 has a cut-off id and 7 is a server error.
TEST_F(ArtistSessionTest, SongPages)
{
    EXPECT_EQ(finish(session->songs(0)).code, ArtistServiceError::Code::userAuthenticationRequired);
    EXPECT_TRUE(https.requests().isEmpty());

    signInAs(accountA);
    api.setPage(3, 200,
                R"({"songs": [{"id": "0C3F9A12-1111-4222-8333-444455556666", "title": "One", "artist_name": null}],
                    "hasMore": true})");
    api.setPage(4, 302, api.serviceURL("/login"));
    api.setPage(5, 200, R"({"songs": []})");
    api.setPage(6, 200, R"({"songs": [{"id": "0C3F9A12", "title": "One"}], "hasMore": false})");
    api.setPage(7, 500, "{}");

    const auto page = finish(session->songs(3));
    ASSERT_TRUE(page.value) << page.failure.toStdString();
    EXPECT_TRUE(page.value->hasMore);
    ASSERT_EQ(page.value->songs.size(), 1);
    EXPECT_EQ(page.value->songs.first().artist_name, std::nullopt);
    ASSERT_EQ(https.received().size(), 1);
    EXPECT_EQ(https.received().first().request, QStringLiteral("GET /api/desktop/library?page=3"));
    EXPECT_EQ(https.received().first().cookie, QStringLiteral("vt_session=signed-in"));

    // A redirect and a server error give the same message for the user, whereas a 200 answer that
    // cannot be read is told apart by its error code.
    EXPECT_EQ(finish(session->songs(4)).failure, QStringLiteral("Could not load your music."));
    EXPECT_EQ(finish(session->songs(7)).failure, QStringLiteral("Could not load your music."));
    EXPECT_EQ(finish(session->songs(5)).code, ArtistServiceError::Code::cannotDecodeContent);
    EXPECT_EQ(finish(session->songs(6)).code, ArtistServiceError::Code::cannotDecodeContent);
    // The redirect was not followed.
    EXPECT_EQ(requestsTo(QStringLiteral("GET /login")), 0);
}

// Walks through the ways a download can end early and checks after each that neither the music
// folder nor the temporary folder keeps anything.
TEST_F(ArtistSessionTest, DownloadAnswersThatLeaveNoFile)
{
    signInAs(accountA);
    const QString storage = QString::fromStdString(api.storageURL(""));
    const struct {
        int status;
        std::optional<std::string> location;
        int storageStatus;
        QString failure;
    } cases[] = {
        {200, std::string(), 200,
         QStringLiteral("Your source audio could not be downloaded (HTTP 200). Open My music to check its audio file, "
                        "or retry shortly.")},
        {301, api.storageURL("/storage/a.mp3"), 200,
         QStringLiteral("Your source audio could not be downloaded (HTTP 301). Open My music to check its audio file, "
                        "or retry shortly.")},
        {401, std::string(), 200, QStringLiteral("Sign in to Vellumtide again to download this song.")},
        {403, std::string(), 200, QStringLiteral("Sign in to Vellumtide again to download this song.")},
        {302, std::string(), 200, invalidLink},
        {302, "/storage/a.mp3", 200, invalidLink},
        {302, api.serviceURL("/storage/a.mp3"), 200, invalidLink},
        {302, "http://127.0.0.1:" + std::to_string(https.port()) + "/storage/a.mp3", 200, invalidLink},
        {302, "https://user@127.0.0.1:" + std::to_string(https.port()) + "/storage/a.mp3", 200, invalidLink},
        {302, api.storageURL("/storage/a.ogg"), 200, unsupported},
        {302, api.storageURL("/storage/audio"), 200, unsupported},
        {302, api.storageURL("/storage/a.mp3"), 404, QStringLiteral("Music download failed. Try again.")},
        {302, api.storageURL("/storage/a.mp3"), 302, QStringLiteral("Music download failed. Try again.")},
    };
    const QString music = folder.filePath(QStringLiteral("Music"));
    // The system's temporary folder is shared, so entries from elsewhere may already match. The
    // test compares the count before and after instead of expecting zero.
    const int temporaries = int(QDir::temp().entryList({QStringLiteral("vellumtide-song-*")}).size());
    for (const auto& item : cases) {
        api.setDownload(item.status, item.location);
        api.setStorage(item.storageStatus, "audio");
        const auto result = finish(session->download(song, QUrl::fromLocalFile(music)));
        EXPECT_EQ(result.failure, item.failure) << item.status << " " << item.location.value_or("(default)");
        EXPECT_TRUE(filesIn(music).isEmpty());
    }
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("vellumtide-song-*")}).size(), temporaries);
    // All 13 rows must have asked the service once, so none failed before its scripted answer was
    // used. The path has the id in upper case.
    EXPECT_EQ(requestsTo(QStringLiteral("GET /api/desktop/library/0C3F9A12-1111-4222-8333-444455556666/download")),
              int(std::size(cases)));
}

// Downloads the same song twice and expects two complete files with different names, so a repeated
// download never replaces the first one.
TEST_F(ArtistSessionTest, DownloadSavesTheAudioUnderTheSongsTitle)
{
    signInAs(accountA);
    const QString music = folder.filePath(QStringLiteral("Creation/Music"));
    // At 204,800 bytes the body is unlikely to arrive in one read, so the comparison below also
    // covers joining the pieces in order.
    const std::string audio(200 * 1024, 'm');
    api.setStorage(200, audio);
    // The extension comes from the link's path, without the query, and is put in lower case:
    // Night.MP3?signature=abc gives .mp3.
    api.setDownload(302, api.storageURL("/storage/files/Night.MP3?signature=abc"));
    const auto first = finish(session->download(song, QUrl::fromLocalFile(music)));
    const auto second = finish(session->download(song, QUrl::fromLocalFile(music)));
    ASSERT_TRUE(first.value && second.value) << first.failure.toStdString() << second.failure.toStdString();
    // The slash and the colon each become a hyphen and the closing full stop is dropped. The eight
    // hexadecimal digits are drawn for each download and keep the two names apart.
    const QRegularExpression name(QStringLiteral("^Night-Drive- Live-[0-9A-F]{8}\\.mp3$"));
    const QStringList files = filesIn(music);
    ASSERT_EQ(files.size(), 2);
    for (const auto& saved : {*first.value, *second.value}) {
        EXPECT_TRUE(files.contains(saved.fileName()));
        EXPECT_TRUE(name.match(saved.fileName()).hasMatch()) << saved.fileName().toStdString();
        QFile file(saved.toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), audio);
    }
    EXPECT_NE(first.value, second.value);

    // The storage host never sees the service's cookies.
    int storageRequests = 0;
    for (const auto& received : https.received()) {
        if (received.request.startsWith(QStringLiteral("GET /storage/"))) {
            ++storageRequests;
            EXPECT_TRUE(received.host.startsWith(QStringLiteral("127.0.0.1")));
            EXPECT_FALSE(received.hasCookie);
        } else {
            EXPECT_EQ(received.cookie, QStringLiteral("vt_session=signed-in"));
        }
    }
    EXPECT_EQ(storageRequests, 2);
}

// Interrupts a download in two ways at the same point, while the storage host holds back its
// answer, and expects a different result for each.
TEST_F(ArtistSessionTest, ASessionChangeOrAStopDuringADownloadLeavesNoFile)
{
    signInAs(accountA);
    const QString music = folder.filePath(QStringLiteral("Music"));
    api.holdStorage(true);
    auto changed = session->download(song, QUrl::fromLocalFile(music));
    // Waits until the storage request has arrived. A change before that could end the download at
    // an earlier step, and the test would no longer cover the transfer.
    ASSERT_TRUE(turnUntil([&] { return api.storageWaiting() == 1; }));
    browser->change();
    // The answer is released after the change, so the audio can arrive in full and must still be
    // thrown away.
    api.holdStorage(false);
    const auto result = finish(std::move(changed));
    EXPECT_EQ(result.code, ArtistServiceError::Code::userAuthenticationRequired);
    EXPECT_TRUE(filesIn(music).isEmpty());

    // The change left the session with a check to do. It has to be ready again, or the second
    // download would be refused before it reached storage.
    QCoro::waitFor(session->establishIdentity());
    ASSERT_TRUE(session->ready());
    api.holdStorage(true);
    std::stop_source stop;
    auto stopped = session->download(song, QUrl::fromLocalFile(music), stop.get_token());
    ASSERT_TRUE(turnUntil([&] { return api.storageWaiting() == 1; }));
    stop.request_stop();
    // Storage is still held here and is released afterwards, so the stop has to end the wait by
    // itself. If it only took effect once the answer came, finish would not return.
    const auto cancelled = finish(std::move(stopped));
    api.holdStorage(false);
    EXPECT_TRUE(cancelled.cancelled) << cancelled.failure.toStdString();
    EXPECT_TRUE(filesIn(music).isEmpty());
}
