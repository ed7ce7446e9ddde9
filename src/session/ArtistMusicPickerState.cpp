/*
 * Holds the state behind a picker that lists the artist's songs and adds one to a new or existing
 * video. Songs are fetched page by page through the session into the library, whose changes are
 * passed on as this object's own signal, as are those of the project list. Adding runs as a
 * coroutine that may outlive the picker, so it works on copies and guarded pointers, and one busy
 * flag keeps a second add from starting.
 */
#include "session/ArtistMusicPickerState.h"

#include "base/EditorTextBuffers.h"
#include "base/UserFacingError.h"
#include "library/CreationStore.h"
#include "session/ArtistMusicProjectImport.h"
#include "session/ArtistSession.h"

ArtistMusicPickerState::ArtistMusicPickerState(ArtistSession& session, CreationStore& creations,
                                               std::function<void(const QUuid&)> openCreation, QObject* parent)
    : QObject(parent), m_session(&session), m_creations(&creations), m_openCreation(std::move(openCreation))
{
    connect(&m_library, &ArtistSongLibrary::changed, this, &ArtistMusicPickerState::changed);
    connect(&creations, &CreationStore::projectsChanged, this, &ArtistMusicPickerState::changed);
}

// Tells a load begun by appeared() to stop; loads begun by load() carry an empty token and are not
// reached by this.
ArtistMusicPickerState::~ArtistMusicPickerState()
{
    m_appearance.request_stop();
}

void ArtistMusicPickerState::setTarget(const std::optional<QUuid>& target)
{
    // Setting the same target again emits nothing, so a view that writes its selection back does
    // not cause a loop of updates.
    if (m_target == target)
        return;
    m_target = target;
    emit changed();
}

// The first entry has no id and stands for a new video, so the list is never empty, even when the
// store is gone. Archived projects and other kinds are left out.
QList<ArtistMusicPickerState::Target> ArtistMusicPickerState::targets() const
{
    QList<Target> targets{{std::nullopt, QStringLiteral("New video")}};
    if (m_creations) {
        for (const CreationProject& project : m_creations->projects()) {
            if (project.kind == CreationKind::video && !project.archived)
                targets.append({project.id, project.title});
        }
    }
    return targets;
}

// A failed add takes precedence over an error from loading the song list.
std::optional<QString> ArtistMusicPickerState::shownError() const
{
    return m_error ? m_error : m_library.error();
}

bool ArtistMusicPickerState::emptyLineShown() const
{
    // An empty list means "no songs" only once loading has ended without an error; before that it
    // just means that nothing has arrived.
    return !m_busy && !m_library.loading() && m_library.songs().isEmpty() && !m_library.error();
}

QString ArtistMusicPickerState::loadButtonTitle() const
{
    return m_library.error() ? QStringLiteral("Retry loading songs") : QStringLiteral("Load more");
}

QString ArtistMusicPickerState::emptyLine()
{
    return QStringLiteral("No uploaded songs found. Upload your music in My music, then return here.");
}

QCoro::Task<> ArtistMusicPickerState::appeared()
{
    return load(m_appearance.get_token());
}

QCoro::Task<> ArtistMusicPickerState::load()
{
    return load(std::stop_token());
}

QCoro::Task<> ArtistMusicPickerState::load(std::stop_token stop)
{
    QPointer<ArtistSession> session = m_session;
    // The fetch can run after the session is gone, so it holds a guarded pointer and reports a
    // loading error in that case.
    ArtistSongLibrary::Fetch fetch = [session](int page) -> QCoro::Task<ArtistSongsPage> {
        if (!session)
            throw UserFacingError(QStringLiteral("Could not load your music."));
        return session->songs(page);
    };
    QCoro::Task<> loading = m_library.load(false, std::move(fetch), stop);
    co_await std::move(loading);
}

QCoro::Task<> ArtistMusicPickerState::add(ArtistSong song)
{
    if (m_busy || !m_session || !m_creations)
        co_return;
    // Set before the first suspension, so a second click during the download returns at the check
    // above.
    m_busy = true;
    emit changed();
    EditorTextBuffers::flushAll();
    // The picker can be destroyed while the import is awaited, so what is needed afterwards is
    // copied into locals first.
    QPointer<ArtistMusicPickerState> self(this);
    QPointer<ArtistSession> session = m_session;
    const std::optional<QUuid> account = session->userID();
    const std::function<void(const QUuid&)> openCreation = m_openCreation;
    const std::optional<QUuid> target = m_target;
    std::optional<CreationProject> saved;
    QString failure;
    // Turns false when the session goes away or another user signs in, so a song requested for one
    // account is not added under another.
    std::function<bool()> canContinue = [session, account] { return session && session->userID() == account; };
    ArtistMusicProjectImport::Download download = [session, song](QUrl folder) -> QCoro::Task<QUrl> {
        if (!session)
            throw UserFacingError(ArtistMusicProjectImport::accountChangedRefusal());
        return session->download(song, folder);
    };
    try {
        QCoro::Task<CreationProject> adding = ArtistMusicProjectImport::add(song.title, target, *m_creations,
                                                                            std::move(canContinue), std::move(download));
        saved = co_await std::move(adding);
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (saved) {
        // The saved project is opened even if the picker has closed meanwhile, which is why the
        // local copy of the callback is used. The picker is checked only after the call, since
        // opening a project may close it.
        if (openCreation)
            openCreation(saved->id);
        if (self) {
            emit self->dismissRequested();
            self->m_busy = false;
            emit self->changed();
        }
        co_return;
    }
    if (!self)
        co_return;
    // Reached only when nothing was saved. The picker stays open with its target unchanged, and
    // clearing the busy flag allows another try.
    m_error = failure;
    m_busy = false;
    emit changed();
}
