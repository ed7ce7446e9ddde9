/*
 * Runs the Qt file dialogs for real and answers them from inside their own event loops. The calls
 * on QtFileDialogs block until the dialog closes, so each test first queues a step with whenShown
 * and then makes the call. The step checks the dialog against the request and has to accept or
 * reject it, or the call would not return.
 */
#include "ui/QtFileDialogs.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class QtFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Empty files are enough, as the dialogs deal in names. The text file is there as one that
        // the movie filter leaves out.
        for (const char* name : {"a.mp4", "b.mov", "notes.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Runs the step on the dialog once it is showing, from inside its event loop.
    void whenShown(std::function<void(QFileDialog&)> step)
    {
        // If no file dialog is the active modal widget yet, the step is queued again until one is.
        // It is captured by value because whenShown has long returned when the timer fires.
        QTimer::singleShot(0, qApp, [this, step] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                whenShown(step);
                return;
            }
            step(*dialog);
        });
    }

    QUrl url(const QString& name) const { return QUrl::fromLocalFile(folder.filePath(name)); }

    QTemporaryDir folder;
    QtFileDialogs dialogs;
};

TEST_F(QtFileDialogsTest, OpenFilesShowsTheRequestAndAnswersTheChosenFiles)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Import media");
    request.directory = QUrl::fromLocalFile(folder.path());
    request.nameFilters = QStringList{QStringLiteral("Movies (*.mp4 *.mov)"), QStringLiteral("All files (*)")};
    request.acceptLabel = QStringLiteral("Import");
    request.multipleSelection = true;

    whenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), request.title);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.nameFilters(), request.nameFilters);
        EXPECT_EQ(dialog.selectedNameFilter(), request.nameFilters.first());
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), request.acceptLabel);
        EXPECT_EQ(dialog.directoryUrl(), request.directory);
        // Quoted names separated by a space are how the dialog's name box takes more than one
        // file.
        dialog.selectFile(QStringLiteral("\"a.mp4\" \"b.mov\""));
        saveScreen(dialog);
        // QFileDialog declares accept as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const QList<QUrl> chosen = dialogs.openFiles(nullptr, request);
    // Compared as sets, so the order in which the dialog lists the files does not matter.
    EXPECT_EQ(QSet<QUrl>(chosen.begin(), chosen.end()), (QSet<QUrl>{url("a.mp4"), url("b.mov")}));
}

TEST_F(QtFileDialogsTest, CancellingAnswersNothing)
{
    whenShown([](QFileDialog& dialog) { dialog.reject(); });
    // Cancelling gives an empty list here, whereas saveFile gives an empty optional.
    EXPECT_TRUE(dialogs.openFiles(nullptr, {}).isEmpty());
    whenShown([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(dialogs.saveFile(nullptr, {}), std::nullopt);
}

TEST_F(QtFileDialogsTest, FolderAndSaveDialogs)
{
    FileDialogRequest request;
    request.directory = QUrl::fromLocalFile(folder.path());
    whenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    // The dialog is accepted with nothing picked in it, so the answer is the folder it started in.
    EXPECT_EQ(dialogs.openFolder(nullptr, request), QUrl::fromLocalFile(folder.path()));

    request.suggestedName = QStringLiteral("Export.mp4");
    whenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    // SetUp makes no file of this name, so accepting does not run into a question about
    // overwriting.
    EXPECT_EQ(dialogs.saveFile(nullptr, request), url(QStringLiteral("Export.mp4")));
}

} // namespace
