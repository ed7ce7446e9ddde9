/*
 * Moves a real file to the desktop's Trash inside a throwaway home folder, and checks the messages
 * of moves that fail. The fixture points HOME and XDG_DATA_HOME at that folder before each test
 * and puts the old values back afterwards. The fake trash is tested without the fixture, since its
 * paths name no real files.
 */
#include "base/FileTrash.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The desktop's Trash of a home folder made for the test, so the user's own Trash is never touched.
class SystemTrashInTemporaryHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The data folder is made before the variables point to it, so the Trash has an existing
        // place to go.
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.local/share")));
        savedHome = qgetenv("HOME");
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // qgetenv gives an empty array both for an unset and for an empty variable, so this flag
        // is what lets TearDown tell the two apart.
        hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    }
    void TearDown() override
    {
        qputenv("HOME", savedHome);
        if (hadDataHome)
            qputenv("XDG_DATA_HOME", savedDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString writeFile(const QString& relativePath)
    {
        const QString path = home + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return path;
    }

    // Every file of that name below the temporary folder.
    QStringList found(const QString& name) const
    {
        QStringList paths;
        // The Trash lies below .local, a hidden folder, which the iterator enters only with
        // QDir::Hidden.
        QDirIterator it(dir.path(), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        return paths;
    }

    QTemporaryDir dir;
    // Must stay declared after dir, because members are initialized in declaration order and this
    // one uses dir.
    QString home = dir.filePath(QStringLiteral("home"));
    QByteArray savedHome;
    QByteArray savedDataHome;
    bool hadDataHome = false;
};

} // namespace

TEST_F(SystemTrashInTemporaryHome, MovesTheFileIntoTheTrashOfTheHomeFolder)
{
    const QString path = writeFile(QStringLiteral("Exports/Video-trash-test.mp4"));
    SystemFileTrash trash;
    // failureMessage gives the text "<no failure>" when the call does not throw, so one comparison
    // covers success and shows the reason otherwise.
    EXPECT_EQ(failureMessage([&] { trash.moveToTrash(QUrl::fromLocalFile(path)); }), QStringLiteral("<no failure>"));

    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList trashed = found(QStringLiteral("Video-trash-test.mp4"));
    // Exactly one copy may remain, and first() below needs a list that is not empty.
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_TRUE(trashed.first().contains(QStringLiteral("/Trash/files/"))) << trashed.first().toStdString();
}

TEST_F(SystemTrashInTemporaryHome, FailuresSayWhyInOneSentence)
{
    SystemFileTrash trash;
    const QString missing =
        failureMessage([&] { trash.moveToTrash(QUrl::fromLocalFile(home + QStringLiteral("/Missing.mp4"))); });
    EXPECT_NE(missing, QStringLiteral("<no failure>"));
    EXPECT_TRUE(missing.endsWith(QLatin1Char('.'))) << missing.toStdString();
    // A web address is refused because of its kind, before it matters whether anything exists
    // there.
    EXPECT_EQ(failureMessage([&] { trash.moveToTrash(QUrl(QStringLiteral("https://example.com/a.mp4"))); }),
              QStringLiteral("Only files on this computer can be moved to the Trash."));
}

TEST(FakeFileTrash, RecordsEachMoveUntilToldToFail)
{
    FakeFileTrash trash;
    const QUrl first = QUrl::fromLocalFile(QStringLiteral("/nowhere/a.mp4"));
    trash.moveToTrash(first);
    EXPECT_EQ(trash.trashed(), QList<QUrl>{first});

    trash.failWith(QStringLiteral("The disk is locked."));
    EXPECT_EQ(failureMessage([&] { trash.moveToTrash(QUrl::fromLocalFile(QStringLiteral("/nowhere/b.mp4"))); }),
              QStringLiteral("The disk is locked."));
    // The failed move is not recorded; only the first URL stays in the list.
    EXPECT_EQ(trash.trashed(), QList<QUrl>{first});
}
