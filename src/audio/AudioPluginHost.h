#pragma once

#include "pluginrecords/AudioPluginInspection.h"
#include "pluginrecords/AudioPluginSlot.h"
#include "pluginrecords/AudioPluginWorkerProcess.h"
#include "pluginrecords/AudioPluginWorkerProgram.h"
#include "pluginrecords/AudioPluginWorkerRequest.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <optional>
#include <stop_token>

// The application's side of every plug-in job. Each job starts the worker program as a child
// process with its own exchange folder and a time limit, so no plug-in code ever runs in the
// application. Every call blocks until its job has ended: call it off the GUI thread (a QCoro
// flow awaits it through QtConcurrent::run). A requested stop ends the job with
// CancellationError after the worker has been stopped. The worker reads the installed
// descriptions without the bundles the catalogue could not read (AudioPluginCatalog::
// unreadableBundles), so a bundle that ends a reading fails no job for another plug-in.
namespace AudioPluginHost {

inline const QString workerName = AudioPluginWorkerProgram::name;
inline const QString cacheFolderName = QStringLiteral("AudioUnitCache");

inline constexpr double inspectTimeLimit = 25;        // seconds
inline constexpr double minimumRenderTimeLimit = 45;  // seconds
inline constexpr double maximumRenderTimeLimit = 1800;
inline constexpr std::chrono::milliseconds pollInterval = AudioPluginWorkerProcess::pollInterval;
// Stopping a worker: terminate, then up to this many waits before it is killed.
inline constexpr int stopWaits = AudioPluginWorkerProcess::stopWaits;
inline constexpr std::chrono::milliseconds stopWaitInterval = AudioPluginWorkerProcess::stopWaitInterval;
// User-perceived characters of the worker's error text shown in a failure.
inline constexpr int errorTextLength = 1200;

// What the worker reports about the slot's plug-in; `enabled` is not looked at. Throws the
// catalogue's AudioPluginError before any worker starts for an invalid or missing plug-in, the
// job's errors, and JsonError for a result that does not read.
AudioPluginInspection inspect(const AudioPluginSlot& slot, std::stop_token stop = {});

// The 48 kHz stereo file `url` rendered through the slot: `url` itself for a bypassed slot, else
// "AU-<digest>.wav" in `directory`/"AudioUnitCache", reused while its key matches and it has the
// input's length. Throws AudioPluginError, MediaError for the input, UserFacingError for files.
QUrl process(const QUrl& url, const AudioPluginSlot& slot, const QString& directory, std::stop_token stop = {});

// Three times the duration of `frames` at 48 kHz, at least 45 s and at most 30 minutes.
double renderTimeLimit(qint64 frames);

// Runs one job and returns the bytes of its result file. The worker is stopped when the time
// limit (seconds) passes or a stop is requested; the exchange folder is removed on every outcome.
QByteArray runWorker(const AudioPluginWorkerRequest& request, double timeLimit, std::stop_token stop = {});

// The worker program: the override when one is set, else the application's helper program
// (AppPaths::helperProgram). Throws AudioPluginError when there is none or it is not executable.
QString workerExecutable();
// None by default; the application never sets one. Meant to be set before any job starts.
void setWorkerExecutableOverride(const std::optional<QString>& path);
std::optional<QString> workerExecutableOverride();

// Creates the exchange folder "vellumtide-au-<ID>" in `parent`, new, readable by its owner only.
// Throws UserFacingError when it cannot be made or already exists.
QString createExchangeFolder(const QString& parent, const QUuid& id);

// The text whose SHA-256 names a render: tag, standardized input path, input size, input
// modification time, the plug-in's installed version and the slot's compact JSON with sorted keys
// and its id zeroed, one a line.
QString cacheKey(const QString& inputPath, qint64 size, double modified, const QString& version,
                 const AudioPluginSlot& slot);

// The sentence for a worker that failed: the last 1,200 user-perceived characters of its
// trimmed error text, or a fixed sentence when there is none.
QString failureMessage(const QString& name, const QString& errorText);

} // namespace AudioPluginHost
