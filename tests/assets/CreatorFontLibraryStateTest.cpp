/*
 * Drives the font library state against a real font service that works in a temporary folder.
 * Files handed to the state go through the service into the library folder and come back as face
 * names, cards and one message for the run. The chosen font is written through a binding to a
 * string in the fixture. Whether imported fonts are on is read from the process-wide defaults, so
 * the fixture swaps that store around each test.
 */
#include "AssetFolder.h"

#include "assets/CreatorFontLibraryState.h"
#include "assets/CreatorFontCategory.h"
#include "assets/GraphicFontService.h"
#include "base/UserDefaults.h"
#include "platform/text/FontRegistry.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The tests import these real fonts and expect the face names DejaVuSans and DejaVuSerif, so both
// files must be installed at these paths.
const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString dejaVuSerif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

// A file that cannot be opened gives empty bytes, so a missing system font shows up later as a
// refused import.
QByteArray bytesOf(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A font service of its own over a temporary library folder.
class CreatorFontLibraryStateTest : public ::testing::Test {
protected:
    // The fixture's members are built before this runs, so the state exists already when the store
    // is swapped. It has to follow the store that is standard at the moment of use.
    void SetUp() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    // Another empty store, so that no switch written by a test reaches the next one.
    void TearDown() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    QString libraryPath() const { return folder.path(QStringLiteral("Support/CreatorFonts")); }
    QStringList libraryFiles() const { return QDir(libraryPath()).entryList(QDir::Files); }
    // Copies the source into In/, outside the library, so one real font can be imported under
    // several names and extensions.
    QUrl font(const QString& name, const QString& source = dejaVuSans) const
    {
        return QUrl::fromLocalFile(folder.file(QStringLiteral("In/") + name, bytesOf(source)));
    }
    // Stretches an empty file to 33,554,433 bytes without writing data. That is one byte over 32 ×
    // 1024 × 1024 = 33,554,432.
    QUrl tooLarge(const QString& name) const
    {
        const QString path = folder.file(QStringLiteral("In/") + name, {});
        EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), 33'554'433), 0);
        return QUrl::fromLocalFile(path);
    }

    // Members are built in this order and destroyed in reverse. The service uses the folder and
    // the registry, and the state uses the selection and the service, so each must come after what
    // it uses.
    AssetFolder folder;
    FontRegistry registry;
    GraphicFontService service{registry, [this] { return QUrl::fromLocalFile(libraryPath()); },
                               [this] { return folder.path(QStringLiteral("Resources/CreatorFonts")); }};
    QString selection = QStringLiteral("Anton-Regular");
    CreatorFontLibraryState state{bindTo(selection), CreatorFontSource::of(service)};
};

TEST_F(CreatorFontLibraryStateTest, StartsWithTheStarterCardsAndTheSample)
{
    using Card = CreatorFontLibraryState::Card;
    EXPECT_EQ(CreatorFontLibraryState::starter(),
              QList<Card>({{"Anton-Regular", "Bold headlines", "Releases, hooks and big announcements"},
                           {"BebasNeue-Regular", "Tall cinematic", "Track names and compact title cards"},
                           {"DMSans-9ptRegular_Regular", "Clean captions", "Supporting lines and readable captions"}}));
    EXPECT_EQ(CreatorFontLibraryState::accessibleName(CreatorFontLibraryState::starter()[0]),
              QStringLiteral("Use Bold headlines, Anton-Regular"));
    EXPECT_EQ(state.sample(), QStringLiteral("MAKE SOME NOISE"));
    EXPECT_EQ(state.preview(), QStringLiteral("MAKE SOME NOISE"));
    // An empty sample is not previewed as empty text: a fallback appears, which differs from the
    // starting sample in its capitals.
    state.setSample({});
    EXPECT_EQ(state.preview(), QStringLiteral("Make some noise"));
    EXPECT_FALSE(state.message());
    EXPECT_TRUE(state.imported().isEmpty());
    // Expects exactly one typographic apostrophe; a straight one in the note would fail.
    EXPECT_EQ(CreatorFontLibraryState::permissionNote.count(QChar(0x2019)), 1);
    EXPECT_EQ(CreatorFontLibraryState::importedDetail, QString::fromUtf8("Personal font \u00B7 saved locally"));
}

TEST_F(CreatorFontLibraryStateTest, ImportRunCountsAddedFilesAndListsFailures)
{
    QSignalSpy announced(&service.notifier(), &GraphicFontNotifier::imported);
    state.appear();
    // The refused file sits in the middle to show that a failure does not end the run: the serif
    // font after it is still added.
    state.importFiles({font(QStringLiteral("Sans.ttf")), tooLarge(QStringLiteral("Huge.ttf")),
                       font(QStringLiteral("Serif.TTF"), dejaVuSerif)});
    EXPECT_EQ(state.message(), QStringLiteral("2 font files added. Huge.ttf: Choose a font smaller than 32 MB."));
    EXPECT_EQ(state.imported(), QStringList({"DejaVuSans", "DejaVuSerif"}));
    EXPECT_EQ(libraryFiles().size(), 2);
    // Two announcements for three files: the refused one is not announced.
    EXPECT_EQ(announced.count(), 2);

    // The same font again counts as added; the library keeps one copy. No failure keeps the space.
    state.importFiles({font(QStringLiteral("Sans again.ttf"))});
    EXPECT_EQ(state.message(), QStringLiteral("1 font files added. "));
    EXPECT_EQ(libraryFiles().size(), 2);

    // Failures keep the order in which the files were given, one per line, each led by the file
    // name without its folder.
    state.importFiles({tooLarge(QStringLiteral("A.otf")), QUrl::fromLocalFile(folder.file("In/Notes.ttf", "text")),
                       font(QStringLiteral("Web.woff"))});
    EXPECT_EQ(state.message(), QStringLiteral("0 font files added. A.otf: Choose a font smaller than 32 MB.\n"
                                              "Notes.ttf: This file does not contain a supported font.\n"
                                              "Web.woff: Choose an OpenType (.otf) or TrueType (.ttf) font."));
}

TEST_F(CreatorFontLibraryStateTest, ACancelledPanelChangesNothing)
{
    state.importFiles({font(QStringLiteral("Sans.ttf"))});
    const std::optional<QString> before = state.message();
    // Attached after the first import, so it counts signals from the empty run alone.
    QSignalSpy changed(&state, &CreatorFontLibraryState::changed);
    // The empty list has to be caught before a message is built; otherwise "0 font files added. "
    // would replace the earlier text.
    state.importFiles({});
    EXPECT_EQ(state.message(), before);
    EXPECT_EQ(state.imported(), QStringList{"DejaVuSans"});
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CreatorFontLibraryStateTest, ImportedFontsFollowTheirSwitchWhichTheRunLeavesAlone)
{
    const QString key = CreatorFontCategories::key(CreatorFontCategory::imported);
    EXPECT_FALSE(state.importedEnabled());
    state.importFiles({font(QStringLiteral("Sans.ttf"))});
    EXPECT_EQ(libraryFiles().size(), 1) << "copied while the category is off";
    EXPECT_EQ(state.message(), QStringLiteral("1 font files added. "));
    // Asks whether the key exists, because reading the switch could not tell a missing value from
    // a stored false.
    EXPECT_FALSE(UserDefaults::standard().contains(key));

    QSignalSpy changed(&state, &CreatorFontLibraryState::changed);
    // A change to another category's switch must not be reported as a change of this state.
    UserDefaults::standard().setValue(QStringLiteral("creator.fonts.artsy"), false);
    EXPECT_EQ(changed.count(), 0);
    UserDefaults::standard().setValue(key, true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(state.importedEnabled());
    // An imported face has no curated title, so the card shows the face name in both places.
    EXPECT_EQ(state.importedCards(),
              QList<CreatorFontLibraryState::Card>({{"DejaVuSans", "DejaVuSans", "Personal font · saved locally"}}));
}

TEST_F(CreatorFontLibraryStateTest, TheLicensesFolderIsTheResourcesFontsFolderWhenItExists)
{
    EXPECT_EQ(CreatorFontLibraryState::licensesFolder(folder.path(QStringLiteral("Resources"))), std::nullopt);
    EXPECT_EQ(CreatorFontLibraryState::licensesFolder({}), std::nullopt);
    // The name exists here but belongs to a plain file, so existence alone is not enough.
    folder.file(QStringLiteral("Plain/CreatorFonts"), "not a folder");
    EXPECT_EQ(CreatorFontLibraryState::licensesFolder(folder.path(QStringLiteral("Plain"))), std::nullopt);
    // Once the folder exists, the call that gave nothing at the start gives its URL, so the
    // earlier answer is not remembered.
    const QString fonts = folder.folder(QStringLiteral("Resources/CreatorFonts"));
    EXPECT_EQ(CreatorFontLibraryState::licensesFolder(folder.path(QStringLiteral("Resources"))), QUrl::fromLocalFile(fonts));
}

TEST_F(CreatorFontLibraryStateTest, ChoosingACardWritesTheSelection)
{
    // The choice goes through the binding: the fixture's own string changes, and the state reads
    // the same value back.
    state.choose(QStringLiteral("BebasNeue-Regular"));
    EXPECT_EQ(selection, QStringLiteral("BebasNeue-Regular"));
    EXPECT_EQ(state.selection(), QStringLiteral("BebasNeue-Regular"));
}

} // namespace
