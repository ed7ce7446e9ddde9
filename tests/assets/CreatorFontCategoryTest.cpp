/*
 * Pins how font categories are named, switched on and filled. The checks run from raw strings and
 * curated face lists, through the stored value that decides whether a category is on, to the
 * sorting of available and imported names into categories. Tests that need settings build a store
 * of their own, either in memory or over an ini file in a temporary folder. The two stores treat
 * text differently: the text "true" does not switch a category on in memory, but does when it is
 * read from the file.
 */
#include "assets/CreatorFontCategory.h"

#include "base/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using C = CreatorFontCategory;

TEST(CreatorFontCategoryTest, RawValuesAndTheCuratedNames)
{
    const std::pair<C, const char*> raws[] = {
        {C::starter, "starter"}, {C::artsy, "artsy"}, {C::standard, "standard"}, {C::symbols, "symbols"},
        {C::imported, "imported"}};
    for (const auto& [category, raw] : raws) {
        EXPECT_EQ(rawValue(category), QString::fromUtf8(raw));
        EXPECT_EQ(fromRaw<C>(QString::fromUtf8(raw)), category);
    }
    // The lookup is exact: a capital, a leading space or empty text gives no category, and there
    // is no fallback to a default one.
    for (const char* unknown : {"Starter", "", " artsy", "emoji", "fonts"})
        EXPECT_EQ(fromRaw<C>(QString::fromUtf8(unknown)), std::nullopt) << unknown;

    EXPECT_EQ(CreatorFontCategories::detail(C::starter),
              QString::fromUtf8("Anton, Bebas Neue and DM Sans \u00B7 included with the app"));
    EXPECT_EQ(CreatorFontCategories::starterNames(),
              QStringList({"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular"}));
    EXPECT_EQ(CreatorFontCategories::artsyNames(),
              QStringList({"SpaceGrotesk-Light_Medium", "Syne-ExtraBold", "Fraunces-Bold", "Bungee-Regular",
                           "AmericanTypewriter", "Baskerville-Bold", "BodoniSvtyTwoITCTT-Bold", "BradleyHandITCTT-Bold",
                           "Chalkduster", "Copperplate-Bold", "Didot-Bold", "Futura-CondensedExtraBold", "Herculanum",
                           "MarkerFelt-Wide", "Noteworthy-Bold", "Papyrus", "Phosphate-Inline",
                           "SignPainter-HouseScript"}));
    EXPECT_EQ(CreatorFontCategories::symbolWords(),
              QStringList({"symbol", "dingbat", "wingding", "webding", "emoji", "ornament"}));
}

TEST(CreatorFontCategoryTest, OnlyAStoredBooleanSwitchesACategory)
{
    // Symbols is off while nothing is stored, so a true result in the table can come only from the
    // stored value.
    const QString key = CreatorFontCategories::key(C::symbols);
    struct Case {
        QVariant stored;
        bool on;
    };
    // The type decides, not what the value converts to: QVariant would turn 1 and 1.0 into true,
    // yet both leave the category off.
    const Case cases[] = {
        {QVariant(), false},         {true, true},   {false, false}, {QStringLiteral("on"), false},
        {QStringLiteral("1"), false}, {1, false},     {1.0, false},   {QStringLiteral(" TRUE"), false},
        {QStringLiteral("true"), false}, // a text in a store that keeps types is not a Boolean
    };
    for (const Case& c : cases) {
        MemoryUserDefaults defaults;
        // An invalid QVariant stands for a key that was never written, so the first row checks the
        // default.
        if (c.stored.isValid())
            defaults.setValue(key, c.stored);
        EXPECT_EQ(CreatorFontCategories::isEnabled(C::symbols, defaults), c.on) << c.stored.toString().toStdString();
    }
    // A category that is on by default stays on for anything but a stored false.
    MemoryUserDefaults starter;
    // The integer 0 converts to false but is not a stored Boolean, so the default of on still
    // holds.
    starter.setValue(CreatorFontCategories::key(C::starter), 0);
    EXPECT_TRUE(CreatorFontCategories::isEnabled(C::starter, starter));
    starter.setValue(CreatorFontCategories::key(C::starter), false);
    EXPECT_FALSE(CreatorFontCategories::isEnabled(C::starter, starter));
}

TEST(CreatorFontCategoryTest, TheSettingsFileCountsOnlyTheTextsItWritesForBooleans)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("defaults.ini"));
    {
        // The scope destroys the writing store before a second one opens the same path.
        SettingsUserDefaults written(path);
        // Both values are the opposite of the category's default, so a value lost on the way to
        // the file would fail the checks below.
        written.setValue(CreatorFontCategories::key(C::standard), true);
        written.setValue(CreatorFontCategories::key(C::starter), false);
    }
    SettingsUserDefaults read(path);
    EXPECT_TRUE(CreatorFontCategories::isEnabled(C::standard, read));
    EXPECT_FALSE(CreatorFontCategories::isEnabled(C::starter, read));

    // Texts edited into the file by hand.
    QFile file(path);
    // Truncating drops the two entries written above, so starter has no stored value from here on
    // and falls back to on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // "1" and "TRUE" do not count, which leaves symbols and standard at off. "no" does not count
    // as false either, so artsy stays on. Only the lower-case "true" changes anything here.
    file.write("[General]\ncreator.fonts.symbols=1\ncreator.fonts.standard=TRUE\ncreator.fonts.imported=true\n"
               "creator.fonts.artsy=no\n");
    file.close();
    SettingsUserDefaults edited(path);
    EXPECT_FALSE(CreatorFontCategories::isEnabled(C::symbols, edited));
    EXPECT_FALSE(CreatorFontCategories::isEnabled(C::standard, edited));
    EXPECT_TRUE(CreatorFontCategories::isEnabled(C::imported, edited));
    EXPECT_TRUE(CreatorFontCategories::isEnabled(C::artsy, edited));
    EXPECT_EQ(CreatorFontCategories::enabled(edited), QList<C>({C::starter, C::artsy, C::imported}));
}

TEST(CreatorFontCategoryTest, EnabledKeepsTheCaseOrder)
{
    MemoryUserDefaults defaults;
    // With nothing stored, starter and artsy are the categories that are on.
    EXPECT_EQ(CreatorFontCategories::enabled(defaults), QList<C>({C::starter, C::artsy}));
    // Imported is switched on before symbols, yet symbols comes first in the result: the order of
    // writing has no influence.
    defaults.setValue(CreatorFontCategories::key(C::imported), true);
    defaults.setValue(CreatorFontCategories::key(C::starter), false);
    defaults.setValue(CreatorFontCategories::key(C::symbols), true);
    EXPECT_EQ(CreatorFontCategories::enabled(defaults), QList<C>({C::artsy, C::symbols, C::imported}));
    // A stored false for each category also beats the defaults, and an empty result is allowed.
    for (const C category : allCases<C>())
        defaults.setValue(CreatorFontCategories::key(category), false);
    EXPECT_TRUE(CreatorFontCategories::enabled(defaults).isEmpty());
}

TEST(CreatorFontCategoryTest, SortsEveryNameIntoItsCategories)
{
    const QStringList available{
        "Papyrus",         "Zapf-Dingbats",       "Inter-Regular",      "DMSans-9ptRegular_Regular",
        "DMSans-Regular",  ".SFNS-Regular",       "NotoColorEMOJI",     "Anton-Regular",
        "Syne-ExtraBold",  "MyFont-Bold",         "SymbolNeu",          "Georgia-Bold",
        "Bungee-Regular",  "Webdings-Ornaments",  "BebasNeue-Regular",  "OrnamentalWingding"};
    // Imported: a starter face, an artsy face, a symbol face, a face of its own, one not registered.
    const QStringList imported{"Anton-Regular", "Bungee-Regular", "SymbolNeu", "MyFont-Bold", "Gone-Regular"};
    struct Case {
        C category;
        QStringList expected;
    };
    // Starter and artsy follow the curated order, so Syne precedes Papyrus although it is
    // available later. Standard and symbols follow the available list, and imported follows the
    // import list without Gone-Regular. An imported face leaves artsy, standard and symbols but
    // stays in starter, as Anton-Regular shows. DMSans-Regular and .SFNS-Regular land nowhere.
    const Case cases[] = {
        {C::starter, {"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular"}},
        {C::artsy, {"Syne-ExtraBold", "Papyrus"}},
        {C::standard, {"Inter-Regular", "Georgia-Bold"}},
        {C::symbols, {"Zapf-Dingbats", "NotoColorEMOJI", "Webdings-Ornaments", "OrnamentalWingding"}},
        {C::imported, {"Anton-Regular", "Bungee-Regular", "SymbolNeu", "MyFont-Bold"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreatorFontCategories::fonts(c.category, available, imported), c.expected) << rawValue(c.category).toStdString();
    // Curated names are listed only when they are available, so no available names means no
    // starter fonts.
    EXPECT_TRUE(CreatorFontCategories::fonts(C::starter, {}, {}).isEmpty());
}

} // namespace
