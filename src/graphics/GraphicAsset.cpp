/*
 * Turns a chosen file into a stored asset and finds that file again later. make() checks the file
 * and records a bookmark beside the absolute path; resolve() tries those two in that order, or
 * looks in the resources for the logo. The file is checked anew at each resolve(), since it may
 * have vanished or been emptied in the meantime.
 */
#include "GraphicAsset.h"

#include "graphics/GraphicError.h"

#include "base/AppPaths.h"
#include "base/FileBookmark.h"
#include "base/PathText.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The URL when it names a non-empty regular file.
std::optional<QUrl> existingGraphicFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0)
        return std::nullopt;
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

} // namespace

const QString& GraphicAsset::logoResourcePath()
{
    static const QString path = QStringLiteral("Marketing/Brand/Vellumtide-official-logo.png");
    return path;
}

GraphicAsset GraphicAsset::make(const QUrl& url)
{
    // Throws, so the code after each call can rely on the condition just tested.
    const auto refuse = [] { throw GraphicError(QStringLiteral("Choose a readable, nonempty file on this computer.")); };
    if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        refuse();
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile() || info.size() <= 0)
        refuse();
    const QString path = info.absoluteFilePath();
    const auto bookmark = FileBookmark::create(path);
    if (!bookmark)
        refuse();
    // The false flag sends resolve() down the bookmark and path route.
    return {bookmark->encode(), path, PathText::lastComponent(path), false};
}

std::optional<QUrl> GraphicAsset::resolve(const std::optional<QString>& resourceRoot) const
{
    if (bundledLogo) {
        const QString root = resourceRoot.value_or(AppPaths::resources());
        // QDir takes an empty path as the current directory, so without this test the logo would
        // be looked up wherever the program was started.
        if (root.isEmpty())
            return std::nullopt;
        return existingGraphicFile(QDir(root).filePath(logoResourcePath()));
    }
    if (const auto marked = FileBookmark::resolveData(bookmark)) {
        // A bookmark that resolves to a missing or empty file is not the end; the stored path
        // still gets its turn.
        if (auto found = existingGraphicFile(*marked))
            return found;
    }
    return existingGraphicFile(originalPath);
}

GraphicAsset GraphicAsset::fromJson(const JsonReader& reader)
{
    return {reader.read<QByteArray>("bookmark"), reader.read<QString>("originalPath"), reader.read<QString>("name"),
            reader.read<bool>("bundledLogo")};
}

Json GraphicAsset::toJson() const
{
    JsonWriter writer;
    writer.put("bookmark", bookmark).put("originalPath", originalPath).put("name", name).put("bundledLogo", bundledLogo);
    return writer.take();
}
