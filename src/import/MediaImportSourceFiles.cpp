// The file set of chosen media: the file itself, or a RED clip's segments and sidecars.
#include "import/FileSystemFailure.h"
#include "import/MediaImportError.h"
#include "import/MediaImportStorage.h"

#include "red/REDFileSystem.h"
#include "red/REDSegmentNumbering.h"

#include "base/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace MediaImportStorage {

namespace {

// The chosen path, cleaned and with links resolved while it exists.
QString resolvedPath(const QString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    // The canonical path is empty when the file does not exist; the cleaned path is kept then, so
    // validateFile() can name the file in its error.
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    return canonical.isEmpty() ? cleaned : canonical;
}

} // namespace

// lstat() examines a link itself, so a symbolic link fails the regular-file test. The chosen path
// is resolved beforehand and may be a link, but a linked segment or sidecar is refused.
void validateFile(const QUrl& file)
{
    const QString path = file.toLocalFile();
    struct stat info {};
    const bool found = ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    // Only absence leads on to the "missing or empty" message; other errors, such as denied
    // access, are reported as read failures.
    if (!found && errno != ENOENT && errno != ENOTDIR)
        throwFileSystemFailure(path, "read", errno);
    if (!found || !S_ISREG(info.st_mode) || info.st_size < 1)
        throw MediaImportError(PathText::lastComponent(path)
                               + QStringLiteral(" is missing or empty. Wait for the transfer to finish before importing."));
}

// Returns at least one file, segments before sidecars, and throws unless each of them passes
// validateFile().
QList<QUrl> sourceFiles(const QUrl& chosen)
{
    if (!chosen.isLocalFile() || chosen.toLocalFile().isEmpty())
        throw MediaImportError(QStringLiteral("Choose a local media file."));
    // From here on the link's target counts, so segments and sidecars are looked for beside the
    // real file.
    const QString selected = resolvedPath(chosen.toLocalFile());
    validateFile(QUrl::fromLocalFile(selected));
    if (PathText::extension(selected).toLower() != QLatin1String("r3d"))
        return {QUrl::fromLocalFile(selected)};

    const QDir folder = QFileInfo(selected).dir();
    const QStringList listing = REDFileSystem::entries(folder.path());
    const QString selectedName = PathText::lastComponent(selected);
    const QString stem = PathText::stem(selected);

    // A stem that split() does not take apart is treated as a clip of one segment.
    QString clipName = stem;
    QStringList segments = {selectedName};
    if (const auto numbered = REDSegmentNumbering::split(stem)) {
        clipName = numbered->clipName;
        const std::optional<QStringList> complete = REDSegmentNumbering::completeSegments(listing, clipName);
        const auto isSelected = [&](const QString& name) { return resolvedPath(folder.filePath(name)) == selected; };
        // Besides a gap in the numbering, this stops a chosen file that is not among the segments.
        // Staging builds the resulting location from the chosen file's name, so that file has to
        // be in the copied set.
        if (!complete || std::none_of(complete->cbegin(), complete->cend(), isSelected))
            throw MediaImportError(
                QStringLiteral("This RED clip has missing segments. Import the complete clip beginning with _001.R3D."));
        segments = *complete;
    }

    // A sidecar may carry the name of the clip or of one segment: for clip X with segment
    // X_001.R3D, both X.RMD and x_001.rmd match.
    QSet<QString> sidecarStems = {clipName.toLower()};
    for (const QString& segment : segments)
        sidecarStems.insert(PathText::stem(segment).toLower());
    QStringList names = segments;
    for (const QString& name : listing) {
        const QString extension = PathText::extension(name).toLower();
        if ((extension == QLatin1String("rmd") || extension == QLatin1String("rtn"))
            && sidecarStems.contains(PathText::stem(name).toLower()))
            names.append(name);
    }

    QList<QUrl> files;
    for (const QString& name : names) {
        const QUrl file = QUrl::fromLocalFile(folder.filePath(name));
        // One bad segment or sidecar fails the whole set, so a partial clip is not returned.
        validateFile(file);
        files.append(file);
    }
    return files;
}

} // namespace MediaImportStorage
