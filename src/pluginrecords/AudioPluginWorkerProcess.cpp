/*
 * Carries one request to a separate worker process and back through files in a private folder. The
 * request goes in as a file, the worker's two paths are its arguments, and the answer, the error
 * text and the progress are read back before the folder goes. Between start and end a polling loop
 * compares the process with the stop token and a deadline, and stopWorker ends a worker that
 * outlasts them. The guard objects rely on reverse destruction order: worker first, folder last.
 */
#include "AudioPluginWorkerProcess.h"

#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginWorkerProgram.h"

#include "base/AppPaths.h"
#include "base/AtomicFile.h"
#include "base/ScopeExit.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <sys/resource.h>

#include <algorithm>

namespace AudioPluginWorkerProcess {

namespace {

// Waiting for a killed worker to be reaped; SIGKILL cannot be ignored, so this is short.
constexpr int reapMilliseconds = 5000;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

bool isRunning(const QProcess& process)
{
    return process.state() != QProcess::NotRunning;
}

// Terminate, give the worker ten short waits, then kill it. QProcess signals only its own child
// that it has not reaped yet, so no other process can ever receive these signals.
void stopWorker(QProcess& process)
{
    if (!isRunning(process))
        return;
    process.terminate();
    // Up to 10 waits of 20 ms give the worker about 200 ms to end by itself. waitForFinished
    // returns early when it does, and it also updates the state that isRunning reads.
    for (int i = 0; i < stopWaits && isRunning(process); ++i)
        process.waitForFinished(int(stopWaitInterval.count()));
    if (isRunning(process)) {
        process.kill();
        process.waitForFinished(reapMilliseconds);
    }
}

// Stops a worker that is still running when the run ends for any reason.
class WorkerStop {
public:
    explicit WorkerStop(QProcess& process) : m_process(process) {}
    // Does nothing after a normal end, since stopWorker returns at once for a process that is not
    // running. It matters when an exception leaves the polling loop.
    ~WorkerStop() { stopWorker(m_process); }
    WorkerStop(const WorkerStop&) = delete;
    WorkerStop& operator=(const WorkerStop&) = delete;

private:
    QProcess& m_process;
};

void createEmptyFile(const QString& path)
{
    QFile file(path);
    // NewOnly turns an existing file into an error instead of emptying it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be created (%2).")
                                  .arg(QFileInfo(path).fileName(), file.errorString()));
}

// An unreadable or absent file gives the same empty bytes as an empty one, which suits the
// optional outputs read after a run.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::chrono::steady_clock::time_point deadlineFrom(std::chrono::steady_clock::time_point start, double seconds)
{
    // The limit is held as fractional seconds, so it is cast to the clock's own ticks: 1.5 becomes
    // 1500 ms. A negative limit gives a deadline that has already come.
    return start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(std::max(seconds, 0.0)));
}

} // namespace

Run run(const QString& program, const QByteArray& request, const Limits& limits, std::stop_token stop)
{
    const QString folder = AudioPluginWorkerProgram::createExchangeFolder(AppPaths::temporary(), QUuid::createUuid());
    // Declared before the process and its guard, so it runs after both: a worker still writing is
    // stopped before its folder is deleted.
    const ScopeExit folderRemoval([&folder] { QDir(folder).removeRecursively(); });
    const QDir exchange(folder);
    const QString requestPath = exchange.filePath(AudioPluginExchange::requestFileName);
    const QString resultPath = exchange.filePath(AudioPluginExchange::resultFileName);
    const QString errorPath = exchange.filePath(AudioPluginExchange::errorFileName);
    const QString progressPath = limits.progressFileName.isEmpty() ? QString() : exchange.filePath(limits.progressFileName);
    AtomicFile::write(requestPath, request);
    createEmptyFile(errorPath);

    QProcess process;
    process.setProgram(program);
    process.setArguments({requestPath, resultPath});
    process.setStandardErrorFile(errorPath, QIODevice::Append);
    // Neither output stream is a pipe, so the worker cannot block on a full one while the loop
    // below only polls.
    process.setStandardOutputFile(QProcess::nullDevice());
    if (limits.dataBytes && !sanitized) {
        // Worked out before the fork and captured by value, which leaves the child nothing but the
        // system call. A negative limit becomes 0.
        const rlim_t bytes = rlim_t(std::max<qint64>(*limits.dataBytes, 0));
        // Runs in the child between fork and exec: setrlimit is safe there.
        process.setChildProcessModifier([bytes] {
            // The soft and hard limits are equal, so an unprivileged worker cannot raise its own
            // limit again.
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_DATA, &limit);
        });
    }

    // Starts as Ending::stopped, so a stop requested before the start can return it unchanged.
    Run run;
    if (stop.stop_requested())
        return run;
    process.start();
    // Waits without a time limit of its own; the deadline is set only afterwards, so starting up
    // does not use the worker's time.
    if (!process.waitForStarted(-1))
        throw UserFacingError(
            QStringLiteral("The audio plug-in worker could not be started (%1).").arg(process.errorString()));
    const WorkerStop workerStop(process);

    // A progress file that does not exist yet has size 0, so its absence does not count as
    // progress.
    qint64 progressed = 0;
    auto deadline = deadlineFrom(std::chrono::steady_clock::now(), limits.seconds);
    std::optional<Ending> cut;
    while (isRunning(process)) {
        if (!progressPath.isEmpty()) {
            // Each change of size restarts the full limit. With 30 seconds, a file that grows at
            // second 20 moves the deadline to second 50.
            if (const qint64 size = QFileInfo(progressPath).size(); size != progressed) {
                progressed = size;
                deadline = deadlineFrom(std::chrono::steady_clock::now(), limits.seconds);
            }
        }
        // The stop is looked at first, so a run that is both stopped and out of time ends as
        // stopped.
        if (stop.stop_requested())
            cut = Ending::stopped;
        else if (std::chrono::steady_clock::now() >= deadline)
            cut = Ending::timedOut;
        if (cut) {
            stopWorker(process);
            break;
        }
        // Sleeps for at most 25 ms but wakes as soon as the worker ends, so short jobs are not
        // held up by the polling.
        process.waitForFinished(int(pollInterval.count()));
    }

    // The cut is looked at before the exit status: a worker ended by stopWorker would otherwise
    // count as crashed, or as succeeded if it exits cleanly on the terminate signal.
    if (cut) {
        run.ending = *cut;
    } else if (process.exitStatus() != QProcess::NormalExit) {
        run.ending = Ending::crashed;
    } else {
        // Set only on a normal exit. In the other endings it stays 0, so the ending has to be read
        // before the code.
        run.exitCode = process.exitCode();
        run.ending = run.exitCode == AudioPluginExchange::successStatus ? Ending::succeeded : Ending::failed;
    }
    // A result left by a worker that failed or was cut off is never read, as it may be incomplete.
    // An empty result file gives empty bytes, not a missing result.
    if (run.ending == Ending::succeeded) {
        QFile result(resultPath);
        if (result.open(QIODevice::ReadOnly))
            run.result = result.readAll();
        else
            run.resultProblem = result.errorString();
    }
    // Read on every ending that reaches this point, so a failed or timed-out run still carries its
    // messages. It must happen before the return, which removes the folder.
    run.errorText = QString::fromUtf8(readAll(errorPath));
    if (!progressPath.isEmpty())
        run.progress = readAll(progressPath);
    return run;
}

} // namespace AudioPluginWorkerProcess
