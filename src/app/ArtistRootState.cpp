/*
 * Derives the layer to show from the session, the accepted terms and the open library, computing
 * it afresh on each call. Changes in the session or the terms are announced through changed. When
 * the session's user changes, switchLibrary first replaces the library, so that readers of the
 * layer find the matching one.
 */
#include "ArtistRootState.h"

#include "app/ArtistLegal.h"
#include "app/ArtistLibrary.h"
#include "app/CreatorAppDelegate.h"
#include "library/CreationStore.h"
#include "session/ArtistSession.h"

#include "base/EditorTextBuffers.h"

ArtistRootState::ArtistRootState(ArtistSession& session, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_defaults(defaults)
{
    // The library switch runs before anyone reads the layers again.
    connect(&session, &ArtistSession::userIDChanged, this, &ArtistRootState::switchLibrary);
    connect(&session, &ArtistSession::userIDChanged, this, &ArtistRootState::changed);
    connect(&session, &ArtistSession::signedInChanged, this, &ArtistRootState::changed);
    connect(&session, &ArtistSession::messageChanged, this, &ArtistRootState::changed);
}

ArtistRootState::~ArtistRootState() = default;

void ArtistRootState::setShowLegal(bool shown)
{
    if (m_showLegal == shown)
        return;
    m_showLegal = shown;
    emit changed();
}

bool ArtistRootState::termsAccepted() const
{
    return ArtistLegal::accepted(m_session.userID(), m_defaults);
}

bool ArtistRootState::workspaceAllowed() const
{
    return m_library && m_session.ready() && m_session.userID() == m_library->userID() && termsAccepted();
}

ArtistRootState::Layer ArtistRootState::layer() const
{
    const bool sessionsLibrary = m_library && m_session.userID() == m_library->userID();
    return layer(m_session.ready(), sessionsLibrary, m_session.ready() && termsAccepted());
}

// The order of the tests decides: a ready session without accepted terms gives the gate, whether
// or not its library is open. Background is left for accepted terms while the library is absent or
// belongs to another account.
ArtistRootState::Layer ArtistRootState::layer(bool ready, bool sessionsLibrary, bool accepted)
{
    if (!ready)
        return Layer::welcome;
    if (!accepted)
        return Layer::gate;
    return sessionsLibrary ? Layer::workspace : Layer::background;
}

void ArtistRootState::establishIdentity()
{
    // Each call is its own step; the session drops the results of superseded ones.
    m_session.establishIdentity();
}

void ArtistRootState::acceptTerms()
{
    const auto user = m_session.userID();
    if (!user)
        return;
    ArtistLegal::accept(*user, m_defaults);
    ++m_legalRevision;
    emit changed();
}

void ArtistRootState::signOut()
{
    m_session.signOut();
}

void ArtistRootState::showAccountPage(const QString& path)
{
    showAccountPage(m_session, path);
}

void ArtistRootState::showAccountPage(ArtistSession& session, const QString& path)
{
    session.browser().open(path);
    session.setShowAccount(true);
}

void ArtistRootState::switchLibrary()
{
    const auto user = m_session.userID();
    // Without a user the last library stays open, and if the same account returns it keeps its
    // existing stores.
    if (!user || (m_library && m_library->userID() == *user))
        return;
    // Must come before the next step, which lets go of the old library, so that pending editor
    // text is flushed while its stores are still held here.
    EditorTextBuffers::flushAll();
    m_library = std::make_shared<ArtistLibrary>(*user);
    // This points into the library just made, so it has to be set again at each switch, before
    // libraryChanged tells others to look.
    CreatorAppDelegate::creationStore = &m_library->creations();
    emit libraryChanged();
}
