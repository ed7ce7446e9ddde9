/*
 * Serves a voiceover take at three points: it lists inputs and names the file beforehand, scales
 * the meter while the microphone runs, and checks the result afterwards. The check is handed to
 * background work because it has to read the file.
 */
#include "inspector/VoiceoverFiles.h"

#include "inspector/VoiceoverError.h"
#include "base/BackgroundWork.h"
#include "platform/media/MediaAsset.h"
#include "editor/EditorAudioDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

QList<VoiceoverInput> VoiceoverFiles::audioDevices()
{
    return EditorAudioDevices::system().inputs();
}

QUrl VoiceoverFiles::newRecording(const QUrl& directory)
{
    if (!directory.isLocalFile())
        throw VoiceoverError(QStringLiteral("Choose a local recording folder."));
    const QString folder = QDir(directory.toLocalFile()).filePath(QStringLiteral("Voiceovers"));
    // mkpath also succeeds when the folder is already there, so later takes share it.
    if (!QDir().mkpath(folder))
        throw VoiceoverError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(folder));
    const QString name = QStringLiteral("Voiceover-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                         + QStringLiteral(".wav");
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

QCoro::Task<bool> VoiceoverFiles::validate(QUrl file)
{
    const QString path = file.toLocalFile();
    // A named task: a lambda temporary inside co_await is destroyed twice by this compiler.
    QCoro::Task<bool> checking = BackgroundWork::run<bool>([path] {
        const QFileInfo info(path);
        // A missing or empty file is rejected before it is probed.
        if (!info.isFile() || info.size() <= 0)
            return false;
        try {
            const MediaAssetInfo asset = MediaAsset::probe(path);
            return std::isfinite(asset.duration) && asset.duration > 0 && !asset.audioTracks().isEmpty();
        } catch (const UserFacingError&) {
            return false;
        }
    });
    co_return co_await checking;
}

double VoiceoverFiles::normalizedLevel(float decibels)
{
    // NaN would slip through both range checks below, because its comparisons are false.
    if (!std::isfinite(decibels))
        return 0;
    // -60 dB gives 0, -30 gives 0.5, and +6 gives 1.1, which is cut to 1.
    const double level = double((decibels + 60.0f) / 60.0f);
    if (level < 0)
        return 0;
    return level > 1 ? 1 : level;
}
