/*
 * Checks that a file is replaced as a whole or not at all, and that abandoned temporary files are
 * cleared away. The write tests look at both the content and the folder listing, as a temporary
 * file left behind is a failure too. The cleanup test builds a folder of near misses and checks
 * which names survive.
 */
#include "base/AtomicFile.h"
#include "base/UserFacingError.h"

#include "../support/FileAge.h"
#include "../support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns a value, so it can only use EXPECT; a file that fails to open is reported and read as
// empty.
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
    // Shorter than the first text, so writing over the old bytes without replacing the file would
    // leave a tail behind.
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
        // 256 bytes cannot hold the 4096, so the write fails part of the way through. The limit
        // ends with this block, which lets the same write succeed further down.
        FileSizeLimit limit(256);
        ASSERT_TRUE(limit.active());
        EXPECT_THROW(AtomicFile::write(path, large), UserFacingError);
    }
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.json")});
    AtomicFile::write(path, large);
    EXPECT_EQ(contents(path), large);
}

TEST(AtomicFile, OnlyOldLeftoversOfTheNamedFilesAreRemoved)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const auto make = [&](const QString& name, qint64 age) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("partial");
        file.close();
        // Comes after closing, because writing the content would set the modification time to now
        // again.
        setModifiedSecondsAgo(path, age);
        return path;
    };
    // Age is in seconds before now, and a negative one lies in the future.
    struct Case {
        const char* name;
        qint64 age;
        bool removed;
    };
    // A removable name is a listed file name, a dot and exactly six letters or digits. The ages
    // put the limit between 20 and 70 seconds; 61 * 60 * 24 is 87840 seconds, a little over a day.
    const Case cases[] = {
        {"plan.json.AbCdEf", 120, true},
        {"plan.json.a1B2c3", 61 * 60 * 24, true},
        {"backup.json.ZZZZZZ", 70, true},
        {"plan.json.AbCdEf.old", 120, false},  // not the temporary name
        {"plan.json.AbCdE", 120, false},       // five characters
        {"plan.json.AbCdEfG", 120, false},     // seven
        {"plan.json.Ab-dEf", 120, false},      // not a letter or digit
        {"plan.json_AbCdEf", 120, false},      // no dot
        {"old-plan.json.AbCdEf", 120, false},  // another file's name
        {"other.json.AbCdEf", 120, false},
        {"plan.json", 120, false},             // the file itself
        {"plan.json.GhIjKl", 20, false},       // a write may still rename it
        {"plan.json.MnOpQr", -600, false},     // changed in the future
    };
    for (const Case& c : cases)
        make(QString::fromUtf8(c.name), c.age);
    // Neither a folder nor a link of the pattern, nor the old file a link points to.
    const QString target = make(QStringLiteral("target"), 120);
    // Linked and Folder have six letters each, so both names fit the pattern.
    ASSERT_TRUE(QFile::link(target, QDir(folder).filePath(QStringLiteral("plan.json.Linked"))));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("plan.json.Folder")));

    AtomicFile::removeLeftovers(folder, {QStringLiteral("plan.json"), QStringLiteral("backup.json")});
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    // Asks about the link itself, since exists would follow it to the target.
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("plan.json.Linked"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("plan.json.Folder"))).isDir());

    // A folder that is not there is no error; an empty name or folder stands for nothing.
    AtomicFile::removeLeftovers(QDir(folder).filePath(QStringLiteral("missing")), {QStringLiteral("plan.json")});
    // An empty name followed by a dot and six letters would match this file, so it shows that
    // empty names are skipped.
    const QString dotted = make(QStringLiteral(".AbCdEf"), 120);
    AtomicFile::removeLeftovers(folder, {QString()});
    EXPECT_TRUE(QFileInfo::exists(dotted));
}
