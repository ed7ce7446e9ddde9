/*
 * Drives the state behind the overlay library panel without any window: search and filter,
 * selection, adding to the edit, revealing, removing, drops and file dialogs. The state works on a
 * real store, which reads a catalog in a temporary folder, while the desktop and the dialogs are
 * fakes that record what they were asked. A test first fills the catalog, then builds store and
 * state on it, and reads results from the state, the store's message or the recorded calls.
 * Imports finish later, so a test waits for them before it looks at the new entries.
 */
#include "assets/CreatorAssetLibraryPanelState.h"

#include "AssetFolder.h"

#include "assets/CreatorAssetLibraryStore.h"
#include "base/DesktopServices.h"
#include "base/FileDialogs.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One call of the add callback. The defaulted comparison lets a test check the whole list of
// calls, with their order, at once.
struct Added {
    QUrl url;
    CreatorAssetKind kind;
    bool operator==(const Added&) const = default;
};

// Reduces entries to their names in list order, so that a mismatch prints as a short list.
QStringList names(const QList<CreatorLibraryAsset>& assets)
{
    QStringList all;
    for (const CreatorLibraryAsset& asset : assets)
        all.append(asset.name);
    return all;
}

// A panel state over a store of its own on a temporary catalog, a fake desktop and a recorded onAdd.
class CreatorAssetLibraryPanelStateTest : public ::testing::Test {
protected:
    QUrl catalogURL() const { return folder.url(QStringLiteral("Support/CreatorAssets/library.json")); }

    // Real files for `files` (name → kind) and a store that holds them, in this order.
    void makeLibrary(const QList<std::pair<QString, CreatorAssetKind>>& files)
    {
        // The catalog is saved before the store is built because the store loads it on
        // construction. A second call in the same test replaces the whole library. The kind is
        // taken as given and not from the suffix, so "Grain.mov" can be stored as an image.
        QList<CreatorLibraryAsset> assets;
        for (const auto& [name, kind] : files)
            assets.append(CreatorLibraryAsset::make(QUrl::fromLocalFile(folder.file(QStringLiteral("Files/") + name)), kind));
        CreatorAssetCatalog(catalogURL()).save(assets);
        makeState();
    }
    void makeState()
    {
        // The state refers to the store, so it has to go before the store is replaced. The new
        // state starts without search, selection or filter; the recorded calls in added are kept.
        state.reset();
        store = std::make_unique<CreatorAssetLibraryStore>(catalogURL());
        state = std::make_unique<CreatorAssetLibraryPanelState>(
            *store, [this](const QUrl& url, CreatorAssetKind kind) { added.append({url, kind}); }, desktop);
    }
    const CreatorLibraryAsset& asset(const QString& name) const
    {
        // The name has no suffix: "Grain.mov" is found as "Grain". Tests copy the entry they get,
        // so that they can still use it after it has left the store.
        for (const CreatorLibraryAsset& each : store->assets()) {
            if (each.name == name)
                return each;
        }
        // An exception ends the test at once, so a misspelt name cannot lead to checks on a wrong
        // entry.
        throw std::runtime_error("no such asset");
    }
    void waitForImport() const
    {
        // qWaitFor keeps the event loop running while it polls, for at most 60 seconds. A failed
        // ASSERT_TRUE returns from this helper, not from the calling test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !store->importing(); }, 60'000));
    }

    AssetFolder folder;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    // Declared before the state, which refers to it, since members are destroyed in reverse order.
    std::unique_ptr<CreatorAssetLibraryStore> store;
    std::unique_ptr<CreatorAssetLibraryPanelState> state;
    QList<Added> added;
};

TEST_F(CreatorAssetLibraryPanelStateTest, ListsByNameInNaturalOrderAndSearchesNamesAsTyped)
{
    makeLibrary({{"Leak 10.mov", CreatorAssetKind::video},
                 {"leak 2.mov", CreatorAssetKind::video},
                 {"Grain.png", CreatorAssetKind::image},
                 {"light leak 03.mov", CreatorAssetKind::video},
                 {"leak03.png", CreatorAssetKind::image}});
    EXPECT_EQ(state->filter(), u"all");
    // Numbers compare by value and case is ignored, so "leak 2" comes before "Leak 10". "leak03"
    // follows both because the space sorts before the digit.
    EXPECT_EQ(names(state->filtered()), (QStringList{"Grain", "leak 2", "Leak 10", "leak03", "light leak 03"}));

    struct Case {
        QString search;
        QString filter;
        QStringList shown;
    };
    // A single space is a search like any other: it drops "Grain" and "leak03", which contain
    // none.
    const Case cases[] = {
        {"LEAK", "all", {"leak 2", "Leak 10", "leak03", "light leak 03"}},
        {"leak ", "all", {"leak 2", "Leak 10", "light leak 03"}}, // not trimmed: leak03 has no space
        {" ", "all", {"leak 2", "Leak 10", "light leak 03"}},
        {"mov", "all", {}}, // the name only, not the path
        {"", "image", {"Grain", "leak03"}},
        {"", "video", {"leak 2", "Leak 10", "light leak 03"}},
        {"leak", "image", {"leak03"}},
        {"", "all", {"Grain", "leak 2", "Leak 10", "leak03", "light leak 03"}},
    };
    for (const Case& c : cases) {
        // Both values are set in each round, so nothing is left over from the case before.
        state->setSearch(c.search);
        state->setFilter(c.filter);
        EXPECT_EQ(names(state->filtered()), c.shown) << c.search.toStdString() << " " << c.filter.toStdString();
        EXPECT_EQ(state->count(), 5); // the whole library, whatever is shown
    }

    // Equal names keep the store's order.
    makeLibrary({{"a/Grain.png", CreatorAssetKind::image}, {"b/grain.mov", CreatorAssetKind::video}});
    // The two names differ in case alone, so the kind tells which entry came first.
    const QList<CreatorLibraryAsset> shown = state->filtered();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, CreatorAssetKind::image);
    EXPECT_EQ(shown[1].kind, CreatorAssetKind::video);
}

TEST_F(CreatorAssetLibraryPanelStateTest, TheEmptyAreaTellsAnEmptyLibraryFromNoMatches)
{
    makeLibrary({});
    // The invitation to add files belongs to a library without entries. One video hidden by the
    // image filter gives an empty view too, but must get the text about no matches.
    const CreatorAssetLibraryPanelState::EmptyText empty{
        "Keep your favorite overlays here",
        "Add film grain, light leaks, images and textures. You can also drop files or a folder here."};
    EXPECT_EQ(state->emptyText(), empty);
    makeLibrary({{"Grain.mov", CreatorAssetKind::video}});
    state->setFilter("image");
    EXPECT_TRUE(state->filtered().isEmpty());
    EXPECT_EQ(state->emptyText(), (CreatorAssetLibraryPanelState::EmptyText{"No matching assets", "Try another name or asset type."}));
}

TEST_F(CreatorAssetLibraryPanelStateTest, AddingAndRevealingUseTheResolvedFileOrSayWhyNot)
{
    // The stored kind goes to the edit, not one detected again.
    makeLibrary({{"Grain.mov", CreatorAssetKind::image}, {"Gone.png", CreatorAssetKind::image}});
    const CreatorLibraryAsset grain = asset("Grain");
    const CreatorLibraryAsset gone = asset("Gone");
    // The file goes after the library was loaded, so the entry is still listed and the loss shows
    // up when the entry is used.
    ASSERT_TRUE(QFile::remove(gone.originalPath));
    state->setSelectedID(grain.id);

    state->add(grain);
    // The callback gets the kind from the catalog: the file ends in .mov, yet image arrives.
    EXPECT_EQ(added, (QList<Added>{{QUrl::fromLocalFile(grain.originalPath), CreatorAssetKind::image}}));
    EXPECT_EQ(state->selectedID(), grain.id); // the panel keeps itself and its selection
    EXPECT_EQ(store->message(), std::nullopt);

    state->add(gone);
    // Still the one call from before: a file that cannot be found never reaches the edit, and the
    // store's message says why.
    EXPECT_EQ(added.size(), 1);
    EXPECT_EQ(store->message(),
              u"Gone is unavailable. Connect its drive, or remove this reference and import the file again.");

    // The same missing file gets another sentence here, and the desktop is not asked to reveal
    // anything.
    state->reveal(gone);
    EXPECT_EQ(store->message(), u"Connect the drive containing Gone, then try again.");
    EXPECT_TRUE(desktop->revealed().isEmpty());
    state->reveal(grain);
    EXPECT_EQ(desktop->revealed(), (QList<QList<QUrl>>{{QUrl::fromLocalFile(grain.originalPath)}}));
    QTest::qWait(20); // the desktop's answer ends before the test does
}

TEST_F(CreatorAssetLibraryPanelStateTest, TheAddCallbackMayEndThePanel)
{
    makeLibrary({{"Grain.mov", CreatorAssetKind::video}});
    const CreatorLibraryAsset grain = asset("Grain");
    bool called = false;
    std::unique_ptr<CreatorAssetLibraryPanelState> closing;
    // A second panel on the same store, which its own callback destroys while add() is still
    // running. add() must therefore not use its object once the callback has been called.
    closing = std::make_unique<CreatorAssetLibraryPanelState>(
        *store,
        [&](const QUrl&, CreatorAssetKind) {
            // Set before the reset, since the callback may be destroyed together with the panel.
            called = true;
            closing.reset();
        },
        desktop);
    closing->add(grain);
    EXPECT_TRUE(called);
    EXPECT_FALSE(closing);
}

TEST_F(CreatorAssetLibraryPanelStateTest, RemovingFromTheActionRowClearsTheSelectionTheMenuDoesNot)
{
    makeLibrary({{"Grain.mov", CreatorAssetKind::video}, {"Dust.png", CreatorAssetKind::image}});
    const CreatorLibraryAsset grain = asset("Grain");
    const CreatorLibraryAsset dust = asset("Dust");

    state->setSelectedID(grain.id);
    state->remove(grain);
    // remove() leaves the selected id in place, but selected() looks it up in the store and finds
    // nothing. removeSelected() further down clears the id as well.
    EXPECT_EQ(state->selectedID(), grain.id);
    EXPECT_EQ(state->selected(), std::nullopt);
    EXPECT_EQ(names(store->assets()), QStringList{"Dust"});

    state->setSelectedID(dust.id);
    ASSERT_EQ(state->selected(), dust);
    // The spy starts after the selection was made, so it counts just the change that comes from
    // the removal.
    const QSignalSpy selection(state.get(), &CreatorAssetLibraryPanelState::selectionChanged);
    state->removeSelected();
    EXPECT_EQ(state->selectedID(), std::nullopt);
    EXPECT_TRUE(store->assets().isEmpty());
    EXPECT_EQ(selection.count(), 1);
}

TEST_F(CreatorAssetLibraryPanelStateTest, WhileImportingOrAfterAFailedLoadNothingIsAddedOrDropped)
{
    makeLibrary({{"Grain.mov", CreatorAssetKind::video}});
    const CreatorLibraryAsset grain = asset("Grain");
    // A file that could be dropped at other times, so the refusals below come from the state of
    // the store.
    const QUrl dropped = QUrl::fromLocalFile(folder.file("Drops/leak.mov"));
    EXPECT_TRUE(state->addingEnabled());
    EXPECT_TRUE(state->editingEnabled());

    // The import has to be unfinished for the checks up to waitForImport, so the test does not run
    // the event loop in between.
    store->importFiles({QUrl::fromLocalFile(folder.file("Drops/dust.png"))});
    ASSERT_TRUE(store->importing());
    EXPECT_FALSE(state->addingEnabled());
    EXPECT_FALSE(state->editingEnabled());
    EXPECT_FALSE(state->acceptDrop({dropped}));
    // Selecting still works during an import. Both ways of removing do nothing, so the entry is
    // still found afterwards.
    state->setSelectedID(grain.id);
    state->removeSelected();
    state->remove(grain);
    EXPECT_EQ(state->selected(), grain);
    // Adding and revealing stay open from the context menu.
    state->add(grain);
    EXPECT_EQ(added.size(), 1);
    waitForImport();
    // Grain and dust. The refused drop was not kept for later.
    EXPECT_EQ(store->assets().size(), 2);

    folder.file("Support/CreatorAssets/library.json", "{ damaged");
    // A new store is needed to meet the damaged file, because the catalog is read on construction.
    makeState();
    ASSERT_TRUE(store->loadFailed());
    EXPECT_FALSE(state->addingEnabled());
    EXPECT_FALSE(state->acceptDrop({dropped}));
    FakeFileDialogs dialogs;
    dialogs.enqueue({dropped});
    state->chooseFiles(false, dialogs, nullptr);
    // The queued answer was not used: chooseFiles refuses before it opens a dialog, so the user is
    // not asked for files that could not be added.
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_FALSE(store->importing());
}

TEST_F(CreatorAssetLibraryPanelStateTest, DropsHandAtMostFiveHundredLocalFilesInOrder)
{
    makeLibrary({});
    // Without a local file the drop is refused and no import starts; an empty URL does not count
    // as one.
    EXPECT_FALSE(state->acceptDrop({QUrl("https://example.com/leak.mov"), QUrl()}));
    EXPECT_FALSE(CreatorAssetLibraryPanelState::carriesFiles({QUrl("https://example.com/leak.mov")}));
    EXPECT_FALSE(store->importing());

    // The web address is skipped and takes no place in the limit. Of 601 URLs, 600 are local and
    // the first 500 of those are imported, leak-000 to leak-499. Cutting the list before skipping
    // would leave 499 and end at leak-498.
    QList<QUrl> urls{QUrl("https://example.com/first.mov")};
    for (int i = 0; i < 600; ++i)
        urls.append(QUrl::fromLocalFile(folder.file(QStringLiteral("Drops/leak-%1.png").arg(i, 3, 10, QLatin1Char('0')))));
    // One local file among the URLs is enough here, while a list with just a web address is turned
    // down above.
    EXPECT_TRUE(CreatorAssetLibraryPanelState::carriesFiles(urls));
    EXPECT_TRUE(state->acceptDrop(urls));
    EXPECT_TRUE(store->importing());
    waitForImport();
    ASSERT_EQ(store->assets().size(), 500);
    EXPECT_EQ(store->assets().first().name, u"leak-000");
    EXPECT_EQ(store->assets().last().name, u"leak-499");
}

TEST_F(CreatorAssetLibraryPanelStateTest, TheFilePanelsOfferOverlaysImagesAndTemplatesOrOneFolder)
{
    makeLibrary({});
    FakeFileDialogs dialogs;
    // The fake gives its answers in the order they were queued: the first dialog is canceled and
    // the second returns the folder.
    dialogs.enqueueCancel();
    state->chooseFiles(false, dialogs, nullptr);
    EXPECT_FALSE(store->importing());
    dialogs.enqueue({folder.url("Pack")});
    folder.file("Pack/grain.mov");
    state->chooseFiles(true, dialogs, nullptr);
    EXPECT_TRUE(store->importing());
    waitForImport();
    EXPECT_EQ(names(store->assets()), QStringList{"grain"});

    // The canceled dialog is recorded too, so the file request is at index 0 and the folder
    // request at index 1.
    ASSERT_EQ(dialogs.asked().size(), 2);
    const FileDialogRequest files = dialogs.asked()[0].request;
    EXPECT_EQ(dialogs.asked()[0].kind, FakeFileDialogs::Kind::openFiles);
    EXPECT_EQ(files.title, u"Add overlays and images");
    EXPECT_EQ(files.acceptLabel, u"Add to library");
    EXPECT_TRUE(files.multipleSelection);
    ASSERT_EQ(files.nameFilters.size(), 1);
    // A Qt name filter holds its patterns in brackets after the label, hence the closing bracket
    // in the last check.
    const QString patterns = files.nameFilters.first();
    // Movies, then images, then the templates that the scanner explains.
    EXPECT_LT(patterns.indexOf("*.mov"), patterns.indexOf("*.png"));
    EXPECT_TRUE(patterns.contains("*.mp4"));
    EXPECT_TRUE(patterns.contains("*.gif"));
    EXPECT_TRUE(patterns.endsWith("*.moti *.moef *.motr *.mogrt)"));

    EXPECT_EQ(dialogs.asked()[1].kind, FakeFileDialogs::Kind::openFolder);
    FileDialogRequest folderRequest;
    folderRequest.title = "Add an overlay folder";
    folderRequest.acceptLabel = "Add to library";
    // Comparing whole requests also shows that the folder dialog sets nothing besides the title
    // and the button text.
    EXPECT_EQ(dialogs.asked()[1].request, folderRequest);
}

// Both rules are static functions, so this test needs no store, folder or fixture.
TEST(CreatorAssetLibraryPanelStateRules, ColumnsAndKindLabels)
{
    struct Width {
        double available;
        double column;
    };
    // The values fit columns of 150 to 210 with gaps of 10. A width of 310 just holds two, (310 -
    // 10) / 2 = 150, and 600 holds three, (600 - 20) / 3 = 193.33. For 432 the two columns would
    // be 211 wide and are held at 210; below 150 the column does not shrink.
    const Width widths[] = {{100, 150}, {150, 150}, {200, 200}, {220, 210}, {310, 150}, {320, 155}, {432, 210}, {600, 193.33333333333334}};
    for (const Width& w : widths)
        EXPECT_DOUBLE_EQ(CreatorAssetLibraryPanelState::columnWidth(w.available), w.column) << w.available;

    struct Kind {
        QString path;
        CreatorAssetKind kind;
        QString label;
    };
    // The last suffix decides, in any case: "spark.GIF" gets the note about the first frame,
    // "spark.gif.png" does not.
    const Kind kinds[] = {
        {"/o/grain.mov", CreatorAssetKind::video, "Video overlay"},
        {"/o/grain.png", CreatorAssetKind::image, "Image"},
        {"/o/spark.gif", CreatorAssetKind::image, "Image \u00B7 first frame"},
        {"/o/spark.GIF", CreatorAssetKind::image, "Image \u00B7 first frame"},
        {"/o/spark.gif.png", CreatorAssetKind::image, "Image"},
    };
    for (const Kind& k : kinds) {
        CreatorLibraryAsset asset;
        asset.originalPath = k.path;
        asset.kind = k.kind;
        EXPECT_EQ(CreatorAssetLibraryPanelState::kindLabel(asset), k.label) << k.path.toStdString();
    }
}

} // namespace
