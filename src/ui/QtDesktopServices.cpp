/*
 * Opens addresses with the desktop's handlers and shows files in the file manager, both as
 * coroutines. openUrl yields a message for the user on failure and nothing on success; revealFiles
 * reports no outcome and falls back to opening folders.
 */
#include "QtDesktopServices.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSet>

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

QtDesktopServices::QtDesktopServices(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

std::optional<QString> QtDesktopServices::refusal(const QUrl& location)
{
    // A bare “notes.txt” has no scheme and is refused here.
    if (!location.isValid() || location.isEmpty() || location.scheme().isEmpty())
        return QStringLiteral("The address is not valid.");
    if (location.isLocalFile()) {
        const QFileInfo file(location.toLocalFile());
        if (!file.exists())
            return QStringLiteral("The file “%1” could not be opened because it does not exist.").arg(file.fileName());
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> QtDesktopServices::openUrl(QUrl location)
{
    std::optional<QString> failure = refusal(location);
    if (!failure && !QDesktopServices::openUrl(location)) {
        const QString shown = location.isLocalFile() ? QFileInfo(location.toLocalFile()).fileName()
                                                     : location.toDisplayString();
        failure = QStringLiteral("No application could open “%1”.").arg(shown);
    }
    // The answer always comes on a later turn, as the desktop's would.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return failure;
}

// The list is taken by value because it is read again after the wait, when the caller's own list
// may be gone.
QCoro::Task<> QtDesktopServices::revealFiles(QList<QUrl> files)
{
    QStringList uris;
    for (const QUrl& file : std::as_const(files)) {
        // The file manager expects percent-encoded URIs, so a space travels as %20. Addresses that
        // are not local are dropped.
        if (file.isLocalFile())
            uris.append(QString::fromUtf8(file.toEncoded()));
    }
    if (uris.isEmpty())
        co_return;

    if (m_bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes the list of URIs and a startup id; both must be sent to match its
        // signature.
        call << uris << QString();
        const QDBusMessage reply = co_await m_bus.asyncCall(call);
        // An error reply, for instance when no such service exists, falls through to the folders.
        if (reply.type() == QDBusMessage::ReplyMessage)
            co_return;
    }

    // No file manager answered: open each folder once.
    QSet<QString> opened;
    for (const QUrl& file : std::as_const(files)) {
        if (!file.isLocalFile())
            continue;
        // /a/x, /a/y and /b/z open /a and /b, once each.
        const QString folder = QFileInfo(file.toLocalFile()).absolutePath();
        if (!opened.contains(folder)) {
            opened.insert(folder);
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        }
    }
}
