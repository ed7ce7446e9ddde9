/*
 * Gives the rest of the program plain functions over one shared GraphicFontService. The first call
 * that needs the service creates it, with the shared font registry and the two folders it works
 * on. Most functions only forward to it, and the locking and state stay there. displayName() needs
 * no service, and registerAsset() first turns an asset into a file URL.
 */
#include "GraphicFonts.h"

#include "assets/GraphicFontService.h"
#include "graphics/GraphicAsset.h"
#include "platform/text/FontRegistry.h"

#include "base/AppPaths.h"

#include <QDir>

#include <array>
#include <utility>

namespace GraphicFonts {

namespace {

// Created on first use and kept for the whole process.
GraphicFontService& service()
{
    // Initialisation of a local static runs once even when several threads arrive together. The
    // object is never deleted, so references to it stay valid during process exit.
    static GraphicFontService* shared = new GraphicFontService(
        FontRegistry::shared(),
        [] {
            // The folder is worked out each time the service asks for it, not fixed at
            // construction.
            return QUrl::fromLocalFile(
                QDir(AppPaths::applicationSupport()).filePath(QStringLiteral("com.vellumtide.manager/CreatorFonts")));
        },
        [] { return QDir(AppPaths::resources()).filePath(QStringLiteral("CreatorFonts")); });
    return *shared;
}

} // namespace

QUrl libraryURL()
{
    return service().libraryURL();
}

QStringList fontNames(const QUrl& url)
{
    return service().fontNames(url);
}

QString displayName(const QString& postScriptName)
{
    static const std::array<std::pair<QString, QString>, 8> table{{
        {QStringLiteral("Anton-Regular"), QStringLiteral("Anton")},
        {QStringLiteral("BebasNeue-Regular"), QStringLiteral("Bebas Neue")},
        {QStringLiteral("DMSans-9ptRegular_Regular"), QStringLiteral("DM Sans")},
        {QStringLiteral("SpaceGrotesk-Light_Medium"), QStringLiteral("Space Grotesk Medium")},
        {QStringLiteral("SpaceGrotesk-Light_Bold"), QStringLiteral("Space Grotesk Bold")},
        {QStringLiteral("Syne-ExtraBold"), QStringLiteral("Syne Extra Bold")},
        {QStringLiteral("Fraunces-Bold"), QStringLiteral("Fraunces Bold")},
        {QStringLiteral("Bungee-Regular"), QStringLiteral("Bungee")},
    }};
    // The whole name must match: "Syne-ExtraBold" becomes "Syne Extra Bold", while
    // "syne-extrabold" comes back unchanged.
    for (const auto& [name, display] : table)
        if (name == postScriptName)
            return display;
    return postScriptName;
}

QList<QUrl> importedURLs()
{
    return service().importedURLs();
}

void registerURL(const QUrl& url)
{
    service().registerURL(url);
}

void registerAsset(const GraphicAsset& asset)
{
    // An asset without a resolvable file is skipped silently, so the caller gets no sign that
    // nothing was registered.
    if (const std::optional<QUrl> url = asset.resolve())
        service().registerURL(*url);
}

void registerBundled()
{
    service().registerBundled();
}

QStringList names()
{
    return service().names();
}

QStringList importedNames()
{
    return service().importedNames();
}

QUrl importLocal(const QUrl& source, const std::optional<QUrl>& directory)
{
    return service().importLocal(source, directory);
}

GraphicFontNotifier& notifier()
{
    return service().notifier();
}

} // namespace GraphicFonts
