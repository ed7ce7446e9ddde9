/*
 * Answers folder queries with path strings and creates nothing on disk. The per-user folders go
 * through one helper that asks QStandardPaths and falls back to a name under the home directory,
 * while resources and helper programs are located relative to the executable.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

namespace {

QString location(QStandardPaths::StandardLocation kind, const QString& fallbackName)
{
    const QString path = QStandardPaths::writableLocation(kind);
    if (!path.isEmpty())
        return path;
    return QDir::home().filePath(fallbackName);
}

} // namespace

QString applicationSupport()
{
    return location(QStandardPaths::GenericDataLocation, QStringLiteral(".local/share"));
}

QString movies()
{
    return location(QStandardPaths::MoviesLocation, QStringLiteral("Videos"));
}

QString downloads()
{
    return location(QStandardPaths::DownloadLocation, QStringLiteral("Downloads"));
}

QString temporary()
{
    return QDir::tempPath();
}

QString cache()
{
    return location(QStandardPaths::CacheLocation, QStringLiteral(".cache/vellumtide"));
}

QString resources()
{
    // applicationDirPath() needs an application object, so without one the working directory
    // stands in for bin/.
    const QString binDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(binDir + QStringLiteral("/../share/vellumtide"));
}

QString helperProgram(const QString& name)
{
    const QDir binDir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
    const QString installed = QDir::cleanPath(binDir.filePath(QStringLiteral("../libexec/vellumtide/") + name));
    // The fallback below is returned unchecked, so the caller can get a path where no file exists.
    if (QFileInfo(installed).isFile())
        return installed;
    return binDir.filePath(name);
}

} // namespace AppPaths
