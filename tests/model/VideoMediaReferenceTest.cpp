/*
 * Follows a media reference from creation out of a file URL, through finding the file again, to
 * its JSON form. Creation demands a local item that exists, while resolve is stricter and wants a
 * file with content. Resolving tries the bookmark first and the stored path only if the bookmark
 * leads nowhere. The file cases run on real files in a temporary folder, while the name and JSON
 * cases touch no disk.
 */
#include "model/VideoEditorError.h"
#include "model/VideoMediaReference.h"

#include "base/FileBookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

namespace {

// The QFile closes when the function returns, so the bytes are on hand for the caller. Opening for
// writing replaces an existing file, and empty bytes leave a zero-length one. EXPECT is used
// because a fatal ASSERT cannot appear in a function that returns a value.
QString makeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(VideoMediaReference, RefusesAnythingButAnExistingLocalItem)
{
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("gone.mov"));
    // A remote address, a local path never created and an empty URL all end in the same message.
    for (const QUrl& url : {QUrl(QStringLiteral("https://example.com/clip.mov")), QUrl::fromLocalFile(gone), QUrl()})
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { VideoMediaReference{url}; }), QStringLiteral("Choose a local media file.")) << url.toString().toStdString();

    const VideoMediaReference folder{QUrl::fromLocalFile(dir.path())}; // a folder may be referenced
    EXPECT_EQ(folder.path, dir.path());
    EXPECT_FALSE(folder.audioTracks.has_value());
    EXPECT_FALSE(folder.managedCopyFolder.has_value());
    EXPECT_FALSE(folder.bookmark.isEmpty());
}

TEST(VideoMediaReference, ResolvesTheBookmarkFirstThenTheStoredPath)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("A001.mov")), "frames");
    const VideoMediaReference reference{QUrl::fromLocalFile(path)};
    EXPECT_EQ(reference.resolve(), QUrl::fromLocalFile(path));

    // Renamed in place: the bookmark follows it; the reference itself is unchanged.
    const QString moved = dir.filePath(QStringLiteral("A001-graded.mov"));
    // Everything below depends on the move, so a failed rename ends the test.
    ASSERT_TRUE(QFile::rename(path, moved));
    // Kept to show that resolve does not refresh the reference: its path still names A001.mov
    // after the file was found elsewhere.
    const VideoMediaReference before = reference;
    EXPECT_EQ(reference.resolve(), QUrl::fromLocalFile(moved));
    EXPECT_EQ(reference, before);

    // A bookmark that does not resolve falls back to a good file at the stored path.
    VideoMediaReference stale = reference;
    stale.bookmark = QByteArray("not a bookmark");
    // The rename left the old path vacant, so a file has to be put back there for the fallback to
    // find.
    makeFile(path, "other frames");
    EXPECT_EQ(stale.resolve(), QUrl::fromLocalFile(path));
}

TEST(VideoMediaReference, EmptyFilesAndFoldersAreMissing)
{
    QTemporaryDir dir;
    const QString empty = makeFile(dir.filePath(QStringLiteral("empty.mov")), "");
    const QString folder = dir.filePath(QStringLiteral("Shoot.mov"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both items exist, so creating the reference succeeds and the failure comes only from
    // resolve. The folder's .mov ending does not make it count as media.
    for (const QString& path : {empty, folder}) {
        const VideoMediaReference reference{QUrl::fromLocalFile(path)};
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { reference.resolve(); }),
                  QStringLiteral("Missing media: %1. Relink it to restore this media or export.").arg(name));
    }

    // A bookmark that resolves to an empty file is missing even with a good file at the stored path.
    const QString good = makeFile(dir.filePath(QStringLiteral("good.mov")), "frames");
    VideoMediaReference reference{QUrl::fromLocalFile(empty)};
    // Only the path is swapped; the bookmark still leads to the empty file. The message names
    // good.mov because the name is taken from the path, even though another file was the one
    // found.
    reference.path = good;
    EXPECT_EQ(failureMessage<VideoEditorError>([&] { reference.resolve(); }),
              QStringLiteral("Missing media: good.mov. Relink it to restore this media or export."));
}

TEST(VideoMediaReference, NameAndKindComeFromThePathAlone)
{
    struct Case {
        const char* path;
        const char* name;
        bool red;
        bool still;
    };
    // Only the last extension counts, so clip.r3d.mov is not RED. Still images match in upper or
    // lower case, and a GIF is not treated as one.
    const Case cases[] = {
        {"/Volumes/Drive/Shoot/A001.R3D", "A001.R3D", true, false},
        {"/x/clip.R3D", "clip.R3D", true, false},
        {"/x/clip.r3d.mov", "clip.r3d.mov", false, false},
        {"/x/Photo.JPG", "Photo.JPG", false, true},
        {"/x/scan.tiff", "scan.tiff", false, true},
        {"/x/image.HEIC", "image.HEIC", false, true},
        {"/x/anim.gif", "anim.gif", false, false},
        {"/x/clip.mov", "clip.mov", false, false},
        {"/x/noextension", "noextension", false, false},
    };
    for (const Case& c : cases) {
        // Starting from an empty reference and setting the path directly skips the existence
        // check, so these made-up paths work.
        VideoMediaReference reference;
        reference.path = QString::fromUtf8(c.path);
        EXPECT_EQ(reference.name(), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(reference.isRED(), c.red) << c.path;
        EXPECT_EQ(reference.isHookStillImage(), c.still) << c.path;
    }
}

TEST(VideoMediaReference, JsonKeepsOptionalKeysOptional)
{
    const char* minimal = R"({"path": "/x/a.mov", "bookmark": "AAEC"})";
    const auto reference = StoredJson::decode<VideoMediaReference>(minimal);
    EXPECT_EQ(reference.path, QStringLiteral("/x/a.mov"));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(reference.bookmark, QByteArray("\x00\x01\x02", 3));
    EXPECT_FALSE(reference.audioTracks.has_value());
    // Unset optionals leave no key behind, so a minimal record is written back unchanged.
    EXPECT_EQ(StoredJson::toJson(reference), Json::parse(minimal));

    VideoMediaReference full = reference;
    full.audioTracks = QList<EmbeddedAudioTrack>{{0, 2}, {1, 6}};
    full.managedCopyFolder = QStringLiteral("/p/Media/copy");
    EXPECT_EQ(StoredJson::toJson(full)["audioTracks"], Json::parse(R"([{"index": 0, "channels": 2}, {"index": 1, "channels": 6}])"));
    EXPECT_EQ(StoredJson::decode<VideoMediaReference>(StoredJson::encode(full)), full);

    // Path and bookmark are both required. A present optional must be complete too: one track
    // without channels fails the whole reference.
    for (const char* bad : {R"({"path": "/x/a.mov"})", R"({"bookmark": "AAEC"})",
                            R"({"path": "/x/a.mov", "bookmark": "AAEC", "audioTracks": [{"index": 0}]})",
                            R"({"path": "/x/a.mov", "bookmark": "AAEC", "managedCopyFolder": 3})"})
        EXPECT_THROW(StoredJson::decode<VideoMediaReference>(bad), JsonError) << bad;
}
