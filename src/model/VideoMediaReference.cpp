/*
 * Captures a local file as an absolute path plus an encoded bookmark, and later turns that pair
 * back into a usable URL. Construction requires the item to exist and a bookmark to be made, while
 * resolve() checks again because the file may have moved or vanished since. The name and type
 * tests look only at the stored path, so they work for missing media too.
 */
#include "VideoMediaReference.h"

#include "model/VideoEditorError.h"

#include "base/FileBookmark.h"
#include "base/PathText.h"

#include <QFileInfo>


VideoMediaReference::VideoMediaReference(const QUrl& url)
{
    if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        throw VideoEditorError(QStringLiteral("Choose a local media file."));
    const QFileInfo info(url.toLocalFile());
    // Existence is the only test here, so a folder passes, although resolve() accepts nothing but
    // regular files.
    if (!info.exists())
        throw VideoEditorError(QStringLiteral("Choose a local media file."));
    path = info.absoluteFilePath();
    const auto made = FileBookmark::create(path);
    if (!made)
        throw VideoEditorError(QStringLiteral("“%1” could not be read. Check that the file can be opened.").arg(info.fileName()));
    bookmark = made->encode();
}

QUrl VideoMediaReference::resolve() const
{
    // The stored path is used only when the bookmark gives no result. If the bookmark yields a
    // path that fails the check below, the stored path is not tried.
    const QString candidate = FileBookmark::resolveData(bookmark).value_or(path);
    const QFileInfo info(candidate);
    if (info.isFile() && info.size() > 0)
        return QUrl::fromLocalFile(info.absoluteFilePath());
    // The name comes from the stored path, even when the bookmark led to a differently named file.
    throw VideoEditorError(QStringLiteral("Missing media: %1. Relink it to restore this media or export.").arg(name()));
}

QString VideoMediaReference::name() const
{
    return PathText::lastComponent(path);
}

bool VideoMediaReference::isRED() const
{
    // Judged by extension alone, in any letter case; the file is never opened.
    return PathText::extension(path).toLower() == QLatin1String("r3d");
}

bool VideoMediaReference::isGIF() const
{
    return PathText::extension(path).toLower() == QLatin1String("gif");
}

bool VideoMediaReference::isHookStillImage() const
{
    static const QStringList stills = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("heic")};
    return stills.contains(PathText::extension(path).toLower());
}

VideoMediaReference VideoMediaReference::fromJson(const JsonReader& reader)
{
    // Starts from the default constructor, so stored references load without touching the disk,
    // even when their file is gone.
    VideoMediaReference reference;
    reference.audioTracks = reader.readOptional<QList<EmbeddedAudioTrack>>("audioTracks");
    reference.managedCopyFolder = reader.readOptional<QString>("managedCopyFolder");
    reference.path = reader.read<QString>("path");
    reference.bookmark = reader.read<QByteArray>("bookmark");
    return reference;
}

Json VideoMediaReference::toJson() const
{
    JsonWriter writer;
    writer.putIfPresent("audioTracks", audioTracks)
        .putIfPresent("managedCopyFolder", managedCopyFolder)
        .put("path", path)
        .put("bookmark", bookmark);
    return writer.take();
}
