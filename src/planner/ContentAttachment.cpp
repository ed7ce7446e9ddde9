/*
 * Creates, checks, resolves and stores references to media files. A reference finds its file
 * either through a bookmark, set by make(), or through a path relative to a media folder, set by
 * bundledAsset(); resolvedURL() turns either one back into a URL. validFile() is applied both when
 * a reference is made and when it is resolved, because the file may change in between. Titles pass
 * through one filter that drops placeholder names, and displayTitle() takes the first candidate
 * that survives it.
 */
#include "ContentAttachment.h"

#include "planner/ContentError.h"

#include "base/AppPaths.h"
#include "base/FileBookmark.h"
#include "base/PathText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString lowercaseExtension(const QString& fileName)
{
    return PathText::extension(fileName).toLower();
}

QString removingExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A leading dot does not count as an extension: ".png" stays whole, "a.b.mp4" becomes "a.b",
    // and a name without a dot is returned unchanged.
    return dot <= 0 ? fileName : fileName.left(dot);
}

// The path with symbolic links resolved, or nothing when it does not exist.
std::optional<QString> canonical(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return std::nullopt;
    return resolved;
}

} // namespace

// Entries here and in imageExtensions() must be lower case without a dot, since they are looked up
// with the result of lowercaseExtension().
const QSet<QString>& ContentAttachment::videoExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};
    return extensions;
}

const QSet<QString>& ContentAttachment::imageExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                          QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("gif"),
                                          QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff")};
    return extensions;
}

// Accepts an absolute local path with a listed extension that leads to an existing, nonempty
// regular file. The name is checked first, so other types are refused without touching the disk.
// The content is not inspected.
bool ContentAttachment::validFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString extension = lowercaseExtension(QFileInfo(path).fileName());
    if (!videoExtensions().contains(extension) && !imageExtensions().contains(extension))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() > 0;
}

// Throws ContentError both for an unsuitable file and for one that cannot be bookmarked. An
// unusable title is no error: mediaTitle just stays empty.
ContentAttachment ContentAttachment::make(const QUrl& url, const std::optional<QString>& title)
{
    if (!validFile(url))
        throw ContentError(QStringLiteral("Choose a nonempty image or MP4, MOV, or M4V video on this computer."));
    const QString path = url.toLocalFile();
    const auto bookmark = FileBookmark::create(path);
    if (!bookmark)
        throw ContentError(QStringLiteral("“%1” could not be read. Check that the file can be opened.")
                               .arg(QFileInfo(path).fileName()));
    ContentAttachment attachment;
    attachment.name = QFileInfo(path).fileName();
    attachment.bookmark = bookmark->encode();
    attachment.mediaTitle = meaningfulTitle(title);
    return attachment;
}

// Takes images alone, not videos, and reports failure as nothing where make() throws. It keeps the
// relative path as given, so resolvedURL() can look it up under whichever root it is passed.
std::optional<ContentAttachment> ContentAttachment::bundledAsset(const QString& relativePath,
                                                                 const std::optional<QString>& root)
{
    const auto url = bundledURL(relativePath, root);
    if (!url || !validFile(*url) || !imageExtensions().contains(lowercaseExtension(url->fileName())))
        return std::nullopt;
    ContentAttachment attachment;
    attachment.name = QFileInfo(relativePath).fileName();
    attachment.bundledPath = relativePath;
    return attachment;
}

std::optional<QUrl> ContentAttachment::resolvedURL(const std::optional<QString>& bundleRoot) const
{
    // A recorded reason wins over everything else; the file is not even looked for.
    if (unavailableReason)
        return std::nullopt;
    // A bundled path is final: when it does not resolve, the bookmark is not tried.
    if (bundledPath) {
        const auto url = bundledURL(*bundledPath, bundleRoot);
        if (url && validFile(*url))
            return url;
        return std::nullopt;
    }
    // A moved file is found again, but the stored bookmark is never refreshed.
    const auto path = FileBookmark::resolveData(bookmark);
    if (!path)
        return std::nullopt;
    const QUrl url = QUrl::fromLocalFile(*path);
    if (!validFile(url))
        return std::nullopt;
    return url;
}

QString ContentAttachment::resourceMediaFolder()
{
    const QString resources = AppPaths::resources();
    // Without this, QDir would read the empty path as the current directory. bundledURL() treats
    // the empty result as having no root.
    if (resources.isEmpty())
        return {};
    return QDir(resources).filePath(QStringLiteral("Marketing"));
}

// Turns a relative path into a file URL inside the root, or nothing if the root or the file does
// not exist.
std::optional<QUrl> ContentAttachment::bundledURL(const QString& relativePath, const std::optional<QString>& root)
{
    // Refuses absolute paths and those with a colon, such as a drive letter or Qt's ":/"
    // resources.
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/')) || relativePath.contains(QLatin1Char(':')))
        return std::nullopt;
    const QStringList pieces = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Compares whole path pieces, so "a/../b.png" is refused while "a..b.png" passes.
    if (pieces.contains(QStringLiteral("..")))
        return std::nullopt;

    const QString rootPath = root ? *root : resourceMediaFolder();
    if (rootPath.isEmpty())
        return std::nullopt;
    // The root is resolved as well; otherwise a root reached through a link would not match the
    // start of the resolved candidate.
    const auto base = canonical(QDir::cleanPath(QDir(rootPath).absolutePath()));
    if (!base)
        return std::nullopt;
    const auto candidate = canonical(QDir::cleanPath(*base + QLatin1Char('/') + relativePath));
    if (!candidate)
        return std::nullopt;
    // Links that lead out of the root are refused.
    const QString prefix = base->endsWith(QLatin1Char('/')) ? *base : *base + QLatin1Char('/');
    if (!candidate->startsWith(prefix))
        return std::nullopt;
    return QUrl::fromLocalFile(*candidate);
}

// Returns the trimmed title, or nothing when it is missing, blank, a placeholder or looks like an
// export name.
std::optional<QString> ContentAttachment::meaningfulTitle(const std::optional<QString>& title)
{
    // Compared with the lower-cased title, so entries must be lower case. The whole title has to
    // match: "Video" is dropped, "Video of the launch" stays.
    static const QSet<QString> placeholders{
        QStringLiteral("video"),          QStringLiteral("untitled"),
        QStringLiteral("untitled video"), QStringLiteral("untitled graphic"),
        QStringLiteral("new video post"), QStringLiteral("new video post video"),
        QStringLiteral("new video"),      QStringLiteral("new post"),
        QStringLiteral("new graphic post"),
    };
    static const QRegularExpression exportName(QStringLiteral("^Video-[0-9]+x[0-9]+-"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!title)
        return std::nullopt;
    const QString trimmed = title->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lower = trimmed.toLower();
    // The prefix catches names the pattern below misses for lack of a closing dash, such as
    // "Video-1080x1920". "Video-720x1280-clip" is left to the pattern.
    if (placeholders.contains(lower) || lower.startsWith(QLatin1String("video-1080x")))
        return std::nullopt;
    if (exportName.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed;
}

QString ContentAttachment::displayTitle(const std::optional<QString>& projectTitle,
                                        const std::optional<QString>& postTitle) const
{
    // Order is priority: the attachment's own title, the project's, the file name, then the
    // post's. A file named "Video-1080x1920-a.mp4" with no other title falls through to the
    // post's.
    for (const std::optional<QString>& candidate :
         {mediaTitle, projectTitle, std::optional<QString>(removingExtension(name)), postTitle}) {
        if (const auto title = meaningfulTitle(candidate))
            return *title;
    }
    return QStringLiteral("Untitled media");
}

ContentAttachment ContentAttachment::fromJson(const JsonReader& reader)
{
    // The values fill the members by position, so this order must match their declaration. Nothing
    // is checked against the disk here; resolvedURL() does that.
    return {reader.read<QUuid>("id"),
            reader.read<QString>("name"),
            reader.read<QByteArray>("bookmark"),
            reader.readOptional<QString>("bundledPath"),
            reader.readOptional<QString>("unavailableReason"),
            reader.readOptional<QString>("mediaTitle")};
}

Json ContentAttachment::toJson() const
{
    // The keys must match those in fromJson(), or stored attachments no longer read back.
    JsonWriter writer;
    writer.put("id", id)
        .put("name", name)
        .put("bookmark", bookmark)
        .putIfPresent("bundledPath", bundledPath)
        .putIfPresent("unavailableReason", unavailableReason)
        .putIfPresent("mediaTitle", mediaTitle);
    return writer.take();
}
