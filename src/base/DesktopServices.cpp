/*
 * Plays the desktop for its callers: a request is recorded first, then its coroutine suspends,
 * either on a zero timer or as a raw handle in one of two lists. answerHeld() resumes the first
 * list, and the destructor resumes whatever is left in both.
 */
#include "DesktopServices.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <utility>

// Suspends the request in one of the fake's lists, or on a zero timer when it answers now.
struct FakeDesktopServices::Hold {
    QList<std::coroutine_handle<>>* list = nullptr;

    bool await_ready() const noexcept { return list == nullptr; }
    void await_suspend(std::coroutine_handle<> waiting) const { list->append(waiting); }
    void await_resume() const noexcept {}
};

FakeDesktopServices::Hold FakeDesktopServices::holdIfAsked()
{
    switch (m_answering) {
    case Answering::now:
        return {};
    case Answering::later:
        return {&m_held};
    case Answering::never:
        return {&m_neverAnswered};
    }
    return {};
}

FakeDesktopServices::~FakeDesktopServices()
{
    // Held requests finish now with their answers, so no waiting frame is left behind.
    const QList<std::coroutine_handle<>> waiting = m_held + m_neverAnswered;
    // Emptied before resuming, because a resumed coroutine can run its awaiting caller at once,
    // and that caller must not find these handles again.
    m_held.clear();
    m_neverAnswered.clear();
    for (std::coroutine_handle<> each : waiting)
        each.resume();
}

void FakeDesktopServices::answerHeld()
{
    // A request made by a resumed caller lands in the emptied m_held and waits for the next call.
    const QList<std::coroutine_handle<>> waiting = std::exchange(m_held, {});
    for (std::coroutine_handle<> each : waiting)
        each.resume();
}

QCoro::Task<std::optional<QString>> FakeDesktopServices::openUrl(QUrl location)
{
    m_opened.append(location);
    std::optional<QString> failure;
    // The answer is fixed before the wait, so a later failOpening() does not change a held
    // request; of several sentences for one location the last added wins.
    for (const auto& [failing, sentence] : std::as_const(m_failures)) {
        if (failing == location)
            failure = sentence;
    }
    const Hold hold = holdIfAsked();
    if (hold.list)
        co_await hold;
    else
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return failure;
}

QCoro::Task<> FakeDesktopServices::revealFiles(QList<QUrl> files)
{
    m_revealed.append(files);
    const Hold hold = holdIfAsked();
    if (hold.list)
        co_await hold;
    else
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}
