#pragma once

#include "session/ArtistBrowser.h"
#include "session/ArtistServiceConfiguration.h"
#include "session/ArtistServiceRequests.h"
#include "session/ArtistSessionBrowser.h"
#include "session/ArtistSong.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class CreationStore;

// The application's one session with the service's website. The artist signs in on the service's
// own pages; their cookies authorise every call the session makes. Every session change, sign-in
// and sign-out advances generation, and work started under an older generation fails or is
// dropped. Used on the GUI thread.
class ArtistSession final : public QObject {
    Q_OBJECT
public:
    // The creation library of the account whose stores are open, if any.
    using CreationStoreProvider = std::function<QPointer<CreationStore>()>;

    struct Setup {
        ArtistBrowser::Setup web; // the service, and what the web views made here use
        std::shared_ptr<ArtistSessionBrowser> browser;      // none: a new web view on "/login"
        std::shared_ptr<ArtistSessionBrowser> musicBrowser; // none: a new blank web view
        CreationStoreProvider creationStore;                 // none: no library is open
    };

    static constexpr int sessionCheckDelayMs = 400;
    static constexpr const char* identityPath = "/api/desktop/me";

    explicit ArtistSession(Setup setup = {}, QObject* parent = nullptr);
    ~ArtistSession() override;

    const std::optional<QUuid>& userID() const { return m_userID; }
    const QString& message() const { return m_message; }
    bool signedIn() const { return m_signedIn; }
    bool showAccount() const { return m_showAccount; }
    void setShowAccount(bool shown);
    qint64 generation() const { return m_generation; }
    bool signingIn() const { return m_signingIn; }
    // Signed in and the account known: the workspace may show.
    bool ready() const { return m_signedIn && m_userID.has_value(); }
    // A session check waits to run.
    bool sessionCheckPending() const { return m_sessionCheck.isActive(); }

    // The sign-in and account pages, the only source of session changes.
    ArtistSessionBrowser& browser() const { return *m_browser; }
    // The artist's music and album pages.
    ArtistSessionBrowser& musicBrowser() const { return *m_musicBrowser; }
    const ArtistServiceConfiguration& service() const { return m_setup.web.service; }

    // Opens "/login" in the account sheet for a sign-in, or a switch to another account.
    void beginSignIn();
    // Signs out of the website, removing its data, unless creations hold unsaved edits.
    QCoro::Task<> signOut();
    // Asks the service who is signed in and applies the answer unless the session changed
    // meanwhile. At start-up, on "Retry", when the account sheet closes and after each change.
    QCoro::Task<> establishIdentity();

    // One page of the artist's songs, counted from 0.
    QCoro::Task<ArtistSongsPage> songs(int page, std::stop_token stop = {});
    // Downloads the song's audio into the folder and answers the new file, which did not exist.
    QCoro::Task<QUrl> download(ArtistSong song, QUrl folder, std::stop_token stop = {});

    static QString signInMessage();

signals:
    void userIDChanged();
    void messageChanged();
    void signedInChanged();
    void showAccountChanged();

private:
    struct Epoch {
        std::optional<QUuid> account;
        qint64 generation = 0;
    };

    void sessionChanged();
    void setUserID(const std::optional<QUuid>& userID);
    void setMessage(const QString& message);
    void setSignedIn(bool signedIn);
    bool storeHoldsUnsavedEdits() const;
    void applyIdentity(const QUuid& account);

    // Fails unless the call's account and generation still hold.
    static void checkCurrent(const QPointer<ArtistSession>& self, const Epoch& epoch, const std::stop_token& stop);
    // The signed-in account for a call, only while the service confirmed that account.
    Epoch callEpoch() const;
    // GET of the site-relative path with the cookies that go with it; current() runs after each
    // wait and throws when the result no longer counts. The status is the caller's.
    static QCoro::Task<ArtistServiceRequests::Answer> cookieGet(QPointer<ArtistSession> self, QString path,
                                                                std::function<void()> current,
                                                                std::stop_token stop);

    Setup m_setup;
    std::optional<QUuid> m_userID;
    QString m_message;
    bool m_signedIn = false;
    bool m_showAccount = false;
    std::shared_ptr<ArtistSessionBrowser> m_browser;
    std::shared_ptr<ArtistSessionBrowser> m_musicBrowser;
    qint64 m_generation = 0;
    bool m_signingIn = false;
    QTimer m_sessionCheck;
    // The account the service last named; calls run only while it is userID.
    std::optional<QUuid> m_confirmedAccount;
};
