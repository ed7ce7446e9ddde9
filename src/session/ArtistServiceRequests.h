#pragma once

#include "session/ArtistServiceConfiguration.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

class QFile;

// The requests of the session's service calls: one manager per request, nothing cached, no
// cookie stored, no redirect followed, and no header but the Cookie one the caller chooses.
namespace ArtistServiceRequests {

inline constexpr int transferTimeoutMs = 45'000;

// What an answer said; the body only when asked for.
struct Answer {
    int status = 0;
    QByteArray location; // the "Location" header, raw
    QByteArray body;
};

// Whether the cookie goes with a request for the URL: its domain is the URL's host, or a
// dot-prefixed parent of it; its path is a prefix of the URL's path; it has not expired.
bool sendsCookie(const QNetworkCookie& cookie, const QUrl& url, const QDateTime& now);
// The cookies that go with the URL, in the given order.
QList<QNetworkCookie> cookiesFor(const QList<QNetworkCookie>& cookies, const QUrl& url, const QDateTime& now);

// The site-relative path resolved against the origin: https and on the origin's host, else nothing.
std::optional<QUrl> serviceUrl(const QString& path, const QUrl& origin);

// A download link the service may hand out: an https URL with a host other than the origin's,
// without user name or password. Anything else gives nothing.
std::optional<QUrl> downloadLocation(const QByteArray& location, const QUrl& origin);

// A GET of the URL with exactly these cookies (no Cookie header when there are none). TLS trusts
// the system's authorities and the configuration's certificates.
QNetworkRequest request(const QUrl& url, const QList<QNetworkCookie>& cookies,
                        const ArtistServiceConfiguration& service);

// Sends the request and waits for the whole answer. Throws ArtistServiceError for a transfer
// failure or an answer without an HTTP status, CancellationError once a stop was requested.
QCoro::Task<Answer> get(QNetworkRequest request, std::stop_token stop = {});
// The same, streaming the body into the open file instead of keeping it; a write failure stops
// the transfer and fails with a sentence.
QCoro::Task<Answer> fetch(QNetworkRequest request, QFile& file, std::stop_token stop = {});

// Moves the file into the folder under a name that does not exist yet, never replacing anything:
// name() is asked again while the name is taken. Across file systems the file is copied into a
// hidden partial file of the folder first. Returns the new path; throws a sentence on failure.
QString moveIntoFolder(const QString& file, const QString& folder, const std::function<QString()>& name);

} // namespace ArtistServiceRequests
