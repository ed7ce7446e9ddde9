#pragma once

#include <QNetworkCookie>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <tuple>

class QWebEngineProfile;

// The persistent web profile the service's pages use, and a mirror of its cookies: the web engine
// reports each cookie as it changes but cannot list them on demand.
class ArtistWebsiteDataStore final : public QObject {
    Q_OBJECT
public:
    // A profile whose cookies, storage and cache live in the folder. Site storage that a removal
    // left for later is deleted first.
    explicit ArtistWebsiteDataStore(const QString& folder);
    ~ArtistWebsiteDataStore() override;

    // The application's store, "com.vellumtide.manager.artist/WebData" in the application data
    // folder; one instance while anyone holds it.
    static std::shared_ptr<ArtistWebsiteDataStore> standard();
    static QString standardFolder();

    QWebEngineProfile& profile() const { return *m_profile; }
    // Every cookie the store holds now, as far as it has reported them.
    QList<QNetworkCookie> cookies() const;

    // Deletes every cookie, the HTTP cache and the visited links now, and marks the site storage
    // (local storage, databases) for deletion when the folder is next opened, before the web
    // engine uses it. Finishes once the cookies are gone, or after removalLimitMs.
    QCoro::Task<> removeAllWebsiteData();
    static constexpr int removalLimitMs = 10'000;
    // The marker of site storage left for deletion, in the store's folder.
    static QString removalMarker(const QString& folder);

signals:
    // A cookie was written, replaced or removed.
    void cookiesChanged();

private:
    using Key = std::tuple<QByteArray, QString, QString>; // name, domain, path
    static Key keyOf(const QNetworkCookie& cookie);
    void added(const QNetworkCookie& cookie);
    void removed(const QNetworkCookie& cookie);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::map<Key, QNetworkCookie> m_cookies;
};
