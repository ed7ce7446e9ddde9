/*
 * These checks resolve font names to a QFont and inspect the QRawFont behind it, so they see the
 * face Qt really loaded. The first test goes through the process-wide GraphicFonts and
 * FontResolver functions. The second builds its own FontRegistry and GraphicFontService over a
 * temporary library folder, so it can delete a font file without disturbing the shared
 * registration. In both, fonts must be registered before the first lookup.
 */
#include "assets/GraphicFontService.h"
#include "assets/GraphicFonts.h"
#include "platform/scene3d/FontResolver.h"
#include "platform/text/FontRegistry.h"

#include "base/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The face a name draws in once the application's fonts are registered.
TEST(GraphicFontsDrawingTest, EveryBundledNameDrawsInItsFace)
{
    GraphicFonts::registerBundled();
    struct Case {
        const char* name;
        const char* family;
        const char* style;
    };
    // The part after an underscore decides the style: SpaceGrotesk-Light_Medium draws in Medium,
    // not Light. The last three names are aliases that draw in another family, such as
    // Georgia-Bold in Gelasio.
    const Case cases[] = {
        {"Anton-Regular", "Anton", "Regular"},
        {"BebasNeue-Regular", "Bebas Neue", "Regular"},
        {"DMSans-9ptRegular_Regular", "DM Sans", "Regular"},
        {"SpaceGrotesk-Light_Medium", "Space Grotesk", "Medium"},
        {"SpaceGrotesk-Light_Bold", "Space Grotesk", "Bold"},
        {"Syne-ExtraBold", "Syne", "ExtraBold"},
        {"Fraunces-Bold", "Fraunces", "Bold"},
        {"Bungee-Regular", "Bungee", "Regular"},
        {"HelveticaNeue-Bold", "Liberation Sans", "Bold"},
        {"Baskerville-Bold", "Libre Baskerville", "Bold"},
        {"Georgia-Bold", "Gelasio", "Bold"},
    };
    for (const Case& c : cases) {
        const std::optional<QFont> font = FontResolver::resolve(QString::fromUtf8(c.name));
        ASSERT_TRUE(font) << c.name;
        // QFont::family() would only echo the family that was asked for; the raw font reports the
        // one that was matched.
        const QRawFont face = QRawFont::fromFont(*font);
        EXPECT_EQ(face.familyName(), QString::fromUtf8(c.family)) << c.name;
        EXPECT_EQ(face.styleName(), QString::fromUtf8(c.style)) << c.name;
    }
    // An unknown name gives an empty optional instead of a substitute font.
    EXPECT_FALSE(FontResolver::resolve(QStringLiteral("Nobody-Knows-This")));
}

// An imported copy of an application font, registered first at the next start, answers for its
// name and the alias of it; deleted outside the application, the application's own file draws again.
TEST(GraphicFontsDrawingTest, ADeletedImportThatShadowedAnApplicationFontGivesItsNameBack)
{
    const QString resources = QDir(AppPaths::resources()).filePath(QStringLiteral("CreatorFonts"));
    const QString bundled = QDir(resources).filePath(QStringLiteral("LiberationSans-Bold.ttf"));
    ASSERT_TRUE(QFileInfo(bundled).isFile()) << "the build copies the application's fonts";
    QTemporaryDir library;
    // Imported files are named by the 64 hex digits of a SHA-256, so 64 times 'e' has the right
    // shape without being the file's real digest.
    const QString imported = library.filePath(QString(64, 'e') + QStringLiteral(".ttf"));
    ASSERT_TRUE(QFile::copy(bundled, imported));

    FontRegistry registry;
    // The lambdas capture by reference, so the folder and the path have to be declared before the
    // service and outlive it.
    GraphicFontService service(registry, [&] { return QUrl::fromLocalFile(library.path()); }, [&] { return resources; });
    service.registerBundled();
    ASSERT_EQ(registry.file(QStringLiteral("HelveticaNeue-Bold")), imported);
    ASSERT_EQ(service.importedNames(), QStringList{QStringLiteral("LiberationSans-Bold")});

    // Nothing is registered again after this, so the very next lookup has to notice the missing
    // file and fall back.
    ASSERT_TRUE(QFile::remove(imported));
    EXPECT_EQ(registry.file(QStringLiteral("HelveticaNeue-Bold")), bundled);
    EXPECT_EQ(registry.file(QStringLiteral("LiberationSans-Bold")), bundled);
    const std::optional<QFont> font = registry.font(QStringLiteral("HelveticaNeue-Bold"));
    ASSERT_TRUE(font);
    const QRawFont face = QRawFont::fromFont(*font);
    EXPECT_TRUE(face.isValid());
    EXPECT_EQ(face.familyName(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(face.styleName(), QStringLiteral("Bold"));
    // Glyph index 0 stands for a missing glyph, so its absence shows that the face can draw each
    // letter of the text.
    EXPECT_FALSE(face.glyphIndexesForString(QStringLiteral("Title")).contains(0));
    EXPECT_TRUE(service.importedNames().isEmpty());
    EXPECT_TRUE(service.names().contains(QStringLiteral("HelveticaNeue-Bold")));
}

} // namespace
