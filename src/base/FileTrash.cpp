#include "FileTrash.h"

#include "base/UserFacingError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

FileTrash& FileTrash::system()
{
    static SystemFileTrash trash;
    return trash;
}

void SystemFileTrash::moveToTrash(const QUrl& location)
{
    if (!location.isLocalFile())
        throw UserFacingError(QStringLiteral("Only files on this computer can be moved to the Trash."));
    // Without the data folder that holds the home Trash, QFile::moveToTrash falls back to the
    // working directory; the folder is made first, as the desktop would.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        throw UserFacingError(QStringLiteral("The Trash folder could not be found."));
    QFile file(location.toLocalFile());
    if (file.moveToTrash())
        return;
    QString reason = file.errorString().trimmed();
    if (reason.isEmpty())
        reason = QStringLiteral("The Trash could not take it");
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    throw UserFacingError(reason);
}

void FakeFileTrash::moveToTrash(const QUrl& location)
{
    if (m_failure)
        throw UserFacingError(*m_failure);
    m_trashed.append(location);
}
