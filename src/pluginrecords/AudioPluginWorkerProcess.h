#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>

// One run of the worker program, as every caller starts and watches it: a new private exchange
// folder in the temporary directory with the request file, the program started with the request's
// and the result's paths, its standard error kept in the exchange's error file, and a wait that
// ends when the worker ends, its time is up or a stop is requested. A worker still running then
// is stopped, and the folder is removed on every outcome. The plug-in jobs (AudioPluginHost) and
// the reading of plug-in descriptions (Lv2DescriptionJob) both run through it.
namespace AudioPluginWorkerProcess {

inline constexpr std::chrono::milliseconds pollInterval{25};
// Stopping a worker: terminate, then up to this many waits before it is killed.
inline constexpr int stopWaits = 10;
inline constexpr std::chrono::milliseconds stopWaitInterval{20};

struct Limits {
    double seconds = 0; // the time the worker may take; a negative one counts as 0
    // A file in the exchange folder that the worker appends to as it goes on. When set, the time
    // limit starts again whenever the file grows: it bounds each step the worker reports there
    // rather than the whole run.
    QString progressFileName;
    // The most data the worker may map (RLIMIT_DATA), so that an input asking for any amount of
    // memory ends the worker instead of taking the computer's. Not applied to sanitized builds,
    // which map their shadow memory as data.
    std::optional<qint64> dataBytes;
};

enum class Ending {
    succeeded, // exited with the success status
    failed,    // exited with another status
    crashed,   // ended by a signal
    timedOut,  // stopped when its time was up
    stopped,   // stopped on request, or not started because the stop came first
};

struct Run {
    Ending ending = Ending::stopped;
    int exitCode = 0;
    // The result file once the worker succeeded; none with the reason when it cannot be read.
    std::optional<QByteArray> result;
    QString resultProblem;
    QString errorText;  // what the worker wrote on standard error, as UTF-8
    QByteArray progress; // the progress file as the worker left it
};

// Runs `program` on the request bytes within the limits. Throws UserFacingError when the exchange
// folder or its files cannot be made or the program cannot be started; every other outcome is in
// the run.
Run run(const QString& program, const QByteArray& request, const Limits& limits, std::stop_token stop = {});

} // namespace AudioPluginWorkerProcess
