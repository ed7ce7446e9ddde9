/*
 * Opens a persistent web engine profile on a folder and keeps a map of its cookies, fed by the
 * cookie store's signals. Both added and removed emit cookiesChanged only when the map really
 * changes, and removeAllWebsiteData waits on that signal until the map is empty. Site storage is
 * removed in two stages: a marker file is written now, and the next constructor call for the
 * folder deletes the storage before it creates the profile.
 */
#include "ArtistWebsiteDataStore.h"

#include "base/AppPaths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <qcoro/qcorosignal.h>

#include <chrono>

namespace {

// Profiles are told apart by name; each folder gets its own.
QString storageName(const QString& folder)
{
    // The path is cleaned first, so "data/web/" and "data/web" give the same name. 16 hex digits
    // keep the first 8 bytes of the digest.
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("artist-") + QString::fromLatin1(digest);
}

// The web engine's folders of site storage inside a profile folder.
const QStringList siteStorage{QStringLiteral("Local Storage"), QStringLiteral("Session Storage"),
                              QStringLiteral("IndexedDB"),     QStringLiteral("databases"),
                              QStringLiteral("File System"),   QStringLiteral("Service Worker"),
                              QStringLiteral("blob_storage")};

// Before the profile opens: the site storage a removal left for now.
const QString& removePendingSiteStorage(const QString& folder)
{
    const QString marker = ArtistWebsiteDataStore::removalMarker(folder);
    if (QFile::exists(marker)) {
        bool removed = true;
        for (const QString& name : siteStorage) {
            QDir storage(QDir(folder).filePath(name));
            // removeRecursively stands on the left of && so that one failed folder does not keep
            // the later ones from being tried.
            if (storage.exists())
                removed = storage.removeRecursively() && removed;
        }
        // After a failure the marker stays, and the next opening tries again.
        if (removed)
            QFile::remove(marker);
    }
    // Handing the folder back lets the constructor run this inside its initializer, ahead of the
    // profile.
    return folder;
}

} // namespace

ArtistWebsiteDataStore::ArtistWebsiteDataStore(const QString& folder)
    : m_profile(std::make_unique<QWebEngineProfile>(storageName(removePendingSiteStorage(folder))))
{
    m_profile->setPersistentStoragePath(folder);
    m_profile->setCachePath(QDir(folder).filePath(QStringLiteral("Cache")));
    QWebEngineCookieStore* store = m_profile->cookieStore();
    // Both signals are connected before loadAllCookies, so that the cookies it reports reach the
    // map.
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &ArtistWebsiteDataStore::added);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &ArtistWebsiteDataStore::removed);
    store->loadAllCookies();
    // Pages never write files.
    connect(m_profile.get(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

ArtistWebsiteDataStore::~ArtistWebsiteDataStore() = default;

QString ArtistWebsiteDataStore::standardFolder()
{
    return QDir(AppPaths::applicationSupport()).filePath(QStringLiteral("com.vellumtide.manager.artist/WebData"));
}

std::shared_ptr<ArtistWebsiteDataStore> ArtistWebsiteDataStore::standard()
{
    // The weak pointer does not keep the profile open; once the last holder lets go, the next call
    // builds a new store.
    static std::weak_ptr<ArtistWebsiteDataStore> shared;
    auto store = shared.lock();
    if (!store) {
        store = std::make_shared<ArtistWebsiteDataStore>(standardFolder());
        shared = store;
    }
    return store;
}

QString ArtistWebsiteDataStore::removalMarker(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("remove-site-storage"));
}

QCoro::Task<> ArtistWebsiteDataStore::removeAllWebsiteData()
{
    // Only the marker's existence counts, so the file stays empty. It is written before the first
    // wait, so the request outlives an early exit.
    QFile marker(removalMarker(m_profile->persistentStoragePath()));
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
    m_profile->cookieStore()->deleteAllCookies();
    m_profile->clearHttpCache();
    m_profile->clearAllVisitedLinks();
    const QDeadlineTimer limit(removalLimitMs);
    QPointer<ArtistWebsiteDataStore> self(this);
    // The store may be destroyed during the wait, so self is tested before any member is read.
    // Each wake-up waits only for the time left, which keeps the total near removalLimitMs however
    // many cookies report.
    while (self && !m_cookies.empty() && !limit.hasExpired()) {
        const std::chrono::milliseconds remaining(limit.remainingTime());
        co_await qCoro(this, &ArtistWebsiteDataStore::cookiesChanged, remaining);
    }
}

QList<QNetworkCookie> ArtistWebsiteDataStore::cookies() const
{
    QList<QNetworkCookie> list;
    list.reserve(qsizetype(m_cookies.size()));
    for (const auto& [key, cookie] : m_cookies)
        list.append(cookie);
    return list;
}

ArtistWebsiteDataStore::Key ArtistWebsiteDataStore::keyOf(const QNetworkCookie& cookie)
{
    // The value is not part of the key, so a rewritten cookie replaces its old entry.
    return {cookie.name(), cookie.domain(), cookie.path()};
}

void ArtistWebsiteDataStore::added(const QNetworkCookie& cookie)
{
    auto [place, inserted] = m_cookies.try_emplace(keyOf(cookie), cookie);
    if (!inserted) {
        // A cookie reported again unchanged, as loadAllCookies can do, wakes no listener.
        if (place->second == cookie)
            return;
        place->second = cookie;
    }
    emit cookiesChanged();
}

void ArtistWebsiteDataStore::removed(const QNetworkCookie& cookie)
{
    if (m_cookies.erase(keyOf(cookie)) > 0)
        emit cookiesChanged();
}
