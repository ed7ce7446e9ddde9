#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <functional>

// Runs the event loop until `done` holds, so queued work and replies from other threads arrive;
// false after `limitSeconds` (only there to end a hang).
inline bool waitUntil(const std::function<bool()>& done, double limitSeconds = 20)
{
    const QDeadlineTimer deadline(qint64(std::lround(limitSeconds * 1000)));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
