/*
 * Checks how a media file is classified and how a library entry keeps track of it. The kind comes
 * from the file extension, while an entry takes the kind it is given. Making an entry follows
 * links, refuses what cannot be read, and stores the resolved path together with a bookmark. Later
 * the entry looks for its file again: resolving gives the current place or nothing, and the
 * identity falls back to the original path when the file is gone.
 */
#include "AssetFolder.h"
#include "support/WithoutRoot.h"

#include "assets/CreatorAssetKind.h"
#include "assets/CreatorAssetLibraryError.h"
#include "assets/CreatorLibraryAsset.h"

#include "support/FailureMessage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CreatorAssetKindTest, KindsComeFromTheExtensionInAnyCase)
{
    // The paths are made up and no file is created, so the name alone decides. Only the last
    // extension counts: clip.mov.txt is judged by txt and has no kind.
    const struct {
        const char* name;
        std::optional<CreatorAssetKind> kind;
    } cases[] = {
        {"PHOTO.JPG", CreatorAssetKind::image}, {"clip.M4V", CreatorAssetKind::video},
        {"a.mov", CreatorAssetKind::video},     {"a.mp4", CreatorAssetKind::video},
        {"a.png", CreatorAssetKind::image},     {"a.jpeg", CreatorAssetKind::image},
        {"a.gif", CreatorAssetKind::image},     {"a.tif", CreatorAssetKind::image},
        {"a.TIFF", CreatorAssetKind::image},    {"a.heic", CreatorAssetKind::image},
        {"still.webp", std::nullopt},           {"notes", std::nullopt},
        {"clip.mov.txt", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(creatorAssetKind(QUrl::fromLocalFile(QStringLiteral("/media/") + QString::fromUtf8(c.name))), c.kind)
            << c.name;
}

TEST(CreatorAssetKindTest, LabelsSymbolsAndRawValues)
{
    // The order matters as well as the content: video comes before image.
    EXPECT_EQ(allCases<CreatorAssetKind>(), (QList<CreatorAssetKind>{CreatorAssetKind::video, CreatorAssetKind::image}));
    EXPECT_EQ(rawValue(CreatorAssetKind::video), u"video");
    EXPECT_EQ(rawValue(CreatorAssetKind::image), u"image");
    EXPECT_EQ(label(CreatorAssetKind::video), u"Video overlays");
    EXPECT_EQ(label(CreatorAssetKind::image), u"Images");
    EXPECT_EQ(symbol(CreatorAssetKind::video), u"film");
    EXPECT_EQ(symbol(CreatorAssetKind::image), u"photo");
    // Raw values are matched with their case, unlike file extensions.
    EXPECT_EQ(fromRaw<CreatorAssetKind>(QStringLiteral("Video")), std::nullopt);
}

class CreatorLibraryAssetTest : public ::testing::Test {
protected:
    AssetFolder folder;
};

TEST_F(CreatorLibraryAssetTest, EntryKeepsNameWithoutLastExtensionAndTheGivenKind)
{
    const QString path = folder.file(QStringLiteral("clip.final.mov"));
    // A .mov file is passed as an image on purpose: the given kind is kept and not derived again
    // from the extension.
    const auto asset = CreatorLibraryAsset::make(QUrl::fromLocalFile(path), CreatorAssetKind::image);
    EXPECT_EQ(asset.name, u"clip.final");
    // Compared with the resolved path, because the temporary folder may itself be reached through
    // a link.
    EXPECT_EQ(asset.originalPath, CreatorLibraryAsset::resolvedPath(path));
    EXPECT_TRUE(asset.originalPath.startsWith(QLatin1Char('/')));
    EXPECT_EQ(asset.kind, CreatorAssetKind::image);
    EXPECT_FALSE(asset.id.isNull());
    EXPECT_FALSE(asset.bookmark.isEmpty());
    EXPECT_EQ(asset.resolve(), QUrl::fromLocalFile(asset.originalPath));
    EXPECT_EQ(asset.identity(), asset.originalPath);
}

TEST_F(CreatorLibraryAssetTest, FileReachedThroughALinkIsStoredUnderItsTarget)
{
    const QString target = folder.file(QStringLiteral("real/Glow.png"));
    const QString link = folder.link(QStringLiteral("shortcut/Alias.png"), target);
    const auto throughLink = CreatorLibraryAsset::make(QUrl::fromLocalFile(link), CreatorAssetKind::image);
    EXPECT_EQ(throughLink.originalPath, CreatorLibraryAsset::resolvedPath(target));
    // The name is taken after the link is followed, so it is Glow and not Alias.
    EXPECT_EQ(throughLink.name, u"Glow");
    const auto direct = CreatorLibraryAsset::make(QUrl::fromLocalFile(target), CreatorAssetKind::image);
    // Equal identities are what show that two routes lead to one file.
    EXPECT_EQ(direct.identity(), throughLink.identity());
}

TEST_F(CreatorLibraryAssetTest, UnreadableFilesAreRefused)
{
    const QString sentence = QStringLiteral("Choose a readable, nonempty local file.");
    const QString empty = folder.file(QStringLiteral("empty.png"), QByteArray());
    const QString directory = folder.folder(QStringLiteral("Folder.mov"));
    // An empty file, a folder named like a video, a missing file and a remote address are all
    // refused with the same sentence.
    for (const QUrl& url : {QUrl::fromLocalFile(empty), QUrl::fromLocalFile(directory), folder.url(QStringLiteral("gone.png")),
                            QUrl(QStringLiteral("https://example.com/a.png"))}) {
        EXPECT_EQ(failureMessage<CreatorAssetLibraryError>([&] { CreatorLibraryAsset::make(url, CreatorAssetKind::image); }),
                  sentence)
            << url.toString().toStdString();
        EXPECT_FALSE(CreatorLibraryAsset::isReadableFile(url));
    }
}

TEST_F(CreatorLibraryAssetTest, FileWithoutReadPermissionIsNotReadable)
{
    // Root can read a file whatever its permission bits say, so the expectation below holds only
    // for an ordinary user.
    RUN_WITHOUT_ROOT();
    const QString path = folder.file(QStringLiteral("locked.png"));
    // Leaves the owner the right to write and nobody the right to read, so permission is the only
    // obstacle.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_FALSE(CreatorLibraryAsset::isReadableFile(QUrl::fromLocalFile(path)));
}

TEST_F(CreatorLibraryAssetTest, RenameInPlaceIsFoundThroughTheBookmark)
{
    const QString path = folder.file(QStringLiteral("Old Name.png"));
    const auto asset = CreatorLibraryAsset::make(QUrl::fromLocalFile(path), CreatorAssetKind::image);
    const QString renamed = folder.path(QStringLiteral("New Name.png"));
    // After the rename nothing is left at the original path, so only the bookmark can lead to the
    // file.
    ASSERT_TRUE(QFile::rename(path, renamed));
    EXPECT_EQ(asset.resolve(), QUrl::fromLocalFile(CreatorLibraryAsset::resolvedPath(renamed)));
    EXPECT_EQ(asset.identity(), CreatorLibraryAsset::resolvedPath(renamed));
    // The name was fixed when the entry was made and does not follow the rename.
    EXPECT_EQ(asset.name, u"Old Name");
}

TEST_F(CreatorLibraryAssetTest, DeletedFileResolvesToNothingAndKeepsItsOriginalPath)
{
    const QString path = folder.file(QStringLiteral("gone.mov"));
    const auto asset = CreatorLibraryAsset::make(QUrl::fromLocalFile(path), CreatorAssetKind::video);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(asset.resolve(), std::nullopt);
    // The identity never becomes empty: with no file to find, the stored path still identifies the
    // entry.
    EXPECT_EQ(asset.identity(), asset.originalPath);
}

TEST_F(CreatorLibraryAssetTest, EmptiedFileFallsBackToNothing)
{
    const QString path = folder.file(QStringLiteral("shrunk.png"));
    const auto asset = CreatorLibraryAsset::make(QUrl::fromLocalFile(path), CreatorAssetKind::image);
    // Writes the same path again with no bytes. The file still exists, but an empty one does not
    // count as readable, so the entry resolves to nothing.
    folder.file(QStringLiteral("shrunk.png"), QByteArray());
    EXPECT_EQ(asset.resolve(), std::nullopt);
}

} // namespace
