/*
 * Checks how the overlay catalog goes to and from its JSON file, with real files in a temporary
 * folder. catalog() makes a new object at each call, so a save and a later load meet in the file
 * and not in memory. Documents that save() would refuse are written to disk directly, and load()
 * is then expected to fail. Three kinds of failure are told apart: a file that cannot be read, a
 * parsed document that breaks a rule, and JSON that is damaged or has wrong types.
 */
#include "AssetFolder.h"

#include "assets/CreatorAssetCatalog.h"
#include "assets/CreatorAssetLibraryError.h"

#include "base/AppPaths.h"
#include "base/StoredJson.h"

#include "support/FailureMessage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Expected for an empty file, one above the size limit, or a folder in its place; the sentence
// below is for a document that parses but breaks a rule.
const QString unreadableSentence = QStringLiteral("The overlay catalog could not be read. Your original files are unchanged.");
const QString incompatibleSentence =
    QStringLiteral("This overlay catalog needs a compatible app version. Your files are unchanged.");

// GoogleTest makes a new fixture object for each test, so a test starts with an empty folder and
// no catalog file.
class CreatorAssetCatalogTest : public ::testing::Test {
protected:
    // Neither parent folder exists at first, so a save to this path has to create both.
    QString catalogPath() const { return folder.path(QStringLiteral("Support/CreatorAssets/library.json")); }
    CreatorAssetCatalog catalog() const { return CreatorAssetCatalog(QUrl::fromLocalFile(catalogPath())); }

    // Goes past save() and its checks, so that a test can put damaged or forbidden content on
    // disk.
    void writeCatalog(const QByteArray& bytes) const { folder.file(QStringLiteral("Support/CreatorAssets/library.json"), bytes); }
    void writeCatalog(const Json& json) const { writeCatalog(StoredJson::serialize(json, -1)); }

    // A valid document whose first entry's key `key` is replaced (or removed, for a null value).
    Json documentWith(const char* key, const Json& value) const
    {
        // The second entry stays valid, so a failed load comes from the changed key in the first
        // one. Null means "remove", so a key that holds a JSON null cannot be made here.
        Json json = StoredJson::toJson(CreatorAssetCatalog::Document{1, placeholderAssets(2)});
        if (value.is_null())
            json["assets"][0].erase(key);
        else
            json["assets"][0][key] = value;
        return json;
    }

    QString loadFailure() const
    {
        return failureMessage([&] { catalog().load(); });
    }

    AssetFolder folder;
};

TEST_F(CreatorAssetCatalogTest, DefaultLocationIsInTheApplicationFolder)
{
    EXPECT_EQ(CreatorAssetCatalog::defaultURL().toLocalFile(),
              AppPaths::applicationSupport() + QStringLiteral("/com.vellumtide.manager/CreatorAssets/library.json"));
    // This compares locations without loading or saving, so the user's own catalog is left alone.
    EXPECT_EQ(CreatorAssetCatalog().url, CreatorAssetCatalog::defaultURL());
}

TEST_F(CreatorAssetCatalogTest, MissingFileLoadsAsEmpty)
{
    // A missing file counts as an empty library and not as a failure, and loading must not create
    // it.
    EXPECT_TRUE(catalog().load().isEmpty());
    EXPECT_FALSE(QFile::exists(catalogPath()));
}

TEST_F(CreatorAssetCatalogTest, SaveWritesCompactSortedJsonThatLoadsBack)
{
    auto assets = placeholderAssets(3);
    assets[1].kind = CreatorAssetKind::video;
    // Dates are stored as seconds since the start of 2001, which is 978'307'200 s after 1970. The
    // extra 500 ms therefore come out as exactly 0.5, which can be matched as text below.
    assets[2].addedAt = QDateTime::fromMSecsSinceEpoch(978'307'200'500, QTimeZone::utc()); // 2001 + 0.5 s
    catalog().save(assets);
    EXPECT_EQ(catalog().load(), assets);

    const QByteArray bytes = folder.read(QStringLiteral("Support/CreatorAssets/library.json"));
    EXPECT_FALSE(bytes.contains('\n'));
    // Sorted keys put "assets" before "version" and "addedAt" first in an entry, so both ends of
    // the file are known in advance.
    EXPECT_TRUE(bytes.startsWith(R"({"assets":[{"addedAt":)")) << bytes.left(80).toStdString();
    EXPECT_TRUE(bytes.endsWith(R"("version":1})"));
    EXPECT_TRUE(bytes.contains(R"("addedAt":0.5,)"));
    EXPECT_TRUE(bytes.contains(QByteArray("\"id\":\"") + StoredJson::uuidText(assets[0].id).toUtf8() + '"'));
    // JSON has no type for raw bytes, so the bookmark is stored as Base64 text.
    EXPECT_TRUE(bytes.contains(R"("bookmark":"Ym9va21hcms=")"));
    EXPECT_TRUE(bytes.contains(R"("kind":"video")"));
}

TEST_F(CreatorAssetCatalogTest, SizeLimitsOfTheFile)
{
    const QByteArray document = StoredJson::serialize(StoredJson::toJson(CreatorAssetCatalog::Document{1, placeholderAssets(1)}), -1);
    // JSON allows spaces after the document, so padding changes the size and nothing else. The
    // limit is inclusive: maximumBytes loads, one byte more does not.
    const auto padded = [&](qint64 size) { return document + QByteArray(size - document.size(), ' '); };

    // An empty file is a failure, unlike a missing one, which loads as an empty list.
    writeCatalog(QByteArray());
    EXPECT_EQ(loadFailure(), unreadableSentence);
    writeCatalog(padded(CreatorAssetCatalog::maximumBytes + 1));
    EXPECT_EQ(loadFailure(), unreadableSentence);
    writeCatalog(padded(CreatorAssetCatalog::maximumBytes));
    EXPECT_EQ(catalog().load().size(), 1);
}

TEST_F(CreatorAssetCatalogTest, FolderInPlaceOfTheFileCannotBeRead)
{
    // Something exists at the path, so this must not pass for a missing catalog and load as empty.
    folder.folder(QStringLiteral("Support/CreatorAssets/library.json"));
    EXPECT_EQ(loadFailure(), unreadableSentence);
}

TEST_F(CreatorAssetCatalogTest, IncompatibleDocumentsAreRefused)
{
    // Turning a document into JSON does not check these rules, so it can build what load() must
    // refuse.
    const auto document = [](int version, QList<CreatorLibraryAsset> assets) {
        return StoredJson::toJson(CreatorAssetCatalog::Document{version, std::move(assets)});
    };
    auto repeated = placeholderAssets(3);
    // The equal ids are at positions 0 and 2, so a check of neighbours alone would miss them.
    repeated[2].id = repeated[0].id;
    auto emptyPath = placeholderAssets(2);
    emptyPath[1].originalPath.clear();
    auto relativePath = placeholderAssets(2);
    relativePath[0].originalPath = QStringLiteral("Movies/a.mov");

    const struct {
        const char* name;
        Json json;
    } cases[] = {
        {"version 2", document(2, placeholderAssets(1))},
        {"version 0", document(0, placeholderAssets(1))},
        {"2001 entries", document(1, placeholderAssets(2001))},
        {"repeated id", document(1, repeated)},
        {"empty path", document(1, emptyPath)},
        {"relative path", document(1, relativePath)},
    };
    for (const auto& c : cases) {
        writeCatalog(c.json);
        const QByteArray before = folder.read(QStringLiteral("Support/CreatorAssets/library.json"));
        EXPECT_EQ(loadFailure(), incompatibleSentence) << c.name;
        // A refused load leaves the bytes as they were, so a document of another version is still
        // there for an app that can read it.
        EXPECT_EQ(folder.read(QStringLiteral("Support/CreatorAssets/library.json")), before) << c.name;
    }
    writeCatalog(document(1, placeholderAssets(2000)));
    EXPECT_EQ(catalog().load().size(), 2000);
}

TEST_F(CreatorAssetCatalogTest, EveryKeyIsRequiredAndTyped)
{
    // The kind is matched by exact spelling: "video" is valid and "Video" is not. Missing keys and
    // wrong types end in JsonError, not in the sentence about a compatible version.
    const struct {
        const char* name;
        Json json;
    } cases[] = {
        {"no addedAt", documentWith("addedAt", nullptr)},
        {"no id", documentWith("id", nullptr)},
        {"no name", documentWith("name", nullptr)},
        {"no originalPath", documentWith("originalPath", nullptr)},
        {"no bookmark", documentWith("bookmark", nullptr)},
        {"no kind", documentWith("kind", nullptr)},
        {"unknown kind", documentWith("kind", "Video")},
        {"bookmark not Base64", documentWith("bookmark", "not base64!")},
        {"addedAt as text", documentWith("addedAt", "2024-01-01")},
        {"name as number", documentWith("name", 3)},
        {"no version", Json{{"assets", Json::array()}}},
        {"no assets", Json{{"version", 1}}},
        {"version as text", Json{{"version", "1"}, {"assets", Json::array()}}},
    };
    for (const auto& c : cases) {
        writeCatalog(c.json);
        EXPECT_THROW(catalog().load(), JsonError) << c.name;
    }
    writeCatalog(QByteArray("{\"version\":1,"));
    EXPECT_THROW(catalog().load(), JsonError);

    // Unknown keys are ignored both in an entry and at the top level, so they do not make a
    // version 1 document unreadable.
    Json extra = documentWith("note", "kept by a newer version");
    extra["comment"] = "ignored";
    writeCatalog(extra);
    EXPECT_EQ(catalog().load().size(), 2);
}

TEST_F(CreatorAssetCatalogTest, SavingMoreThanTheMaximumWritesNothing)
{
    catalog().save(placeholderAssets(1));
    const QByteArray before = folder.read(QStringLiteral("Support/CreatorAssets/library.json"));
    // The count is checked before the file is touched: 2001 entries leave the earlier one-entry
    // catalog as it was, while 2000 are still accepted.
    EXPECT_EQ(failureMessage<CreatorAssetLibraryError>([&] { catalog().save(placeholderAssets(2001)); }),
              u"The library can hold up to 2000 assets. Remove unused references to add more.");
    EXPECT_EQ(folder.read(QStringLiteral("Support/CreatorAssets/library.json")), before);
    catalog().save(placeholderAssets(2000));
    EXPECT_EQ(catalog().load().size(), 2000);
}

TEST_F(CreatorAssetCatalogTest, SaveFailureIsThrown)
{
    // A plain file takes the name of the parent folder, so the folders for the catalog cannot be
    // made.
    folder.file(QStringLiteral("Support"), "a file where the folder should be");
    EXPECT_THROW(catalog().save(placeholderAssets(1)), UserFacingError);
    // A path below a plain file counts as missing, so loading gives an empty list where saving
    // throws.
    EXPECT_TRUE(catalog().load().isEmpty());
}

} // namespace
