/*
 * Checks a queue that runs work one piece at a time on a thread of its own. sync blocks the caller
 * and hands back the result or the exception, while async returns a future.
 */
#include "base/SerialQueue.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(SerialQueueTest, RunsWorkOnItsOwnThreadAndReturnsTheResult)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    EXPECT_EQ(queue.label(), QStringLiteral("test.queue"));
    EXPECT_FALSE(queue.isCurrent());
    QThread* caller = QThread::currentThread();
    const auto [thread, onQueue] = queue.sync([&] { return std::pair{QThread::currentThread(), queue.isCurrent()}; });
    EXPECT_NE(thread, caller);
    EXPECT_TRUE(onQueue);
    // The same thread serves later work.
    EXPECT_EQ(queue.sync([] { return QThread::currentThread(); }), thread);
}

TEST(SerialQueueTest, PassesExceptionsToTheCaller)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("failed"); }), std::runtime_error);
    // The queue still serves work after a job has thrown.
    EXPECT_EQ(queue.sync([] { return 7; }), 7);
}

TEST(SerialQueueTest, RefusesToWaitForItself)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    bool refused = false;
    queue.sync([&] {
        try {
            // The inner call would wait for a job that cannot start until the outer one ends, so
            // the queue throws logic_error instead of hanging. It is caught here, inside the outer
            // job, which then ends normally.
            queue.sync([] {});
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    EXPECT_TRUE(refused);
}

TEST(SerialQueueTest, ServesSeveralCallersOneAtATime)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    std::atomic<int> running = 0, mostAtOnce = 0, total = 0;
    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([&] {
            for (int j = 0; j < 50; ++j)
                queue.sync([&] {
                    // A job that overlapped another would see 2 or more here, which mostAtOnce
                    // would keep.
                    const int now = ++running;
                    mostAtOnce = std::max(mostAtOnce.load(), now);
                    ++total;
                    --running;
                });
        });
    for (auto& caller : callers)
        caller.join();
    // 8 callers with 50 jobs each make 400, so no job was lost or run twice.
    EXPECT_EQ(total, 400);
    EXPECT_EQ(mostAtOnce, 1);
}

TEST(SerialQueueTest, AsyncWorkRunsOnTheQueueInOrder)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    std::vector<int> order;
    QFuture<void> first = queue.async([&] { order.push_back(1); });
    QFuture<bool> second = queue.async([&] {
        order.push_back(2);
        return queue.isCurrent();
    });
    // Both futures are waited for before order is read, because the jobs write to it from the
    // queue's thread.
    EXPECT_TRUE(second.result());
    first.waitForFinished();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.isCurrent());
}
