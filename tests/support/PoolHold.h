#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

// Keeps every thread of the shared pool busy while it lives, so work a call starts there cannot
// finish inside that call (an awaited future that is already done resumes at once). Painting uses
// the same pool: nothing may repaint while it lives, so buttons are clicked with click(), which
// does not repaint as a mouse press does.
class PoolHold {
public:
    PoolHold() : m_count(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int index = 0; index < m_count; ++index)
            QThreadPool::globalInstance()->start([gate = m_gate] { gate->acquire(); });
    }
    ~PoolHold() { m_gate->release(m_count); }
    PoolHold(const PoolHold&) = delete;
    PoolHold& operator=(const PoolHold&) = delete;

private:
    int m_count;
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
};
