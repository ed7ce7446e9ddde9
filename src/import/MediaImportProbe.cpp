/*
 * Races a media read against a time-out and a stop request and gives the awaiting coroutine the
 * first answer. inspect() makes a shared Job and suspends on a Decision, which starts a detached
 * watchdog thread and a read on the thread pool. The read, the watchdog and the stop callback all
 * report through finish(), which stores the first answer, wakes the watchdog and queues the
 * resumption on the caller's thread. The Job's lock guards answer and resumption, while the Alarm
 * has its own because the watchdog can outlive the Job.
 */
#include "MediaImportProbe.h"

#include "MediaImportError.h"
#include "base/Cancellation.h"
#include "platform/media/MediaStreamLimits.h"

#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace MediaImportProbe {
namespace {

using Answer = std::variant<MediaImportInfo, std::exception_ptr>;

// Wakes the watchdog early once the job is decided, so that it does not outlive the probe by long.
struct Alarm {
    std::mutex lock;
    std::condition_variable wake;
    // Set under the lock before the notification, so a watchdog that begins to wait later still
    // sees it.
    bool decided = false;
};

// One probe in flight. The first answer wins; the waiting caller is resumed once, outside the lock.
class Job {
public:
    Job(QString path, bool video, double timeout)
        : path(std::move(path)), video(video), timeout(timeout), alarm(std::make_shared<Alarm>())
    {
    }

    const QString path;
    const bool video;
    const double timeout;
    // Atomic because the watchdog or the stopping thread raises it while the loader may be reading
    // it on a pool thread.
    std::atomic<bool> stopLoading = false;
    // Shared apart from the Job, so the watchdog can sleep on it without keeping the Job alive.
    const std::shared_ptr<Alarm> alarm;

    QString fileName() const { return QFileInfo(path).fileName(); }

    void finish(Answer answer)
    {
        std::function<void()> resume;
        {
            std::lock_guard guard(m_lock);
            // A late answer, such as a read that ends after the time-out, is dropped here.
            if (m_result)
                return;
            m_result = std::move(answer);
            resume = std::exchange(m_completion, {});
        }
        {
            std::lock_guard guard(alarm->lock);
            alarm->decided = true;
        }
        alarm->wake.notify_all();
        if (resume)
            resume();
    }

    void fail(const QString& message) { finish(std::make_exception_ptr(MediaImportError(message))); }

    // Stores the resumption unless an answer is already there; false when it is.
    bool wait(std::function<void()> resume)
    {
        // Test and store share one lock with finish(); otherwise an answer could slip in between
        // them and the caller would never be woken.
        std::lock_guard guard(m_lock);
        if (m_result)
            return false;
        m_completion = std::move(resume);
        return true;
    }

    Answer result() const
    {
        std::lock_guard guard(m_lock);
        // Needs a stored answer: await_resume() gets here only after finish() has resumed the
        // caller or wait() has found an answer.
        return *m_result;
    }

private:
    mutable std::mutex m_lock;
    std::function<void()> m_completion;
    std::optional<Answer> m_result;
};

// Runs on a pool thread and turns exceptions into an answer too, so a failed read still wakes the
// waiting coroutine.
void load(const std::shared_ptr<Job>& job, const Loader& loader)
{
    try {
        const MediaAssetInfo asset = loader(job->path, job->stopLoading);
        const QString kind = job->video ? QStringLiteral("video") : QStringLiteral("audio");
        // Sound of a channel count the readers refuse is no readable track.
        QList<MediaTrackInfo> sound = asset.audioTracks();
        sound.removeIf([](const MediaTrackInfo& track) {
            return !MediaStreamLimits::soundAllowed(track.sampleRate, track.channels);
        });
        // Video needs a picture track and may be silent; audio needs at least one sound track that
        // passed the limits.
        if (job->video ? asset.videoTracks().isEmpty() : sound.isEmpty())
            return job->fail(job->fileName() + QStringLiteral(" has no readable ") + kind + QStringLiteral(" track."));
        const double duration = asset.duration;
        // The negated comparison also catches NaN, which is not greater than 0; infinity is left
        // to the second test.
        if (!(duration > 0) || !std::isfinite(duration))
            return job->fail(job->fileName() + QStringLiteral(" has no playable duration."));
        job->finish(MediaImportInfo{duration, job->video ? !sound.isEmpty() : true});
    } catch (...) {
        job->finish(std::current_exception());
    }
}

void watch(const std::weak_ptr<Job>& weak, std::shared_ptr<Alarm> alarm, double timeout)
{
    // A timeout of 0 or below becomes 0.01 seconds.
    const auto delay = std::chrono::duration<double>(std::max(timeout, 0.01));
    std::thread([weak, alarm = std::move(alarm), delay] {
        {
            std::unique_lock guard(alarm->lock);
            // The predicate handles spurious wake-ups and a decision made before the wait began;
            // true means there is nothing left to time out.
            if (alarm->wake.wait_for(guard, delay, [&] { return alarm->decided; }))
                return;
        }
        // If the Job is already gone, nobody waits for an answer. If one arrives at this very
        // moment, finish() ignores the time-out.
        if (const std::shared_ptr<Job> job = weak.lock()) {
            job->stopLoading = true;
            job->fail(QStringLiteral("Reading ") + job->fileName() +
                      QStringLiteral(" timed out. Check that the drive is connected and the file has finished "
                                     "downloading, then try again."));
        }
    }).detach();
}

// Suspends the caller until the job is decided, then resumes it through the caller's event loop.
// Watchdog and loading start only once the caller waits; a job decided before starts nothing.
struct Decision {
    std::shared_ptr<Job> job;
    QObject* context;
    Loader loader;

    bool await_ready() const noexcept { return false; }
    // Returning false resumes the caller at once, which happens when the Job was decided before
    // the wait.
    bool await_suspend(std::coroutine_handle<> handle)
    {
        QPointer<QObject> target(context);
        const bool waiting = job->wait([target, handle] {
            // The context lives in the coroutine frame, so a null target means the frame is gone
            // and its handle must not be resumed. The second test covers the time the call spends
            // in the queue.
            if (target)
                QMetaObject::invokeMethod(
                    target.data(), [target, handle] { if (target) handle.resume(); }, Qt::QueuedConnection);
        });
        if (waiting) {
            // The resumption is queued to this same thread, so the frame holding this Decision
            // stays in place while both starts read its members.
            watch(job, job->alarm, job->timeout);
            QThreadPool::globalInstance()->start([job = job, loader = std::move(loader)] { load(job, loader); });
        }
        return waiting;
    }
    Answer await_resume() const { return job->result(); }
};

} // namespace

Loader mediaLoader()
{
    return [](const QString& path, const std::atomic<bool>& stop) { return MediaAsset::probe(path, &stop); };
}

QCoro::Task<MediaImportInfo> inspect(QUrl url, bool video, double timeout, std::stop_token stop, Loader loader)
{
    const auto job = std::make_shared<Job>(url.toLocalFile(), video, timeout);
    // With a stop already requested, the callback runs inside this constructor; the Job is then
    // decided before the await and no read starts.
    const std::stop_callback onStop(stop, [job] {
        job->stopLoading = true;
        job->finish(std::make_exception_ptr(CancellationError()));
    });
    QObject context;
    Decision decision{job, &context, std::move(loader)};
    Answer answer = co_await decision;
    if (const auto* info = std::get_if<MediaImportInfo>(&answer))
        co_return *info;
    std::rethrow_exception(std::get<std::exception_ptr>(answer));
}

} // namespace MediaImportProbe
