#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

// Blocking work moved to the global thread pool from a coroutine on the GUI thread; the awaiting
// coroutine resumes on its own thread. Users link Qt6::Concurrent.
namespace BackgroundWork {

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

// Starts `work`; the future's outcome holds its value or its exception. Awaiting the future
// never throws, so a coroutine can check the outcome itself.
template <typename T, typename Work>
QFuture<Outcome<T>> start(Work work)
{
    return QtConcurrent::run([work = std::move(work)] {
        Outcome<T> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
}

// `work`'s value; its exception is rethrown.
template <typename T, typename Work>
QCoro::Task<T> run(Work work)
{
    const QFuture<Outcome<T>> future = start<T>(std::move(work));
    Outcome<T> outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

} // namespace BackgroundWork
