/*
 * Suspends a coroutine on a single-shot QTimer and turns a stop request into an early wake-up
 * followed by CancellationError.
 */
#include "VideoEditorSleep.h"

#include "base/Cancellation.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <cmath>

namespace {

class TimerSleep final : public VideoEditorSleep {
public:
    QCoro::Task<> sleep(double seconds, std::stop_token stop) override
    {
        Cancellation::check(stop);
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(std::max(0, int(std::lround(seconds * 1000))));
        {
            // A stop fires the timer on the next turn of the event loop.
            std::stop_callback wake(stop, [&timer] {
                // A stop callback runs on whichever thread requests the stop, while a QTimer may
                // only be started on its own thread, so the restart is queued.
                QMetaObject::invokeMethod(&timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
            });
            co_await timer;
        }
        Cancellation::check(stop);
    }
};

} // namespace

std::shared_ptr<VideoEditorSleep> VideoEditorSleep::system()
{
    return std::make_shared<TimerSleep>();
}
