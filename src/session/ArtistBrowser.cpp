/*
 * Shows one web page and lets a policy decide where each address goes: into this page, to the
 * default browser or nowhere. Navigations started by the page, new windows, file inputs and
 * confirmations all pass through that policy, using the page's current address and the configured
 * service. Loads started here run under a time limit, and finished service pages and cookie
 * changes both end in the same session callback.
 */
#include "ArtistBrowser.h"

#include "base/DesktopServices.h"
#include "session/ArtistWebPolicy.h"
#include "session/ArtistWebPrompts.h"
#include "session/ArtistText.h"
#include "session/ArtistWebsiteDataStore.h"

#include <QWebEngineCertificateError>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

// Longest confirmation text, in characters, that is passed on to the prompt.
constexpr int confirmationLength = 2048;

} // namespace

// The page carries the policy: Qt asks it before each navigation and for each prompt.
class ArtistBrowser::Page final : public QWebEnginePage {
public:
    Page(ArtistBrowser& browser, QWebEngineProfile& profile)
        : QWebEnginePage(&profile)
        , m_browser(browser)
    {
        // Scripts open windows only after a user gesture.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    }

protected:
    // Qt names no source frame: the page's own address stands for it, as the main frame.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // The two results are handled separately: an address can be handed to the default browser
        // while the returned value decides whether this page loads it too.
        const auto decision = ArtistWebPolicy::navigation(url, type == NavigationTypeLinkClicked, isMainFrame,
                                                          m_browser.pageUrl(), true, m_browser.service());
        if (decision.openInBrowser)
            m_browser.handOff(*decision.openInBrowser);
        return decision.load;
    }

    // No second page is ever made; newWindowRequested decides where the address goes.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

    // An empty list means that nothing was chosen. It is also the answer without prompts, on a
    // page the policy does not allow, and for modes other than opening one or several files, such
    // as folder upload or saving.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList&) override
    {
        ArtistWebPrompts* prompts = m_browser.m_setup.prompts.get();
        if (!prompts || !ArtistWebPolicy::allowsFileChoice(m_browser.pageUrl(), m_browser.service()))
            return {};
        if (mode != FileSelectOpen && mode != FileSelectOpenMultiple)
            return {};
        return prompts->chooseFiles(mode == FileSelectOpenMultiple);
    }

    // Every refusal answers false, which the script sees as a cancelled confirmation. The policy
    // gets both the asking origin and the page's address, since the two can differ when a frame
    // asks.
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override
    {
        ArtistWebPrompts* prompts = m_browser.m_setup.prompts.get();
        if (!prompts || !ArtistWebPolicy::allowsConfirmation(securityOrigin, m_browser.pageUrl(), m_browser.service()))
            return false;
        return prompts->confirm(*this, ArtistText::firstCharacters(message, confirmationLength));
    }

private:
    // The browser owns this page, so the reference holds for as long as the page exists.
    ArtistBrowser& m_browser;
};

// The store is chosen from m_setup and not from the parameter, which has already been moved from
// by then.
ArtistBrowser::ArtistBrowser(Setup setup, const std::optional<QString>& initialPath, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_dataStore(m_setup.dataStore ? m_setup.dataStore : ArtistWebsiteDataStore::standard())
{
    m_page = std::make_unique<Page>(*this, m_dataStore->profile());
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, &ArtistBrowser::loadFinished);
    connect(m_page.get(), &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
        // Only a certificate the configuration names is taken as it is; no other error is ever accepted.
        const auto chain = error.certificateChain();
        // All conditions must hold: the issuer is unknown, the error can be overridden and the
        // server's own certificate, first in the chain, is on the configured list. An expired
        // certificate or a wrong host name is rejected even for a listed one.
        if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid && error.isOverridable() &&
            !chain.isEmpty() && m_setup.service.trustedCertificates.contains(chain.first()))
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
    // The request is never given a page of its own. An address for the default browser goes there,
    // an allowed one replaces the content of this page, and anything else is dropped.
    connect(m_page.get(), &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        const auto decision = ArtistWebPolicy::newWindow(request.requestedUrl(), pageUrl(), true, m_setup.service);
        if (decision.openInBrowser)
            handOff(*decision.openInBrowser);
        else if (decision.load)
            load(request.requestedUrl());
    });
    connect(m_dataStore.get(), &ArtistWebsiteDataStore::cookiesChanged, this, &ArtistBrowser::announce);

    m_loadLimit.setSingleShot(true);
    m_loadLimit.setInterval(m_setup.loadTimeLimit);
    connect(&m_loadLimit, &QTimer::timeout, this, [this] { m_page->triggerAction(QWebEnginePage::Stop); });

    // Comes last, so that the handlers are connected and the time limit is set before the first
    // load begins.
    if (initialPath)
        open(*initialPath);
}

// Defined here because the page class is complete only in this file, and the unique pointer needs
// that to delete it.
ArtistBrowser::~ArtistBrowser() = default;

QWebEnginePage& ArtistBrowser::page() const
{
    return *m_page;
}

// Uses the product configuration, so a browser set up with another service can have a different
// origin from this one.
QUrl ArtistBrowser::origin()
{
    return ArtistServiceConfiguration::product().origin;
}

bool ArtistBrowser::internalPage(const QUrl& url)
{
    return ArtistWebPolicy::internalPage(url, ArtistServiceConfiguration::product());
}

void ArtistBrowser::open(const QString& path)
{
    // A path starting with two slashes would resolve as a host name: "//example/a" leads to the
    // host "example" and not to a page of the service.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")))
        return;
    const QUrl reference(path);
    if (!reference.isValid())
        return;
    const QUrl resolved = m_setup.service.origin.resolved(reference);
    if (resolved.isValid())
        load(resolved);
}

// Starting the timer again restarts it, so a new load gets the full time even when another was
// still running. Links followed inside the page do not pass through here and have no such limit.
void ArtistBrowser::load(const QUrl& url)
{
    m_page->load(url);
    m_loadLimit.start();
}

// The handler is copied before the call, so it may replace or clear onSessionChange while it runs.
void ArtistBrowser::announce()
{
    if (const auto handler = onSessionChange)
        handler();
}

void ArtistBrowser::loadFinished(bool ok)
{
    m_loadLimit.stop();
    const QUrl url = m_page->url();
    if (!ok || url.isEmpty())
        return;
    // The sign-in page is left out because merely showing it says nothing new about the session.
    if (ArtistWebPolicy::internalPage(url, m_setup.service) && url.path(QUrl::FullyEncoded) != QLatin1String("/login"))
        announce();
}

void ArtistBrowser::handOff(const QUrl& url)
{
    // The default browser answers later; whether it opened is not followed.
    if (m_setup.desktop)
        m_setup.desktop->openUrl(url);
}

// A page that has loaded nothing yet has an empty address, which the policy receives as no address
// at all.
std::optional<QUrl> ArtistBrowser::pageUrl() const
{
    const QUrl url = m_page->url();
    if (url.isEmpty())
        return std::nullopt;
    return url;
}
