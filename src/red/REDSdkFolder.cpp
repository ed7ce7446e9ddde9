/*
 * Picks the folder of the RED SDK library from an environment variable or the installed resources;
 * the choice itself takes its inputs as arguments, apart from the check on the disk.
 */
#include "REDSdkFolder.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace REDSdkFolder {

QString libraryDirectory()
{
    std::optional<QString> value;
    if (qEnvironmentVariableIsSet("VELLUMTIDE_RED_SDK_PATH"))
        value = qEnvironmentVariable("VELLUMTIDE_RED_SDK_PATH");
    return choose(value, AppPaths::resources());
}

QString choose(const std::optional<QString>& environmentValue, const QString& resourcesFolder)
{
    // An empty or relative value would load libraries from the current folder.
    if (environmentValue && !environmentValue->isEmpty() && QDir::isAbsolutePath(*environmentValue)
        && QFileInfo(*environmentValue).isDir())
        return QDir::cleanPath(*environmentValue);
    // A variable that fails one of the tests is passed over without an error.
    return QDir::cleanPath(resourcesFolder + QStringLiteral("/RED"));
}

}
