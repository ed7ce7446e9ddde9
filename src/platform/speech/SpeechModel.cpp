/*
 * Keeps the model folder in one mutex-guarded setting and answers locale questions by looking on
 * disk at each call, so a change of folder or a newly installed model counts from the next call
 * on.
 */
#include "platform/speech/SpeechModel.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex settingLock;
QString currentDirectory = SpeechModel::defaultDirectory;

const QString english = QStringLiteral("en_US");

} // namespace

QString SpeechModel::directory()
{
    QMutexLocker locker(&settingLock);
    return currentDirectory;
}

void SpeechModel::setDirectory(const QString& directory)
{
    QMutexLocker locker(&settingLock);
    currentDirectory = directory;
}

bool SpeechModel::isAvailable()
{
    const QDir folder(directory());
    return QFileInfo(folder.filePath(acousticModelName)).isDir() && QFileInfo(folder.filePath(languageModelName)).isFile()
        && QFileInfo(folder.filePath(dictionaryName)).isFile();
}

QStringList SpeechModel::supportedLocales()
{
    return isAvailable() ? QStringList{english} : QStringList{};
}

std::optional<QString> SpeechModel::supportedLocale(const QString& equivalentTo)
{
    if (!isAvailable())
        return std::nullopt;
    // Cuts at both separators in turn, so "en_GB" and "en-AU" each leave "en", while "eng" stays
    // whole and is refused.
    const QString language = equivalentTo.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    if (language.compare(QLatin1String("en"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return english;
}
