/*
 * Works out which managed copy folders belong to one creation alone, by taking the folders its
 * video references name and dropping those that something else still needs. Paths in use are
 * gathered as stored or resolved text, brought to one comparable form by normalisedPath, and
 * matched against each candidate folder. The code keeps no state and asks the file system at each
 * call, so an answer holds only as long as the files and the given lists stay as they are.
 */
#include "CreationMediaCleanup.h"

#include "import/MediaImportStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <sys/stat.h>

namespace CreationMediaCleanup {

namespace {

void appendResolved(QStringList& paths, const ContentAttachment& file)
{
    if (const auto location = file.resolvedURL())
        paths.append(location->toLocalFile());
}

// Every path the creation uses: each reference's stored path and the file it resolves to, the
// original paths of the graphic's image assets, and the files of its exports.
QStringList pathsUsedBy(const CreationProject& creation)
{
    // A reference can be stored under one path and resolve to another, so both are listed and
    // either one keeps its folder from being offered.
    QStringList paths;
    for (const VideoMediaReference& reference : references(creation)) {
        paths.append(reference.path);
        try {
            paths.append(reference.resolve().toLocalFile());
        } catch (const std::exception&) {
            // missing media uses only its stored path
        }
    }
    for (const GraphicLayer& layer : creation.graphic.layers) {
        if (layer.asset)
            paths.append(layer.asset->originalPath);
    }
    for (const CreationExport& made : creation.exports)
        appendResolved(paths, made.file);
    return paths;
}

// Whether the file system says for certain that the path is not a symbolic link.
bool isCertainlyNoLink(const QString& path)
{
    struct stat status {};
    // lstat looks at the entry itself, where stat would follow a link. A failed call, as for a
    // missing path, answers false, and the caller then skips the folder.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return !S_ISLNK(status.st_mode);
}

} // namespace

QList<VideoMediaReference> references(const CreationProject& project)
{
    const VideoDesign& video = project.video;
    QList<VideoMediaReference> result;
    for (const VideoClip& clip : video.clips)
        result.append(clip.source);
    for (const VideoAudioClip& clip : video.audio)
        result.append(clip.source);
    for (const VideoGraphic& graphic : video.graphics) {
        // The source and the variants are checked apart, because a graphic without a source of its
        // own can still bring in media through its variants.
        if (graphic.source)
            result.append(*graphic.source);
        if (!graphic.variants)
            continue;
        for (const VideoGraphic& variant : *graphic.variants) {
            if (variant.source)
                result.append(*variant.source);
        }
    }
    return result;
}

QStringList sourcePaths(const CreationProject& project)
{
    QStringList paths;
    for (const VideoMediaReference& reference : references(project))
        paths.append(reference.path);
    for (const GraphicLayer& layer : project.graphic.layers) {
        if (layer.asset)
            paths.append(layer.asset->originalPath);
    }
    return paths;
}

QString normalisedPath(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Resolve the longest part of the path that exists and keep the rest as written.
    QString existing = absolute;
    QString rest;
    // For "/a/b/c/d.mp4" where only "/a/b" exists, the first two tries resolve to nothing and rest
    // grows to "d.mp4", then "c/d.mp4"; the third try resolves "/a/b" and "/c/d.mp4" is put back
    // behind it.
    while (true) {
        const QString resolved = QFileInfo(existing).canonicalFilePath();
        if (!resolved.isEmpty()) {
            const QString joined = rest.isEmpty() ? resolved : QDir::cleanPath(resolved + QLatin1Char('/') + rest);
            return joined.normalized(QString::NormalizationForm_C);
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // With "/x" the slash is at 0, and cutting there would leave an empty path, so the search
        // ends and the unresolved absolute path is returned.
        if (slash <= 0)
            return absolute.normalized(QString::NormalizationForm_C);
        const QString component = existing.mid(slash + 1);
        rest = rest.isEmpty() ? component : component + QLatin1Char('/') + rest;
        existing.truncate(slash);
    }
}

QString normalisedPath(const QUrl& location)
{
    return normalisedPath(location.toLocalFile());
}

QString standardizedPath(const QUrl& location)
{
    return QDir::cleanPath(QFileInfo(location.toLocalFile()).absoluteFilePath());
}

std::optional<QString> resolvedPath(const ContentAttachment& file)
{
    const auto location = file.resolvedURL();
    if (!location)
        return std::nullopt;
    return normalisedPath(*location);
}

QList<ContentAttachment> postFiles(const ContentPost& post)
{
    QList<ContentAttachment> files = post.attachments;
    if (post.videoVariants)
        files += *post.videoVariants;
    return files;
}

QList<QUrl> folders(const CreationProject& project, const QList<CreationProject>& others,
                    const QList<ContentPost>& posts, const QList<CreationExport>& savedExports)
{
    const QList<VideoMediaReference> ownReferences = references(project);

    QStringList used;
    // The creation itself must not be among the others: its own media paths would then count as
    // used and keep its folders from being offered.
    for (const CreationProject& other : others)
        used += pathsUsedBy(other);
    for (const ContentPost& post : posts) {
        for (const ContentAttachment& file : postFiles(post))
            appendResolved(used, file);
    }
    for (const VideoMediaReference& reference : ownReferences) {
        // Media without a copy folder may still point into the folder of another reference, so its
        // path counts as used. References with a copy folder are left out, since they would block
        // the very folder they name.
        if (!reference.managedCopyFolder)
            used.append(reference.path);
    }
    for (const CreationExport& made : project.exports)
        appendResolved(used, made.file);
    for (const CreationExport& saved : savedExports)
        appendResolved(used, saved.file);
    QSet<QString> usedPaths;
    for (const QString& path : std::as_const(used))
        usedPaths.insert(normalisedPath(path));

    QStringList candidates;
    for (const VideoMediaReference& reference : ownReferences) {
        if (reference.managedCopyFolder && !candidates.contains(*reference.managedCopyFolder))
            candidates.append(*reference.managedCopyFolder);
    }

    QStringList accepted;
    for (const QString& candidate : std::as_const(candidates)) {
        // This form is cleaned but keeps links, so comparing it with the resolved form reveals a
        // link anywhere along the path.
        const QString folder = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        const QString key = folder.normalized(QString::NormalizationForm_C);
        // A folder reached through a symbolic link, or one itself, is never offered.
        if (folder.isEmpty() || normalisedPath(candidate) != key || !isCertainlyNoLink(folder))
            continue;
        // The closing slash keeps neighbours apart: "/m/ab" would otherwise seem to hold
        // "/m/abc/x.mp4".
        const QString inside = key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
        const bool inUse = std::any_of(usedPaths.cbegin(), usedPaths.cend(), [&](const QString& path) {
            return path == key || path.startsWith(inside);
        });
        if (inUse || !MediaImportStorage::isManagedCopy(QUrl::fromLocalFile(folder)))
            continue;
        // Candidates written differently, such as "/m/a" and "/m/./a", clean to the same folder
        // and are listed once.
        if (!accepted.contains(folder))
            accepted.append(folder);
    }
    std::sort(accepted.begin(), accepted.end());

    QList<QUrl> locations;
    for (const QString& folder : std::as_const(accepted))
        locations.append(QUrl::fromLocalFile(folder));
    return locations;
}

} // namespace CreationMediaCleanup
