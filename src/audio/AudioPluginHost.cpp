#include "AudioPluginHost.h"

#include "AudioCacheFile.h"
#include "AudioPluginCatalog.h"

#include "pluginrecords/AudioPluginError.h"
#include "pluginrecords/AudioPluginExchange.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"

#include "base/AppPaths.h"
#include "base/AtomicFile.h"
#include "base/ScopeExit.h"
#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "base/NumberText.h"
#include "base/StoredJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace AudioPluginHost {
namespace {

// Waiting for a killed worker to be reaped; SIGKILL cannot be ignored, so this is short.
constexpr int reapMilliseconds = 5000;

QMutex overrideMutex;
std::optional<QString> executableOverride;

QString missingWorkerMessage()
{
    return QStringLiteral(
        "The audio plug-in worker is missing. Rebuild or reinstall Vellumtide Content Manager before using audio "
        "plug-ins.");
}

QString upperUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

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
    for (int i = 0; i < stopWaits && isRunning(process); ++i)
        process.waitForFinished(int(stopWaitInterval.count()));
    if (isRunning(process)) {
        process.kill();
        process.waitForFinished(reapMilliseconds);
    }
}

// Stops a worker that is still running when the job ends for any reason.
class WorkerStop {
public:
    explicit WorkerStop(QProcess& process) : m_process(process) {}
    ~WorkerStop() { stopWorker(m_process); }
    WorkerStop(const WorkerStop&) = delete;
    WorkerStop& operator=(const WorkerStop&) = delete;

private:
    QProcess& m_process;
};

void createEmptyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be created (%2).")
                                  .arg(QFileInfo(path).fileName(), file.errorString()));
}

QByteArray readResult(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be read (%2).")
                                  .arg(QFileInfo(path).fileName(), file.errorString()));
    return file.readAll();
}

QString readErrorText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString lastGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    for (int i = 0; i < count; ++i) {
        if (finder.toPreviousBoundary() <= 0)
            return text;
    }
    return text.mid(finder.position());
}

} // namespace

double renderTimeLimit(qint64 frames)
{
    const double seconds = double(frames) / double(MediaAudio::sampleRate) * 3;
    return std::min(std::max(seconds, minimumRenderTimeLimit), maximumRenderTimeLimit);
}

void setWorkerExecutableOverride(const std::optional<QString>& path)
{
    const QMutexLocker lock(&overrideMutex);
    executableOverride = path;
}

std::optional<QString> workerExecutableOverride()
{
    const QMutexLocker lock(&overrideMutex);
    return executableOverride;
}

QString workerExecutable()
{
    QString path;
    if (const std::optional<QString> chosen = workerExecutableOverride())
        path = *chosen;
    else if (QCoreApplication::instance())
        path = AppPaths::helperProgram(workerName);
    // A chosen location that fails is not replaced by another one.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        throw AudioPluginError(missingWorkerMessage());
    return info.absoluteFilePath();
}

QString createExchangeFolder(const QString& parent, const QUuid& id)
{
    if (!QDir().mkpath(parent))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(parent));
    const QString path = QDir(parent).filePath(AudioPluginExchange::folderPrefix + upperUuid(id));
    // The temporary folder is shared between users: the folder must be new, and only ours.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0) {
        const int error = errno;
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created (%2).")
                                  .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
    }
    return path;
}

QByteArray runWorker(const AudioPluginWorkerRequest& request, double timeLimit, std::stop_token stop)
{
    const QString worker = workerExecutable();

    const QString folder = createExchangeFolder(AppPaths::temporary(), QUuid::createUuid());
    const ScopeExit folderRemoval([&folder] { QDir(folder).removeRecursively(); });
    const QDir exchange(folder);
    const QString requestPath = exchange.filePath(AudioPluginExchange::requestFileName);
    const QString resultPath = exchange.filePath(AudioPluginExchange::resultFileName);
    const QString errorPath = exchange.filePath(AudioPluginExchange::errorFileName);
    AtomicFile::write(requestPath, StoredJson::encode(request, -1));
    createEmptyFile(errorPath);

    QProcess process;
    process.setProgram(worker);
    process.setArguments({requestPath, resultPath});
    process.setStandardErrorFile(errorPath, QIODevice::Append);
    process.setStandardOutputFile(QProcess::nullDevice());

    Cancellation::check(stop);
    process.start();
    if (!process.waitForStarted(-1))
        throw UserFacingError(
            QStringLiteral("The audio plug-in worker could not be started (%1).").arg(process.errorString()));
    const WorkerStop workerStop(process);

    const auto deadline = std::chrono::steady_clock::now()
                          + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::max(timeLimit, 0.0)));
    while (isRunning(process)) {
        if (stop.stop_requested() || std::chrono::steady_clock::now() >= deadline) {
            stopWorker(process);
            Cancellation::check(stop);
            throw AudioPluginError(request.slot.name
                                   + QStringLiteral(" took too long to respond. Bypass or remove it, then try again."));
        }
        process.waitForFinished(int(pollInterval.count()));
    }

    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == AudioPluginExchange::successStatus) {
        Cancellation::check(stop);
        return readResult(resultPath);
    }
    throw AudioPluginError(failureMessage(request.slot.name, readErrorText(errorPath)));
}

AudioPluginInspection inspect(const AudioPluginSlot& slot, std::stop_token stop)
{
    AudioPluginCatalog::resolve(slot);
    const AudioPluginWorkerRequest request{AudioPluginWorkerRequest::inspectOperation, slot, std::nullopt,
                                           std::nullopt};
    return StoredJson::decode<AudioPluginInspection>(runWorker(request, inspectTimeLimit, stop));
}

QUrl process(const QUrl& url, const AudioPluginSlot& slot, const QString& directory, std::stop_token stop)
{
    if (!slot.enabled)
        return url;
    const AudioPluginDescriptor descriptor = AudioPluginCatalog::resolve(slot);
    const QString input = url.toLocalFile();
    const AudioCacheFile::Stamp stamp = AudioCacheFile::stamp(input);

    qint64 frames = 0;
    {
        const AudioFileReader reader(input);
        if (reader.sampleRate() != MediaAudio::sampleRate || reader.channels() != 2 || reader.frameCount() <= 0)
            throw AudioPluginError(QStringLiteral("Prepare 48 kHz stereo audio before applying ") + slot.name
                                   + QLatin1Char('.'));
        frames = reader.frameCount();
    }

    const QString digest = Hashing::sha256Hex(cacheKey(input, stamp.size, stamp.modified, descriptor.version, slot));
    const QString folder = QDir(directory).filePath(cacheFolderName);
    if (!QDir().mkpath(folder))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("AU-") + digest + QStringLiteral(".wav"));
    if (AudioCacheFile::isValid(target, frames))
        return QUrl::fromLocalFile(target);

    const QString rendered =
        QDir(folder).filePath(QStringLiteral(".au-") + upperUuid(QUuid::createUuid()) + QStringLiteral(".wav"));
    const ScopeExit renderedRemoval([&rendered] { QFile::remove(rendered); });
    const AudioPluginWorkerRequest request{AudioPluginWorkerRequest::renderOperation, slot, input, rendered};
    runWorker(request, renderTimeLimit(frames), stop);
    Cancellation::check(stop);
    if (!AudioCacheFile::isValid(rendered, frames))
        throw AudioPluginError(slot.name + QStringLiteral(" did not render a complete audio file."));
    return QUrl::fromLocalFile(AudioCacheFile::commit(rendered, target, frames));
}

QString cacheKey(const QString& inputPath, qint64 size, double modified, const QString& version,
                 const AudioPluginSlot& slot)
{
    AudioPluginSlot anonymous = slot;
    anonymous.id = QUuid();
    // Object keys come out sorted, also the addresses inside "parameterValues".
    const QString settings = QString::fromUtf8(StoredJson::encode(anonymous, -1));
    return QStringList{QStringLiteral("au-offline-v1"), AudioCacheFile::standardizedPath(inputPath),
                       QString::number(size), NumberText::format(modified), version, settings}
        .join(QLatin1Char('\n'));
}

QString failureMessage(const QString& name, const QString& errorText)
{
    const QString trimmed = errorText.trimmed();
    const QString detail = trimmed.isEmpty()
                               ? QStringLiteral("The audio plug-in worker stopped unexpectedly. Bypass or remove "
                                                "this slot.")
                               : lastGraphemes(trimmed, errorTextLength);
    return QStringLiteral("Audio plug-in \u2018") + name + QStringLiteral("\u2019 failed. ") + detail;
}

} // namespace AudioPluginHost
