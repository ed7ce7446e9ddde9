#pragma once

#include "planner/ContentAttachment.h"
#include "planner/ContentCampaign.h"
#include "session/ArtistSongLibrary.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

class ArtistSession;
class ContentStore;

// The song content plan sheet without its widgets: a new plan around a song with its first posts,
// or, for an existing plan, a new song link. Dates are days in the content calendar's time zone.
// Used on the GUI thread.
class ArtistSongPlanState final : public QObject {
    Q_OBJECT
public:
    ArtistSongPlanState(ArtistSession& session, ContentStore& store, std::optional<ContentCampaign> existing,
                        std::function<void()> openUpload, std::function<void(const QUuid&)> openPlan,
                        QObject* parent = nullptr);
    ~ArtistSongPlanState() override;

    ArtistSongLibrary& library() { return m_library; }
    const ArtistSongLibrary& library() const { return m_library; }
    const std::optional<ContentCampaign>& existing() const { return m_existing; }
    bool linkMode() const { return m_existing.has_value(); }

    const std::optional<QUuid>& selected() const { return m_selected; }
    const QString& workingTitle() const { return m_workingTitle; }
    const QString& search() const { return m_search; }
    bool placeholder() const { return m_placeholder; }
    bool createIdeas() const { return m_createIdeas; }
    const QDate& start() const { return m_start; }
    const QDate& release() const { return m_release; }
    bool hasRelease() const { return m_hasRelease; }
    const QList<ContentAttachment>& assets() const { return m_assets; }
    const std::optional<QString>& error() const { return m_error; }

    void setSelected(const std::optional<QUuid>& selected);
    void setWorkingTitle(const QString& title);
    void setSearch(const QString& search);
    // Ignored in link mode.
    void setPlaceholder(bool placeholder);
    void setCreateIdeas(bool createIdeas);
    void setStart(const QDate& start);
    void setRelease(const QDate& release);
    void setHasRelease(bool hasRelease);

    // The loaded song with the selected id.
    std::optional<ArtistSong> song() const;
    // The working title, trimmed, or the selected song's title.
    QString name() const;
    // The loaded songs whose title contains the search, case-insensitively in the user's locale.
    QList<ArtistSong> filteredSongs() const;
    // "Create plan" or "Link song".
    bool canSave() const;
    QString title() const;
    QString primaryTitle() const;
    QString keptPlanNote() const;
    QString attachedCount() const;
    // The sheet's error, else the library's.
    std::optional<QString> message() const;
    bool emptyLineShown() const;
    bool loadButtonShown() const { return m_library.hasMore() || m_library.error().has_value(); }
    QString loadButtonTitle() const;

    // When the sheet shows: selects the linked song and loads page 0; stopped when the sheet goes.
    QCoro::Task<> appeared();
    // "Load more" / "Retry loading songs", and "Refresh songs".
    QCoro::Task<> load(bool refresh);
    // The files a file dialog chose, all added or, when one is not usable, none.
    void attach(const QList<QUrl>& files);
    void removeAsset(const QUuid& id);
    // "Open music upload".
    void openUploadPage();
    // Saves through the store and asks to close; a failure only sets error().
    bool save();

    // The day in the content calendar's time zone at the moment.
    static QDate today();
    static QStringList fileFilters();
    static QString emptyLine();

signals:
    void changed();
    void dismissRequested();

private:
    QCoro::Task<> load(bool refresh, std::stop_token stop);
    void setError(const QString& error);

    QPointer<ArtistSession> m_session;
    QPointer<ContentStore> m_store;
    std::optional<ContentCampaign> m_existing;
    std::function<void()> m_openUpload;
    std::function<void(const QUuid&)> m_openPlan;
    ArtistSongLibrary m_library;
    std::optional<QUuid> m_selected;
    QString m_workingTitle;
    QString m_search;
    bool m_placeholder = false;
    bool m_createIdeas = false;
    QDate m_start = today();
    QDate m_release = today();
    bool m_hasRelease = false;
    QList<ContentAttachment> m_assets;
    std::optional<QString> m_error;
    std::stop_source m_appearance;
};
