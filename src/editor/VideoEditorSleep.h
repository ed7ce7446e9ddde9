#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

// A pause on the GUI thread's event loop that a stop request ends early.
class VideoEditorSleep {
public:
    virtual ~VideoEditorSleep() = default;

    // Resumes after `seconds`; throws CancellationError when a stop was or is requested.
    virtual QCoro::Task<> sleep(double seconds, std::stop_token stop) = 0;

    // A QTimer.
    static std::shared_ptr<VideoEditorSleep> system();
};
