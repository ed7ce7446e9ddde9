#include "AudioPluginWorker.h"

#include "audio/offline/AudioPluginOfflineRenderer.h"
#include "pluginrecords/AudioPluginError.h"
#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginWorkerRequest.h"
#include "base/AtomicFile.h"
#include "base/StoredJson.h"
#include "worker/WorkerArguments.h"

#include <QFile>
#include <QFileInfo>

namespace AudioPluginWorker {

namespace {

QByteArray readRequest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserFacingError(QStringLiteral("The file “%1” could not be read (%2).").arg(QFileInfo(path).fileName(), file.errorString()));
    return file.readAll();
}

// The exchange folder belongs to the caller: a folder that is gone fails instead of being made again.
void writeResult(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw UserFacingError(QStringLiteral("“%1” could not be saved because its folder does not exist.").arg(info.fileName()));
    AtomicFile::write(path, bytes);
}

} // namespace

void run(const QStringList& arguments)
{
    const std::optional<WorkerArguments> paths = WorkerArguments::parse(arguments);
    if (!paths)
        throw AudioPluginError(QStringLiteral("Invalid audio helper request."));
    const auto request = StoredJson::decode<AudioPluginWorkerRequest>(readRequest(paths->requestPath));

    if (request.operation == AudioPluginWorkerRequest::inspectOperation) {
        const auto unit = AudioPluginOfflineRenderer::instantiate(request.slot);
        const AudioPluginInspection inspection = AudioPluginOfflineRenderer::inspect(*unit, request.slot.name);
        writeResult(paths->resultPath, StoredJson::encode(inspection, -1));
        return;
    }
    if (request.operation == AudioPluginWorkerRequest::renderOperation && request.inputPath && request.outputPath) {
        AudioPluginOfflineRenderer::render(request.slot, *request.inputPath, *request.outputPath);
        writeResult(paths->resultPath, AudioPluginExchange::renderResult);
        return;
    }
    throw AudioPluginError(QStringLiteral("Unknown audio helper operation."));
}

QString failureText(const std::exception& error)
{
    if (const auto* sentence = dynamic_cast<const UserFacingError*>(&error))
        return sentence->message();
    return QString::fromUtf8(error.what());
}

} // namespace AudioPluginWorker
