#pragma once

#include <QNetworkCookie>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

class QWebEngineProfile;

// The persistent web profile the service's pages use, and a mirror of its cookies: the web engine
// reports each cookie as it changes but cannot list them on demand.
class ArtistWebsiteDataStore final : public QObject {
    Q_OBJECT
public:
    // A profile whose cookies, storage and cache live in the folder.
    explicit ArtistWebsiteDataStore(const QString& folder);
    ~ArtistWebsiteDataStore() override;

    // The application's store, "com.vellumtide.manager.artist/WebData" in the application data
    // folder; one instance while anyone holds it.
    static std::shared_ptr<ArtistWebsiteDataStore> standard();
    static QString standardFolder();

    QWebEngineProfile& profile() const { return *m_profile; }
    // Every cookie the store holds now, as far as it has reported them.
    QList<QNetworkCookie> cookies() const;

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
