#pragma once

#include <QFuture>
#include <QPromise>

#include <memory>

// Holds the coroutines that await wait() until open() lets every one of them go on, on a later
// turn of the event loop; those that await after open() are held again.
class FutureGate {
public:
    QFuture<void> wait() const { return m_promise->future(); }
    void open()
    {
        m_promise->finish();
        m_promise = started();
    }

private:
    static std::shared_ptr<QPromise<void>> started()
    {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        return promise;
    }

    std::shared_ptr<QPromise<void>> m_promise = started();
};
