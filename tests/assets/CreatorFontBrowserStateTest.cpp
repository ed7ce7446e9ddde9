/*
 * Drives CreatorFontBrowserState without a window, as the font browser would: appear opens it,
 * then category, search and selection change, and the tests read back the rows it would show. Its
 * surroundings are replaced by an in-memory settings store, two font lists and a notifier owned by
 * the fixture. Category switches are read when the browser appears, so tests call switchOn before
 * appear. The selection, in contrast, is reached through a binding and takes effect immediately.
 */
#include "assets/CreatorFontBrowserState.h"

#include "assets/GraphicFontNotifier.h"
#include "base/UserDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using C = CreatorFontCategory;
using Kind = CreatorFontBrowserState::Entry::Kind;
using Entry = CreatorFontBrowserState::Entry;

// The font service stood in by two lists the test changes.
class CreatorFontBrowserStateTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so the state object already exists when the
    // store is replaced. That works because the switches are read in appear, not at construction.
    void SetUp() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    void TearDown() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    // Writes a value for each category, false included, so a category left out is really off and
    // does not fall back to its default. A browser already open does not notice until its next
    // appear.
    static void switchOn(std::initializer_list<C> on)
    {
        for (const C category : allCases<C>())
            UserDefaults::standard().setValue(CreatorFontCategories::key(category), std::find(on.begin(), on.end(), category) != on.end());
    }

    // The callbacks read the fixture's members at the time of the call, so a test can change the
    // lists after the state has been built. Values are given by position and must follow the field
    // order of CreatorFontSource.
    CreatorFontSource source()
    {
        return {[this] { ++registrations; }, [this] { return available; }, [this] { return imported; },
                [](const QUrl& url) { return url; }, &notifier};
    }

    // Chosen so that categories differ: the first three are starter fonts, Syne and Papyrus are
    // artsy, and the last two belong to neither.
    QStringList available{"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular", "Syne-ExtraBold",
                          "Papyrus", "Georgia-Bold", "Inter-Regular"};
    QStringList imported;
    // Counts how often the state asks for the fonts to be registered, which the tests expect once
    // per opening.
    int registrations = 0;
    GraphicFontNotifier notifier;
    QString selection = QStringLiteral("Anton-Regular");
    // Has to stay the last member: it is bound to selection and holds the address of notifier, so
    // both must be built before it and destroyed after it.
    CreatorFontBrowserState state{bindTo(selection), source()};
};

TEST_F(CreatorFontBrowserStateTest, OpensOnStarterWithItsFontsAndTexts)
{
    state.appear();
    EXPECT_EQ(registrations, 1);
    // Nothing is stored yet, so these are the categories that are on by default.
    EXPECT_EQ(state.categories(), QList<C>({C::starter, C::artsy}));
    EXPECT_EQ(state.category(), C::starter);
    EXPECT_EQ(state.fonts(), QStringList({"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular"}));
    EXPECT_FALSE(state.showsCurrentFont());
    EXPECT_EQ(state.searchPlaceholder(), QStringLiteral("Search starter fonts"));
    EXPECT_EQ(state.entries(), QList<Entry>({{Kind::font, "Anton-Regular"}, {Kind::font, "BebasNeue-Regular"},
                                             {Kind::font, "DMSans-9ptRegular_Regular"}}));
    state.setCategory(C::artsy);
    EXPECT_EQ(state.searchPlaceholder(), QStringLiteral("Search artsy fonts"));
    EXPECT_EQ(CreatorFontBrowserState::settingsTitle, QString::fromUtf8("Settings\u2026"));
}

TEST_F(CreatorFontBrowserStateTest, EmptyStates)
{
    struct Case {
        std::initializer_list<C> on;
        QString search;
        QList<Entry> entries;
    };
    // The rows placed ahead of the message when the chosen font is not in the shown list and the
    // search is empty.
    const Entry current[] = {{Kind::heading, "CURRENT FONT"}, {Kind::font, "Anton-Regular"}, {Kind::divider, {}}};
    // A search changes two things: the current-font rows disappear, and the message speaks of no
    // matches, even where the category has no fonts at all.
    const Case cases[] = {
        {{}, {}, {current[0], current[1], current[2], {Kind::message, CreatorFontBrowserState::noCategoriesText}}},
        {{C::imported}, {}, {current[0], current[1], current[2],
                             {Kind::message, "No imported fonts yet. Add fonts in Settings → Font library & imports."}}},
        {{C::imported}, "x", {{Kind::message, "No matching fonts in this category."}}},
        {{C::starter}, "zzz", {{Kind::message, "No matching fonts in this category."}}},
    };
    for (const Case& c : cases) {
        switchOn(c.on);
        state.appear();
        // Set after appear, because opening the browser starts with an empty search.
        state.setSearch(c.search);
        EXPECT_EQ(state.entries(), c.entries) << c.on.size() << " on, search " << c.search.toStdString();
    }
    switchOn({C::imported});
    state.appear();
    EXPECT_EQ(state.category(), C::imported) << "starter is off, so the first switched-on category";
    EXPECT_EQ(state.emptyText(), CreatorFontBrowserState::noImportedText);
}

TEST_F(CreatorFontBrowserStateTest, TheCurrentFontShowsWhileOutsideTheListAndNothingIsSearched)
{
    // Changed behind the state's back. No call announces it; the state finds the new value through
    // its binding.
    selection = QStringLiteral("Missing-Face");
    state.appear();
    EXPECT_TRUE(state.showsCurrentFont());
    EXPECT_EQ(state.entries().mid(0, 3), QList<Entry>({{Kind::heading, "CURRENT FONT"}, {Kind::font, "Missing-Face"},
                                                       {Kind::divider, {}}}));
    state.setSearch(QStringLiteral("a"));
    EXPECT_FALSE(state.showsCurrentFont());
    EXPECT_EQ(state.entries().first(), Entry({Kind::font, "Anton-Regular"}));
    state.setSearch({});
    // Picked up without another appear: the font is among the starter fonts, so its separate rows
    // go away.
    selection = QStringLiteral("BebasNeue-Regular");
    EXPECT_FALSE(state.showsCurrentFont());
    state.setCategory(C::artsy);
    EXPECT_TRUE(state.showsCurrentFont()) << "a starter font while artsy is shown";
}

TEST_F(CreatorFontBrowserStateTest, SearchesPostScriptAndDisplayNamesInAnyCaseUntrimmed)
{
    state.appear();
    struct Case {
        QString search;
        QStringList matches;
    };
    // With its space, "bebas neue" can match only a display name, since the PostScript name has
    // none. The leading space in " anton" is kept as typed and so finds nothing, while an empty
    // search matches every font of the category.
    const Case cases[] = {
        {"bebas neue", {"BebasNeue-Regular"}},
        {"NEUE", {"BebasNeue-Regular"}},
        {"dm sans", {"DMSans-9ptRegular_Regular"}},
        {"9PT", {"DMSans-9ptRegular_Regular"}},
        {"regular", {"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular"}},
        {" anton", {}},
        {"", {"Anton-Regular", "BebasNeue-Regular", "DMSans-9ptRegular_Regular"}},
    };
    for (const Case& c : cases) {
        state.setSearch(c.search);
        EXPECT_EQ(state.matches(), c.matches) << '"' << c.search.toStdString() << '"';
    }
}

TEST_F(CreatorFontBrowserStateTest, ACategoryChangeClearsTheSearchAndEachOpeningStartsAfresh)
{
    state.appear();
    state.setSearch(QStringLiteral("anton"));
    // Attached after the opening and the first search, so that it counts the category change
    // alone.
    QSignalSpy changed(&state, &CreatorFontBrowserState::changed);
    state.setCategory(C::artsy);
    // Changing the category also clears the search, yet both are announced by a single signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(state.search().isEmpty());
    // The order is not alphabetical, so the list must not be sorted by name.
    EXPECT_EQ(state.fonts(), QStringList({"Syne-ExtraBold", "Papyrus"}));
    state.setCategory(C::artsy);
    EXPECT_EQ(changed.count(), 1) << "the same category changes nothing";

    // Leaves both a category and a search behind, to show that the next opening keeps neither.
    state.setSearch(QStringLiteral("syne"));
    state.disappear();
    state.appear();
    EXPECT_EQ(state.category(), C::starter);
    EXPECT_TRUE(state.search().isEmpty());
    EXPECT_EQ(registrations, 2);
}

TEST_F(CreatorFontBrowserStateTest, CategoriesAreReadOnAppearanceImportsReloadWhileShown)
{
    switchOn({C::starter, C::imported});
    state.appear();
    state.setCategory(C::imported);
    EXPECT_TRUE(state.fonts().isEmpty());

    // Switched in the settings while shown: not read again until the next opening.
    switchOn({C::starter, C::imported, C::standard});
    // An imported font has to be in both lists, as a newly installed one would be: known as a
    // usable face and recorded as imported.
    available.append(QStringLiteral("MyFont-Bold"));
    imported.append(QStringLiteral("MyFont-Bold"));
    // The notification reloads the fonts of the open browser but leaves its categories alone, so
    // standard is still absent below.
    emit notifier.imported();
    EXPECT_EQ(state.fonts(), QStringList({"MyFont-Bold"}));
    EXPECT_EQ(state.categories(), QList<C>({C::starter, C::imported}));

    state.disappear();
    // Inter-Regular is already available, so only the closed state of the browser keeps it from
    // being listed.
    imported.append(QStringLiteral("Inter-Regular"));
    emit notifier.imported();
    EXPECT_EQ(state.fonts(), QStringList({"MyFont-Bold"})) << "a closed browser does not follow imports";
    state.appear();
    // The new opening reads the switches again. The result follows the categories' own order, not
    // the order given to switchOn, where standard came last.
    EXPECT_EQ(state.categories(), QList<C>({C::starter, C::standard, C::imported}));
}

TEST_F(CreatorFontBrowserStateTest, ShowsSixtyRowsAndCountsTheRest)
{
    switchOn({C::standard});
    // The two sides of the row limit: 60 fonts fit without a footer, and 61 is the smallest number
    // that needs one.
    for (const int count : {60, 61}) {
        available.clear();
        for (int index = 0; index < count; ++index)
            available.append(QStringLiteral("Face%1-Regular").arg(index, 2, 10, QLatin1Char('0')));
        // Selecting a listed font keeps the three current-font rows away. They would otherwise
        // shift the positions checked below.
        selection = available.first();
        state.appear();
        const QList<Entry> entries = state.entries();
        const auto fontRows = std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.kind == Kind::font; });
        EXPECT_EQ(fontRows, 60) << count;
        // The limit applies to the rows shown, not to the matches, which is why the footer can
        // give the full number.
        EXPECT_EQ(state.matches().size(), count);
        if (count == 61) {
            EXPECT_EQ(entries.last(), Entry({Kind::footer, "Showing 60 of 61. Search to narrow the list."}));
            // Index 59 is the sixtieth and last font row; the footer follows it, and Face60 is not
            // shown.
            EXPECT_EQ(entries[59].text, QStringLiteral("Face59-Regular"));
        } else {
            EXPECT_EQ(entries.last(), Entry({Kind::font, "Face59-Regular"}));
            EXPECT_TRUE(state.footer().isEmpty());
        }
    }
}

TEST_F(CreatorFontBrowserStateTest, ChoosingWritesTheSelectionAndAnnouncesIt)
{
    state.appear();
    QSignalSpy chosen(&state, &CreatorFontBrowserState::chosen);
    state.choose(QStringLiteral("BebasNeue-Regular"));
    // The state writes through the binding into the fixture's own string, so the choice is visible
    // here without asking the state.
    EXPECT_EQ(selection, QStringLiteral("BebasNeue-Regular"));
    EXPECT_EQ(chosen.count(), 1);
}

} // namespace
