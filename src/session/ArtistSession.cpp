/*
 * Tracks which account the embedded browser is signed in to and makes the music service calls on
 * its behalf. A change in the browser starts a short timer, after which the session asks the
 * service who is signed in and applies the answer. Calls borrow the browser's cookies and run only
 * while the confirmed account equals the current user. Each wait can outlast the session or the
 * sign-in, so a generation counter and a weak pointer are compared afterwards and stale results
 * are dropped.
 */
#include "ArtistSession.h"

#include "base/Cancellation.h"
#include "base/EditorTextBuffers.h"
#include "library/CreationStore.h"
#include "planner/ContentError.h"
#include "session/ArtistServiceError.h"
#include "session/ArtistText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <nlohmann/json.hpp>

namespace {

const QString signedOutMessage = QStringLiteral("You are signed out. Local projects stay on this computer.");
const QString signOutRefusal = QStringLiteral("Save your pending creation edits before signing out.");
const QString switchRefusal = QStringLiteral(
    "Sign back in to your previous account and save its pending creation edits before switching accounts.");
const QString unreachable =
    QStringLiteral("Could not reach Vellumtide. Check your connection, then choose Retry.");

// Lower case and without the dot, as download compares them with a lowered suffix.
const QStringList downloadableExtensions{QStringLiteral("mp3"), QStringLiteral("wav"),  QStringLiteral("m4a"),
                                         QStringLiteral("aac"), QStringLiteral("aif"),  QStringLiteral("aiff"),
                                         QStringLiteral("flac"), QStringLiteral("mp4")};

// The result of an identity step that the session no longer wants.
struct Superseded {};

// The account an identity answer names: {"id": "<UUID>"}.
std::optional<QUuid> namedAccount(const QByteArray& body)
{
    // Parsing without exceptions gives a discarded value for broken JSON, which is not an object
    // and so names no account. {"id": 7} gives nothing either.
    const nlohmann::json document = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    const auto id = document.find("id");
    if (id == document.end() || !id->is_string())
        return std::nullopt;
    return ArtistText::uuid(QString::fromStdString(id->get<std::string>()));
}

} // namespace

ArtistSession::ArtistSession(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_message(signInMessage())
    , m_browser(m_setup.browser ? m_setup.browser : ArtistSessionBrowser::web(m_setup.web, QStringLiteral("/login")))
    , m_musicBrowser(m_setup.musicBrowser ? m_setup.musicBrowser : ArtistSessionBrowser::web(m_setup.web, std::nullopt))
{
    // The browsers now belong to the members; keeping the copies in the setup would only hold
    // further references.
    m_setup.browser.reset();
    m_setup.musicBrowser.reset();
    m_sessionCheck.setSingleShot(true);
    m_sessionCheck.setTimerType(Qt::PreciseTimer);
    m_sessionCheck.setInterval(sessionCheckDelayMs);
    connect(&m_sessionCheck, &QTimer::timeout, this, [this] { establishIdentity(); });
    // The handler holds a weak pointer, because a running call keeps its own copy of the browser
    // pointer and the browser can outlive the session.
    m_browser->setSessionChangeHandler([self = QPointer<ArtistSession>(this)] {
        if (self)
            self->sessionChanged();
    });
}

ArtistSession::~ArtistSession()
{
    m_browser->setSessionChangeHandler({});
}

QString ArtistSession::signInMessage()
{
    return QStringLiteral("Sign in to get started.");
}

void ArtistSession::setShowAccount(bool shown)
{
    if (m_showAccount == shown)
        return;
    m_showAccount = shown;
    emit showAccountChanged();
}

void ArtistSession::setUserID(const std::optional<QUuid>& userID)
{
    if (m_userID == userID)
        return;
    m_userID = userID;
    emit userIDChanged();
}

void ArtistSession::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void ArtistSession::setSignedIn(bool signedIn)
{
    if (m_signedIn == signedIn)
        return;
    m_signedIn = signedIn;
    emit signedInChanged();
}

void ArtistSession::sessionChanged()
{
    // Raising the generation makes running calls stale at once. Restarting the single-shot timer
    // merges a burst: three changes within the delay lead to one identity check, after the last.
    ++m_generation;
    m_sessionCheck.start();
}

void ArtistSession::beginSignIn()
{
    // An identity answer still on its way belongs to the time before this sign-in and must not
    // close the account view. m_signingIn lets applyIdentity close it after a fresh answer.
    ++m_generation;
    m_signingIn = true;
    m_browser->open(QStringLiteral("/login"));
    setShowAccount(true);
}

bool ArtistSession::storeHoldsUnsavedEdits() const
{
    // Without a store there is nothing to lose, so a missing function or a null store counts as no
    // unsaved edits. The store is asked for anew on each call.
    if (!m_setup.creationStore)
        return false;
    const QPointer<CreationStore> store = m_setup.creationStore();
    return store && !store->pendingEdits().isEmpty();
}

QCoro::Task<> ArtistSession::signOut()
{
    // Text still held in editor buffers must reach the edits before the store is asked, or it
    // would be missed.
    EditorTextBuffers::flushAll();
    if (storeHoldsUnsavedEdits()) {
        setMessage(signOutRefusal);
        co_return;
    }
    // The local state is cleared before the wait, so no service call can start with the old
    // account while the website data is being removed.
    ++m_generation;
    m_signingIn = false;
    m_confirmedAccount.reset();
    setSignedIn(false);
    setUserID(std::nullopt);
    const QPointer<ArtistSession> self(this);
    // Copied because the session may be destroyed during the wait; the removal itself still needs
    // the browser.
    const auto browser = m_browser;
    co_await browser->removeAllWebsiteData();
    if (!self)
        co_return;
    browser->open(QStringLiteral("/login"));
    setMessage(signedOutMessage);
}

void ArtistSession::applyIdentity(const QUuid& account)
{
    // Set before the refusal below on purpose of the rule in callEpoch: with user A kept and B
    // confirmed the two differ, so no call runs with B's cookies under A's name.
    m_confirmedAccount = account;
    if (m_userID && *m_userID != account) {
        // Only a change from one known account to another is guarded. The first sign-in and a
        // renewed sign-in of the same account pass straight through.
        EditorTextBuffers::flushAll();
        if (storeHoldsUnsavedEdits()) {
            setMessage(switchRefusal);
            return;
        }
    }
    setUserID(account);
    setSignedIn(true);
    if (m_signingIn) {
        m_signingIn = false;
        setShowAccount(false);
    }
}

QCoro::Task<> ArtistSession::establishIdentity()
{
    const QPointer<ArtistSession> self(this);
    // The value at the start of this step. Any later session change raises m_generation, and the
    // answer then counts as superseded.
    const qint64 generation = m_generation;
    // Arguments of co_await are named: g++ 12 may destroy temporaries there twice.
    const std::function<void()> current = [self, generation] {
        if (!self || self->m_generation != generation)
            throw Superseded{};
    };
    const QString path = QString::fromLatin1(identityPath);
    ArtistServiceRequests::Answer answer;
    try {
        answer = co_await cookieGet(self, path, current, {});
    } catch (const Superseded&) {
        co_return;
    } catch (const UserFacingError&) {
        // A failure of an outdated step is dropped silently, as a newer step will set the message.
        if (self && self->m_generation == generation)
            self->setMessage(unreachable);
        co_return;
    }
    if (answer.status == 200) {
        if (const auto account = namedAccount(answer.body))
            self->applyIdentity(*account);
        else
            self->setMessage(unreachable);
    } else if (answer.status == 401 || answer.status == 403 || (answer.status >= 300 && answer.status < 400)) {
        // m_userID is kept, so a later sign-in can be recognized as the same account or as a
        // switch. Calls are refused meanwhile, because no account is confirmed.
        self->m_confirmedAccount.reset();
        self->setSignedIn(false);
        self->setMessage(signInMessage());
    } else {
        self->setMessage(unreachable);
    }
}

ArtistSession::Epoch ArtistSession::callEpoch() const
{
    // Both parts are needed: a user must be set, and the service must have confirmed that same
    // user. Two empty values are equal and would pass the comparison alone.
    if (!m_userID || m_confirmedAccount != m_userID)
        throw ArtistServiceError::userAuthenticationRequired();
    return {m_userID, m_generation};
}

// Static, with the session as a weak pointer, because it must also work after the session is
// destroyed. The stop is tested first, so a cancelled call is not reported as a lost sign-in.
void ArtistSession::checkCurrent(const QPointer<ArtistSession>& self, const Epoch& epoch, const std::stop_token& stop)
{
    Cancellation::check(stop);
    if (!self || self->m_generation != epoch.generation || self->m_userID != epoch.account ||
        self->m_confirmedAccount != epoch.account)
        throw ArtistServiceError::userAuthenticationRequired();
}

// Shared by the identity check and the music calls, which differ in the current function they
// pass. It runs after both waits and throws when the result is no longer wanted; self is used
// again only after it has passed. The session must exist when the call starts.
QCoro::Task<ArtistServiceRequests::Answer> ArtistSession::cookieGet(QPointer<ArtistSession> self, QString path,
                                                                    std::function<void()> current,
                                                                    std::stop_token stop)
{
    const auto url = ArtistServiceRequests::serviceUrl(path, self->service().origin);
    if (!url)
        throw ArtistServiceError::userAuthenticationRequired();
    // This copy keeps the browser alive while its cookies are read, even if the session goes away.
    const auto browser = self->m_browser;
    const QList<QNetworkCookie> cookies = co_await browser->cookies();
    current();
    const auto request = ArtistServiceRequests::request(
        *url, ArtistServiceRequests::cookiesFor(cookies, *url, QDateTime::currentDateTimeUtc()), self->service());
    auto answer = co_await ArtistServiceRequests::get(request, stop);
    current();
    co_return answer;
}

QCoro::Task<ArtistSongsPage> ArtistSession::songs(int page, std::stop_token stop)
{
    const Epoch epoch = callEpoch();
    const QPointer<ArtistSession> self(this);
    const std::function<void()> current = [self, epoch, stop] { checkCurrent(self, epoch, stop); };
    const QString path = QStringLiteral("/api/desktop/library?page=%1").arg(page);
    const auto answer = co_await cookieGet(self, path, current, stop);
    if (answer.status != 200)
        throw ContentError(QStringLiteral("Could not load your music."));
    co_return ArtistSongsPage::decode(answer.body);
}

// Works in two requests: the service answers 302 with a link, then the link is fetched into a
// temporary file. The file enters the folder only after the session, status and format checks, so
// a failed download leaves no partial song there.
QCoro::Task<QUrl> ArtistSession::download(ArtistSong song, QUrl folder, std::stop_token stop)
{
    const Epoch epoch = callEpoch();
    const QPointer<ArtistSession> self(this);
    const std::function<void()> current = [self, epoch, stop] { checkCurrent(self, epoch, stop); };
    const QString path = QStringLiteral("/api/desktop/library/%1/download")
                             .arg(song.id.toString(QUuid::WithoutBraces).toUpper());
    const auto answer = co_await cookieGet(self, path, current, stop);
    if (answer.status == 401 || answer.status == 403)
        throw ContentError(QStringLiteral("Sign in to Vellumtide again to download this song."));
    if (answer.status != 302)
        throw ContentError(QStringLiteral("Your source audio could not be downloaded (HTTP %1). Open My music to check "
                                          "its audio file, or retry shortly.")
                               .arg(answer.status));
    // Copied, as the session may be gone after the next wait.
    const ArtistServiceConfiguration service = self->service();
    const auto location = ArtistServiceRequests::downloadLocation(answer.location, service.origin);
    if (!location)
        throw ContentError(QStringLiteral("The music service returned an invalid download link. Please retry."));

    // Removed in every outcome unless it was moved into place.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("vellumtide-song-XXXXXX")));
    if (!file.open())
        throw UserFacingError(QStringLiteral("Could not save the song file: %1").arg(file.errorString()));
    // The cookie list is empty, so the account's cookies never reach the storage host.
    const QNetworkRequest storage = ArtistServiceRequests::request(*location, {}, service);
    const auto stored = co_await ArtistServiceRequests::fetch(storage, file, stop);
    current();
    if (stored.status != 200)
        throw ContentError(QStringLiteral("Music download failed. Try again."));
    // Taken from the path alone, so a query does not disturb it. A path ending in "take.v2.MP3"
    // gives "mp3".
    const QString extension = QFileInfo(location->path()).suffix().toLower();
    if (!downloadableExtensions.contains(extension))
        throw ContentError(QStringLiteral("This audio format is not supported in the editor yet."));
    const QString destination = folder.toLocalFile();
    // mkpath also succeeds when the folder already exists, so only a real failure or a URL that is
    // not local ends here.
    if (!folder.isLocalFile() || !QDir().mkpath(destination))
        throw UserFacingError(QStringLiteral("Could not save the song file: the folder %1 cannot be made.")
                                  .arg(QDir::toNativeSeparators(destination)));
    file.close();
    // The name function is asked again while a name is taken, so it must be able to give different
    // names.
    const QString saved = ArtistServiceRequests::moveIntoFolder(
        file.fileName(), destination, [&song, &extension] { return song.localFilename(extension); });
    // Switched off only after the move succeeded. If the move throws, the temporary file is still
    // removed.
    file.setAutoRemove(false);
    co_return QUrl::fromLocalFile(saved);
}
