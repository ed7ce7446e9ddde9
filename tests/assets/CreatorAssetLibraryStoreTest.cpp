/*
 * Checks the overlay library store against a real catalog file: loading, background imports,
 * removal, and what is kept when one of them fails. importFiles() returns at once, and its result
 * is taken in later, while the event loop runs. Several tests use that gap to reload, cancel,
 * remove or destroy the store before the import ends. The list in memory and the file are compared
 * after a change, since the store must not show entries that it failed to save. After a failed
 * load the file must stay as it is until a reload succeeds.
 */
#include "AssetFolder.h"

#include "assets/CreatorAssetLibraryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shown from the start of an import until its summary, cancellation or failure replaces it.
const QString readingSentence = QStringLiteral("Reading selected files…");
const QString removedSentence =
    QStringLiteral("Removed from this library. The original file and existing projects are unchanged.");
// The store puts this before the catalog's own sentence, so a full message is the prefix followed
// by the reason.
const QString loadFailurePrefix =
    QStringLiteral("The saved overlay library could not be loaded. It has not been overwritten. ");

// The stores are local to the test bodies, so they are gone before the fixture deletes its folder.
class CreatorAssetLibraryStoreTest : public ::testing::Test {
protected:
    static constexpr const char* catalogName = "Support/CreatorAssets/library.json";

    QUrl catalogURL() const { return folder.url(QString::fromUtf8(catalogName)); }
    // The catalog is read on construction, so a test has to write it before this call. The pointer
    // lets a test end the store at a chosen moment.
    std::unique_ptr<CreatorAssetLibraryStore> makeStore() const
    {
        return std::make_unique<CreatorAssetLibraryStore>(catalogURL());
    }
    // Raw bytes show whether the file was written again, which loadCatalog() cannot tell when the
    // list is the same.
    QByteArray catalogBytes() const { return folder.read(QString::fromUtf8(catalogName)); }
    void writeCatalog(const QByteArray& bytes) const { folder.file(QString::fromUtf8(catalogName), bytes); }
    void saveCatalog(const QList<CreatorLibraryAsset>& assets) const { CreatorAssetCatalog(catalogURL()).save(assets); }
    QList<CreatorLibraryAsset> loadCatalog() const { return CreatorAssetCatalog(catalogURL()).load(); }

    static void waitForImport(const CreatorAssetLibraryStore& store)
    {
        // Polls with the event loop running, so that the import's result can be delivered;
        // sleeping would hold it back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store.importing(); }, 60'000));
    }

    AssetFolder folder;
};

TEST_F(CreatorAssetLibraryStoreTest, NewStoreOnAMissingCatalogIsEmptyAndWritable)
{
    const auto store = makeStore();
    EXPECT_TRUE(store->assets().isEmpty());
    EXPECT_FALSE(store->loadFailed());
    EXPECT_FALSE(store->importing());
    EXPECT_EQ(store->message(), std::nullopt);
    EXPECT_EQ(store->catalog().url, catalogURL());
    // The equal addresses show that one shared store is handed out. It uses the default catalog,
    // while the store above keeps to the temporary one.
    EXPECT_EQ(&CreatorAssetLibraryStore::shared(), &CreatorAssetLibraryStore::shared());
    EXPECT_EQ(CreatorAssetLibraryStore::shared().catalog().url, CreatorAssetCatalog::defaultURL());
}

TEST_F(CreatorAssetLibraryStoreTest, ImportAppendsNewEntriesSavesThemAndShowsTheSummary)
{
    // The two saved entries stay at positions 0 and 1, so the imported files are expected at 2 and
    // 3.
    saveCatalog(placeholderAssets(2));
    folder.file(QStringLiteral("Overlays/a.png"));
    folder.file(QStringLiteral("Overlays/b.mov"));
    folder.file(QStringLiteral("Overlays/notes.txt"));
    const auto store = makeStore();
    const QSignalSpy importing(store.get(), &CreatorAssetLibraryStore::importingChanged);
    const QSignalSpy messages(store.get(), &CreatorAssetLibraryStore::messageChanged);
    const QSignalSpy assets(store.get(), &CreatorAssetLibraryStore::assetsChanged);

    store->importFiles({folder.url(QStringLiteral("Overlays"))});
    EXPECT_TRUE(store->importing());
    EXPECT_EQ(store->message(), readingSentence);
    waitForImport(*store);

    ASSERT_EQ(store->assets().size(), 4);
    EXPECT_EQ(store->assets()[2].name, u"a");
    EXPECT_EQ(store->assets()[3].name, u"b");
    // The text file in the folder is counted as skipped and does not stop the other two from being
    // added.
    EXPECT_EQ(store->message(), u"2 assets added. 1 other files skipped. Choose video overlays or images.");
    EXPECT_EQ(loadCatalog(), store->assets());
    // The import flag changes twice, on and off, and the message twice, from reading to summary.
    // The list changes once for both files together, not once per file.
    EXPECT_EQ(importing.count(), 2);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(assets.count(), 1);
}

TEST_F(CreatorAssetLibraryStoreTest, SecondStoreSeesSavesAfterItsOwnReload)
{
    folder.file(QStringLiteral("a.png"));
    const auto first = makeStore();
    // Made before the import, so it loaded an empty catalog. The stores do not watch the file: the
    // second one keeps its old list until its own reload.
    const auto second = makeStore();
    first->importFiles({folder.url(QStringLiteral("a.png"))});
    waitForImport(*first);
    EXPECT_TRUE(second->assets().isEmpty());
    second->reload();
    EXPECT_EQ(second->assets(), first->assets());
}

TEST_F(CreatorAssetLibraryStoreTest, EmptyListAndSecondImportAreIgnored)
{
    folder.file(QStringLiteral("a.png"));
    folder.file(QStringLiteral("b.png"));
    const auto store = makeStore();
    // A message from elsewhere shows whether an empty import touches it; it must neither start a
    // scan nor replace the text.
    store->setMessage(QStringLiteral("Shown by the panel."));
    store->importFiles({});
    EXPECT_FALSE(store->importing());
    EXPECT_EQ(store->message(), u"Shown by the panel.");

    store->importFiles({folder.url(QStringLiteral("a.png"))});
    // A second import during the first is dropped, not queued: "b" is missing even after the wait.
    store->importFiles({folder.url(QStringLiteral("b.png"))});
    EXPECT_EQ(store->message(), readingSentence);
    waitForImport(*store);
    ASSERT_EQ(store->assets().size(), 1);
    EXPECT_EQ(store->assets()[0].name, u"a");
    EXPECT_EQ(store->message(), u"1 asset added.");
}

TEST_F(CreatorAssetLibraryStoreTest, CancelledImportKeepsNothing)
{
    for (int i = 0; i < 200; ++i)
        folder.file(QStringLiteral("Many/%1.png").arg(i));
    saveCatalog(placeholderAssets(1));
    const QByteArray before = catalogBytes();
    const auto store = makeStore();
    store->cancelImport(); // nothing runs: no change
    EXPECT_EQ(store->message(), std::nullopt);

    store->importFiles({folder.url(QStringLiteral("Many"))});
    // Comes straight after the start, before the test runs the event loop, so no result has been
    // taken in yet.
    store->cancelImport();
    // Canceling need not end the import at once, so the test waits for the idle state before it
    // looks at the message.
    waitForImport(*store);
    EXPECT_EQ(store->message(), u"Import canceled. No files were changed.");
    EXPECT_EQ(store->assets(), loadCatalog());
    // The same bytes as before show that none of the 200 files reached the catalog.
    EXPECT_EQ(catalogBytes(), before);

    // The store is idle again.
    store->importFiles({folder.url(QStringLiteral("Many/0.png"))});
    waitForImport(*store);
    EXPECT_EQ(store->message(), u"1 asset added.");
}

TEST_F(CreatorAssetLibraryStoreTest, ImportThatAddsNothingStillSaves)
{
    folder.file(QStringLiteral("a.png"));
    const auto store = makeStore();
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    waitForImport(*store);
    const QList<CreatorLibraryAsset> saved = store->assets();
    // The store still holds this list and does not reload, so the line breaks are the one sign of
    // whether it saves. An import that finds just known files must write the file again and
    // thereby remove them.
    writeCatalog(StoredJson::encode(CreatorAssetCatalog::Document{1, saved}, 2)); // same list, pretty-printed

    store->importFiles({folder.url(QStringLiteral("a.png"))});
    waitForImport(*store);
    EXPECT_EQ(store->message(), u"0 assets added. 1 already in your library.");
    EXPECT_EQ(store->assets(), saved);
    EXPECT_FALSE(catalogBytes().contains('\n')); // written again, compact
}

TEST_F(CreatorAssetLibraryStoreTest, NewEntriesFollowTheListAsItStandsWhenTheScanReturns)
{
    folder.file(QStringLiteral("a.png"));
    saveCatalog(placeholderAssets(1));
    const auto store = makeStore();
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    // New ids and another folder make these entries differ from the one loaded at the start.
    const auto reloaded = placeholderAssets(3, QStringLiteral("/elsewhere"));
    saveCatalog(reloaded);
    // A reload is allowed during an import and replaces the list. The scan's result is added to
    // the three new entries, giving 4, and not to the single old one, which would give 2.
    store->reload();
    waitForImport(*store);
    ASSERT_EQ(store->assets().size(), 4);
    EXPECT_EQ(store->assets().mid(0, 3), reloaded);
    EXPECT_EQ(store->assets()[3].name, u"a");
    EXPECT_EQ(loadCatalog(), store->assets());
}

TEST_F(CreatorAssetLibraryStoreTest, SaveRefusedWhenAReloadFilledTheLibrary)
{
    folder.file(QStringLiteral("a.png"));
    // One place is free when the import starts. The reload then brings 2000 entries, so the new
    // file would be number 2001 and the save is refused.
    saveCatalog(placeholderAssets(1999));
    const auto store = makeStore();
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    const auto full = placeholderAssets(2000, QStringLiteral("/elsewhere"));
    saveCatalog(full);
    const QByteArray before = catalogBytes();
    store->reload();
    waitForImport(*store);
    EXPECT_EQ(store->message(), u"Could not save the overlay library. The library can hold up to 2000 assets. Remove "
                                u"unused references to add more.");
    // The list stays at 2000: the new entry is not shown when it could not be saved.
    EXPECT_EQ(store->assets(), full);
    EXPECT_EQ(catalogBytes(), before);
}

TEST_F(CreatorAssetLibraryStoreTest, SaveFailureKeepsTheList)
{
    folder.file(QStringLiteral("a.png"));
    const auto store = makeStore();
    // Placed after the store has loaded, so the load succeeds and the later saves fail, because
    // the catalog's folder cannot be made.
    folder.file(QStringLiteral("Support"), "a file where the folder should be");
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    waitForImport(*store);
    // Stops the test here when there is no message, since the next check looks inside the
    // optional.
    ASSERT_TRUE(store->message());
    EXPECT_TRUE(store->message()->startsWith(u"Could not save the overlay library. “library.json” could not be saved."))
        << store->message()->toStdString();
    // The scan found the file, but without a save the entry does not enter the list.
    EXPECT_TRUE(store->assets().isEmpty());

    // Removing an unknown id still saves, so it fails as well. Its message is the bare reason,
    // without the introduction that an import adds.
    store->remove(QUuid::createUuid());
    EXPECT_TRUE(store->message()->startsWith(u"“library.json” could not be saved.")) << store->message()->toStdString();
}

TEST_F(CreatorAssetLibraryStoreTest, FailedLoadRefusesEveryChangeAndLeavesTheFileAlone)
{
    folder.file(QStringLiteral("a.png"));
    // An empty file is a failed load, while a missing one would give an empty library that can be
    // written.
    writeCatalog(QByteArray());
    const auto store = makeStore();
    EXPECT_TRUE(store->loadFailed());
    EXPECT_EQ(store->message(),
              loadFailurePrefix + QStringLiteral("The overlay catalog could not be read. Your original files are unchanged."));

    // A document of version 2 parses but is refused, so the reload swaps the reason behind the
    // prefix.
    Json newer = StoredJson::toJson(CreatorAssetCatalog::Document{2, placeholderAssets(2)});
    writeCatalog(StoredJson::serialize(newer, -1));
    store->reload();
    const QByteArray before = catalogBytes();
    // Kept to show that the refused import and removal leave the explanation of the failed load on
    // screen.
    const std::optional<QString> message = store->message();
    EXPECT_EQ(message, loadFailurePrefix + QStringLiteral("This overlay catalog needs a compatible app version. Your files are unchanged."));
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    EXPECT_FALSE(store->importing());
    store->remove(QUuid::createUuid());
    EXPECT_EQ(store->message(), message);
    EXPECT_TRUE(store->assets().isEmpty());
    EXPECT_EQ(catalogBytes(), before);

    // Once the file is valid again, a reload clears both the failure and its message; no new store
    // is needed.
    saveCatalog(placeholderAssets(1));
    store->reload();
    EXPECT_FALSE(store->loadFailed());
    EXPECT_EQ(store->message(), std::nullopt);
    EXPECT_EQ(store->assets().size(), 1);
}

TEST_F(CreatorAssetLibraryStoreTest, LoadThatFailsDuringAnImportDropsTheImport)
{
    folder.file(QStringLiteral("a.png"));
    const auto kept = placeholderAssets(2);
    saveCatalog(kept);
    const auto store = makeStore();
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    // The id is a number where text is expected, so the document parses as JSON but cannot be
    // turned into entries.
    writeCatalog(QByteArray("{\"version\":1,\"assets\":[{\"id\":3}]}"));
    const QByteArray damaged = catalogBytes();
    store->reload();
    ASSERT_TRUE(store->loadFailed());
    // The failure arrives while the import is still open. Saving the import's result would
    // overwrite the damaged file, so the result is dropped and this message must outlast it.
    const std::optional<QString> failure = store->message();
    waitForImport(*store);
    EXPECT_EQ(catalogBytes(), damaged);
    EXPECT_EQ(store->message(), failure);
    // A reload that fails keeps the entries already in memory, whereas a store that fails on
    // construction starts with none.
    EXPECT_EQ(store->assets(), kept);
}

TEST_F(CreatorAssetLibraryStoreTest, RemoveSavesTheOtherEntriesInOrder)
{
    const QString gone = folder.file(QStringLiteral("gone.png"));
    folder.file(QStringLiteral("kept.png"));
    const auto store = makeStore();
    store->importFiles({folder.url(QStringLiteral("gone.png")), folder.url(QStringLiteral("kept.png"))});
    waitForImport(*store);
    ASSERT_EQ(store->assets().size(), 2);
    // Copied before the removal, which moves this entry from position 1 to 0.
    const auto kept = store->assets()[1];
    // The entry's file is deleted first, to show that removing a reference does not need the file.
    ASSERT_TRUE(QFile::remove(gone));

    store->remove(store->assets()[0].id);
    EXPECT_EQ(store->assets(), QList<CreatorLibraryAsset>{kept});
    EXPECT_EQ(store->message(), removedSentence);
    EXPECT_EQ(loadCatalog(), store->assets());
    EXPECT_TRUE(QFile::exists(kept.originalPath));

    // Cleared so that the last check proves the message was set again. An unknown id leaves the
    // list as it is but is answered like a removal.
    store->setMessage(std::nullopt);
    store->remove(QUuid::createUuid());
    EXPECT_EQ(store->assets(), QList<CreatorLibraryAsset>{kept});
    EXPECT_EQ(store->message(), removedSentence);
}

TEST_F(CreatorAssetLibraryStoreTest, RemoveIsIgnoredWhileImporting)
{
    folder.file(QStringLiteral("a.png"));
    saveCatalog(placeholderAssets(1));
    const auto store = makeStore();
    const QUuid id = store->assets()[0].id;
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    // Refused without a word: the reading message stays, and the entry is still first when the
    // import has added its own.
    store->remove(id);
    EXPECT_EQ(store->message(), readingSentence);
    waitForImport(*store);
    EXPECT_EQ(store->assets().size(), 2);
    EXPECT_EQ(store->assets()[0].id, id);
}

TEST_F(CreatorAssetLibraryStoreTest, ReleasedStoreDropsItsImport)
{
    folder.file(QStringLiteral("a.png"));
    auto store = makeStore();
    store->importFiles({folder.url(QStringLiteral("a.png"))});
    // Ends the store while its import may still be running; the scan must not depend on the store
    // being there.
    store.reset();
    // Waits for the scan itself. The turns of the event loop after it give a result that is still
    // queued the chance to arrive.
    QThreadPool::globalInstance()->waitForDone();
    for (int turn = 0; turn < 5; ++turn)
        QTest::qWait(10);
    // There was no catalog at the start, so a file here would mean that the dropped import was
    // saved after all.
    EXPECT_FALSE(QFile::exists(catalogURL().toLocalFile()));
}

} // namespace
