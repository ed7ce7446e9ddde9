#pragma once

#include "session/ArtistServiceConfiguration.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class ArtistWebPrompts;
class ArtistWebsiteDataStore;
class DesktopServices;
class QWebEnginePage;

// The owner of one web page of the service: loads site-relative pages, keeps every navigation on
// the service's pages (others open in the default browser or are refused), answers the pages'
// file inputs and confirmations, and reports cookie changes and finished page loads as session
// changes. Used on the GUI thread.
class ArtistBrowser final : public QObject {
    Q_OBJECT
public:
    // The time a load started here may take before it is stopped.
    static constexpr int loadTimeLimitMs = 60'000;

    struct Setup {
        std::shared_ptr<DesktopServices> desktop; // opens the addresses handed to the default browser
        std::shared_ptr<ArtistWebPrompts> prompts; // none: no files, nothing confirmed
        std::shared_ptr<ArtistWebsiteDataStore> dataStore; // none: the application's store
        ArtistServiceConfiguration service = ArtistServiceConfiguration::product();
        int loadTimeLimit = loadTimeLimitMs; // in milliseconds
    };

    // Starts loading the initial path at once, when there is one.
    explicit ArtistBrowser(Setup setup, const std::optional<QString>& initialPath = QStringLiteral("/login"),
                           QObject* parent = nullptr);
    ~ArtistBrowser() override;

    // The one page of this browser, for the lifetime of the browser; views show it without owning it.
    QWebEnginePage& page() const;
    ArtistWebsiteDataStore& dataStore() const { return *m_dataStore; }
    const ArtistServiceConfiguration& service() const { return m_setup.service; }

    // Called on each session change: a cookie of the store changed, or a service page other than
    // "/login" finished loading.
    std::function<void()> onSessionChange;

    // Loads the site-relative path (with its query) of the service; anything else is ignored.
    void open(const QString& path);

    // The product's service origin, and whether an address is one of its pages.
    static QUrl origin();
    static bool internalPage(const QUrl& url);

private:
    class Page;

    void load(const QUrl& url);
    void announce();
    void loadFinished(bool ok);
    void handOff(const QUrl& url);
    std::optional<QUrl> pageUrl() const;

    Setup m_setup;
    std::shared_ptr<ArtistWebsiteDataStore> m_dataStore;
    QTimer m_loadLimit;
    std::unique_ptr<Page> m_page; // last, so it goes before the store
};
