/*
 * Checks how plug-in listings are kept on disk and when they are used again. The first test writes
 * a listing with Lv2CatalogIndex, reads it back, then damages the stored document in many ways and
 * expects each to read as nothing kept. The second goes through Lv2Catalog, which takes the kept
 * listing while the bundle stamp matches and reads the bundles again once it does not. Both hold a
 * ScopedIndexFolder, since the folder and program overrides are set through static calls and would
 * otherwise outlast the test.
 */
#include "platform/plugins/Lv2Catalog.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2World.h"

#include "Lv2TestBundles.h"

#include "base/StoredJson.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString testFolder = QStringLiteral(VT_TEST_LV2_DIR);

// Keeps listings in a folder of its own while it lives, read by the built worker.
struct ScopedIndexFolder {
    ScopedIndexFolder()
    {
        Lv2CatalogIndex::setFolderOverride(folder.path());
        Lv2DescriptionJob::setProgramOverride(QStringLiteral(VT_WORKER_PATH));
    }
    // The destructor's body runs before the folder member is destroyed, so the overrides are
    // withdrawn while the directory still exists.
    ~ScopedIndexFolder()
    {
        Lv2DescriptionJob::setProgramOverride(std::nullopt);
        Lv2CatalogIndex::setFolderOverride(std::nullopt);
    }
    QTemporaryDir folder;
};

// Gives a default Json when the file cannot be opened, so a caller that needs content must have
// written a listing first.
Json keptDocument(const QString& searchPath)
{
    QFile file(Lv2CatalogIndex::filePath(searchPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return StoredJson::parse(file.readAll());
}

// Replaces the whole stored file, as WriteOnly truncates. The file closes on return, so a read
// that follows sees all the bytes.
void keepDocument(const QString& searchPath, const QByteArray& bytes)
{
    QFile file(Lv2CatalogIndex::filePath(searchPath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList names(const QList<Lv2Plugin>& plugins)
{
    QStringList result;
    for (const Lv2Plugin& plugin : plugins)
        result.append(plugin.name);
    return result;
}

} // namespace

TEST(Lv2CatalogIndex, KeepsAListingForItsPathAndStampOnly)
{
    const ScopedIndexFolder index;
    ASSERT_TRUE(index.folder.isValid());
    const QList<Lv2Plugin> effects = Lv2World(testFolder).effects();
    ASSERT_FALSE(effects.isEmpty());
    const Lv2BundleStamp stamp = Lv2BundleStamp::read(testFolder);
    // This has to come before the write below; it shows that the later match comes from the file
    // just written.
    EXPECT_EQ(Lv2CatalogIndex::read(testFolder, stamp), std::nullopt) << "nothing kept yet";
    const Lv2UnreadableBundle unreadable{QStringLiteral("/x/bad.lv2"), QStringLiteral("digest"),
                                         Lv2UnreadableBundle::messageFor(QStringLiteral("/x/bad.lv2"))};
    ASSERT_TRUE(Lv2CatalogIndex::write(testFolder, stamp, {effects, {unreadable}, std::nullopt}));
    // Ports, ranges, units and steps come back as they were read, and so do the unreadable bundles.
    EXPECT_EQ(Lv2CatalogIndex::read(testFolder, stamp), (Lv2Listing{effects, {unreadable}, std::nullopt}));
    EXPECT_EQ(unreadable.message,
              QStringLiteral("The plug-in bundle \u201cbad.lv2\u201d could not be read. Its plug-ins are left out until it changes."));
    EXPECT_TRUE(Lv2CatalogIndex::filePath(testFolder).startsWith(index.folder.path()));
    // Listings for different search paths get different files, so keeping one does not overwrite
    // the other.
    EXPECT_NE(Lv2CatalogIndex::filePath(testFolder), Lv2CatalogIndex::filePath(testFolder + QStringLiteral(":/x")));
    EXPECT_EQ(Lv2CatalogIndex::read(testFolder, Lv2BundleStamp()), std::nullopt) << "another stamp";

    // A damaged or doctored file counts as nothing kept.
    const Json good = keptDocument(testFolder);
    // Each change leaves valid JSON, so these cases test the checks on content. An effect with an
    // empty port list, for instance, is well formed but no longer counts as an effect, and that
    // one entry is enough to refuse the whole listing.
    const struct {
        const char* label;
        std::function<void(Json&)> damage;
    } cases[] = {
        {"another path under the same name", [](Json& d) { d["searchPath"] = "/elsewhere"; }},
        {"no stamp", [](Json& d) { d.erase("stamp"); }},
        {"effects that are not a list", [](Json& d) { d["effects"] = 3; }},
        {"a port of the wrong type", [](Json& d) { d["effects"][0]["ports"][0]["index"] = "zero"; }},
        {"an unknown kind of port", [](Json& d) { d["effects"][0]["ports"][0]["kind"] = "midi"; }},
        {"a plug-in that is no effect", [](Json& d) { d["effects"][0]["ports"] = Json::array(); }},
        {"a missing name", [](Json& d) { d["effects"][0].erase("name"); }},
        {"an unreadable bundle without its stamp", [](Json& d) { d["unreadable"][0].erase("stamp"); }},
    };
    for (const auto& c : cases) {
        Json damaged = good;
        c.damage(damaged);
        keepDocument(testFolder, StoredJson::serialize(damaged));
        EXPECT_EQ(Lv2CatalogIndex::read(testFolder, stamp), std::nullopt) << c.label;
    }
    // Half of the text leaves the outer object unclosed, so this fails in the parser and not in
    // the field checks.
    const QByteArray text = StoredJson::serialize(good, -1);
    keepDocument(testFolder, text.left(text.size() / 2));
    EXPECT_EQ(Lv2CatalogIndex::read(testFolder, stamp), std::nullopt) << "a cut-off file";
    keepDocument(testFolder, "\x01\x02garbage");
    EXPECT_EQ(Lv2CatalogIndex::read(testFolder, stamp), std::nullopt) << "not JSON";
}

TEST(Lv2CatalogIndex, TheFirstListingOfARunTakesWhatWasKeptUnderTheSameStamp)
{
    const ScopedIndexFolder index;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A path this process never listed, so only the kept file can answer at first.
    const QString folder = root.filePath(QStringLiteral("lv2"));
    ASSERT_TRUE(writeLv2TestBundle(folder, QStringLiteral("room"), {{QStringLiteral("urn:t:room"), QStringLiteral("Room")}}));
    QList<Lv2Plugin> kept = Lv2World(folder).effects();
    ASSERT_EQ(names(kept), QStringList{QStringLiteral("Room")});
    // The name is altered only in the copy to be kept, never in the bundle. If this name comes
    // back, the listing was taken from the file; "Room" would mean the bundle had been read.
    kept[0].name = QStringLiteral("Room as an earlier run read it");
    // Kept under the folder's present stamp, without which the listing would not be taken.
    ASSERT_TRUE(Lv2CatalogIndex::write(folder, Lv2BundleStamp::read(folder), {kept, {}, std::nullopt}));
    EXPECT_EQ(names(Lv2Catalog::effects(folder)), QStringList{QStringLiteral("Room as an earlier run read it")});

    // The bundles changed: the stamp decides, the descriptions are read and kept again.
    ASSERT_TRUE(writeLv2TestBundle(folder, QStringLiteral("hall"), {{QStringLiteral("urn:t:hall"), QStringLiteral("Hall")}}));
    // Adding the hall bundle moved the stamp, so the altered name must vanish along with the old
    // listing.
    const QList<Lv2Plugin> read = Lv2Catalog::effects(folder);
    // Only the names matter here, so they are sorted to keep the check free of the order of
    // reading.
    QStringList shown = names(read);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Hall"), QStringLiteral("Room")}));
    // Compares with the unsorted list, so the listing kept under the new stamp must match the
    // returned one in order too.
    EXPECT_EQ(Lv2CatalogIndex::read(folder, Lv2BundleStamp::read(folder)), (Lv2Listing{read, {}, std::nullopt}));
}
