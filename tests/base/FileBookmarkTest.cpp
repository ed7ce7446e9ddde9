/*
 * Checks that a bookmark taken from an existing file leads back to it after a rename, gives
 * nothing once the file is deleted, and comes through its own encoding unchanged. The tests that
 * resolve a bookmark work on real files in a temporary folder, because the bookmark is taken while
 * the file exists.
 */
#include "base/FileBookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString makeFile(const QString& path, const QByteArray& bytes = "data")
{
    // A failed open is reported but does not end the test, since EXPECT_TRUE carries on.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(FileBookmark, FindsTheSameFileAfterARenameInPlace)
{
    QTemporaryDir dir;
    const QString original = makeFile(dir.filePath(QStringLiteral("take.mov")));
    const QByteArray data = FileBookmark::data(original);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(FileBookmark::resolveData(data), original);

    const QString renamed = dir.filePath(QStringLiteral("take-final.mov"));
    ASSERT_TRUE(QFile::rename(original, renamed));
    EXPECT_EQ(FileBookmark::resolveData(data), renamed);
}

TEST(FileBookmark, ADeletedFileResolvesToNothing)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("a.wav")));
    const QByteArray data = FileBookmark::data(path);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(FileBookmark::resolveData(data), std::nullopt);
}

TEST(FileBookmark, BytesThatDoNotDecodeCountAsNothing)
{
    // The last record is valid JSON with all its fields, so it shows that a relative path is
    // refused too.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("garbage"), QByteArray("{\"version\": 2}"),
                                    QByteArray("{\"version\":1,\"path\":\"relative\",\"device\":1,\"inode\":2}")})
        EXPECT_EQ(FileBookmark::decode(bytes), std::nullopt) << bytes.constData();
}

TEST(FileBookmark, EncodesAndDecodesItsRecord)
{
    // The path holds a non-ASCII letter and a space, and both have to survive encoding.
    const FileBookmark bookmark{QStringLiteral("/tmp/ä b.mov"), 42, 7};
    EXPECT_EQ(FileBookmark::decode(bookmark.encode()), bookmark);
    EXPECT_EQ(FileBookmark::create(QStringLiteral("/no/such/file")), std::nullopt);
}
