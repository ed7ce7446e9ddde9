/*
 * Walks the import settings view from picking a mode and a folder to saving or cancelling, and
 * compares what it shows with what reaches the stored preferences. The fixture supplies a
 * temporary home, user defaults that can refuse writes and a fake file dialog that plays back
 * queued answers, so an answer must be queued before the click that asks for it. The view keeps
 * its edits to itself until it saves; tests read them from the widgets before that and through
 * stored() afterwards. The last test reaches the view through the settings window instead.
 */
#include "../ImportTestSupport.h"
#include "../RefusingUserDefaults.h"

#include "import/MediaImportSettingsState.h"
#include "import/ui/MediaImportSettingsView.h"

#include "ui/AppStyle.h"
#include "settings/ui/CreatorSettingsSheets.h"
#include "settings/ui/CreatorSettingsView.h"
#include "base/FileDialogs.h"
#include "base/StoredJson.h"
#include "base/UserDefaults.h"

#include "support/ScreenGrab.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using ImportTest::Folder;
using ImportTest::TemporaryHome;

namespace {

QStringList labelTexts(const QWidget& view)
{
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        // isVisibleTo() asks whether the label would show if the view did, so it drops labels
        // hidden inside the view whether or not the window is on the screen.
        if (label->isVisibleTo(&view))
            texts << label->text();
    }
    return texts;
}

class MediaImportSettingsViewTest : public ::testing::Test {
protected:
    // The view is given only a callback and the dialogs, so it has to find its preferences through
    // the process-wide defaults. They must be in place before makeView().
    MediaImportSettingsViewTest() { UserDefaults::setStandard(defaults); }
    // Puts a fresh store in place, so that neither saved values nor a `refuse` still set can reach
    // the next test.
    ~MediaImportSettingsViewTest() override { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }

    std::unique_ptr<MediaImportSettingsView> makeView()
    {
        auto view = std::make_unique<MediaImportSettingsView>([this] { ++done; }, dialogs);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }
    // Loads from the store each time, so it shows what was really written and not what the view
    // holds.
    MediaImportPreferences stored() const { return MediaImportPreferences::load(*defaults); }
    QString moviesDefault() const { return MediaImportPreferences::defaultMacFolder().toLocalFile(); }

    // Members are built in the order of declaration and destroyed in reverse, so the temporary
    // home is there before the defaults and dialogs and outlasts them.
    TemporaryHome home;
    std::shared_ptr<RefusingUserDefaults> defaults = std::make_shared<RefusingUserDefaults>();
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    int done = 0;
};

TEST_F(MediaImportSettingsViewTest, OpensOnLeaveInPlaceAndWalksTheFolderOnThisComputer)
{
    Folder chosen;
    auto view = makeView();
    EXPECT_EQ(view->width(), 510);
    const QStringList texts = labelTexts(*view);
    EXPECT_TRUE(texts.contains(QStringLiteral("Import settings")));
    EXPECT_TRUE(texts.contains(QStringLiteral("New media")));
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Applies to future video, audio, and image imports. Existing media is not moved. Previews and exports keep "
        "using the project workspace on this computer.")));
    QStringList modes;
    // Starting at -1 lets the first option sit at 0. Each further one has to lie lower than the
    // last, so the order on the screen is that of the enum.
    int lastTop = -1;
    for (const MediaImportMode mode : allCases<MediaImportMode>()) {
        QRadioButton* option = view->modeButton(mode);
        modes << option->text();
        EXPECT_GT(option->y(), lastTop);
        lastTop = option->y();
    }
    EXPECT_EQ(modes, (QStringList{QStringLiteral("Leave files in place"), QStringLiteral("Copy to a folder on this computer"),
                                  QStringLiteral("Copy to an external drive")}));
    EXPECT_TRUE(view->modeButton(MediaImportMode::leaveInPlace)->isChecked());
    EXPECT_TRUE(view->linkNote()->isVisible());
    EXPECT_EQ(view->linkNote()->text(), QStringLiteral("The editor links to the originals. Keep their drive connected "
                                                       "while editing and exporting."));
    EXPECT_FALSE(view->folderBox()->isVisible());
    EXPECT_FALSE(view->copyNote()->isVisible());
    EXPECT_FALSE(view->messageLabel()->isVisible());
    saveScreen(*view, QStringLiteral("leave"));

    QTest::mouseClick(view->modeButton(MediaImportMode::copyToMac), Qt::LeftButton);
    EXPECT_FALSE(view->linkNote()->isVisible());
    ASSERT_TRUE(view->folderBox()->isVisible());
    EXPECT_EQ(view->folderLine()->toPlainText(), moviesDefault());
    EXPECT_TRUE(view->folderLine()->isReadOnly());
    EXPECT_TRUE(view->folderLine()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    // The button leads back to the default folder, so it is hidden while that folder is the one
    // shown. It appears after another choice and goes away once it has been used.
    EXPECT_FALSE(view->moviesFolderButton()->isVisible());
    EXPECT_EQ(view->copyNote()->text(), QStringLiteral("Copies stay in this folder. Original files are preserved. RED "
                                                       "clips include all matching segments and their settings files."));
    EXPECT_TRUE(view->copyNote()->isVisible());

    // The answer is queued first because the view asks for a folder while it handles the click.
    dialogs->enqueue({QUrl::fromLocalFile(chosen.path())});
    QTest::mouseClick(view->chooseFolderButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked().size(), 1);
    const FileDialogRequest& asked = dialogs->asked()[0].request;
    EXPECT_EQ(dialogs->asked()[0].kind, FakeFileDialogs::Kind::openFolder);
    EXPECT_EQ(asked.title, QStringLiteral("Choose a media folder on this computer"));
    EXPECT_EQ(asked.acceptLabel, QStringLiteral("Use folder"));
    // The dialog starts in the folder shown at the time of the click, which is still the default;
    // the chosen one replaces it only afterwards.
    EXPECT_EQ(asked.directory, QUrl::fromLocalFile(moviesDefault()));
    EXPECT_EQ(view->folderLine()->toPlainText(), chosen.path());
    EXPECT_TRUE(view->moviesFolderButton()->isVisible());
    saveScreen(*view, QStringLiteral("chosen"));

    QTest::mouseClick(view->moviesFolderButton(), Qt::LeftButton);
    EXPECT_EQ(view->folderLine()->toPlainText(), moviesDefault());
    EXPECT_FALSE(view->moviesFolderButton()->isVisible());

    // "Cancel" stores nothing.
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(defaults->contains(MediaImportPreferences::defaultsKey));
}

TEST_F(MediaImportSettingsViewTest, TheExternalDriveNeedsAnExistingFolderBeforeSaving)
{
    Folder drive;
    Folder other;
    const QString file = other.filePath(QStringLiteral("clip.mov"));
    ImportTest::writeFile(file, "clip");
    auto view = makeView();

    QTest::mouseClick(view->modeButton(MediaImportMode::copyToExternal), Qt::LeftButton);
    EXPECT_EQ(view->folderLine()->toPlainText(), QStringLiteral("No external folder selected"));
    EXPECT_FALSE(view->saveButton()->isEnabled());
    // Return acts as Save, but it must respect the disabled button: with no external folder yet,
    // `done` stays at 0. The same key saves at the end of this test, once a folder is set.
    QTest::keyClick(view->modeButton(MediaImportMode::copyToExternal), Qt::Key_Return);
    EXPECT_EQ(done, 0);

    dialogs->enqueue({QUrl::fromLocalFile(drive.path())});
    QTest::mouseClick(view->chooseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs->asked().last().request.title, QStringLiteral("Choose a folder on your external drive"));
    // No folder has been picked yet, so the request carries an empty address. The next request
    // below carries the path of the drive.
    EXPECT_EQ(dialogs->asked().last().request.directory, QUrl());
    EXPECT_TRUE(view->saveButton()->isEnabled());

    // A file in place of a folder: the sentence in orange, the folder kept.
    dialogs->enqueue({QUrl::fromLocalFile(file)});
    QTest::mouseClick(view->chooseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs->asked().last().request.directory, QUrl::fromLocalFile(drive.path()));
    ASSERT_TRUE(view->messageLabel()->isVisible());
    EXPECT_EQ(view->messageLabel()->text(), QStringLiteral("Choose an existing folder for imported media."));
    // Plain text keeps characters such as < in a message from being read as markup.
    EXPECT_EQ(view->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view->messageLabel()->palette().color(QPalette::WindowText), AppStyle::colors().warning);
    EXPECT_EQ(view->folderLine()->toPlainText(), drive.path());
    saveScreen(*view, QStringLiteral("refused"));

    // Cancelling the panel changes nothing; a later folder clears the sentence.
    dialogs->enqueueCancel();
    QTest::mouseClick(view->chooseFolderButton(), Qt::LeftButton);
    EXPECT_TRUE(view->messageLabel()->isVisible());
    dialogs->enqueue({QUrl::fromLocalFile(other.path())});
    QTest::mouseClick(view->chooseFolderButton(), Qt::LeftButton);
    EXPECT_FALSE(view->messageLabel()->isVisible());
    EXPECT_EQ(view->folderLine()->toPlainText(), other.path());

    // Both folders stay while the mode changes; Return saves.
    QTest::mouseClick(view->modeButton(MediaImportMode::leaveInPlace), Qt::LeftButton);
    QTest::mouseClick(view->modeButton(MediaImportMode::copyToExternal), Qt::LeftButton);
    EXPECT_EQ(view->folderLine()->toPlainText(), other.path());
    // None of the folder and mode changes so far has been written; the key appears only with the
    // Return that follows.
    EXPECT_FALSE(defaults->contains(MediaImportPreferences::defaultsKey));
    QTest::keyClick(view->modeButton(MediaImportMode::copyToExternal), Qt::Key_Return);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stored().mode, MediaImportMode::copyToExternal);
    EXPECT_EQ(stored().externalFolder->path, other.path());
}

TEST_F(MediaImportSettingsViewTest, AFailedSaveKeepsTheViewOpenAndEscapeCancels)
{
    MediaImportPreferences before;
    before.mode = MediaImportMode::copyToMac;
    // Has to be saved before makeView(), as the view is expected to open with this mode checked.
    before.save(*defaults);
    auto view = makeView();
    EXPECT_TRUE(view->modeButton(MediaImportMode::copyToMac)->isChecked());
    QTest::mouseClick(view->modeButton(MediaImportMode::leaveInPlace), Qt::LeftButton);

    // Set only now because the save above must succeed. From here on setValue() throws a
    // JsonError, which the view has to turn into its message while it stays open: `done` is still
    // 0 after the click.
    defaults->refuse = true;
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(view->messageLabel()->text(), QStringLiteral("The preferences could not be written."));
    EXPECT_TRUE(view->messageLabel()->isVisible());
    saveScreen(*view, QStringLiteral("save-failed"));

    QTest::keyClick(view->saveButton(), Qt::Key_Escape);
    EXPECT_EQ(done, 1);
    // The view had leaveInPlace selected when Escape was pressed, yet the store still holds
    // copyToMac: neither the refused save nor the cancelling changed it.
    EXPECT_EQ(stored(), before);
}

TEST_F(MediaImportSettingsViewTest, ALongFolderPathWrapsToAtMostThreeLines)
{
    Folder base;
    QString path = base.path();
    // Each level adds 47 characters, slash included, so six levels add 282 to the base path, with
    // no spaces to break at.
    for (int level = 0; level < 6; ++level)
        path += QStringLiteral("/a-long-folder-name-without-any-spaces-number-%1").arg(level);
    // The folder has to exist, because the view takes only an existing folder as a choice.
    ASSERT_TRUE(QDir().mkpath(path));
    auto view = makeView();
    QTest::mouseClick(view->modeButton(MediaImportMode::copyToMac), Qt::LeftButton);
    // Measured while the default folder is shown, this serves as the height of one line in
    // whatever font is in use. The long path must give three times as much, and the width of the
    // view must stay the same.
    const int oneLine = view->folderLine()->height();
    dialogs->enqueue({QUrl::fromLocalFile(path)});
    QTest::mouseClick(view->chooseFolderButton(), Qt::LeftButton);
    EXPECT_EQ(view->folderLine()->toPlainText(), path);
    EXPECT_EQ(view->width(), 510);
    EXPECT_EQ(view->folderLine()->height(), 3 * oneLine);
    saveScreen(*view, QStringLiteral("long-path"));
}

TEST_F(MediaImportSettingsViewTest, TheSettingsWindowOpensItAsAWindowModalSheet)
{
    // The settings window opens whatever maker is registered here. The registration is static and
    // outlives the window, so the end of the test takes it back with a null pointer.
    CreatorSettingsSheets::registerImportSettings(&MediaImportSettingsView::sheet);
    CreatorSettingsView settings;
    settings.show();
    ASSERT_TRUE(settings.importSettingsButton()->isEnabled());
    settings.importSettingsButton()->click();
    // A guarded pointer, because the sheet is deleted after it closes and the test checks for
    // exactly that.
    QPointer<QDialog> sheet = settings.findChild<QDialog*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    auto* view = sheet->findChild<MediaImportSettingsView*>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->width(), 510);

    // The sheet grows with what the view shows.
    const int shorter = sheet->height();
    QTest::mouseClick(view->modeButton(MediaImportMode::copyToMac), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(); // the layout settles as on the next turn of the event loop
    EXPECT_GT(sheet->height(), shorter);
    // The view must fill the sheet with no margin, also after the sheet has grown.
    EXPECT_EQ(view->geometry(), sheet->rect());
    saveScreen(*sheet);

    QTest::keyClick(view->modeButton(MediaImportMode::leaveInPlace), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    // A deferred delete waits for an event loop, and none is running at this point, so it is
    // delivered by hand. Without this the pointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    CreatorSettingsSheets::registerImportSettings(nullptr);
}

} // namespace
