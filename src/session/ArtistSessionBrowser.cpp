/*
 * Implements the ArtistSessionBrowser interface on a real web view, which web() creates and the
 * returned shared pointer keeps alive. Page and handler calls go to the view itself, cookie and
 * removal calls to its website data store.
 */
#include "ArtistSessionBrowser.h"

#include "session/ArtistWebsiteDataStore.h"

namespace {

class WebSessionBrowser final : public ArtistSessionBrowser {
public:
    WebSessionBrowser(ArtistBrowser::Setup setup, const std::optional<QString>& initialPath)
        : m_browser(std::move(setup), initialPath)
    {
    }

    void open(const QString& path) override { m_browser.open(path); }
    void setSessionChangeHandler(std::function<void()> handler) override
    {
        m_browser.onSessionChange = std::move(handler);
    }
    // The store answers at once; co_return wraps the list in the task the interface asks for.
    QCoro::Task<QList<QNetworkCookie>> cookies() override { co_return m_browser.dataStore().cookies(); }
    QCoro::Task<> removeAllWebsiteData() override { return m_browser.dataStore().removeAllWebsiteData(); }
    // The pointer is valid only as long as this object lives.
    ArtistBrowser* webBrowser() override { return &m_browser; }

private:
    ArtistBrowser m_browser;
};

} // namespace

std::shared_ptr<ArtistSessionBrowser> ArtistSessionBrowser::web(ArtistBrowser::Setup setup,
                                                                const std::optional<QString>& initialPath)
{
    return std::make_shared<WebSessionBrowser>(std::move(setup), initialPath);
}
