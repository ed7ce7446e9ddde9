/*
 * Checks the folder an import panel makes for a project: how its name comes from the project's
 * name and id, and when its path is remembered. The remembered path lives in the process-wide
 * standard user defaults, under a key made from the project id. Without a base folder a call
 * reuses that path; with one it makes the folder there and remembers the new place. A call that
 * fails on fresh defaults stores no path.
 */
#include "ImportTestSupport.h"

#include "import/MediaImportPanel.h"
#include "import/MediaImportPreferences.h"

#include "base/UserDefaults.h"

#include "support/FailureMessage.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using ImportTest::Folder;
using ImportTest::TemporaryHome;

namespace {

// The part before the first hyphen, 3F2A9C1B, ends each expected folder name.
const QString projectId = QStringLiteral("3F2A9C1B-0D4E-4B7A-9C1D-2E3F4A5B6C7D");

struct FolderNameCase {
    QString name;
    QString expected;
};

class ProjectFolderName : public testing::TestWithParam<FolderNameCase> {};

// Each test starts from empty standard defaults.
class ProjectFolder : public testing::Test {
protected:
    // Replaces the defaults for the whole process, so a path remembered by one test cannot reach
    // the next. home is a member, so HOME already points at the temporary folder when this body
    // runs.
    ProjectFolder() { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    QString remembered() const { return UserDefaults::standard().string(MediaImportPanel::projectFolderKey(projectId)); }
    const TemporaryHome home;
};

} // namespace

TEST_P(ProjectFolderName, KeepsLettersMarksNumbersSpacesHyphensAndUnderscores)
{
    EXPECT_EQ(MediaImportPanel::projectFolderName(projectId, GetParam().name), GetParam().expected);
}

// A name with no character worth keeping becomes Project. Of 75 letters 60 remain, and the hyphen
// and eight id characters come on top, so that result has 69. The emoji and the newline are
// dropped, while a combining accent stays with its letter.
INSTANTIATE_TEST_SUITE_P(
    Names, ProjectFolderName,
    testing::Values(FolderNameCase{QStringLiteral("  Summer Tour: Live!"), QStringLiteral("Summer Tour Live-3F2A9C1B")},
                    FolderNameCase{QStringLiteral("?!.:/ ,;"), QStringLiteral("Project-3F2A9C1B")},
                    FolderNameCase{QString(75, QLatin1Char('a')), QString(60, QLatin1Char('a')) + QStringLiteral("-3F2A9C1B")},
                    FolderNameCase{QStringLiteral("Ren\u0301e_mix-2 \u65e5\u672c\U0001F3B8\n"), QStringLiteral("Ren\u0301e_mix-2 \u65e5\u672c-3F2A9C1B")},
                    // A cluster of a letter and its mark counts once.
                    FolderNameCase{QString(70, QLatin1Char('e')).replace(QLatin1Char('e'), QStringLiteral("e\u0301")),
                                   QString(60, QLatin1Char('e')).replace(QLatin1Char('e'), QStringLiteral("e\u0301")) + QStringLiteral("-3F2A9C1B")}));

TEST_F(ProjectFolder, NewFolderInTheDefaultBaseIsRememberedReusedAndRecreated)
{
    const QUrl folder = MediaImportPanel::projectFolder(projectId, QStringLiteral("  Summer Tour: Live!"));
    const QString expected = QDir(MediaImportPreferences::defaultMacFolder().toLocalFile()).filePath(QStringLiteral("Summer Tour Live-3F2A9C1B"));
    EXPECT_EQ(folder, QUrl::fromLocalFile(expected));
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(remembered(), expected);

    // A renamed project keeps its folder, which is made again when it was deleted.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    // The stored path wins over the new name, so no folder called Renamed-3F2A9C1B is expected.
    EXPECT_EQ(MediaImportPanel::projectFolder(projectId, QStringLiteral("Renamed")), folder);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

TEST_F(ProjectFolder, BaseMovesTheRememberedPath)
{
    const Folder drive;
    MediaImportPanel::projectFolder(projectId, QStringLiteral("Tour"));
    // A base given by the caller wins over the path remembered by the call before.
    const QUrl moved = MediaImportPanel::projectFolder(projectId, QStringLiteral("Tour"), QUrl::fromLocalFile(drive.path()));
    EXPECT_EQ(moved, QUrl::fromLocalFile(drive.filePath(QStringLiteral("Tour-3F2A9C1B"))));
    EXPECT_EQ(remembered(), moved.toLocalFile());
    EXPECT_EQ(MediaImportPanel::projectFolder(projectId, QStringLiteral("Tour")), moved);
}

TEST_F(ProjectFolder, FailureIsTheFileSystemSentenceAndRemembersNothing)
{
    const Folder drive;
    // A plain file under the very name the folder would get makes its creation fail.
    ImportTest::writeFile(drive.filePath(QStringLiteral("Tour-3F2A9C1B")), "in the way");
    const QString failure = failureMessage(
        [&] { MediaImportPanel::projectFolder(projectId, QStringLiteral("Tour"), QUrl::fromLocalFile(drive.path())); });
    EXPECT_TRUE(failure.startsWith(QStringLiteral("\u201cTour-3F2A9C1B\u201d could not be created."))) << failure.toStdString();
    EXPECT_FALSE(UserDefaults::standard().contains(MediaImportPanel::projectFolderKey(projectId)));
}
