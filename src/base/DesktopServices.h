#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

// Opening links and files with the desktop's handlers and showing files in the file manager;
// replaceable in tests. Used on the GUI thread.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens the location with the desktop's default handler. Answers on a later turn of the event
    // loop: nothing when it was opened, else one sentence saying why not.
    virtual QCoro::Task<std::optional<QString>> openUrl(QUrl location) = 0;

    // Shows the local files selected in a file manager window. Finishes once the file manager
    // was asked; showing files cannot fail visibly.
    virtual QCoro::Task<> revealFiles(QList<QUrl> files) = 0;
};

// Records what it is asked and opens nothing; answers on a later turn, like the desktop.
class FakeDesktopServices final : public DesktopServices {
public:
    QCoro::Task<std::optional<QString>> openUrl(QUrl location) override;
    QCoro::Task<> revealFiles(QList<QUrl> files) override;

    const QList<QUrl>& opened() const { return m_opened; }
    const QList<QList<QUrl>>& revealed() const { return m_revealed; }

    // Opening this location answers the sentence from now on.
    void failOpening(const QUrl& location, const QString& sentence) { m_failures.append({location, sentence}); }

private:
    QList<QUrl> m_opened;
    QList<QList<QUrl>> m_revealed;
    QList<QPair<QUrl, QString>> m_failures;
};
