/*
 * Runs the dialogs of a media import: the storage question, the failure box and the file panel.
 * askStorage(), showFailure() and chooseFiles() block until their window closes, so a test first
 * queues its checks with whenModal() and then makes the call. The queued function runs while the
 * call waits and has to end by closing the window, or the call would not return. One panel test
 * needs none of this, as it builds and shows the panel itself.
 */
#include "import/ui/MediaImportFilePanel.h"
#include "import/ui/MediaImportStorageAlert.h"
#include "import/MediaImportStorageChoice.h"

#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs `drive` on the next modal window once it is shown.
void whenModal(std::function<void(QWidget*)> drive)
{
    // The timer fires only once an event loop runs, and that is the one the blocking call starts,
    // so it has to be set before that call. If no modal window turns up in time, QTRY_VERIFY
    // returns from the lambda and `drive` is skipped.
    QTimer::singleShot(0, [drive = std::move(drive)] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        drive(QApplication::activeModalWidget());
    });
}

// Compares the whole text as the button stores it, so an ampersand for a shortcut would prevent a
// match. The result is null if no button matches.
QPushButton* button(QWidget* window, const QString& text)
{
    for (QPushButton* candidate : window->findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this function: the calling
// test goes on after a failed open. The file is closed when `file` goes out of scope.
void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
}

TEST(MediaImportStorageAlert, ShowsTheQuestionAndAnswersTheChosenItem)
{
    QtMediaImportDialogs dialogs;
    std::optional<MediaImportStorageItem> answer;
    whenModal([](QWidget* window) {
        auto* alert = qobject_cast<MediaImportStorageAlert*>(window);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
        QStringList texts;
        for (QLabel* label : alert->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Where should imported media live?"));
        EXPECT_TRUE(texts.contains("Keep the original location, or copy media into a project folder on this "
                                   "computer or another drive."));
        QComboBox* menu = alert->menu();
        EXPECT_EQ(menu->size(), QSize(430, 30));
        ASSERT_EQ(menu->count(), 3);
        EXPECT_EQ(menu->itemText(0), "Leave files in place");
        EXPECT_EQ(menu->itemText(1), "Copy into Vellumtide project folder");
        EXPECT_EQ(menu->itemText(2), "Choose another folder or external drive\u2026");
        EXPECT_EQ(menu->currentIndex(), 1); // follows the saved copy mode
        EXPECT_TRUE(button(alert, "Continue")->isDefault());
        saveScreen(*alert);
        menu->setFocus();
        // Down moves the choice from index 1 to index 2, the folder entry, which is the answer
        // expected below.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::mouseClick(button(alert, "Continue"), Qt::LeftButton);
    });
    // The second argument sets the entry selected at the start: copyIntoProjectFolder gives index
    // 1 here, leaveInPlace gives index 0 in the next call.
    answer = dialogs.askStorage(nullptr, MediaImportStorageItem::copyIntoProjectFolder);
    EXPECT_EQ(answer, MediaImportStorageItem::chooseFolder);

    whenModal([](QWidget* window) {
        EXPECT_EQ(qobject_cast<MediaImportStorageAlert*>(window)->menu()->currentIndex(), 0);
        QTest::mouseClick(button(window, "Cancel"), Qt::LeftButton);
    });
    // Cancel gives an empty optional even though an entry was selected, so a caller can tell it
    // from a choice to leave the files in place.
    EXPECT_FALSE(dialogs.askStorage(nullptr, MediaImportStorageItem::leaveInPlace));
}

TEST(MediaImportStorageAlert, FailureShowsTheSentence)
{
    QtMediaImportDialogs dialogs;
    QString shown;
    // Capturing by reference works because showFailure() returns only after the box is closed, so
    // `shown` is filled by the time it is compared.
    whenModal([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        shown = box->text();
        box->accept();
    });
    dialogs.showFailure(nullptr, QStringLiteral("\u201cMedia\u201d could not be created. Permission denied."));
    EXPECT_EQ(shown, "\u201cMedia\u201d could not be created. Permission denied.");
}

TEST(MediaImportFilePanel, ShowsTheSummaryAndDisablesAndRefusesUnsupportedFiles)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("A001_001.R3D"));
    writeFile(folder.filePath("notes.txt"));
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Import Footage");
    request.types = {MediaContentType::movie};
    // The extension is in lower case here and in upper case in the file name, so the check for an
    // enabled entry also covers matching without regard to case.
    request.extraExtensions = {QStringLiteral("r3d")};
    MediaImportFilePanel panel(request);
    panel.setDirectory(folder.path());
    panel.resize(760, 520);
    panel.show();
    EXPECT_TRUE(panel.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(panel.labelText(QFileDialog::Accept), "Import");
    // The request sets no storage summary, and this is the sentence the panel shows then.
    EXPECT_EQ(panel.summary()->text(), "Leave files in place");
    EXPECT_EQ(panel.reminder()->text(), "Originals are preserved. Import settings provide defaults for future imports.");
    EXPECT_TRUE(panel.summary()->wordWrap());
    EXPECT_EQ(panel.summary()->parentWidget()->size(), QSize(500, 78));
    // The instruction exists only for a request with fromAirDrop set; without it the pointer is
    // null, so callers have to test it.
    EXPECT_EQ(panel.message(), nullptr);

    auto* proxy = qobject_cast<QAbstractProxyModel*>(panel.proxyModel());
    ASSERT_TRUE(proxy);
    const auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    // QFileSystemModel reads a folder on a separate thread, so the entries may not be there yet.
    // The macro keeps the event loop running until the file is found.
    QTRY_VERIFY(files->index(folder.filePath("notes.txt")).isValid());
    // An index belongs to one model, so the one from the file system model is mapped to the proxy
    // before its flags are read. The view works with the proxy's flags.
    auto flagsOf = [&](const QString& name) { return proxy->mapFromSource(files->index(folder.filePath(name))).flags(); };
    EXPECT_TRUE(flagsOf("A001_001.R3D") & Qt::ItemIsEnabled);
    EXPECT_FALSE(flagsOf("notes.txt") & Qt::ItemIsEnabled);
    saveScreen(panel);

    // selectFile() names the file from code, past the disabled entry, so accept() has to refuse it
    // by itself: it sets the sentence and leaves the panel open.
    panel.selectFile(folder.filePath("notes.txt"));
    panel.accept();
    EXPECT_EQ(panel.refusal(), "Choose a supported media file.");
    EXPECT_TRUE(panel.isVisible());
    // A refusal may leave a modal box open, which would stay in the way of later tests. The
    // comparison with the panel keeps the panel itself from being closed here.
    if (QWidget* box = QApplication::activeModalWidget(); box && box != &panel)
        box->close();
}

TEST(MediaImportFilePanel, FromAirDropOpensInDownloadsWithTheInstructionAndCancelGivesNothing)
{
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    // HOME holds for the whole process, so the saved value is put back at the end. Downloads is
    // created in the temporary home to give the panel a real folder to start in.
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir(home.path()).mkpath("Downloads");
    QtMediaImportDialogs dialogs;
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Import footage");
    request.types = {MediaContentType::movie, MediaContentType::image};
    request.fromAirDrop = true;
    request.storageSummary = QStringLiteral("Copy to /Volumes/Drive/Media");
    whenModal([](QWidget* window) {
        auto* panel = qobject_cast<MediaImportFilePanel*>(window);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->directoryUrl(), MediaImportPanel::downloadsDirectory());
        ASSERT_TRUE(panel->message());
        EXPECT_EQ(panel->message()->text(),
                  "Choose the files you received from your phone. Wait until the transfer finishes.");
        EXPECT_EQ(panel->summary()->text(), "Copy to /Volumes/Drive/Media");
        EXPECT_TRUE(panel->nameFilters().value(0).contains("*.mov"));
        panel->resize(760, 560);
        saveScreen(*panel);
        // Ends the wait in chooseFiles(), which then gives an empty list.
        panel->reject();
    });
    EXPECT_TRUE(dialogs.chooseFiles(nullptr, request).isEmpty());
    qputenv("HOME", savedHome);
}

} // namespace
