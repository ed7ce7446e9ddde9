#include "assets/GraphicFonts.h"
#include "platform/scene3d/FontResolver.h"

#include <QRawFont>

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
        const QRawFont face = QRawFont::fromFont(*font);
        EXPECT_EQ(face.familyName(), QString::fromUtf8(c.family)) << c.name;
        EXPECT_EQ(face.styleName(), QString::fromUtf8(c.style)) << c.name;
    }
    EXPECT_FALSE(FontResolver::resolve(QStringLiteral("Nobody-Knows-This")));
}

} // namespace
