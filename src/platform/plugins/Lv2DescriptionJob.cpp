#include "Lv2DescriptionJob.h"

#include "platform/plugins/Lv2PluginJson.h"
#include "platform/plugins/Lv2World.h"

#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginWorkerProcess.h"
#include "pluginrecords/AudioPluginWorkerProgram.h"

#include "base/ScopeExit.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Lv2DescriptionJob {

namespace {

QMutex overrideMutex;
std::optional<QString> chosenProgram;

// A description can make lilv ask for any amount of memory: it sizes a plug-in's port table by
// the highest port index before it looks for gaps, and clears it, so an index of two thousand
// million takes 16 GB. The reading worker's data is capped, so that such a description ends the
// worker (and counts as unreadable) instead of taking the computer's memory. The seven Debian
// suites read in well under this.
constexpr qint64 dataLimit = qint64(2) << 30;

void writeAll(int file, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(file, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            throw UserFacingError(QStringLiteral("The plug-in descriptions could not be read (%1).")
                                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
        written += step;
    }
}

QString program()
{
    if (const std::optional<QString> chosen = programOverride())
        return AudioPluginWorkerProgram::executable(*chosen);
    return AudioPluginWorkerProgram::path();
}

// The last bundle the worker's progress names; none once it has read them all.
QString lastBundle(const QByteArray& progress)
{
    if (!progress.endsWith('\0'))
        return {};
    const qsizetype start = progress.lastIndexOf('\0', progress.size() - 2) + 1;
    return QFile::decodeName(progress.mid(start, progress.size() - 1 - start));
}

} // namespace

Request Request::fromJson(const JsonReader& reader)
{
    Request request;
    request.searchPath = reader.read<QString>("searchPath");
    request.skippedBundles = reader.read<QStringList>("skippedBundles", {});
    if (reader.contains("subType") || reader.contains("manufacturer"))
        request.codes = Lv2ComponentCodes{reader.read<quint32>("subType"), reader.read<quint32>("manufacturer")};
    return request;
}

Json Request::toJson() const
{
    JsonWriter writer;
    writer.put("operation", operation).put("searchPath", searchPath).put("skippedBundles", skippedBundles);
    if (codes)
        writer.put("subType", codes->subType).put("manufacturer", codes->manufacturer);
    return writer.take();
}

QByteArray answer(const Request& request, const QString& progressPath)
{
    const int progress =
        ::open(QFile::encodeName(progressPath).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (progress < 0)
        throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be created (%2).")
                                  .arg(QFileInfo(progressPath).fileName(), QString::fromLocal8Bit(std::strerror(errno))));
    const ScopeExit closing([progress] { ::close(progress); });

    // Unbuffered: what reached the file is there when the process ends, however it ends.
    Lv2ReadingTrace trace;
    trace.skippedBundles = request.skippedBundles;
    trace.entering = [progress](const QString& bundlePath) { writeAll(progress, QFile::encodeName(bundlePath) + '\0'); };

    const Lv2World world(request.searchPath,
                         request.codes ? Lv2World::Reading::manifestsOnly : Lv2World::Reading::full, trace);
    QList<Lv2Plugin> effects;
    if (!request.codes) {
        effects = world.effects();
    } else if (std::optional<Lv2Plugin> plugin = world.plugin(*request.codes); plugin && plugin->isEffect()) {
        effects.append(std::move(*plugin));
    }
    // Past every bundle: a failure from here on is no bundle's.
    writeAll(progress, QByteArray(1, '\0'));
    return StoredJson::serialize(
        JsonWriter().put("effects", effects).put("refusedBundles", world.refusedBundles()).take(), -1);
}

Outcome read(const Request& request)
{
    Outcome outcome;
    try {
        const AudioPluginWorkerProcess::Run run = AudioPluginWorkerProcess::run(
            program(), StoredJson::encode(request, -1), {timeLimit, progressFileName, dataLimit});
        if (run.ending == AudioPluginWorkerProcess::Ending::succeeded) {
            if (!run.result)
                throw UserFacingError(QStringLiteral("The plug-in descriptions could not be read."));
            const Json document = StoredJson::parse(*run.result);
            const JsonPath root;
            const JsonReader reader(document, root);
            outcome.effects = reader.read<QList<Lv2Plugin>>("effects");
            outcome.refusedBundles = reader.read<QStringList>("refusedBundles");
            return outcome;
        }
        // Crashed, aborted, out of time or out of memory while on a bundle: that bundle is to
        // blame. A sanitizer may end a crashed worker with the failure status, so the status
        // alone does not tell.
        outcome.bundlePath = lastBundle(run.progress);
        const QString text = run.errorText.trimmed();
        outcome.failure = outcome.bundlePath.isEmpty() && run.ending == AudioPluginWorkerProcess::Ending::failed
                                  && run.exitCode == AudioPluginExchange::failureStatus && !text.isEmpty()
                              ? text
                              : QStringLiteral("The plug-in descriptions could not be read.");
    } catch (const UserFacingError& error) {
        outcome.failure = error.message();
    }
    return outcome;
}

void setProgramOverride(const std::optional<QString>& path)
{
    const QMutexLocker lock(&overrideMutex);
    chosenProgram = path;
}

std::optional<QString> programOverride()
{
    const QMutexLocker lock(&overrideMutex);
    return chosenProgram;
}

} // namespace Lv2DescriptionJob
