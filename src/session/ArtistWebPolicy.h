#pragma once

#include "session/ArtistServiceConfiguration.h"

#include <QStringList>
#include <QUrl>

#include <optional>

// The pure decisions that keep the web views on the service's pages. "source" is the address of
// the frame that asked, when it has one.
namespace ArtistWebPolicy {

// The paths of the service's own pages: each, and everything below it, is internal.
const QStringList& internalPrefixes();
// Password recovery, handed to the default browser.
QString forgotPasswordPath();

// An https page of the origin's host, without user or password, with no port or the https port,
// whose path is "/" or one of the internal prefixes, alone or followed by "/".
bool internalPage(const QUrl& url, const ArtistServiceConfiguration& service);

// Password recovery and the payment provider's pages open in the default browser, only when a
// service page in the main frame starts them for the main frame.
bool allowsAccountHandoff(const QUrl& url, const std::optional<QUrl>& source, bool sourceIsMainFrame,
                          bool targetIsMainFrame, const ArtistServiceConfiguration& service);

// Only a service page in the main frame may ask the artist to confirm.
bool allowsAccountDialog(const std::optional<QUrl>& source, bool isMainFrame, const ArtistServiceConfiguration& service);

// A confirmation comes from a frame whose security origin is the service's (scheme, host and port)
// while the page shows a service page. Qt does not say which frame asks, so the page stands for it.
bool allowsConfirmation(const QUrl& securityOrigin, const std::optional<QUrl>& page,
                        const ArtistServiceConfiguration& service);

// A file input gets files only on a service page; without an address the origin stands for it,
// which is no page.
bool allowsFileChoice(const std::optional<QUrl>& page, const ArtistServiceConfiguration& service);

// Sub-frames of the verification challenge: blank and srcdoc documents and the challenge host.
bool allowsVerificationFrame(const QUrl& url, bool isMainFrame, const ArtistServiceConfiguration& service);

// What happens to a navigation: it loads where it was aimed, and/or the address opens in the
// default browser.
struct Decision {
    bool load = false;
    std::optional<QUrl> openInBrowser;

    bool operator==(const Decision&) const = default;
};

// A navigation in a frame of the page. followedLink: the artist followed a link.
Decision navigation(const QUrl& url, bool followedLink, bool targetIsMainFrame, const std::optional<QUrl>& source,
                    bool sourceIsMainFrame, const ArtistServiceConfiguration& service);

// A request for a new window, which is never made: load means in the asking page instead.
Decision newWindow(const QUrl& url, const std::optional<QUrl>& source, bool sourceIsMainFrame,
                   const ArtistServiceConfiguration& service);

} // namespace ArtistWebPolicy
