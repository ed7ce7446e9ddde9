#pragma once

#include "session/ArtistSongLibrary.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

class ArtistSession;
class CreationStore;

// The music picker sheet without its widgets: the song list, the receiving creation and the add
// of one song to a video. Used on the GUI thread.
class ArtistMusicPickerState final : public QObject {
    Q_OBJECT
public:
    struct Target {
        std::optional<QUuid> id; // none: a new video
        QString title;
        bool operator==(const Target&) const = default;
    };

    ArtistMusicPickerState(ArtistSession& session, CreationStore& creations,
                           std::function<void(const QUuid&)> openCreation, QObject* parent = nullptr);
    ~ArtistMusicPickerState() override;

    ArtistSongLibrary& library() { return m_library; }
    const ArtistSongLibrary& library() const { return m_library; }
    const std::optional<QString>& error() const { return m_error; }
    bool busy() const { return m_busy; }
    const std::optional<QUuid>& target() const { return m_target; }
    void setTarget(const std::optional<QUuid>& target);

    // "New video", then the active video creations in the store's order.
    QList<Target> targets() const;
    // The sheet's error, else the library's.
    std::optional<QString> shownError() const;
    bool spinning() const { return m_busy || m_library.loading(); }
    // "Use in video" and the load button.
    bool listEnabled() const { return !m_busy && !m_library.loading(); }
    bool doneEnabled() const { return !m_busy; }
    bool emptyLineShown() const;
    bool loadButtonShown() const { return m_library.hasMore() || m_library.error().has_value(); }
    QString loadButtonTitle() const;

    // The first page, when the sheet shows; stopped when the sheet goes.
    QCoro::Task<> appeared();
    // "Load more" and "Retry loading songs": the page after the last loaded one, or the failed one.
    QCoro::Task<> load();
    // "Use in video": adds the song to the chosen creation, opens it and asks to close the sheet.
    QCoro::Task<> add(ArtistSong song);

    static QString emptyLine();

signals:
    void changed();
    void dismissRequested();

private:
    QCoro::Task<> load(std::stop_token stop);

    QPointer<ArtistSession> m_session;
    QPointer<CreationStore> m_creations;
    std::function<void(const QUuid&)> m_openCreation;
    ArtistSongLibrary m_library;
    std::optional<QString> m_error;
    bool m_busy = false;
    std::optional<QUuid> m_target;
    std::stop_source m_appearance;
};
