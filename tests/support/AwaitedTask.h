#pragma once

#include "base/UserFacingError.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace TestTasks {

// The awaited value of a task, or the sentence of the UserFacingError it threw.
template <typename T>
struct Awaited {
    std::optional<T> value;
    QString failure;
};

template <typename T>
QCoro::Task<Awaited<T>> capture(QCoro::Task<T> task)
{
    Awaited<T> result;
    try {
        result.value = co_await task;
    } catch (const UserFacingError& error) {
        result.failure = error.message();
    }
    co_return result;
}

// Runs the task to its end on a local event loop.
template <typename T>
Awaited<T> await(QCoro::Task<T> task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

} // namespace TestTasks
