#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// A named serial queue: one worker thread that runs submitted work one item at a time in arrival
// order. sync() waits for its work to finish and passes its result or exception to the caller.
class SerialQueue {
public:
    explicit SerialQueue(const QString& label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }
    // Whether the calling code runs on this queue.
    bool isCurrent() const;

    // Runs `work` on the queue and waits for it. Refused with std::logic_error when called from
    // the queue itself, which would wait for itself.
    template <typename F>
    auto sync(F&& work) -> std::invoke_result_t<F&>
    {
        using Result = std::invoke_result_t<F&>;
        if constexpr (std::is_void_v<Result>) {
            run([&work] { work(); });
        } else {
            std::optional<Result> result;
            run([&work, &result] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // Runs `work` on the queue after the work submitted before it, without waiting; the future
    // gives its result. `work` must not throw.
    template <typename F>
    auto async(F work) -> QFuture<std::invoke_result_t<F&>>
    {
        using Result = std::invoke_result_t<F&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        m_pool.start([this, promise, work = std::move(work)]() mutable {
            {
                const Scope scope(this);
                if constexpr (std::is_void_v<Result>)
                    work();
                else
                    promise->addResult(work());
            }
            promise->finish();
        });
        return future;
    }

private:
    // Marks the calling thread as running this queue's work while it lives.
    struct Scope {
        explicit Scope(const SerialQueue* queue);
        ~Scope();
    };

    void run(const std::function<void()>& work);

    QString m_label;
    QThreadPool m_pool;
};
