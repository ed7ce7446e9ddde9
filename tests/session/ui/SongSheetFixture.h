#pragma once

// A signed-in session against the HTTPS stand-in, with an account's creation and plan stores.

#include "session/FakeSessionBrowser.h"

#include "base/EditorTextBuffers.h"
#include "library/CreationStore.h"
#include "planner/ContentStore.h"
#include "session/ArtistSession.h"
#include "support/ArtistServiceStandIn.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SongSheetFixture : public ::testing::Test {
protected:
    SongSheetFixture()
    {
        https.start();
        service = standInService(https);
        creations = std::make_unique<CreationStore>(QUrl::fromLocalFile(folder.filePath(QStringLiteral("Creations"))));
        content = std::make_unique<ContentStore>(QUrl::fromLocalFile(folder.filePath(QStringLiteral("plan.json"))));
        ArtistSession::Setup setup;
        setup.web.service = service;
        setup.browser = browser;
        setup.musicBrowser = music;
        // The getter looks the store up at each call and lends a QPointer, so the fixture stays
        // its owner.
        setup.creationStore = [this] { return QPointer<CreationStore>(creations.get()); };
        session = std::make_unique<ArtistSession>(std::move(setup));
    }
    ~SongSheetFixture() override
    {
        api.holdStorage(false);
        https.stop();
        // The saves are reached statically and outlive the fixture, so they are emptied for the
        // next test.
        EditorTextBuffers::saves().clear();
    }

    void signIn()
    {
        api.setAccount(account);
        browser->jar = {FakeSessionBrowser::cookie("vt_session", "signed-in", QStringLiteral("localhost"))};
        QCoro::waitFor(session->establishIdentity());
        ASSERT_TRUE(session->ready());
    }

    static std::string song(const char* id, const char* title, const char* artist = nullptr)
    {
        // Arguments go in unescaped, so they must hold no quote or backslash; a null artist
        // becomes a bare JSON null.
        return std::string(R"({"id": ")") + id + R"(", "title": ")" + title + R"(", "artist_name": )" +
               (artist ? std::string("\"") + artist + "\"" : std::string("null")) + "}";
    }
    static std::string page(const std::string& songs, bool hasMore)
    {
        return R"({"songs": [)" + songs + R"(], "hasMore": )" + (hasMore ? "true" : "false") + "}";
    }

    const QUuid account{QStringLiteral("6F1E2D3C-4B5A-4968-8776-655443322110")};
    QTemporaryDir folder;
    HttpsStandIn https;
    ArtistServiceStandIn api{https};
    ArtistServiceConfiguration service;
    std::shared_ptr<FakeSessionBrowser> browser = std::make_shared<FakeSessionBrowser>();
    std::shared_ptr<FakeSessionBrowser> music = std::make_shared<FakeSessionBrowser>();
    std::unique_ptr<CreationStore> creations;
    std::unique_ptr<ContentStore> content;
    // Declared last, so it is destroyed before the stores and browsers it was given.
    std::unique_ptr<ArtistSession> session;
};
