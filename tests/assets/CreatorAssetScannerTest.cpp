/*
 * Builds small trees of real files, links and folders, runs CreatorAssetScanner over them and
 * compares what was added with what was merely counted. Most tests go through the fixture's scan
 * helpers and check two halves separately: the entries, often reduced to their names, and the
 * counters left by countsOf, set against counts. Expectations depend on how an item was reached,
 * since a hidden file, link or bundle found during a folder walk is treated differently from one
 * selected by hand. Entries returned by one scan are passed to the next as the existing library to
 * check how duplicates are recognised. The last test builds results by hand and checks the
 * sentences of summary alone.
 */
#include "AssetFolder.h"
#include "support/WithoutRoot.h"

#include "assets/CreatorAssetScanner.h"

#include "base/Cancellation.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Limits = CreatorAssetScanner::Limits;

class CreatorAssetScannerTest : public ::testing::Test {
protected:
    // The default limits apply unless a test passes its own, so the expected totals of 500 entries
    // or ten folder levels below depend on the defaults of Limits.
    CreatorAssetScanResult scan(const QList<QUrl>& urls, const QList<CreatorLibraryAsset>& existing = {}, Limits limits = {})
    {
        return CreatorAssetScanner::scan(urls, existing, limits);
    }
    CreatorAssetScanResult scan(const QString& relative) { return scan({folder.url(relative)}); }

    // A template as it comes from the editor: Title.motn, its preview and its media folder.
    void makeTemplate(const QString& relative)
    {
        folder.file(relative + QStringLiteral("/Title.motn"));
        folder.file(relative + QStringLiteral("/Title.mov"));
        folder.file(relative + QStringLiteral("/Media/clip.mov"));
    }

    // Filled by position, so the arguments must keep the field order of CreatorAssetScanResult.
    // The four counters share a type: swapping two of them there would still compile but change
    // what every expectation here means.
    static CreatorAssetScanResult counts(int duplicates, int templateItems, int unsupported, int unreadable,
                                         bool reachedLimit = false)
    {
        return CreatorAssetScanResult{{}, duplicates, templateItems, unsupported, unreadable, reachedLimit};
    }
    // The result without its entries.
    static CreatorAssetScanResult countsOf(CreatorAssetScanResult result)
    {
        result.assets.clear();
        return result;
    }
    // Keeps the order of the result, so comparing with a list also checks the order in which
    // entries were added.
    static QStringList names(const CreatorAssetScanResult& result)
    {
        QStringList list;
        for (const auto& asset : result.assets)
            list << asset.name;
        return list;
    }

    // GoogleTest builds a new fixture object for each test, so no test sees the files of another
    // through this member.
    AssetFolder folder;
};

TEST_F(CreatorAssetScannerTest, OneReadableImageIsAdded)
{
    // The upper-case ending checks that file types are recognised in any case.
    const QString path = folder.file(QStringLiteral("Glow.PNG"));
    const auto result = scan(QStringLiteral("Glow.PNG"));
    // A fatal check, because the lines below index the first entry and must not run on an empty
    // list.
    ASSERT_EQ(result.assets.size(), 1);
    EXPECT_EQ(result.assets[0].kind, CreatorAssetKind::image);
    // Both sides are resolved paths, so a link somewhere above the test folder cannot make them
    // differ.
    EXPECT_EQ(result.assets[0].originalPath, CreatorLibraryAsset::resolvedPath(path));
    EXPECT_EQ(countsOf(result), counts(0, 0, 0, 0));
    EXPECT_EQ(result.summary(), u"1 asset added.");
}

TEST_F(CreatorAssetScannerTest, EveryPartOfATemplateCountsOneTemplateItem)
{
    makeTemplate(QStringLiteral("Glow Title"));
    // The selections lie at different levels: the folder itself, its direct children and a clip
    // two levels down. The scanner therefore has to look at the folders above a selected item too,
    // or clip.mov would be added as an ordinary video.
    for (const char* selected : {"Glow Title", "Glow Title/Media", "Glow Title/Title.mov", "Glow Title/Media/clip.mov",
                                 "Glow Title/Title.motn"}) {
        const auto result = scan(QString::fromUtf8(selected));
        // One selection counts once, however much it holds: the whole folder has three files but
        // still gives a single template item and no entries.
        EXPECT_EQ(result, counts(0, 1, 0, 0)) << selected;
    }
    EXPECT_TRUE(CreatorAssetScanner::containsTemplate(folder.url(QStringLiteral("Glow Title"))));
    // The question is about the folder's own children. Media holds just a clip, so the answer is
    // false, although scanning Media still counts it as part of a template.
    EXPECT_FALSE(CreatorAssetScanner::containsTemplate(folder.url(QStringLiteral("Glow Title/Media"))));
}

TEST_F(CreatorAssetScannerTest, TemplateFolderInsideAWalkIsSkippedWhole)
{
    // The template folder holds three files yet adds 1 to the counter, and the walk still reaches
    // Logo.png beside it. Its clips must show up neither as entries nor as further template items.
    makeTemplate(QStringLiteral("Pack/Glow Title"));
    folder.file(QStringLiteral("Pack/Logo.png"));
    const auto result = scan(QStringLiteral("Pack"));
    EXPECT_EQ(names(result), QStringList{QStringLiteral("Logo")});
    EXPECT_EQ(countsOf(result), counts(0, 1, 0, 0));
}

TEST_F(CreatorAssetScannerTest, TemplateTestLooksAtTheFirst256VisibleChildrenOnly)
{
    for (int i = 0; i < 256; ++i)
        folder.file(QStringLiteral("Many/still-%1.png").arg(i));
    // The one template file here is hidden, next to 256 visible stills, and the answer stays
    // false.
    folder.file(QStringLiteral("Many/.hidden.motn"));
    EXPECT_FALSE(CreatorAssetScanner::containsTemplate(folder.url(QStringLiteral("Many"))));
    folder.file(QStringLiteral("Few/.hidden.motn"));
    // A visible template file beside a hidden one is enough, and its ending matches in upper case.
    folder.file(QStringLiteral("Few/Title.MOGRT"));
    EXPECT_TRUE(CreatorAssetScanner::containsTemplate(folder.url(QStringLiteral("Few"))));
    // A folder that does not exist answers false instead of failing.
    EXPECT_FALSE(CreatorAssetScanner::containsTemplate(folder.url(QStringLiteral("Missing"))));
}

TEST_F(CreatorAssetScannerTest, NewEntriesStopAtTheScanAndLibraryLimits)
{
    // Names are padded to three digits so that code-point order equals number order. Without the
    // zeros, 10 would sort before 2 and the last name checked below would not be 499.
    for (int i = 0; i < 600; ++i)
        folder.file(QStringLiteral("Stills/%1.png").arg(i, 3, 10, QLatin1Char('0')));
    const auto empty = scan(QStringLiteral("Stills"));
    // Of 600 files, 000 to 499 become entries and the other 100 are left out, which is what
    // reachedLimit reports.
    EXPECT_EQ(empty.assets.size(), 500);
    EXPECT_EQ(empty.assets.first().name, u"000"); // code-point order
    EXPECT_EQ(empty.assets.last().name, u"499");
    EXPECT_TRUE(empty.reachedLimit);

    for (int i = 0; i < 50; ++i)
        folder.file(QStringLiteral("Fifty/%1.png").arg(i, 2, 10, QLatin1Char('0')));
    // The existing library counts towards a second limit of 2000: 1990 entries leave room for 10
    // of the 50 stills, well below the limit for one scan.
    const auto nearlyFull = scan({folder.url(QStringLiteral("Fifty"))}, placeholderAssets(1990));
    EXPECT_EQ(nearlyFull.assets.size(), 10);
    EXPECT_TRUE(nearlyFull.reachedLimit);

    // The text file is selected first and would normally count as unsupported. With 2000 entries
    // present the counter stays 0, so a full library ends the scan before it examines an item.
    folder.file(QStringLiteral("notes.txt"));
    const auto full = scan({folder.url(QStringLiteral("notes.txt")), folder.url(QStringLiteral("Fifty"))},
                           placeholderAssets(2000));
    EXPECT_EQ(full, counts(0, 0, 0, 0, true));
}

TEST_F(CreatorAssetScannerTest, VisitBudgetCountsSelectedItemsAndWalkedItems)
{
    for (int i = 0; i < 5; ++i)
        folder.file(QStringLiteral("Five/%1.png").arg(i));
    // The limits are, in order, new entries, visited items and folder depth. Three visits cover
    // the folder, 0.png and 1.png, which leaves two entries.
    const auto result = scan({folder.url(QStringLiteral("Five"))}, {}, Limits{500, 3, 10});
    EXPECT_EQ(result.assets.size(), 2); // the folder itself is the first visit
    EXPECT_TRUE(result.reachedLimit);

    const auto noBudget = scan({folder.url(QStringLiteral("Five/0.png"))}, {}, Limits{500, 0, 10});
    EXPECT_EQ(noBudget.assets.size(), 1); // a budget below 1 still examines one item
    // A negative entry limit behaves like no room at all: nothing is added or counted, and the
    // limit is reported.
    const auto noRoom = scan({folder.url(QStringLiteral("Five/0.png"))}, {}, Limits{-1, 10, 10});
    EXPECT_EQ(noRoom, counts(0, 0, 0, 0, true));
}

TEST_F(CreatorAssetScannerTest, FilesBelowTheDepthLimitAreNeverVisited)
{
    // The file is written before the path grows, so f00 lies directly in Deep, f01 one level down,
    // and f11 at the bottom.
    QString level = QStringLiteral("Deep");
    for (int depth = 0; depth < 12; ++depth) {
        folder.file(level + QStringLiteral("/f%1.png").arg(depth, 2, 10, QLatin1Char('0')));
        level += QStringLiteral("/level");
    }
    const auto result = scan(QStringLiteral("Deep"));
    QStringList expected;
    // By default ten levels are read, f00 to f09. The files f10 and f11 are left out without being
    // counted, and reachedLimit is the one sign that something was missed.
    for (int depth = 0; depth < 10; ++depth)
        expected << QStringLiteral("f%1").arg(depth, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(names(result), expected);
    EXPECT_EQ(countsOf(result), counts(0, 0, 0, 0, true));

    // A depth of 0 still reads the files directly in the selected folder, but goes into no folder
    // below it.
    const auto shallow = scan({folder.url(QStringLiteral("Deep"))}, {}, Limits{500, 5000, 0});
    EXPECT_EQ(names(shallow), QStringList{QStringLiteral("f00")});
    EXPECT_TRUE(shallow.reachedLimit);
}

TEST_F(CreatorAssetScannerTest, HiddenFilesLinksAndBundlesInAFolderAreNotCounted)
{
    // Lies outside the folder that is scanned, so an entry for it could come only from following
    // one of the two links.
    const QString outside = folder.file(QStringLiteral("Elsewhere/Target.png"));
    folder.file(QStringLiteral("Mixed/a.png"));
    folder.file(QStringLiteral("Mixed/.hidden.png"));
    folder.file(QStringLiteral("Mixed/.cache/inside.png"));
    // Bundles are folders on disk. Both hold an image that would be added if the walk went into
    // them.
    folder.file(QStringLiteral("Mixed/Tool.app/Contents/icon.png"));
    folder.file(QStringLiteral("Mixed/Library.photoslibrary/still.jpg"));
    folder.link(QStringLiteral("Mixed/Alias.png"), outside);
    folder.link(QStringLiteral("Mixed/Linked Folder"), folder.path(QStringLiteral("Elsewhere")));
    const auto result = scan(QStringLiteral("Mixed"));
    EXPECT_EQ(names(result), QStringList{QStringLiteral("a")});
    // These items are passed over silently: they count neither as unsupported nor as unreadable,
    // so the summary does not mention them.
    EXPECT_EQ(countsOf(result), counts(0, 0, 0, 0));
}

TEST_F(CreatorAssetScannerTest, ItemsSelectedDirectly)
{
    const QString target = folder.file(QStringLiteral("Real/Target.png"));
    folder.file(QStringLiteral("Tool.app/Contents/icon.png"));
    folder.file(QStringLiteral(".hidden.png"));
    folder.file(QStringLiteral("notes.txt"), "words");
    folder.file(QStringLiteral("notes"), "words");
    // A supported ending with no bytes behind it counts as unreadable, not as unsupported.
    folder.file(QStringLiteral("empty.mov"), QByteArray());
    folder.folder(QStringLiteral("Folder.mov.app"));
    folder.link(QStringLiteral("Alias.png"), target);
    folder.link(QStringLiteral("Real Alias"), folder.path(QStringLiteral("Real")));
    folder.link(QStringLiteral("Broken.png"), folder.path(QStringLiteral("nothing.png")));

    // What the user picks by hand gets an answer: it is either added or counted. A hidden file is
    // accepted here, and so is a link to a file, while a bundle, a link to a folder, a broken link
    // and a missing file count as unreadable. The number added stands apart because counts carries
    // no entries.
    const struct {
        const char* selected;
        CreatorAssetScanResult expected;
        int added;
    } cases[] = {
        {"Tool.app", counts(0, 0, 0, 1), 0},
        {".hidden.png", counts(0, 0, 0, 0), 1},
        {"notes.txt", counts(0, 0, 1, 0), 0},
        {"notes", counts(0, 0, 1, 0), 0},
        {"empty.mov", counts(0, 0, 0, 1), 0},
        {"Alias.png", counts(0, 0, 0, 0), 1},
        {"Real Alias", counts(0, 0, 0, 1), 0},
        {"Broken.png", counts(0, 0, 0, 1), 0},
        {"missing.png", counts(0, 0, 0, 1), 0},
    };
    for (const auto& c : cases) {
        const auto result = scan(QString::fromUtf8(c.selected));
        EXPECT_EQ(countsOf(result), c.expected) << c.selected;
        EXPECT_EQ(result.assets.size(), c.added) << c.selected;
    }
    // A web address counts as unsupported even though its path ends in .png.
    EXPECT_EQ(scan({QUrl(QStringLiteral("https://example.com/a.png"))}), counts(0, 0, 1, 0));
    // The entry stores the path of the target, not of the link. On an empty list, value(0) gives a
    // default entry, so a failed scan shows up as a mismatch and not as a crash.
    EXPECT_EQ(scan(QStringLiteral("Alias.png")).assets.value(0).originalPath, CreatorLibraryAsset::resolvedPath(target));
}

TEST_F(CreatorAssetScannerTest, SameFileTwiceIsOneEntryAndOneDuplicate)
{
    const QString path = folder.file(QStringLiteral("Glow.mov"));
    // A second path to the same file, in another folder, for the scan against the existing library
    // below.
    folder.link(QStringLiteral("Links/Glow.mov"), path);
    // The duplicate here arises within one scan, with an empty library: the second URL must be
    // compared with entries just added.
    const auto twice = scan({folder.url(QStringLiteral("Glow.mov")), folder.url(QStringLiteral("Glow.mov"))});
    EXPECT_EQ(twice.assets.size(), 1);
    EXPECT_EQ(countsOf(twice), counts(1, 0, 0, 0));
    EXPECT_EQ(twice.summary(), u"1 asset added. 1 already in your library.");

    // Already in the library, reached through a link.
    const auto again = scan({folder.url(QStringLiteral("Links/Glow.mov"))}, twice.assets);
    EXPECT_EQ(again, counts(1, 0, 0, 0));
    EXPECT_EQ(again.summary(), u"0 assets added. 1 already in your library.");
}

TEST_F(CreatorAssetScannerTest, EntryThatMovedIsRecognisedAtItsNewPlace)
{
    const QString path = folder.file(QStringLiteral("Old.png"));
    const auto first = scan(QStringLiteral("Old.png"));
    // After the rename the stored path of the entry leads nowhere. Comparing paths alone would add
    // New.png as a second entry, so the match has to come from something that follows the file
    // itself.
    ASSERT_TRUE(QFile::rename(path, folder.path(QStringLiteral("New.png"))));
    EXPECT_EQ(scan({folder.url(QStringLiteral("New.png"))}, first.assets), counts(1, 0, 0, 0));
}

TEST_F(CreatorAssetScannerTest, UnreadableFolderInsideAWalkIsCountedAndTheWalkGoesOn)
{
    // Root may read files whatever their permission bits say, so nothing below would count as
    // unreadable for that user.
    RUN_WITHOUT_ROOT();
    folder.file(QStringLiteral("Outer/Locked/a.png"));
    folder.file(QStringLiteral("Outer/b.png"));
    folder.file(QStringLiteral("Outer/c.png"));
    // Without read and execute rights the folder cannot be listed.
    QFile::setPermissions(folder.path(QStringLiteral("Outer/Locked")), QFileDevice::WriteOwner);
    QFile::setPermissions(folder.path(QStringLiteral("Outer/c.png")), QFileDevice::WriteOwner);
    const auto result = scan(QStringLiteral("Outer"));
    // Restored before the checks, because a folder without these rights cannot be emptied when the
    // test files are removed. The file c.png needs no such step: deleting it depends on the rights
    // of its folder.
    QFile::setPermissions(folder.path(QStringLiteral("Outer/Locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(names(result), QStringList{QStringLiteral("b")});
    // The two are the locked folder and c.png. The image inside the locked folder is never seen,
    // so it adds nothing.
    EXPECT_EQ(countsOf(result), counts(0, 0, 0, 2));
}

TEST_F(CreatorAssetScannerTest, StopRequestThrowsAndKeepsNothing)
{
    folder.file(QStringLiteral("a.png"));
    std::stop_source stop;
    // Requested before the scan starts, so the outcome does not depend on timing.
    stop.request_stop();
    // Calls the scanner directly because the fixture's helpers take no stop token. A stopped scan
    // throws and so returns no partial result.
    EXPECT_THROW(CreatorAssetScanner::scan({folder.url(QStringLiteral("a.png"))}, {}, {}, stop.get_token()),
                 CancellationError);
}

TEST(CreatorAssetScanResultTest, SummarySentences)
{
    const auto withAssets = [](int count) {
        CreatorAssetScanResult result;
        result.assets = placeholderAssets(count);
        return result;
    };
    // A sentence appears only when its counter is above zero or its flag is set, and the order is
    // fixed. The first sentence is always there and is the one that switches between singular and
    // plural. Numbers are written without a group separator, as in 1200.
    const struct {
        CreatorAssetScanResult result;
        const char* summary;
    } cases[] = {
        {withAssets(0), "0 assets added."},
        {withAssets(1), "1 asset added."},
        {withAssets(2), "2 assets added."},
        {CreatorAssetScanResult{placeholderAssets(3), 2, 4, 5, 6, true},
         "3 assets added. 2 already in your library. Skipped 4 Final Cut/Motion templates or preview folders; export "
         "the finished effect first. 5 other files skipped. Choose video overlays or images. 6 files or folders could "
         "not be read. Import limit reached. Add a smaller folder to continue."},
        {CreatorAssetScanResult{{}, 0, 1, 0, 1, false},
         "0 assets added. Skipped 1 Final Cut/Motion templates or preview folders; export the finished effect first. 1 "
         "files or folders could not be read."},
        {CreatorAssetScanResult{{}, 0, 0, 1200, 0, true},
         "0 assets added. 1200 other files skipped. Choose video overlays or images. Import limit reached. Add a "
         "smaller folder to continue."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.summary(), QString::fromUtf8(c.summary));
}

} // namespace
