#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>
#include <utility>

// A running GUI-thread task and its stop switch. Cancelling only requests the stop; the task checks
// it after each of its waits. Copies share one task.
class VideoEditorTask {
public:
    // Starts `body(stop)` at once; it runs until its first wait.
    template <typename Body>
    static VideoEditorTask start(Body&& body)
    {
        VideoEditorTask handle;
        handle.m_task = std::make_shared<QCoro::Task<>>(std::forward<Body>(body)(handle.m_stop.get_token()));
        return handle;
    }

    void cancel() { m_stop.request_stop(); }
    bool cancelled() const { return m_stop.stop_requested(); }

private:
    std::stop_source m_stop;
    std::shared_ptr<QCoro::Task<>> m_task;
};
