/*
 * Holds what the signed-in workspace shows and changes it on request from the views: a method that
 * stores a value emits changed, and listeners then read the getters again. Moves between areas go
 * through setArea after the new selection is stored, so one signal covers both. Song and album
 * pages are opened by handing a path to the session's music browser. New creations are saved
 * through the library's stores, and a refusal becomes the error text.
 */
#include "ArtistWorkspaceState.h"

#include "app/ArtistLibrary.h"
#include "app/ArtistRootState.h"
#include "library/CreationStore.h"
#include "session/ArtistSession.h"

#include "base/EditorTextBuffers.h"
#include "base/UserFacingError.h"

#include <QPointer>

// Shares ownership of the library, so its stores live at least as long as this state; the session
// is only referenced and must outlive it.
ArtistWorkspaceState::ArtistWorkspaceState(ArtistSession& session, std::shared_ptr<ArtistLibrary> library,
                                           QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_library(std::move(library))
{
}

ArtistWorkspaceState::~ArtistWorkspaceState() = default;

QString ArtistWorkspaceState::signOutRefusal()
{
    return QStringLiteral("Save your pending creation edits before signing out.");
}

// Emits even when the area stays the same: openPost from within the posts area changes only the
// selection, and this signal is what announces it.
void ArtistWorkspaceState::setArea(ArtistArea area)
{
    m_area = area;
    emit changed();
}

void ArtistWorkspaceState::setError(const QString& error)
{
    m_error = error;
    emit changed();
}

void ArtistWorkspaceState::select(ArtistArea area)
{
    setArea(area);
    if (area == ArtistArea::music)
        m_session.musicBrowser().open(QString::fromLatin1(songsPath));
    else if (area == ArtistArea::albums)
        m_session.musicBrowser().open(QString::fromLatin1(albumsPath));
}

void ArtistWorkspaceState::newCreation(CreationKind kind, const std::optional<QUuid>& postID, bool album)
{
    std::function<void(CreationProject&)> albumArt;
    if (album) {
        albumArt = [](CreationProject& project) {
            project.title = QStringLiteral("Album artwork");
            project.graphic.format = GraphicFormat::albumArt;
            project.graphic.destinations = {GraphicDestination::albumArt};
        };
    }
    try {
        const CreationProject saved = saveStartedCreation(m_library->creations(), m_library->content(), kind, postID,
                                                          QStringLiteral("Untitled ") + label(kind).toLower(), albumArt);
        // Reached only once the save has returned, so a refusal leaves the earlier selection and
        // area in place.
        m_creationID = saved.id;
        setArea(ArtistArea::create);
    } catch (const UserFacingError& failure) {
        setError(failure.message());
    }
}

void ArtistWorkspaceState::openCreation(const QUuid& creationID)
{
    m_creationID = creationID;
    setArea(ArtistArea::create);
}

// An equal id emits nothing, so a view that writes its selection back in answer to changed does
// not start another round.
void ArtistWorkspaceState::setCreationID(const std::optional<QUuid>& creationID)
{
    if (m_creationID == creationID)
        return;
    m_creationID = creationID;
    emit changed();
}

void ArtistWorkspaceState::openPost(const QUuid& postID)
{
    m_postID = postID;
    setArea(ArtistArea::posts);
}

void ArtistWorkspaceState::createSongPlan()
{
    // A target left by an earlier linkPlanSong would make the sheet edit that plan, since hiding
    // the sheet does not clear it.
    m_songPlanTarget.reset();
    m_showSongPlan = true;
    emit changed();
}

void ArtistWorkspaceState::linkPlanSong(const ContentCampaign& plan)
{
    m_songPlanTarget = plan;
    m_showSongPlan = true;
    emit changed();
}

// Uses setArea, not select, which would first load the song list only to replace it with the
// upload page.
void ArtistWorkspaceState::openUpload()
{
    setArea(ArtistArea::music);
    uploadMusic();
}

void ArtistWorkspaceState::openPlan(const QUuid& planID)
{
    m_campaignID = planID;
    m_postID.reset();
    setArea(ArtistArea::posts);
}

void ArtistWorkspaceState::uploadMusic()
{
    m_session.musicBrowser().open(QString::fromLatin1(newSongPath));
}

void ArtistWorkspaceState::createAlbum()
{
    m_session.musicBrowser().open(QString::fromLatin1(newAlbumPath));
}

void ArtistWorkspaceState::setShowMusicPicker(bool shown)
{
    if (m_showMusicPicker == shown)
        return;
    m_showMusicPicker = shown;
    emit changed();
}

void ArtistWorkspaceState::setShowLegal(bool shown)
{
    if (m_showLegal == shown)
        return;
    m_showLegal = shown;
    emit changed();
}

void ArtistWorkspaceState::setShowSongPlan(bool shown)
{
    if (m_showSongPlan == shown)
        return;
    m_showSongPlan = shown;
    emit changed();
}

void ArtistWorkspaceState::requestFeature()
{
    ArtistRootState::showAccountPage(m_session, QString::fromLatin1(featureRequestPath));
}

void ArtistWorkspaceState::showAccount()
{
    ArtistRootState::showAccountPage(m_session, QString::fromLatin1(ArtistRootState::accountPath));
}

void ArtistWorkspaceState::signOut()
{
    // Comes before the check, so that text still held in editors is counted among the pending
    // edits.
    EditorTextBuffers::flushAll();
    if (!m_library->creations().pendingEdits().isEmpty()) {
        setError(signOutRefusal());
        return;
    }
    m_session.signOut();
}

void ArtistWorkspaceState::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    emit changed();
}

CreationActions ArtistWorkspaceState::actions()
{
    // The callbacks can be copied and kept beyond this object's life; the QPointer then turns null
    // and they do nothing.
    const QPointer<ArtistWorkspaceState> self(this);
    return {
        .startCreation =
            [self](CreationKind kind, const std::optional<QUuid>& postID) {
                if (self)
                    self->newCreation(kind, postID, false);
            },
        .openCreation =
            [self](const QUuid& creationID) {
                if (self)
                    self->openCreation(creationID);
            },
    };
}
