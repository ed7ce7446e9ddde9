/*
 * Finds the worker executable and makes the folder through which a job talks to it. The location
 * comes from a process-wide override or from the application's helper path, and both go through
 * the same check, so a bad override is an error rather than a reason to try elsewhere.
 */
#include "AudioPluginWorkerProgram.h"

#include "base/AppPaths.h"
#include "pluginrecords/AudioPluginError.h"
#include "pluginrecords/AudioPluginExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace AudioPluginWorkerProgram {

namespace {

// Guards `chosen`; the override is copied in and out under it, so callers hold no reference to
// shared state.
QMutex overrideMutex;
std::optional<QString> chosen;

} // namespace

void setOverride(const std::optional<QString>& path)
{
    const QMutexLocker lock(&overrideMutex);
    chosen = path;
}

std::optional<QString> override()
{
    const QMutexLocker lock(&overrideMutex);
    return chosen;
}

QString path()
{
    // Stays empty when there is neither an override nor an application object, and executable()
    // then throws.
    QString path;
    if (const std::optional<QString> overridden = override())
        path = *overridden;
    else if (QCoreApplication::instance())
        path = AppPaths::helperProgram(name);
    return executable(path);
}

QString executable(const QString& path)
{
    const QFileInfo info(path);
    // Directories usually carry the execute bit too, so the path must also be a regular file.
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        throw AudioPluginError(QStringLiteral("The audio plug-in worker is missing. Rebuild or reinstall Vellumtide "
                                              "Content Manager before using audio plug-ins."));
    return info.absoluteFilePath();
}

QString createExchangeFolder(const QString& parent, const QUuid& id)
{
    // Succeeds when the parent already exists; only the exchange folder itself has to be new.
    if (!QDir().mkpath(parent))
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created.").arg(parent));
    const QString path = QDir(parent).filePath(AudioPluginExchange::folderPrefix
                                               + id.toString(QUuid::WithoutBraces).toUpper());
    // The temporary folder is shared between users: the folder must be new, and only ours.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0) {
        // Saved at once, because the string work below may change errno. An existing folder
        // arrives here as well, since mkdir refuses it.
        const int error = errno;
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be created (%2).")
                                  .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error))));
    }
    return path;
}

} // namespace AudioPluginWorkerProgram
