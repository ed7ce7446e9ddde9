#pragma once

#include "../session/FakeSessionBrowser.h"

#include "app/ArtistLibrary.h"
#include "app/CreatorAppDelegate.h"
#include "library/CreationStore.h"
#include "session/ArtistSession.h"
#include "support/ArtistServiceStandIn.h"
#include "support/HttpsStandIn.h"

#include "base/EditorTextBuffers.h"
#include "base/UserDefaults.h"

#include <QDeadlineTimer>
#include <QDir>

#include <memory>

// A real session over fake web views, whose identity step asks a local service stand-in, as the
// application makes it: its sign-out reads the quit guard's creation store.
class ArtistSessionFixture {
public:
    ArtistSessionFixture()
    {
        https.start();
        ArtistSession::Setup setup;
        setup.web.service = standInService(https);
        setup.browser = browser;
        setup.musicBrowser = music;
        setup.creationStore = [] { return CreatorAppDelegate::creationStore; };
        session = std::make_unique<ArtistSession>(std::move(setup));
    }

    ~ArtistSessionFixture()
    {
        session.reset();
        https.stop();
        CreatorAppDelegate::creationStore = nullptr;
        EditorTextBuffers::saves().clear();
        for (const QUuid& each : {accountA, accountB})
            QDir(ArtistLibrary::folder(each)).removeRecursively();
    }

    // The website names the account from now on; the session learns it in its identity step. The cookie
    // write announces a session change, as the web view's store does, so steps already asking are dropped.
    void signInOnWebsite(const QUuid& account)
    {
        api.setAccount(account);
        browser->jar = {FakeSessionBrowser::cookie("vt_session", "signed-in", QStringLiteral("localhost"))};
        browser->change();
    }

    void signInAs(const QUuid& account)
    {
        signInOnWebsite(account);
        QCoro::waitFor(session->establishIdentity());
    }

    void signOut() { QCoro::waitFor(session->signOut()); }

    int identityRequests() const { return int(https.requests().count(QStringLiteral("GET /api/desktop/me"))); }

    // Turns the event loop, within 20 s, until the condition holds.
    static bool turnUntil(const std::function<bool()>& condition) { return ::turnUntil(condition); }

    // New accounts per test: suites running side by side share the application data folder.
    const QUuid accountA = QUuid::createUuid();
    const QUuid accountB = QUuid::createUuid();
    HttpsStandIn https;
    ArtistServiceStandIn api{https};
    std::shared_ptr<FakeSessionBrowser> browser = std::make_shared<FakeSessionBrowser>();
    std::shared_ptr<FakeSessionBrowser> music = std::make_shared<FakeSessionBrowser>();
    std::unique_ptr<ArtistSession> session;
    MemoryUserDefaults defaults;
};
