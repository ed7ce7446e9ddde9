#pragma once

#include "session/ArtistSessionBrowser.h"
#include "session/ArtistServiceError.h"

#include "base/Cancellation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <qcoro/qcorotask.h>

// A web view without the web engine: records the pages opened and holds the cookies it is given.
class FakeSessionBrowser final : public ArtistSessionBrowser {
public:
    void open(const QString& path) override { opened.append(path); }
    void setSessionChangeHandler(std::function<void()> handler) override { m_handler = std::move(handler); }
    // A copy: co_return moves from what it is given.
    QCoro::Task<QList<QNetworkCookie>> cookies() override { co_return QList<QNetworkCookie>(jar); }
    QCoro::Task<> removeAllWebsiteData() override
    {
        ++removals;
        jar.clear();
        change();
        co_return;
    }

    // The store reports a change, as a cookie write does.
    void change()
    {
        if (m_handler)
            m_handler();
    }
    static QNetworkCookie cookie(const QByteArray& name, const QByteArray& value, const QString& domain,
                                 const QString& path = QStringLiteral("/"))
    {
        QNetworkCookie made(name, value);
        made.setDomain(domain);
        made.setPath(path);
        return made;
    }

    QStringList opened;
    QList<QNetworkCookie> jar;
    int removals = 0;

private:
    std::function<void()> m_handler;
};

// How a task ended: its value, or the sentence and kind of its failure.
template <typename T>
struct Outcome {
    std::optional<T> value;
    QString failure;
    std::optional<ArtistServiceError::Code> code;
    bool cancelled = false;
};

template <typename T>
QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await task;
    } catch (const ArtistServiceError& error) {
        outcome.failure = error.message();
        outcome.code = error.code();
    } catch (const CancellationError& error) {
        outcome.failure = error.message();
        outcome.cancelled = true;
    } catch (const UserFacingError& error) {
        outcome.failure = error.message();
    }
    co_return outcome;
}

template <typename T>
Outcome<T> finish(QCoro::Task<T> task)
{
    return QCoro::waitFor(outcomeOf(std::move(task)));
}

// Turns the event loop, within 20 s, until the condition holds.
inline bool turnUntil(const std::function<bool()>& condition, int limitMs = 20000)
{
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}
