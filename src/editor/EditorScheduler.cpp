/*
 * Implements delayed work with single-shot QTimers: the scheduler hands out a handle that starts
 * its timer when built and cancels it when stopped or destroyed. The timer is a child of the
 * context, so it dies with it.
 */
#include "editor/EditorScheduler.h"

#include <QPointer>
#include <QTimer>

namespace {

class TimerWork final : public EditorScheduledWork {
public:
    TimerWork(std::chrono::milliseconds delay, QObject* context, std::function<void()> work)
        : m_timer(new QTimer(context))
    {
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [timer = m_timer, work = std::move(work)] {
            // Deletion is deferred, so the timer and this closure outlive `work()`, even if that
            // destroys the handle.
            timer->deleteLater();
            work();
        });
        m_timer->start(delay);
    }
    ~TimerWork() override { stop(); }

    void stop() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
        m_timer = nullptr;
    }

private:
    // Becomes null once the timer is deleted, so a late `stop` does nothing.
    QPointer<QTimer> m_timer;
};

class TimerScheduler final : public EditorScheduler {
public:
    std::unique_ptr<EditorScheduledWork> after(std::chrono::milliseconds delay, QObject* context,
                                               std::function<void()> work) override
    {
        return std::make_unique<TimerWork>(delay, context, std::move(work));
    }
};

} // namespace

EditorScheduler& EditorScheduler::timers()
{
    static TimerScheduler scheduler;
    return scheduler;
}
