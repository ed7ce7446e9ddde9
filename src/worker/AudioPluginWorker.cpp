/*
 * Carries out one job from a request file and leaves its answer in a result file. run() checks the
 * arguments, reads the request once, and tests first for a description job, whose format differs
 * from that of the inspect and render requests. Each branch writes its result as the last step, so
 * a job that throws earlier writes none. Errors pass through to the caller, which can turn them
 * into text with failureText().
 */
#include "AudioPluginWorker.h"

#include "audio/offline/AudioPluginOfflineRenderer.h"
#include "pluginrecords/AudioPluginError.h"
#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginWorkerRequest.h"
#include "base/AtomicFile.h"
#include "base/StoredJson.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "worker/WorkerArguments.h"

#include <QDir>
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

// A request to read plug-in descriptions rather than to run a plug-in.
bool isDescription(const QByteArray& bytes)
{
    // Bytes that are not valid JSON count as no description; run() then decodes them as a plug-in
    // request.
    try {
        const Json document = StoredJson::parse(bytes);
        // value() may only be called on an object, hence the test before it. A missing key gives
        // null, which does not equal the operation's name.
        return document.is_object() && document.value("operation", Json()) == Lv2DescriptionJob::operation.toStdString();
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

void run(const QStringList& arguments)
{
    const std::optional<WorkerArguments> paths = WorkerArguments::parse(arguments);
    if (!paths)
        throw AudioPluginError(QStringLiteral("Invalid audio helper request."));
    const QByteArray bytes = readRequest(paths->requestPath);
    if (isDescription(bytes)) {
        const auto request = StoredJson::decode<Lv2DescriptionJob::Request>(bytes);
        // The progress file lies beside the result file, in the caller's exchange folder.
        const QString progressPath =
            QFileInfo(paths->resultPath).dir().filePath(Lv2DescriptionJob::progressFileName);
        writeResult(paths->resultPath, Lv2DescriptionJob::answer(request, progressPath));
        return;
    }
    const auto request = StoredJson::decode<AudioPluginWorkerRequest>(bytes);

    if (request.operation == AudioPluginWorkerRequest::inspectOperation) {
        const auto unit = AudioPluginOfflineRenderer::instantiate(request.slot, request.skippedBundles);
        const AudioPluginInspection inspection = AudioPluginOfflineRenderer::inspect(*unit, request.slot.name);
        writeResult(paths->resultPath, StoredJson::encode(inspection, -1));
        return;
    }
    // A render request lacking either path is not run and ends at the throw below.
    if (request.operation == AudioPluginWorkerRequest::renderOperation && request.inputPath && request.outputPath) {
        AudioPluginOfflineRenderer::render(request.slot, *request.inputPath, *request.outputPath,
                                           request.skippedBundles);
        writeResult(paths->resultPath, AudioPluginExchange::renderResult);
        return;
    }
    throw AudioPluginError(QStringLiteral("Unknown audio helper operation."));
}

QString failureText(const std::exception& error)
{
    // Only errors of the application's own type carry a message for the user; for others what() is
    // read as UTF-8.
    if (const auto* sentence = dynamic_cast<const UserFacingError*>(&error))
        return sentence->message();
    return QString::fromUtf8(error.what());
}

} // namespace AudioPluginWorker
