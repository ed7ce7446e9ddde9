#include "base/AtomicFile.h"
#include "base/UserFacingError.h"

#include "../support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(AtomicFile, ReplacesTheWholeFileAndCreatesItsFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/data.json"));
    AtomicFile::write(path, "first version");
    AtomicFile::write(path, "second");
    EXPECT_EQ(contents(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files), QStringList{QStringLiteral("data.json")});
}

TEST(AtomicFile, AWriteTheDiskCutsShortFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.json"));
    AtomicFile::write(path, "old");
    const QByteArray large(4096, 'x');
    {
        FileSizeLimit limit(256);
        ASSERT_TRUE(limit.active());
        EXPECT_THROW(AtomicFile::write(path, large), UserFacingError);
    }
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.json")});
    AtomicFile::write(path, large);
    EXPECT_EQ(contents(path), large);
}
