/*
 * These tests exercise the static GraphicFonts functions for display names, the library location,
 * registration, import and fonts that belong to a design. Registered names are shared by the whole
 * process and no test here clears them, so the checks ask whether a name is contained and don't
 * compare whole lists. Importing writes into the library folder, which Qt's test mode keeps apart
 * from the user's own data. Two tests copy DejaVu fonts from the system's font folder and fail
 * where those are not installed.
 */
#include "assets/GraphicFonts.h"
#include "graphics/GraphicAsset.h"

#include "base/AppPaths.h"
#include "base/Hashing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Aliases are listed beside real font names here: HelveticaNeue-Bold has to appear although its
// face comes from Liberation Sans.
const QStringList bundledNames = {
    QStringLiteral("Anton-Regular"),          QStringLiteral("BebasNeue-Regular"),
    QStringLiteral("DMSans-9ptRegular_Regular"), QStringLiteral("SpaceGrotesk-Light_Medium"),
    QStringLiteral("SpaceGrotesk-Light_Bold"), QStringLiteral("Syne-ExtraBold"),
    QStringLiteral("Fraunces-Bold"),          QStringLiteral("Bungee-Regular"),
    QStringLiteral("HelveticaNeue-Bold"),     QStringLiteral("Baskerville-Bold"),
    QStringLiteral("Georgia-Bold"),
};

TEST(GraphicFontsTest, DisplayNamesComeFromTheTableByExactName)
{
    // A name without an entry comes back unchanged. The match is case-sensitive, so anton-regular
    // stays as it is, and HelveticaNeue-Bold is a registered name that has no display name of its
    // own.
    const std::pair<const char*, const char*> cases[] = {
        {"Anton-Regular", "Anton"},
        {"BebasNeue-Regular", "Bebas Neue"},
        {"DMSans-9ptRegular_Regular", "DM Sans"},
        {"SpaceGrotesk-Light_Medium", "Space Grotesk Medium"},
        {"SpaceGrotesk-Light_Bold", "Space Grotesk Bold"},
        {"Syne-ExtraBold", "Syne Extra Bold"},
        {"Fraunces-Bold", "Fraunces Bold"},
        {"Bungee-Regular", "Bungee"},
        {"anton-regular", "anton-regular"},
        {"HelveticaNeue-Bold", "HelveticaNeue-Bold"},
        {"", ""},
    };
    for (const auto& [name, display] : cases)
        EXPECT_EQ(GraphicFonts::displayName(QString::fromUtf8(name)), QString::fromUtf8(display)) << name;
}

TEST(GraphicFontsTest, TheLibraryLiesInTheApplicationSupportFolder)
{
    // Test mode must already be on at this point, or the import test below would write into the
    // user's real library folder.
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled());
    EXPECT_EQ(GraphicFonts::libraryURL(),
              QUrl::fromLocalFile(AppPaths::applicationSupport() + QStringLiteral("/com.vellumtide.manager/CreatorFonts")));
}

TEST(GraphicFontsTest, RegisterBundledFromAnyThreadListsTheApplicationFonts)
{
    // Both threads may register at the same moment. The join makes sure both calls have returned
    // before the names are read.
    std::thread worker([] { GraphicFonts::registerBundled(); });
    GraphicFonts::registerBundled();
    worker.join();
    const QStringList names = GraphicFonts::names();
    for (const QString& name : bundledNames)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    // The fonts' own names are listed along with the aliases that lead to them, for example
    // Gelasio-Bold beside Georgia-Bold.
    for (const char* real : {"DMSans-Regular", "LiberationSans-Bold", "Gelasio-Bold", "LibreBaskerville-Bold"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(real))) << real;
}

TEST(GraphicFontsTest, ImportCopiesRegistersAndAnnounces)
{
    QTemporaryDir source;
    // The space in the file name sets it apart from the font's own name, so finding DejaVuSans
    // later shows that the name was read from the font data.
    const QString path = source.filePath(QStringLiteral("DejaVu Sans.ttf"));
    ASSERT_TRUE(QFile::copy(dejaVuSans, path));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The library names a copy by the SHA-256 of its bytes and keeps the extension, so the
    // source's file name plays no part in the target path.
    const QString expected = GraphicFonts::libraryURL().toLocalFile() + QLatin1Char('/')
                             + Hashing::sha256Hex(in.readAll()) + QStringLiteral(".ttf");

    // The spy counts only what is emitted after it is made, so it must exist before the import.
    // The count is read without running the event loop, so the signal has to arrive during the
    // call.
    QSignalSpy imported(&GraphicFonts::notifier(), &GraphicFontNotifier::imported);
    EXPECT_EQ(GraphicFonts::importLocal(QUrl::fromLocalFile(path)), QUrl::fromLocalFile(expected));
    EXPECT_EQ(imported.count(), 1);
    EXPECT_TRUE(QFileInfo(expected).isFile());
    EXPECT_TRUE(GraphicFonts::importedURLs().contains(QUrl::fromLocalFile(expected)));
    EXPECT_TRUE(GraphicFonts::importedNames().contains(QStringLiteral("DejaVuSans")));
    EXPECT_TRUE(GraphicFonts::names().contains(QStringLiteral("DejaVuSans")));
}

TEST(GraphicFontsTest, ADesignFontJoinsTheNamesButNotTheImportedNames)
{
    QTemporaryDir design;
    const QString path = design.filePath(QStringLiteral("Mono.ttf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"), path));
    // The font is registered from the design's own folder. Its name becomes usable, but it is not
    // counted as an import into the library.
    GraphicFonts::registerAsset(GraphicAsset::make(QUrl::fromLocalFile(path)));
    EXPECT_TRUE(GraphicFonts::names().contains(QStringLiteral("DejaVuSansMono-Bold")));
    EXPECT_FALSE(GraphicFonts::importedNames().contains(QStringLiteral("DejaVuSansMono-Bold")));

    // An asset that no longer resolves registers nothing and says nothing.
    GraphicAsset gone = GraphicAsset::make(QUrl::fromLocalFile(path));
    // The file is removed only after the asset is made, so the asset is a once valid reference
    // whose file has vanished.
    ASSERT_TRUE(QFile::remove(path));
    GraphicFonts::registerAsset(gone);
}

} // namespace
