/*
 * These tests check the text of the posting notes and the folder of text files that an export
 * writes. Exports go to a real temporary folder and are read back as bytes, so encoding and line
 * ends are checked too. The source of UUIDs is passed in: a sequential one makes the folder name
 * predictable, a random one shows that exports stay apart. An outcome holds a folder on success
 * and a message in either case.
 */
#include "planner/ContentPostNotes.h"

#include "base/UuidSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using D = ContentDestination;

class ContentPostNotesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    static ContentPost post(QList<D> destinations)
    {
        ContentPost post{.campaignID = QUuid::createUuid(), .title = QStringLiteral("Teaser")};
        post.plannedDay = QStringLiteral("2024-05-01");
        // The character outside ASCII shows up as three UTF-8 bytes when the files are compared
        // below.
        post.caption = QStringLiteral("Shared ✨");
        post.script = QStringLiteral("Line one\nLine two");
        post.notes = QStringLiteral("Pin the comment");
        post.destinations = std::move(destinations);
        return post;
    }

    static QByteArray read(const QString& path)
    {
        // Opened without the text flag, so Qt does not translate line ends and the bytes arrive as
        // they were written.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir dir;
    // Begins anew for each test, so the first export of a test can expect a folder name ending in
    // 00000000.
    SequentialUuidSource uuids;
};

TEST_F(ContentPostNotesTest, NotesAreLaidOutByteForByte)
{
    ContentPost withMedia = post({D::tikTok, D::youtube});
    // These attachments have a name but no file behind them. The notes list names and need nothing
    // on disk.
    withMedia.attachments = {ContentAttachment{.name = QStringLiteral("clip.mov")},
                             ContentAttachment{.name = QStringLiteral("cover.png")}};
    // The last filename is not followed by a line break.
    EXPECT_EQ(ContentPostNotes::postingNotes(withMedia),
              QStringLiteral("Teaser\nPlanned: 2024-05-01 (America/Chicago)\nDestinations: %1, %2\n\nPin the comment\n\n"
                             "Local media filenames (files are not copied):\nclip.mov\ncover.png")
                  .arg(label(D::tikTok), label(D::youtube)));

    ContentPost bare = post({});
    // Empty parts keep their place. The line of destinations ends after its space, and the empty
    // notes between their blank lines leave four line breaks in a row.
    bare.notes.clear();
    EXPECT_EQ(ContentPostNotes::postingNotes(bare),
              QStringLiteral("Teaser\nPlanned: 2024-05-01 (America/Chicago)\nDestinations: \n\n\n\n"
                             "Local media filenames (files are not copied):\n"));
}

TEST_F(ContentPostNotesTest, WritesOneFilePerPlatformWithItsOwnCaption)
{
    ContentPost shown = post({D::tikTok, D::youtube});
    // The text is stored first and comes into use once the platform stops following the shared
    // caption.
    shown.setCaption(QStringLiteral("TikTok only"), D::tikTok);
    shown.followCaption(false, D::tikTok);

    const ContentPostNotes::Outcome outcome = ContentPostNotes::exportTo(shown, dir.path(), uuids);
    // Must be fatal, because the folder is dereferenced in the lines that follow.
    ASSERT_TRUE(outcome.folder) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, ContentPostNotes::exportedMessage());
    EXPECT_EQ(QFileInfo(*outcome.folder).fileName(), QStringLiteral("Vellumtide-post-00000000"));

    const QDir folder(*outcome.folder);
    const QString tikTok = label(D::tikTok) + QStringLiteral(" Caption.txt");
    const QString youtube = label(D::youtube) + QStringLiteral(" Caption.txt");
    QStringList expected{QStringLiteral("Caption.txt"), tikTok, youtube, QStringLiteral("Script.txt"),
                         QStringLiteral("Posting-notes.txt")};
    // The position of the platform files depends on their labels, so the expected list is sorted
    // here to match the sorted directory listing.
    expected.sort();
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(read(folder.filePath(QStringLiteral("Caption.txt"))), QByteArray("Shared \xE2\x9C\xA8"));
    EXPECT_EQ(read(folder.filePath(tikTok)), QByteArray("TikTok only"));
    // YouTube follows the shared caption and still gets a file of its own.
    EXPECT_EQ(read(folder.filePath(youtube)), QByteArray("Shared \xE2\x9C\xA8"));
    EXPECT_EQ(read(folder.filePath(QStringLiteral("Script.txt"))), QByteArray("Line one\nLine two"));
    EXPECT_EQ(read(folder.filePath(QStringLiteral("Posting-notes.txt"))),
              ContentPostNotes::postingNotes(shown).toUtf8());
}

TEST_F(ContentPostNotesTest, PostWithoutPlatformsWritesThreeFilesAndEachExportGetsItsOwnFolder)
{
    const ContentPost bare = post({});
    // Two exports into the same parent need different ids, since an existing folder makes an
    // export fail.
    RandomUuidSource random;
    const auto first = ContentPostNotes::exportTo(bare, dir.path(), random);
    const auto second = ContentPostNotes::exportTo(bare, dir.path(), random);
    ASSERT_TRUE(first.folder && second.folder);
    EXPECT_NE(*first.folder, *second.folder);
    // The shared caption, the script and the posting notes are written even without a platform.
    EXPECT_EQ(QDir(*first.folder).entryList(QDir::Files).size(), 3);
    const QRegularExpression name(QStringLiteral("^Vellumtide-post-[0-9A-F]{8}$"));
    EXPECT_TRUE(name.match(QFileInfo(*second.folder).fileName()).hasMatch());
}

TEST_F(ContentPostNotesTest, FailuresStopWithTheReason)
{
    // The folder exists already: nothing is created inside a missing parent either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Vellumtide-post-00000000")));
    // The sequential source yields the same name as the folder just created, so the export meets a
    // folder that is already there.
    const auto exists = ContentPostNotes::exportTo(post({}), dir.path(), uuids);
    EXPECT_FALSE(exists.folder);
    EXPECT_TRUE(exists.message.startsWith(ContentPostNotes::failedPrefix())) << exists.message.toStdString();
    // A message longer than the prefix means that a reason follows it.
    EXPECT_GT(exists.message.size(), ContentPostNotes::failedPrefix().size());

    const auto missing = ContentPostNotes::exportTo(post({}), dir.filePath(QStringLiteral("gone/deeper")), uuids);
    EXPECT_FALSE(missing.folder);
    EXPECT_TRUE(missing.message.startsWith(ContentPostNotes::failedPrefix()));
    // Even the first missing level must not be created, so an export to a wrong path leaves
    // nothing behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

} // namespace
