/*
 * Builds and runs single GET requests to the service and to the storage hosts it names, and puts
 * finished downloads in place. A caller first resolves a URL and picks the cookies for it, then
 * builds a request and passes it to get or fetch, which share one transfer routine. Redirects and
 * HTTP errors come back as ordinary answers with a status, while failures of network, file or
 * cancellation are thrown. Moving a file relies on a rename that cannot replace an existing one,
 * so two writers cannot overwrite each other's songs.
 */
#include "ArtistServiceRequests.h"

#include "base/Cancellation.h"
#include "session/ArtistServiceError.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryFile>

#include <qcoro/qcorosignal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>

namespace ArtistServiceRequests {

namespace {

// Bounds the search for a free name, so a name() that keeps giving the same taken name ends in an
// error and not in an endless loop.
constexpr int nameAttempts = 100;

UserFacingError fileFailure(const QString& reason)
{
    return UserFacingError(QStringLiteral("Could not save the song file: %1").arg(reason));
}

// Errors Qt reports for an answer that did come, with its status: the caller judges the status.
bool statusError(QNetworkReply::NetworkError error)
{
    // Relies on the numeric order of Qt's enum, where the errors made from 4xx and 5xx statuses
    // form two closed ranges.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

// With a file the body is streamed into it and Answer::body stays empty; with null the body is
// collected in memory. The file must be open and outlive the task.
QCoro::Task<Answer> transfer(QNetworkRequest request, QFile* file, std::stop_token stop)
{
    Cancellation::check(stop);
    // Declared before the reply, so that the reply is destroyed first.
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager.setTransferTimeout(transferTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    bool writeFailed = false;
    if (file) {
        QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(), [&reply, &writeFailed, file] {
            const QByteArray chunk = reply->readAll();
            // After a failed or short write later chunks are read and dropped. The abort makes the
            // reply finish, which wakes the wait below.
            if (!writeFailed && file->write(chunk) != chunk.size()) {
                writeFailed = true;
                reply->abort();
            }
        });
    }
    // The stop may be requested on another thread, so the abort is queued to the thread of the
    // reply. Being declared after the reply, the callback is unregistered before the reply is
    // deleted.
    const std::stop_callback onStop(stop, [target = reply.get()] {
        QMetaObject::invokeMethod(target, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    // An abort caused by the stop also leaves a network error in the reply. Checking here reports
    // it as a cancellation.
    Cancellation::check(stop);

    Answer answer;
    if (file && !writeFailed) {
        // Takes what is still buffered and was not yet written by the handler. The flush brings
        // out late write errors, such as a full disk, before the answer counts as complete.
        const QByteArray rest = reply->readAll();
        writeFailed = file->write(rest) != rest.size() || !file->flush();
    }
    // Tested before the reply's error, because the abort after a failed write would otherwise look
    // like a network failure.
    if (writeFailed)
        throw fileFailure(file->errorString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // A 404 sets an error in Qt but is a complete answer and passes. A connection lost after a 200
    // has a status too, yet its error is no status error, so the cut body is refused.
    if (error != QNetworkReply::NoError && !(status.isValid() && statusError(error)))
        throw ArtistServiceError::transferFailed(reply->errorString());
    if (!status.isValid())
        throw ArtistServiceError::badServerResponse();
    answer.status = status.toInt();
    answer.location = reply->rawHeader("Location");
    if (!file)
        answer.body = reply->readAll();
    co_return answer;
}

// renameat2 without replacing; errno tells why not.
bool renameNoReplace(const QString& from, const QString& to)
{
    // The kernel tests for the name and renames in one step. A separate existence check would
    // leave a gap in which another process could take the name.
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

// Renames within one file system under a fresh name. Answers nothing when the file system differs.
std::optional<QString> renameIntoFolder(const QString& file, const QDir& folder,
                                        const std::function<QString()>& name)
{
    // Only a taken name leads to another try: if the first two names exist and the third is free,
    // the third is returned. Every other error ends the loop at once.
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString target = folder.filePath(name());
        if (renameNoReplace(file, target))
            return target;
        if (errno == EXDEV)
            return std::nullopt;
        if (errno != EEXIST)
            throw fileFailure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    throw fileFailure(QString::fromLocal8Bit(std::strerror(EEXIST)));
}

} // namespace

bool sendsCookie(const QNetworkCookie& cookie, const QUrl& url, const QDateTime& now)
{
    const QString domain = cookie.domain();
    const QString bare = domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
    const QString host = url.host();
    // A domain of ".b.c" matches the hosts "b.c" and "a.b.c" but not "ab.c", because the dot is
    // part of the comparison. Without the leading dot only the equal host matches.
    const bool domainMatches =
        host == bare ||
        (domain.startsWith(QLatin1Char('.')) && !host.isEmpty() && host.endsWith(QLatin1Char('.') + bare));
    if (!domainMatches)
        return false;
    if (!url.path(QUrl::FullyEncoded).startsWith(cookie.path()))
        return false;
    return cookie.isSessionCookie() || cookie.expirationDate() > now;
}

QList<QNetworkCookie> cookiesFor(const QList<QNetworkCookie>& cookies, const QUrl& url, const QDateTime& now)
{
    QList<QNetworkCookie> sent;
    for (const QNetworkCookie& cookie : cookies) {
        if (sendsCookie(cookie, url, now))
            sent.append(cookie);
    }
    return sent;
}

std::optional<QUrl> serviceUrl(const QString& path, const QUrl& origin)
{
    const QUrl reference(path, QUrl::StrictMode);
    if (!reference.isValid())
        return std::nullopt;
    // A path such as "/login" keeps the origin's host. An absolute or "//host" reference replaces
    // it, which the host comparison then catches.
    const QUrl resolved = origin.resolved(reference);
    if (!resolved.isValid() || resolved.scheme() != QLatin1String("https") || resolved.host() != origin.host())
        return std::nullopt;
    return resolved;
}

std::optional<QUrl> downloadLocation(const QByteArray& location, const QUrl& origin)
{
    if (location.isEmpty())
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded(location, QUrl::StrictMode);
    // A relative Location has no scheme and is refused here, as it is not resolved against the
    // origin.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userName().isEmpty() ||
        !url.password().isEmpty() || url.host().isEmpty() || url.host() == origin.host())
        return std::nullopt;
    return url;
}

QNetworkRequest request(const QUrl& url, const QList<QNetworkCookie>& cookies,
                        const ArtistServiceConfiguration& service)
{
    QNetworkRequest made(url);
    // Keeps a 302 as the answer, so that the caller can inspect the Location before anything is
    // sent there.
    made.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Manual handling keeps Qt's cookie jar out of both directions; the Cookie header set below is
    // the only source.
    made.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    made.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    made.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    made.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    made.setTransferTimeout(transferTimeoutMs);
    if (!cookies.isEmpty())
        made.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(cookies));
    if (!service.trustedCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Added to a copy of the default configuration, so other connections of the program are
        // unaffected.
        tls.addCaCertificates(service.trustedCertificates);
        made.setSslConfiguration(tls);
    }
    return made;
}

QCoro::Task<Answer> get(QNetworkRequest request, std::stop_token stop)
{
    co_return co_await transfer(std::move(request), nullptr, stop);
}

QCoro::Task<Answer> fetch(QNetworkRequest request, QFile& file, std::stop_token stop)
{
    co_return co_await transfer(std::move(request), &file, stop);
}

QString moveIntoFolder(const QString& file, const QString& folder, const std::function<QString()>& name)
{
    const QDir destination(folder);
    if (auto moved = renameIntoFolder(file, destination, name))
        return *moved;
    // Another file system: a hidden copy beside the target, renamed the same way.
    QTemporaryFile partial(destination.filePath(QStringLiteral(".song-XXXXXX.partial")));
    QFile source(file);
    if (!partial.open())
        throw fileFailure(partial.errorString());
    if (!source.open(QIODevice::ReadOnly))
        throw fileFailure(source.errorString());
    while (!source.atEnd()) {
        // Copies at most 1 MiB at a time, so a file of 2.5 MiB takes three full reads. An empty
        // read before the end means that the source failed.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || partial.write(chunk) != chunk.size())
            throw fileFailure(chunk.isEmpty() ? source.errorString() : partial.errorString());
    }
    if (!partial.flush())
        throw fileFailure(partial.errorString());
    partial.close();
    auto moved = renameIntoFolder(partial.fileName(), destination, name);
    if (!moved)
        throw fileFailure(QString::fromLocal8Bit(std::strerror(EXDEV)));
    // The source goes only after the copy has its final name; until then a failure leaves it
    // untouched.
    QFile::remove(file);
    return *moved;
}

} // namespace ArtistServiceRequests
