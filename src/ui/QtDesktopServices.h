#pragma once

#include "base/DesktopServices.h"

#include <QDBusConnection>

// The desktop's handlers through QDesktopServices; files are shown through the file manager's
// D-Bus interface (org.freedesktop.FileManager1), else by opening their folders.
class QtDesktopServices final : public DesktopServices {
public:
    // The bus the file manager is asked on.
    explicit QtDesktopServices(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<std::optional<QString>> openUrl(QUrl location) override;
    QCoro::Task<> revealFiles(QList<QUrl> files) override;

    // Why the location cannot be opened before any handler is asked: not a valid address, or a
    // local file that does not exist. Nothing when it may be opened.
    static std::optional<QString> refusal(const QUrl& location);

private:
    QDBusConnection m_bus;
};
