#pragma once

#include "session/ArtistSong.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

// The artist's songs at the service, loaded page by page through the function the caller passes
// in. Each song id is listed once, at its first position. Used on the GUI thread.
class ArtistSongLibrary final : public QObject {
    Q_OBJECT
public:
    // One page of songs, counted from 0; throws on failure.
    using Fetch = std::function<QCoro::Task<ArtistSongsPage>(int page)>;

    explicit ArtistSongLibrary(QObject* parent = nullptr);

    const QList<ArtistSong>& songs() const { return m_songs; }
    // The description of the last failed load; cleared by the next successful one.
    const std::optional<QString>& error() const { return m_error; }
    bool loading() const { return m_loading; }
    // The last loaded page said that further pages exist.
    bool hasMore() const { return m_hasMore; }
    int nextPage() const { return m_nextPage; }

    // Loads page 0 in place of the list (refresh), or page nextPage() appended to it. Does nothing
    // while a load runs. Never throws: a failure, or a stop requested by the time the page
    // arrives, only sets error(). The library may be destroyed while the page is awaited.
    QCoro::Task<> load(bool refresh, Fetch fetch, std::stop_token stop = {});

signals:
    void changed();

private:
    QList<ArtistSong> m_songs;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_hasMore = false;
    int m_nextPage = 0;
};
