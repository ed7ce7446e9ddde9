/*
 * Runs plug-in jobs in a worker process and keeps the rendered files in a cache. inspect and
 * process first resolve the slot against the catalogue, then build a request and pass it to
 * runWorker, which turns the way the worker ended into result bytes or an exception. process also
 * derives a file name from cacheKey, so an unchanged input, plug-in version and slot lead back to
 * the same file. A new render is written under a temporary name, checked, and only then moved to
 * that name.
 */
#include "AudioPluginHost.h"

#include "AudioCacheFile.h"
#include "AudioPluginCatalog.h"

#include "pluginrecords/AudioPluginError.h"
#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginWorkerProcess.h"
#include "pluginrecords/AudioPluginWorkerProgram.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"

#include "base/Cancellation.h"
#include "base/ScopeExit.h"
#include "base/Hashing.h"
#include "base/NumberText.h"
#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace AudioPluginHost {
namespace {

QString upperUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Steps back from the end one grapheme at a time, so a combined character is never cut in half.
// For "abcde" and a count of 2 the finder stops at 4, then 3, and "de" is returned. Reaching
// position 0, or finding no boundary, means the text has no more than count graphemes and is
// returned whole.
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
    // 10 s of audio gives 30 and is raised to 45, 60 s gives 180, and one hour gives 10800 and is
    // lowered to 1800.
    return std::min(std::max(seconds, minimumRenderTimeLimit), maximumRenderTimeLimit);
}

void setWorkerExecutableOverride(const std::optional<QString>& path)
{
    AudioPluginWorkerProgram::setOverride(path);
}

std::optional<QString> workerExecutableOverride()
{
    return AudioPluginWorkerProgram::override();
}

QString workerExecutable()
{
    return AudioPluginWorkerProgram::path();
}

QString createExchangeFolder(const QString& parent, const QUuid& id)
{
    return AudioPluginWorkerProgram::createExchangeFolder(parent, id);
}

QByteArray runWorker(const AudioPluginWorkerRequest& request, double timeLimit, std::stop_token stop)
{
    const QString worker = workerExecutable();
    const AudioPluginWorkerProcess::Run run =
        AudioPluginWorkerProcess::run(worker, StoredJson::encode(request, -1), {timeLimit, {}, std::nullopt}, stop);
    switch (run.ending) {
    case AudioPluginWorkerProcess::Ending::succeeded:
        // A stop requested while the worker was finishing still cancels the job, even though a
        // result exists.
        Cancellation::check(stop);
        if (!run.result)
            throw UserFacingError(QStringLiteral("The file \u201c%1\u201d could not be read (%2).")
                                      .arg(AudioPluginExchange::resultFileName, run.resultProblem));
        return *run.result;
    case AudioPluginWorkerProcess::Ending::stopped:
    case AudioPluginWorkerProcess::Ending::timedOut:
        // Both endings share this branch: with a stop requested the check throws
        // CancellationError, so the message below is left for a worker that ran out of time.
        Cancellation::check(stop);
        throw AudioPluginError(request.slot.name
                               + QStringLiteral(" took too long to respond. Bypass or remove it, then try again."));
    case AudioPluginWorkerProcess::Ending::failed:
    case AudioPluginWorkerProcess::Ending::crashed:
        break;
    }
    throw AudioPluginError(failureMessage(request.slot.name, run.errorText));
}

AudioPluginInspection inspect(const AudioPluginSlot& slot, std::stop_token stop)
{
    // Called for its exceptions only; the descriptor is not needed here.
    AudioPluginCatalog::resolve(slot);
    const AudioPluginWorkerRequest request{AudioPluginWorkerRequest::inspectOperation, slot, std::nullopt,
                                           std::nullopt, AudioPluginCatalog::unreadableBundles()};
    return StoredJson::decode<AudioPluginInspection>(runWorker(request, inspectTimeLimit, stop));
}

QUrl process(const QUrl& url, const AudioPluginSlot& slot, const QString& directory, std::stop_token stop)
{
    if (!slot.enabled)
        return url;
    const AudioPluginDescriptor descriptor = AudioPluginCatalog::resolve(slot);
    const QString input = url.toLocalFile();
    // The stamp is taken before the input is read or rendered, so a later change to the file leads
    // to a different key on the next call.
    const AudioCacheFile::Stamp stamp = AudioCacheFile::stamp(input);

    qint64 frames = 0;
    {
        const AudioFileReader reader(input);
        // The worker gets the input as it is, with no conversion here, so format and length must
        // already fit. An empty file is refused too, which keeps frames positive for the time
        // limit and the validity tests.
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

    // The random name keeps parallel renders of the same key from writing to one file. Being in
    // the same folder as the target lets commit finish with a plain rename.
    const QString rendered =
        QDir(folder).filePath(QStringLiteral(".au-") + upperUuid(QUuid::createUuid()) + QStringLiteral(".wav"));
    // Covers failure, cancellation and the case where commit keeps an existing target. After a
    // successful rename nothing is left under this name, so the removal has no effect.
    const ScopeExit renderedRemoval([&rendered] { QFile::remove(rendered); });
    const AudioPluginWorkerRequest request{AudioPluginWorkerRequest::renderOperation, slot, input, rendered,
                                           AudioPluginCatalog::unreadableBundles()};
    runWorker(request, renderTimeLimit(frames), stop);
    Cancellation::check(stop);
    // A worker that reports success may still have written too few frames or another format; such
    // a file must not reach the cache name.
    if (!AudioCacheFile::isValid(rendered, frames))
        throw AudioPluginError(slot.name + QStringLiteral(" did not render a complete audio file."));
    return QUrl::fromLocalFile(AudioCacheFile::commit(rendered, target, frames));
}

QString cacheKey(const QString& inputPath, qint64 size, double modified, const QString& version,
                 const AudioPluginSlot& slot)
{
    AudioPluginSlot anonymous = slot;
    // The id says which slot it is, not how it sounds, so two slots with equal settings can share
    // one render.
    anonymous.id = QUuid();
    // Object keys come out sorted, also the addresses inside "parameterValues".
    const QString settings = QString::fromUtf8(StoredJson::encode(anonymous, -1));
    // The version is part of the key, so updating the plug-in leads to a new render. Changing the
    // order, the tag or the separator renames every entry, and existing cache files are no longer
    // found.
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
