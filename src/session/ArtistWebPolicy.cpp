/*
 * Answers, from addresses, frame flags and the service configuration alone, whether a page may
 * load, go to the default browser, or ask the artist for something. The two entry points for
 * addresses, navigation and newWindow, run their tests in a fixed order and the first match
 * decides; an address that matches nothing gets the default Decision, which neither loads nor
 * opens anything. Nearly all the other rules rest on internalPage, so a change to its prefixes
 * also changes who may start handoffs, dialogs and file choices. No call changes any state.
 */
#include "ArtistWebPolicy.h"

namespace ArtistWebPolicy {
namespace {

const QString https = QStringLiteral("https");

bool withoutCredentials(const QUrl& url)
{
    return url.userName().isEmpty() && url.password().isEmpty();
}

bool portAllowed(const QUrl& url, const ArtistServiceConfiguration& service)
{
    // QUrl reports -1 when the address names no port.
    return url.port() == -1 || url.port() == service.httpsPort;
}

bool secure(const QUrl& url, const ArtistServiceConfiguration& service)
{
    return url.scheme() == https && withoutCredentials(url) && portAllowed(url, service);
}

bool onOriginHost(const QUrl& url, const ArtistServiceConfiguration& service)
{
    return url.host() == service.origin.host();
}

} // namespace

const QStringList& internalPrefixes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList prefixes{
        QStringLiteral("/login"),   QStringLiteral("/signup"),        QStringLiteral("/auth"),
        QStringLiteral("/onboarding"), QStringLiteral("/browse"),     QStringLiteral("/notifications"),
        QStringLiteral("/dashboard"), QStringLiteral("/account"),     QStringLiteral("/checkout"),
        QStringLiteral("/support"), QStringLiteral("/legal"),         QStringLiteral("/terms"),
        QStringLiteral("/privacy"),
    };
    return prefixes;
}

QString forgotPasswordPath()
{
    return QStringLiteral("/auth/forgot-password");
}

bool internalPage(const QUrl& url, const ArtistServiceConfiguration& service)
{
    if (!secure(url, service) || !onOriginHost(url, service))
        return false;
    // The encoded path keeps an escaped slash as %2F, so "/login%2Fx" does not count as a page
    // below "/login". An empty path matches neither "/" nor a prefix.
    const QString path = url.path(QUrl::FullyEncoded);
    if (path == QLatin1String("/"))
        return true;
    for (const QString& prefix : internalPrefixes()) {
        // The equality test comes first, so a path that starts with the prefix is longer here and
        // at() stays in range. "/login/reset" passes, "/loginhelp" does not.
        if (path == prefix || (path.startsWith(prefix) && path.at(prefix.size()) == QLatin1Char('/')))
            return true;
    }
    return false;
}

bool allowsAccountHandoff(const QUrl& url, const std::optional<QUrl>& source, bool sourceIsMainFrame,
                          bool targetIsMainFrame, const ArtistServiceConfiguration& service)
{
    // The test for a source must come before it is dereferenced.
    if (!sourceIsMainFrame || !targetIsMainFrame || !source || !internalPage(*source, service))
        return false;
    if (!secure(url, service))
        return false;
    // Only the path is compared, so a query or fragment does not prevent the handoff.
    if (onOriginHost(url, service) && url.path(QUrl::FullyEncoded) == forgotPasswordPath())
        return true;
    // QUrl keeps hosts in lower case, so a configured payment host must be lower case to match.
    // The whole host is compared; subdomains need their own entries.
    return service.paymentHosts.contains(url.host(), Qt::CaseSensitive);
}

bool allowsAccountDialog(const std::optional<QUrl>& source, bool isMainFrame, const ArtistServiceConfiguration& service)
{
    return isMainFrame && source && internalPage(*source, service);
}

bool allowsConfirmation(const QUrl& securityOrigin, const std::optional<QUrl>& page,
                        const ArtistServiceConfiguration& service)
{
    const QUrl& origin = service.origin;
    // port(443) fills in a missing port, so an origin written with ":443" equals the same origin
    // without it.
    const bool fromOrigin = securityOrigin.scheme() == origin.scheme() && securityOrigin.host() == origin.host() &&
                            securityOrigin.port(443) == origin.port(443);
    return fromOrigin && allowsAccountDialog(page, true, service);
}

bool allowsFileChoice(const std::optional<QUrl>& page, const ArtistServiceConfiguration& service)
{
    return internalPage(page.value_or(service.origin), service);
}

bool allowsVerificationFrame(const QUrl& url, bool isMainFrame, const ArtistServiceConfiguration& service)
{
    if (isMainFrame)
        return false;
    if (url.scheme() == QLatin1String("about")) {
        if (!url.isValid())
            return false;
        // Dropping the fragment lets "about:blank#top" count as blank, while "about:blank?x" is
        // still refused.
        const QString document = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
        return document == QLatin1String("about:blank") || document == QLatin1String("about:srcdoc");
    }
    return url.scheme() == https && url.host() == service.challengeHost && withoutCredentials(url) &&
           portAllowed(url, service);
}

Decision navigation(const QUrl& url, bool followedLink, bool targetIsMainFrame, const std::optional<QUrl>& source,
                    bool sourceIsMainFrame, const ArtistServiceConfiguration& service)
{
    if (url.isEmpty())
        return {};
    if (allowsVerificationFrame(url, targetIsMainFrame, service))
        return {.load = true, .openInBrowser = {}};
    // This must come before the internalPage test: the recovery path lies below "/auth", which is
    // an internal prefix, so it would otherwise load in place.
    if (allowsAccountHandoff(url, source, sourceIsMainFrame, targetIsMainFrame, service))
        return {.load = false, .openInBrowser = url};
    if (internalPage(url, service))
        return {.load = true, .openInBrowser = {}};
    if (followedLink && url.scheme() == https)
        return {.load = false, .openInBrowser = url};
    return {};
}

Decision newWindow(const QUrl& url, const std::optional<QUrl>& source, bool sourceIsMainFrame,
                   const ArtistServiceConfiguration& service)
{
    if (url.isEmpty())
        return {};
    // The target counts as the main frame because a new window's address would load in the asking
    // page.
    if (allowsAccountHandoff(url, source, sourceIsMainFrame, true, service))
        return {.load = false, .openInBrowser = url};
    if (internalPage(url, service))
        return {.load = true, .openInBrowser = {}};
    if (url.scheme() == https)
        return {.load = false, .openInBrowser = url};
    return {};
}

} // namespace ArtistWebPolicy
