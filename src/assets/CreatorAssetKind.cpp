/*
 * Gives each asset kind its label and symbol name for the user, and finds the kind of a file from
 * the extension of its URL path alone. The file itself is not opened here, so a wrong extension
 * gives a wrong kind.
 */
#include "CreatorAssetKind.h"

#include "base/PathText.h"

QString label(CreatorAssetKind kind)
{
    switch (kind) {
    case CreatorAssetKind::video: return QStringLiteral("Video overlays");
    case CreatorAssetKind::image: return QStringLiteral("Images");
    }
    return {};
}

QString symbol(CreatorAssetKind kind)
{
    switch (kind) {
    case CreatorAssetKind::video: return QStringLiteral("film");
    case CreatorAssetKind::image: return QStringLiteral("photo");
    }
    return {};
}

std::optional<CreatorAssetKind> creatorAssetKind(const QUrl& url)
{
    // Lowercasing first lets the lists below stay lowercase: "Clip.MOV" is compared as "mov" and
    // gives a video.
    const QString extension = PathText::extension(url.path()).toLower();
    if (extension == u"mov" || extension == u"mp4" || extension == u"m4v")
        return CreatorAssetKind::video;
    static const QStringList images{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("tif"), QStringLiteral("tiff"),
                                    QStringLiteral("heic")};
    if (images.contains(extension))
        return CreatorAssetKind::image;
    return std::nullopt;
}
