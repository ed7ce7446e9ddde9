/*
 * Holds the choices made for a song content plan and turns them into a store write when saved.
 * Setters and the song library both report through changed(), and derived values such as the name
 * are worked out from the current fields at each call. Songs come from the session one page at a
 * time, and the selection is kept as an id, so it yields a name only once the matching song is
 * loaded. save() writes to the store first, then opens the plan and asks to close.
 */
#include "session/ArtistSongPlanState.h"

#include "base/LocaleSearch.h"
#include "base/UserFacingError.h"
#include "planner/ContentDates.h"
#include "planner/ContentStore.h"
#include "planner/SongContentPlan.h"
#include "session/ArtistSession.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Serves both to parse the day ContentDates gives and to write the days a plan stores, as in
// "2025-03-07", so a change here affects both.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

ArtistSongPlanState::ArtistSongPlanState(ArtistSession& session, ContentStore& store,
                                         std::optional<ContentCampaign> existing, std::function<void()> openUpload,
                                         std::function<void(const QUuid&)> openPlan, QObject* parent)
    : QObject(parent), m_session(&session), m_store(&store), m_existing(std::move(existing)),
      m_openUpload(std::move(openUpload)), m_openPlan(std::move(openPlan))
{
    // A page load can alter name(), canSave() and message() as well, so the library's signal is
    // passed on as this object's own.
    connect(&m_library, &ArtistSongLibrary::changed, this, &ArtistSongPlanState::changed);
}

ArtistSongPlanState::~ArtistSongPlanState()
{
    // Asks the load begun by appeared() to stop; loads started through load(bool) carry an empty
    // token and do not hear it.
    m_appearance.request_stop();
}

QDate ArtistSongPlanState::today()
{
    return QDate::fromString(ContentDates::day(QDateTime::currentDateTimeUtc()), dayFormat);
}

QStringList ArtistSongPlanState::fileFilters()
{
    QStringList patterns;
    for (const QSet<QString>* extensions : {&ContentAttachment::videoExtensions(), &ContentAttachment::imageExtensions()}) {
        // A QSet has no fixed order, so sorting keeps the patterns in a stable order, videos ahead
        // of pictures.
        QStringList sorted(extensions->begin(), extensions->end());
        std::sort(sorted.begin(), sorted.end());
        for (const QString& extension : sorted)
            patterns.append(QStringLiteral("*.") + extension);
    }
    return {QStringLiteral("Videos and pictures (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

QString ArtistSongPlanState::emptyLine()
{
    return QStringLiteral("No uploaded songs found. Start with a working title, or upload in My music and return here.");
}

void ArtistSongPlanState::setSelected(const std::optional<QUuid>& selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit changed();
}

void ArtistSongPlanState::setWorkingTitle(const QString& title)
{
    if (m_workingTitle == title)
        return;
    m_workingTitle = title;
    emit changed();
}

void ArtistSongPlanState::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    emit changed();
}

void ArtistSongPlanState::setPlaceholder(bool placeholder)
{
    if (linkMode() || m_placeholder == placeholder)
        return;
    m_placeholder = placeholder;
    emit changed();
}

void ArtistSongPlanState::setCreateIdeas(bool createIdeas)
{
    if (m_createIdeas == createIdeas)
        return;
    m_createIdeas = createIdeas;
    emit changed();
}

void ArtistSongPlanState::setStart(const QDate& start)
{
    if (m_start == start || !start.isValid())
        return;
    m_start = start;
    emit changed();
}

void ArtistSongPlanState::setRelease(const QDate& release)
{
    if (m_release == release || !release.isValid())
        return;
    m_release = release;
    emit changed();
}

void ArtistSongPlanState::setHasRelease(bool hasRelease)
{
    if (m_hasRelease == hasRelease)
        return;
    m_hasRelease = hasRelease;
    emit changed();
}

std::optional<ArtistSong> ArtistSongPlanState::song() const
{
    if (!m_selected)
        return std::nullopt;
    // Looks only through loaded pages: a linked song on a later page gives nothing until that page
    // arrives, and until then name() is empty and canSave() false.
    for (const ArtistSong& song : m_library.songs()) {
        if (song.id == *m_selected)
            return song;
    }
    return std::nullopt;
}

QString ArtistSongPlanState::name() const
{
    // "  Demo " gives "Demo", and spaces alone give an empty name, which blocks saving.
    if (m_placeholder)
        return m_workingTitle.trimmed();
    const std::optional<ArtistSong> chosen = song();
    return chosen ? chosen->title : QString();
}

QList<ArtistSong> ArtistSongPlanState::filteredSongs() const
{
    QList<ArtistSong> shown;
    for (const ArtistSong& song : m_library.songs()) {
        // The search narrows only this list; a selected song that it hides stays selected and
        // still counts for name().
        if (LocaleSearch::contains(song.title, m_search))
            shown.append(song);
    }
    return shown;
}

bool ArtistSongPlanState::canSave() const
{
    // m_store turns null when the store is destroyed, and save() relies on this test before it
    // uses the pointer.
    return !name().isEmpty() && m_store && !m_store->readOnly();
}

QString ArtistSongPlanState::title() const
{
    return linkMode() ? QStringLiteral("Link this plan to a song") : QStringLiteral("Create a song content plan");
}

QString ArtistSongPlanState::primaryTitle() const
{
    return linkMode() ? QStringLiteral("Link song") : QStringLiteral("Create plan");
}

QString ArtistSongPlanState::keptPlanNote() const
{
    return m_existing ? QStringLiteral("Your plan “") + m_existing->title +
                            QStringLiteral("” and its existing posts will be kept.")
                      : QString();
}

QString ArtistSongPlanState::attachedCount() const
{
    return QString::number(m_assets.size()) + QStringLiteral(" attached");
}

std::optional<QString> ArtistSongPlanState::message() const
{
    return m_error ? m_error : m_library.error();
}

bool ArtistSongPlanState::emptyLineShown() const
{
    return !m_library.loading() && m_library.songs().isEmpty() && !m_library.error();
}

QString ArtistSongPlanState::loadButtonTitle() const
{
    return m_library.error() ? QStringLiteral("Retry loading songs") : QStringLiteral("Load more");
}

QCoro::Task<> ArtistSongPlanState::appeared()
{
    std::optional<QUuid> linked;
    if (m_existing && m_existing->song)
        linked = m_existing->song->songID;
    setSelected(linked);
    // The library starts at page 0, so a first load without refresh asks for that page.
    return load(false, m_appearance.get_token());
}

QCoro::Task<> ArtistSongPlanState::load(bool refresh)
{
    return load(refresh, std::stop_token());
}

QCoro::Task<> ArtistSongPlanState::load(bool refresh, std::stop_token stop)
{
    // The fetch function holds a guarded copy of the session pointer rather than this, so it does
    // not depend on the sheet's state staying alive. A null session throws, and the library turns
    // that into its error.
    QPointer<ArtistSession> session = m_session;
    ArtistSongLibrary::Fetch fetch = [session](int page) -> QCoro::Task<ArtistSongsPage> {
        if (!session)
            throw UserFacingError(QStringLiteral("Could not load your music."));
        return session->songs(page);
    };
    QCoro::Task<> loading = m_library.load(refresh, std::move(fetch), stop);
    co_await std::move(loading);
}

void ArtistSongPlanState::setError(const QString& error)
{
    m_error = error;
    emit changed();
}

void ArtistSongPlanState::attach(const QList<QUrl>& files)
{
    QList<ContentAttachment> added;
    try {
        // Files gather in a separate list first: when the third of three throws, the first two are
        // not attached either.
        for (const QUrl& file : files)
            added.append(ContentAttachment::make(file));
    } catch (const UserFacingError& error) {
        setError(error.message());
        return;
    } catch (const std::exception& error) {
        setError(QString::fromUtf8(error.what()));
        return;
    }
    if (added.isEmpty())
        return;
    m_assets.append(added);
    emit changed();
}

void ArtistSongPlanState::removeAsset(const QUuid& id)
{
    if (m_assets.removeIf([&id](const ContentAttachment& asset) { return asset.id == id; }) > 0)
        emit changed();
}

void ArtistSongPlanState::openUploadPage()
{
    if (m_openUpload)
        m_openUpload();
    emit dismissRequested();
}

bool ArtistSongPlanState::save()
{
    if (!canSave())
        return false;
    const QString songName = name();
    ContentCampaign plan;
    try {
        if (m_existing) {
            // Copying the plan keeps its id, title and other fields; only the song reference is
            // replaced, and it retains the earlier release day.
            plan = *m_existing;
            const std::optional<QString> day = m_existing->song ? m_existing->song->targetReleaseDay : std::nullopt;
            plan.song = ContentSongReference{m_selected, songName, day};
            m_store->saveCampaign(plan);
        } else {
            // A song selected earlier may still be set in placeholder mode; its id must not go
            // with a working title.
            const std::optional<QUuid> songID = m_placeholder ? std::nullopt : m_selected;
            const std::optional<QString> day =
                m_hasRelease ? std::optional<QString>(m_release.toString(dayFormat)) : std::nullopt;
            plan = ContentCampaign{QUuid::createUuid(), songName + QStringLiteral(" · content plan"), QString(),
                                   std::nullopt, std::nullopt, ContentSongReference{songID, songName, day}};
            // With createIdeas on, drafts() gets an empty file list, even when files are attached.
            const QList<ContentAttachment> files = m_createIdeas ? QList<ContentAttachment>() : m_assets;
            const QList<ContentPost> posts =
                SongContentPlan::drafts(plan, m_start.toString(dayFormat), files, m_createIdeas);
            m_store->saveCampaignWithPosts(plan, posts);
        }
    } catch (const UserFacingError& error) {
        setError(error.message());
        return false;
    } catch (const std::exception& error) {
        setError(QString::fromUtf8(error.what()));
        return false;
    }
    // Reached only when nothing above threw, so a failed save leaves the sheet open with its
    // error.
    if (m_openPlan)
        m_openPlan(plan.id);
    emit dismissRequested();
    return true;
}
