/*
 * Runs a trial decode on the global thread pool and resumes the awaiting coroutine with the
 * outcome, carrying a stop back as a result value that the coroutine turns into an exception.
 */
#include "graphics/MediaImportPicture.h"

#include "graphics/GraphicRenderer.h"

#include "base/Cancellation.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace MediaImportPicture {
namespace {
enum class Check { stopped, unreadable, readable };
} // namespace

QCoro::Task<bool> readable(QUrl url, std::stop_token stop)
{
    // Made outside the co_await expression: g++ 12 destroys temporaries of that expression twice.
    QFuture<Check> checking = QtConcurrent::run(QThreadPool::globalInstance(), [url, stop] {
        // The stop is looked at once, when the worker starts; a request that arrives during the
        // decode does not interrupt it.
        if (stop.stop_requested())
            return Check::stopped;
        return GraphicRenderer::image(url, 100, false) ? Check::readable : Check::unreadable;
    });
    const Check result = co_await checking;
    if (result == Check::stopped)
        throw CancellationError();
    co_return result == Check::readable;
}

} // namespace MediaImportPicture
