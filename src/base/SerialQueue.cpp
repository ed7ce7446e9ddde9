/*
 * Runs work on a pool limited to one thread, which gives the serial order. A per-thread pointer
 * names the queue being served, and the blocking path checks it to refuse a wait that could never
 * end.
 */
#include "SerialQueue.h"

#include <future>
#include <stdexcept>

namespace {

thread_local const SerialQueue* currentQueue = nullptr;

} // namespace

SerialQueue::Scope::Scope(const SerialQueue* queue) { currentQueue = queue; }
SerialQueue::Scope::~Scope() { currentQueue = nullptr; }

SerialQueue::SerialQueue(const QString& label) : m_label(label)
{
    m_pool.setObjectName(label);
    m_pool.setMaxThreadCount(1);
    // The thread stays for the queue's life rather than ending after an idle spell.
    m_pool.setExpiryTimeout(-1);
}

SerialQueue::~SerialQueue()
{
    // Submitted tasks hold a pointer to this queue, so they must finish before its members go.
    m_pool.waitForDone();
}

bool SerialQueue::isCurrent() const
{
    return currentQueue == this;
}

void SerialQueue::run(const std::function<void()>& work)
{
    if (isCurrent())
        throw std::logic_error("A serial queue cannot wait for work on itself: " + m_label.toStdString());
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    // Capturing locals by reference works only because this call blocks below until the task has
    // reported.
    m_pool.start([this, &work, &finished] {
        currentQueue = this;
        try {
            work();
            currentQueue = nullptr;
            finished.set_value();
        } catch (...) {
            currentQueue = nullptr;
            finished.set_exception(std::current_exception());
        }
    });
    // Rethrows on the calling thread whatever the work threw.
    done.get();
}
