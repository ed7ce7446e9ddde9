#pragma once

#include "base/UserDefaults.h"

#include <QObject>
#include <QString>

#include <memory>

class ArtistLibrary;
class ArtistSession;

// What the window shows for the session: the welcome panel, the terms gate or the account's
// workspace. Owns the account library, opened when the session names another account, and points
// the quit guard at its creation store. Used on the GUI thread.
class ArtistRootState final : public QObject {
    Q_OBJECT
public:
    enum class Layer {
        welcome,    // the session is not ready
        gate,       // ready, terms not accepted
        background, // ready and accepted, before the account's library is open
        workspace,
    };

    // The defaults hold the terms acceptances and must outlive the state.
    explicit ArtistRootState(ArtistSession& session, UserDefaults& defaults = UserDefaults::standard(),
                             QObject* parent = nullptr);
    ~ArtistRootState() override;

    ArtistSession& session() const { return m_session; }
    // The open account's stores; shared with the workspace that shows them.
    const std::shared_ptr<ArtistLibrary>& library() const { return m_library; }
    int legalRevision() const { return m_legalRevision; }
    bool showLegal() const { return m_showLegal; }
    void setShowLegal(bool shown);

    // The terms are accepted for the session's account.
    bool termsAccepted() const;
    // A library, a ready session, the library of the session's account, and accepted terms.
    bool workspaceAllowed() const;
    // The front layer; the workspace stays mounted under it whenever a library exists.
    Layer layer() const;
    static Layer layer(bool ready, bool sessionsLibrary, bool accepted);

    // The identity step, on the first show, on "Retry" and whenever the account sheet closes.
    void establishIdentity();
    // Records the acceptance for the session's account; nothing without one.
    void acceptTerms();
    // "Not now · Sign out": the session refuses while creations hold unsaved edits.
    void signOut();
    // Opens the site-relative page in the account sheet.
    void showAccountPage(const QString& path);

    static void showAccountPage(ArtistSession& session, const QString& path);
    static constexpr const char* accountPath = "/account";

signals:
    // Something the layers read changed.
    void changed();
    // Another account's library replaced the previous one.
    void libraryChanged();

private:
    void switchLibrary();

    ArtistSession& m_session;
    UserDefaults& m_defaults;
    std::shared_ptr<ArtistLibrary> m_library;
    int m_legalRevision = 0;
    bool m_showLegal = false;
};
