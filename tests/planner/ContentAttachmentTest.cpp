/*
 * Tests how a media file becomes an attachment and how the attachment finds its file again. A file
 * is checked first, then kept as a bookmark with a name and perhaps a title. Later resolving
 * checks it again, because the file may have been moved, emptied or replaced since. An attachment
 * with a bundled path is looked up under a root folder instead, and paths that lead out of that
 * root are refused. The tests work on real files in temporary folders, which are deleted when each
 * test ends.
 */
#include "planner/ContentAttachment.h"
#include "planner/ContentError.h"

#include "base/FileBookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates missing parent folders and replaces the content of an existing file, so passing empty
// bytes also empties a file made before. The default content is plain text and no real media. A
// failed open is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns
// a value.
QString makeFile(const QString& path, const QByteArray& bytes = "media")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QUrl fileURL(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Returns the message of the refusal, or a null string when the attachment was made. Other
// exception types pass through and fail the test.
QString makeError(const QUrl& url)
{
    try {
        ContentAttachment::make(url);
    } catch (const ContentError& error) {
        return error.message();
    }
    return {};
}

// One message covers each kind of refusal, from a wrong type to an empty or missing file.
const QString unusable = QStringLiteral("Choose a nonempty image or MP4, MOV, or M4V video on this computer.");

} // namespace

TEST(ContentAttachmentMedia, UsableFilesAreNonEmptyRegularFilesOfAnAcceptedType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder with an image ending shows that the name alone is not enough.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.png")));
    // The usable files hold just the word "media", so the answer rests on the URL, the ending, the
    // size and the kind of entry, not on decoding. Endings match in upper and lower case. A file
    // named just .png counts as having no type, and a file URL with a relative path is refused
    // like a web address.
    const struct {
        QUrl url;
        bool usable;
    } cases[] = {
        {fileURL(makeFile(dir.filePath(QStringLiteral("Take.MOV")))), true},
        {fileURL(makeFile(dir.filePath(QStringLiteral("Cover.JPG")))), true},
        {fileURL(makeFile(dir.filePath(QStringLiteral("clip.m4v")))), true},
        {fileURL(makeFile(dir.filePath(QStringLiteral("still.webp")))), true},
        {fileURL(makeFile(dir.filePath(QStringLiteral("scan.tiff")))), true},
        {fileURL(makeFile(dir.filePath(QStringLiteral("empty.mp4")), QByteArray())), false},
        {fileURL(dir.filePath(QStringLiteral("Folder.png"))), false},
        {fileURL(makeFile(dir.filePath(QStringLiteral("notes.pdf")))), false},
        {fileURL(makeFile(dir.filePath(QStringLiteral("README")))), false},
        {fileURL(makeFile(dir.filePath(QStringLiteral(".png")))), false},
        {fileURL(dir.filePath(QStringLiteral("missing.mp4"))), false},
        {QUrl(QStringLiteral("https://example.com/clip.mp4")), false},
        {QUrl(QStringLiteral("file:clip.mp4")), false},
        {QUrl(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContentAttachment::validFile(c.url), c.usable) << c.url.toString().toStdString();
        if (!c.usable) {
            // The check and the making must agree: what validFile refuses, make has to refuse too,
            // with the shared message.
            EXPECT_EQ(makeError(c.url), unusable) << c.url.toString().toStdString();
        }
    }
}

TEST(ContentAttachmentMedia, MakeKeepsABookmarkTheNameAndOnlyAMeaningfulTitle)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("Launch.mov")));

    // Spaces and line breaks around the title are cut off before it is stored.
    const ContentAttachment titled = ContentAttachment::make(fileURL(path), QStringLiteral("  Launch teaser \n"));
    EXPECT_FALSE(titled.id.isNull());
    EXPECT_EQ(titled.name, QStringLiteral("Launch.mov"));
    EXPECT_EQ(titled.mediaTitle, QStringLiteral("Launch teaser"));
    EXPECT_EQ(titled.bundledPath, std::nullopt);
    EXPECT_EQ(titled.unavailableReason, std::nullopt);
    // The bookmark has to lead back to the file by itself, apart from the checks that resolvedURL
    // adds.
    EXPECT_EQ(FileBookmark::resolveData(titled.bookmark), path);
    EXPECT_EQ(titled.resolvedURL(), fileURL(path));

    // A placeholder title is dropped in any mix of cases and stored as no title, so a later
    // fallback can supply a better one.
    EXPECT_EQ(ContentAttachment::make(fileURL(path), QStringLiteral("  nEW pOST  ")).mediaTitle, std::nullopt);
    EXPECT_EQ(ContentAttachment::make(fileURL(path), QStringLiteral("   ")).mediaTitle, std::nullopt);
    EXPECT_EQ(ContentAttachment::make(fileURL(path)).mediaTitle, std::nullopt);
    // The same file attached twice gives two attachments with different ids.
    EXPECT_NE(ContentAttachment::make(fileURL(path)).id, titled.id);
}

// A title is trimmed and then dropped if the whole of it is a placeholder, or if it starts like an
// export name: video, a dash, digits and an x. So "video-1080xanything" goes, while
// "Video-widescreen" has no digits and stays. Words before or after a placeholder also save a
// title, as in "New post for Friday".
TEST(ContentAttachmentMedia, MeaningfulTitles)
{
    const struct {
        std::optional<QString> title;
        std::optional<QString> meaningful;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral(" \t\n "), std::nullopt},
        {QStringLiteral("Video"), std::nullopt},
        {QStringLiteral("UNTITLED"), std::nullopt},
        {QStringLiteral("Untitled Video"), std::nullopt},
        {QStringLiteral("untitled graphic"), std::nullopt},
        {QStringLiteral("New Video Post"), std::nullopt},
        {QStringLiteral("new video post video"), std::nullopt},
        {QStringLiteral("New video"), std::nullopt},
        {QStringLiteral(" New Post "), std::nullopt},
        {QStringLiteral("New Graphic Post"), std::nullopt},
        {QStringLiteral("Video-1080x1920-30-High-h264"), std::nullopt},
        {QStringLiteral("video-720x1280-ABCD1234"), std::nullopt},
        {QStringLiteral("VIDEO-3840X2160-x"), std::nullopt},
        {QStringLiteral("video-1080xanything"), std::nullopt},
        {QStringLiteral("  Glass (teaser)  "), QStringLiteral("Glass (teaser)")},
        {QStringLiteral("Teaser Video-1080x1920-30"), QStringLiteral("Teaser Video-1080x1920-30")},
        {QStringLiteral("Video-widescreen"), QStringLiteral("Video-widescreen")},
        {QStringLiteral("New post for Friday"), QStringLiteral("New post for Friday")},
        {QStringLiteral("Videos"), QStringLiteral("Videos")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentAttachment::meaningfulTitle(c.title), c.meaningful) << c.title.value_or("<nil>").toStdString();
}

// The order is the attachment's own title, the first argument, the file name without its ending,
// the second argument, and last a fixed text. Each candidate must be meaningful to count:
// "Untitled video" is skipped here, so the file name gives "Launch" although a second argument
// exists.
TEST(ContentAttachmentMedia, DisplayTitleFallsBackInOrder)
{
    ContentAttachment launch{.name = QStringLiteral("Launch.mov")};
    EXPECT_EQ(launch.displayTitle(QStringLiteral("Untitled video"), QStringLiteral("Friday post")), QStringLiteral("Launch"));
    EXPECT_EQ(launch.displayTitle(QStringLiteral("Glass cut"), QStringLiteral("Friday post")), QStringLiteral("Glass cut"));
    launch.mediaTitle = QStringLiteral("Final mix");
    EXPECT_EQ(launch.displayTitle(QStringLiteral("Glass cut"), QStringLiteral("Friday post")), QStringLiteral("Final mix"));

    const ContentAttachment untitled{.name = QStringLiteral("untitled.mov")};
    EXPECT_EQ(untitled.displayTitle(std::nullopt, QStringLiteral("Friday post")), QStringLiteral("Friday post"));
    // The file name, the first and the second argument are all placeholders, so just the fixed
    // text is left.
    EXPECT_EQ(untitled.displayTitle(QStringLiteral("Video"), QStringLiteral("New Post")), QStringLiteral("Untitled media"));
    const ContentAttachment exported{.name = QStringLiteral("Video-1080x1920-30-High-h264-1A2B3C4D.mp4")};
    EXPECT_EQ(exported.displayTitle(std::nullopt, std::nullopt), QStringLiteral("Untitled media"));
    // Just the last ending is removed, so a dot inside the name survives: "Glass.v2.mp4" becomes
    // "Glass.v2".
    const ContentAttachment dotted{.name = QStringLiteral("Glass.v2.mp4")};
    EXPECT_EQ(dotted.displayTitle(std::nullopt, std::nullopt), QStringLiteral("Glass.v2"));
}

TEST(ContentAttachmentMedia, ResolvingAnswersOnlyAUsableFile)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("Take.mp4")));
    const ContentAttachment reference = ContentAttachment::make(fileURL(path));

    ContentAttachment unavailable = reference;
    // A recorded reason settles the answer before the file counts.
    unavailable.unavailableReason = QStringLiteral("The export was removed.");
    EXPECT_EQ(unavailable.resolvedURL(), std::nullopt); // even though the file is there

    // Renamed in place: found again; the stored bookmark stays as it was.
    const QString renamed = dir.filePath(QStringLiteral("Take-final.mp4"));
    // The bookmark was made for the old name, so finding the file now shows that it follows the
    // file and not just the path.
    ASSERT_TRUE(QFile::rename(path, renamed));
    const ContentAttachment before = reference;
    EXPECT_EQ(reference.resolvedURL(), fileURL(renamed));
    EXPECT_EQ(reference, before);

    // Emptied, then replaced by a folder.
    makeFile(renamed, QByteArray());
    EXPECT_EQ(reference.resolvedURL(), std::nullopt);
    ASSERT_TRUE(QFile::remove(renamed));
    // The folder takes over the exact path of the removed file, so an entry that merely exists
    // there must not pass.
    ASSERT_TRUE(QDir().mkdir(renamed));
    EXPECT_EQ(reference.resolvedURL(), std::nullopt);

    ContentAttachment garbage = reference;
    // Unreadable and empty bookmarks both give no URL. Neither may throw, as the call is made
    // outside any try block.
    garbage.bookmark = "not a bookmark";
    EXPECT_EQ(garbage.resolvedURL(), std::nullopt);
    garbage.bookmark.clear();
    EXPECT_EQ(garbage.resolvedURL(), std::nullopt);
}

TEST(ContentAttachmentMedia, ABundledPathWinsOverTheBookmark)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Marketing"));
    const QString cover = makeFile(root + QStringLiteral("/Covers/Cover.png"));
    const QString chosen = makeFile(dir.filePath(QStringLiteral("Chosen.mov")));

    ContentAttachment reference = ContentAttachment::make(fileURL(chosen));
    reference.bundledPath = QStringLiteral("Covers/Cover.png");
    // Bundled files come back as canonical paths, and the temporary folder may itself be reached
    // through a link, so the expected path is made canonical too.
    EXPECT_EQ(reference.resolvedURL(root), fileURL(QFileInfo(cover).canonicalFilePath()));

    // The chosen file still exists and its bookmark still works, so a missing result proves that a
    // set bundled path rules out the fallback.
    reference.bundledPath = QStringLiteral("Covers/Missing.png");
    EXPECT_EQ(reference.resolvedURL(root), std::nullopt); // the bookmark is not consulted
    makeFile(root + QStringLiteral("/Covers/Empty.png"), QByteArray());
    reference.bundledPath = QStringLiteral("Covers/Empty.png");
    EXPECT_EQ(reference.resolvedURL(root), std::nullopt);
    makeFile(root + QStringLiteral("/Notes.txt"));
    // The file is there and has content, but its type is not accepted: bundled files meet the same
    // rules as chosen ones.
    reference.bundledPath = QStringLiteral("Notes.txt");
    EXPECT_EQ(reference.resolvedURL(root), std::nullopt);

    // A bundled asset stores its relative path and an empty bookmark, so the same root has to be
    // given again to resolve it. The name is the last part of the path.
    const auto asset = ContentAttachment::bundledAsset(QStringLiteral("Covers/Cover.png"), root);
    ASSERT_TRUE(asset);
    EXPECT_TRUE(asset->bookmark.isEmpty());
    EXPECT_EQ(asset->bundledPath, QStringLiteral("Covers/Cover.png"));
    EXPECT_EQ(asset->name, QStringLiteral("Cover.png"));
    EXPECT_EQ(asset->resolvedURL(root), fileURL(QFileInfo(cover).canonicalFilePath()));
    makeFile(root + QStringLiteral("/Intro.mp4"));
    // The video exists and is not empty, and a chosen .mp4 is accepted elsewhere, yet a bundled
    // asset is not made from it.
    EXPECT_EQ(ContentAttachment::bundledAsset(QStringLiteral("Intro.mp4"), root), std::nullopt);
}

TEST(ContentAttachmentMedia, BundledPathsNeverLeaveTheRoot)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Marketing"));
    // This canonical path serves twice: as the expected answer, and as an absolute path that must
    // be refused although its file lies inside the root.
    const QString inside = QFileInfo(makeFile(root + QStringLiteral("/Covers/Cover.png"))).canonicalFilePath();
    const QString outside = makeFile(dir.filePath(QStringLiteral("Secret.png")));
    // The targets outside the root really exist, so the refusals below cannot be explained by a
    // missing file.
    makeFile(dir.filePath(QStringLiteral("Elsewhere/Other.png")));
    // Two links lead out of the root, one to a file and one to a folder. The third stays inside it
    // and must keep working, so what counts is where a link ends, not that it is a link.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/Escape.png")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Elsewhere")), root + QStringLiteral("/Shared")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/Covers/Cover.png"), root + QStringLiteral("/Alias.png")));

    // Besides paths that end outside, this refuses absolute paths, paths with a colon, the root
    // itself and a missing file. "Covers/../Covers/Cover.png" would end inside the root, but a
    // parent step is refused wherever it leads.
    const QStringList refused = {
        QString(),
        QStringLiteral("/"),
        QStringLiteral("/Covers/Cover.png"),
        inside,
        QStringLiteral("Covers:Cover.png"),
        QStringLiteral("file:Covers/Cover.png"),
        QStringLiteral(".."),
        QStringLiteral("../Secret.png"),
        QStringLiteral("Covers/../../Secret.png"),
        QStringLiteral("Covers/../Covers/Cover.png"),
        QStringLiteral("Escape.png"),
        QStringLiteral("Shared/Other.png"),
        QStringLiteral("."),
        QStringLiteral("Covers/Missing.png"),
    };
    for (const QString& path : refused)
        EXPECT_EQ(ContentAttachment::bundledURL(path, root), std::nullopt) << path.toStdString();

    // Single dots and doubled slashes are harmless spellings of the same file, and so is the inner
    // link. All four give one canonical URL.
    for (const QString& path : {QStringLiteral("Covers/Cover.png"), QStringLiteral("./Covers/./Cover.png"),
                                QStringLiteral("Covers//Cover.png"), QStringLiteral("Alias.png")})
        EXPECT_EQ(ContentAttachment::bundledURL(path, root), fileURL(inside)) << path.toStdString();

    // A root reached through a symbolic link still works.
    const QString linkedRoot = dir.filePath(QStringLiteral("LinkedRoot"));
    // The root has to be resolved before the comparison. Otherwise the file's canonical path,
    // which lies under the real folder, would seem to be outside the linked one.
    ASSERT_TRUE(QFile::link(root, linkedRoot));
    EXPECT_EQ(ContentAttachment::bundledURL(QStringLiteral("Covers/Cover.png"), linkedRoot), fileURL(inside));
    // No root folder at all.
    EXPECT_EQ(ContentAttachment::bundledURL(QStringLiteral("Covers/Cover.png"), dir.filePath(QStringLiteral("None"))),
              std::nullopt);
}
