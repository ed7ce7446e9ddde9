/*
 * Plays through the question of where an import should keep its media, with queued answers in
 * place of real dialogs. A test queues answers in the fake, ask() runs
 * MediaImportPanel::storageChoice for one fixed project, and the checks cover the returned
 * preferences, the folders on disk and what the fake recorded. The answer applies to that import,
 * so the saved preferences must come through unchanged. The last test covers the file panel in the
 * same way.
 */
#include "ImportTestSupport.h"

#include "import/MediaImportPanel.h"
#include "import/MediaImportStorageChoice.h"

#include "base/UserDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace {

using ImportTest::Folder;
using ImportTest::TemporaryHome;

// The first eight characters of the id end the project folder's name, as in Summer Tour-3F2A9C1B,
// so the literals below depend on both constants.
const QString projectId = QStringLiteral("3F2A9C1B-0D4E-4B7A-9C1D-2E3F4A5B6C7D");
const QString projectName = QStringLiteral("Summer Tour");

class StorageChoice : public testing::Test {
protected:
    // An in-memory store made anew for each test keeps real settings out and stops preferences
    // saved in one test from reaching the next.
    StorageChoice() { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    ~StorageChoice() override { UserDefaults::setStandard(nullptr); }

    // Saved preferences that copy to an external drive.
    MediaImportPreferences savedExternal()
    {
        MediaImportPreferences saved;
        saved.mode = MediaImportMode::copyToExternal;
        saved.externalFolder = MediaImportFolder(QUrl::fromLocalFile(drive.path()));
        saved.save(UserDefaults::standard());
        return saved;
    }
    // Uses up one queued storage answer per call; with none queued the fake behaves as if the user
    // had cancelled. An empty result means a cancel or a folder that could not be made.
    std::optional<MediaImportPreferences> ask()
    {
        return MediaImportPanel::storageChoice(projectId, projectName, nullptr, dialogs);
    }
    QString defaultProjectFolder() const
    {
        return QDir(MediaImportPreferences::defaultMacFolder().toLocalFile()).filePath("Summer Tour-3F2A9C1B");
    }

    // Members are built in this order and destroyed in reverse, so the temporary home is there
    // before the other two and outlasts them.
    const TemporaryHome home;
    Folder drive;
    FakeMediaImportDialogs dialogs;
};

TEST_F(StorageChoice, LeaveInPlaceKeepsTheSavedFoldersCreatesNothingAndSavesNothing)
{
    const MediaImportPreferences saved = savedExternal();
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    const auto chosen = ask();
    ASSERT_TRUE(chosen);
    // Built from the saved preferences with just the mode changed, so losing the external folder
    // on the way would show up here.
    MediaImportPreferences expected = saved;
    expected.mode = MediaImportMode::leaveInPlace;
    EXPECT_EQ(*chosen, expected);
    EXPECT_EQ(dialogs.preselected, QList{MediaImportStorageItem::copyIntoProjectFolder}); // a copy mode was saved
    EXPECT_FALSE(QFileInfo::exists(defaultProjectFolder()));
    EXPECT_EQ(MediaImportPreferences::load(UserDefaults::standard()), saved);
}

TEST_F(StorageChoice, ProjectFolderItemCopiesIntoItsMediaFolderKeepingTheExternalOne)
{
    const MediaImportPreferences saved = savedExternal();
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::copyIntoProjectFolder);
    const auto chosen = ask();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->mode, MediaImportMode::copyToMac);
    ASSERT_TRUE(chosen->macFolder);
    // The saved mode copies to the external drive, yet this answer switches to the Mac folder and
    // points it at Media inside the project's own folder.
    EXPECT_EQ(chosen->macFolder->path, QDir(defaultProjectFolder()).filePath("Media"));
    EXPECT_TRUE(QFileInfo(chosen->macFolder->path).isDir());
    EXPECT_EQ(chosen->externalFolder, saved.externalFolder);
    EXPECT_EQ(MediaImportPreferences::load(UserDefaults::standard()), saved);
    EXPECT_TRUE(dialogs.folderRequests.isEmpty());
}

TEST_F(StorageChoice, ChosenFolderBecomesTheBaseAndIsRememberedForTheNextImport)
{
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::chooseFolder);
    dialogs.folderAnswers.enqueue(QUrl::fromLocalFile(drive.path()));
    const auto chosen = ask();
    ASSERT_TRUE(chosen);
    // Nothing was saved in this test, so the dialog starts on leaving files in place.
    EXPECT_EQ(dialogs.preselected, QList{MediaImportStorageItem::leaveInPlace});
    ASSERT_EQ(dialogs.folderRequests.size(), 1);
    EXPECT_EQ(dialogs.folderRequests[0].title, "Choose a home for this project's media");
    EXPECT_EQ(dialogs.folderRequests[0].acceptLabel, "Choose folder");
    const QString media = QDir(drive.path()).filePath("Summer Tour-3F2A9C1B/Media");
    EXPECT_EQ(chosen->macFolder->path, media);

    // No folder answer is queued this time. The same Media path can therefore come only from the
    // base remembered by the first call; otherwise it would lie under the default folder.
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::copyIntoProjectFolder);
    EXPECT_EQ(ask()->macFolder->path, media);
}

TEST_F(StorageChoice, CancelsReturnNothingAndCreateNothing)
{
    // The two calls stop at different questions, the storage alert and then the folder chooser.
    // The disk checks below cover both.
    ask(); // alert cancelled
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::chooseFolder);
    EXPECT_FALSE(ask()); // folder chooser cancelled
    EXPECT_FALSE(QFileInfo::exists(defaultProjectFolder()));
    EXPECT_TRUE(drive.entries().isEmpty());
    // A cancel is not a failure, so no message may be shown.
    EXPECT_TRUE(dialogs.failures.isEmpty());
}

TEST_F(StorageChoice, AFolderThatCannotBeMadeIsShownAndReturnsNothing)
{
    // A regular file stands where the base folder should be, so no project folder can be created
    // beneath it.
    const QString blocked = drive.filePath("file");
    ImportTest::writeFile(blocked, "x");
    dialogs.storageAnswers.enqueue(MediaImportStorageItem::chooseFolder);
    dialogs.folderAnswers.enqueue(QUrl::fromLocalFile(blocked));
    EXPECT_FALSE(ask());
    ASSERT_EQ(dialogs.failures.size(), 1);
    EXPECT_TRUE(dialogs.failures[0].contains("could not be")) << dialogs.failures[0].toStdString();
}

TEST(MediaImportPanelChoose, PassesTheRequestAndACancelGivesNothing)
{
    FakeMediaImportDialogs dialogs;
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Import Footage");
    request.types = {MediaContentType::movie};
    request.extraExtensions = {QStringLiteral("r3d")};
    EXPECT_TRUE(MediaImportPanel::choose(request, nullptr, dialogs).isEmpty());
    ASSERT_EQ(dialogs.panelRequests.size(), 1);
    // The request was passed without a summary, so this text is filled in on the way to the
    // dialog.
    EXPECT_EQ(dialogs.panelRequests[0].storageSummary, "Leave files in place");
    EXPECT_EQ(MediaImportPanel::downloadsDirectory().scheme(), "file");
}

} // namespace
