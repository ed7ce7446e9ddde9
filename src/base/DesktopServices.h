#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <coroutine>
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

// Records what it is asked and opens nothing; answers on a later turn, like the desktop, or holds
// its answers until released, or never gives them.
class FakeDesktopServices final : public DesktopServices {
public:
    enum class Answering {
        now,   // on the next turn of the event loop
        later, // when answerHeld() is called
        never, // not while the fake lives; held requests finish as it goes
    };

    FakeDesktopServices() = default;
    FakeDesktopServices(const FakeDesktopServices&) = delete;
    FakeDesktopServices& operator=(const FakeDesktopServices&) = delete;
    ~FakeDesktopServices() override;

    QCoro::Task<std::optional<QString>> openUrl(QUrl location) override;
    QCoro::Task<> revealFiles(QList<QUrl> files) override;

    const QList<QUrl>& opened() const { return m_opened; }
    const QList<QList<QUrl>>& revealed() const { return m_revealed; }

    // Opening this location answers the sentence from now on.
    void failOpening(const QUrl& location, const QString& sentence) { m_failures.append({location, sentence}); }

    // How requests made from now on are answered.
    void setAnswering(Answering answering) { m_answering = answering; }
    // Gives the answers held back under `later`, in the order they were asked; they arrive inside
    // this call.
    void answerHeld();
    qsizetype heldRequests() const { return m_held.size(); }

private:
    struct Hold;
    Hold holdIfAsked();

    Answering m_answering = Answering::now;
    QList<std::coroutine_handle<>> m_held;
    QList<std::coroutine_handle<>> m_neverAnswered;
    QList<QUrl> m_opened;
    QList<QList<QUrl>> m_revealed;
    QList<QPair<QUrl, QString>> m_failures;
};
