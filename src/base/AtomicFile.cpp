#include "AtomicFile.h"

#include "UserFacingError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace AtomicFile {

void write(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const auto fail = [&] {
        throw UserFacingError(QStringLiteral("“%1” could not be saved. Check that the disk has space and the folder can be written to.")
                                  .arg(info.fileName()));
    };
    if (!QDir().mkpath(info.absolutePath()))
        fail();
    QSaveFile file(path);
    // Unbuffered, so a write the disk cuts short shows in the count; a buffered flush can drop
    // the rest silently and the short file would then replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}

namespace {

// Seconds after its last change that a temporary file counts as left behind.
constexpr qint64 leftoverAgeSeconds = 60;

bool isTemporaryNameOf(const QString& candidate, const QString& name)
{
    constexpr qsizetype randomLength = 6;
    if (name.isEmpty() || candidate.size() != name.size() + 1 + randomLength || !candidate.startsWith(name)
        || candidate.at(name.size()) != QLatin1Char('.'))
        return false;
    const QStringView random = QStringView(candidate).sliced(name.size() + 1);
    return std::all_of(random.cbegin(), random.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

} // namespace

void removeLeftovers(const QString& folder, const QStringList& fileNames)
{
    if (folder.isEmpty())
        return; // never the working directory
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString candidate = entry.fileName();
        if (std::none_of(fileNames.cbegin(), fileNames.cend(),
                         [&](const QString& name) { return isTemporaryNameOf(candidate, name); }))
            continue;
        if (entry.lastModified().secsTo(now) > leftoverAgeSeconds)
            QFile::remove(entry.filePath());
    }
}

} // namespace AtomicFile
