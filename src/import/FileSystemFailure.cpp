/*
 * Turns system error numbers into exceptions whose text can be shown to the user.
 */
#include "FileSystemFailure.h"

#include "base/PathText.h"

#include <QFile>

#include <filesystem>
#include <system_error>

void throwFileSystemFailure(const QString& path, const char* action, int errorNumber)
{
    const QString reason = QString::fromStdString(std::generic_category().message(errorNumber));
    throw UserFacingError(QStringLiteral("\u201c%1\u201d could not be %2. %3.")
                              .arg(PathText::lastComponent(path), QLatin1String(action), reason));
}

void createFolders(const QString& path)
{
    std::error_code error;
    // The error_code overload reports a failure instead of throwing filesystem_error, so callers
    // get the same UserFacingError as from other file system failures.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        throwFileSystemFailure(path, "created", error.value());
}
