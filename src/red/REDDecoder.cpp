/*
 * Turns one chosen R3D file into the ordered list of segment files that make up its clip. Links
 * are resolved first, then the stem decides between a clip of one file and a folder listing that
 * must hold the segments 1 to n. Each listed file is checked on the disk before its URL goes out.
 */
#include "REDDecoder.h"

#include "red/REDFileSystem.h"
#include "red/REDSegmentNumbering.h"

#include "model/REDMediaError.h"

#include "base/PathText.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace REDDecoder {

namespace {

bool isR3D(const QString& path)
{
    return PathText::extension(path).toLower() == QLatin1String("r3d");
}

} // namespace

QList<QUrl> sourceSegments(const QUrl& file)
{
    if (!file.isLocalFile() || !isR3D(file.toLocalFile()))
        throw REDMediaError(QStringLiteral("Choose an original .R3D camera file."));

    const QString missingFile = QStringLiteral("The original RED file is missing or empty. Relink it before decoding.");
    const QString canonical = QFileInfo(QDir::cleanPath(file.toLocalFile())).canonicalFilePath();
    // canonicalFilePath() gives an empty string when nothing exists at the path, a dangling link
    // included.
    if (canonical.isEmpty())
        throw REDMediaError(missingFile);
    const REDFileSystem::Attributes chosen = REDFileSystem::attributes(canonical);
    if (!chosen.isRegularFile || chosen.size <= 0)
        throw REDMediaError(missingFile);

    // "A001_C002_001" splits into "A001_C002" and 1, while "interview" has no number and is
    // returned alone, without listing the folder.
    const std::optional<REDSegmentNumbering::Numbered> own = REDSegmentNumbering::split(PathText::stem(canonical));
    if (!own)
        return {QUrl::fromLocalFile(canonical)};

    const QString folder = QFileInfo(canonical).absolutePath();
    const std::optional<QStringList> names = REDSegmentNumbering::completeSegments(REDFileSystem::entries(folder), own->clipName);
    // The extension was tested before links were resolved, so a link may lead to a file with
    // another extension, which the listing leaves out.
    if (!names || !names->contains(PathText::lastComponent(canonical)))
        throw REDMediaError(
            QStringLiteral("This RED clip has missing segments. Relink the complete .RDC folder, beginning with _001.R3D."));

    QList<QUrl> urls;
    for (const QString& name : *names) {
        const QString path = QDir(folder).filePath(name);
        const REDFileSystem::Attributes attributes = REDFileSystem::attributes(path);
        if (!attributes.isRegularFile || attributes.size < 1)
            throw REDMediaError(QStringLiteral("A RED clip segment is missing or empty."));
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

} // namespace REDDecoder
