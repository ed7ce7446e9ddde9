/*
 * Builds up the song list by fetching one page at a time and merging it in. A failed load leaves
 * the list and the page counter as they were, so the next load without refresh asks for the same
 * page as before.
 */
#include "session/ArtistSongLibrary.h"

#include "base/Cancellation.h"
#include "base/UserFacingError.h"

#include <QPointer>
#include <QSet>

ArtistSongLibrary::ArtistSongLibrary(QObject* parent) : QObject(parent) {}

QCoro::Task<> ArtistSongLibrary::load(bool refresh, Fetch fetch, std::stop_token stop)
{
    if (m_loading)
        co_return;
    m_loading = true;
    emit changed();
    const int page = refresh ? 0 : m_nextPage;
    QPointer<ArtistSongLibrary> self(this);
    std::optional<ArtistSongsPage> loaded;
    QString failure;
    try {
        // Calling fetch inside the try also catches a function that throws before it returns a
        // task.
        QCoro::Task<ArtistSongsPage> fetching = fetch(page);
        loaded = co_await std::move(fetching);
        Cancellation::check(stop);
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty() || !loaded) {
        m_error = failure;
    } else {
        QList<ArtistSong> merged = page == 0 ? QList<ArtistSong>() : m_songs;
        merged.append(loaded->songs);
        QSet<QUuid> seen;
        QList<ArtistSong> unique;
        // With A, B, C listed, a next page holding C, D gives A, B, C, D.
        for (const ArtistSong& song : merged) {
            if (!seen.contains(song.id)) {
                seen.insert(song.id);
                unique.append(song);
            }
        }
        m_songs = unique;
        m_nextPage = page + 1;
        m_hasMore = loaded->hasMore;
        m_error.reset();
    }
    m_loading = false;
    emit changed();
}
