/*
 * Queues scripted answers in the fake dialogs, asks for them through the three kinds of dialog,
 * and checks both the answers and the recorded requests.
 */
#include "base/FileDialogs.h"

#include <gtest/gtest.h>

TEST(FakeFileDialogsTest, AnswersInOrderAndCancelsWhenNothingIsQueued)
{
    FakeFileDialogs dialogs;
    const QUrl first = QUrl::fromLocalFile("/tmp/a.mp4");
    const QUrl second = QUrl::fromLocalFile("/tmp/b.mp4");
    dialogs.enqueue({first, second});
    dialogs.enqueueCancel();
    dialogs.enqueue({QUrl::fromLocalFile("/tmp/out.mp4")});

    FileDialogRequest request;
    request.title = "Import";
    request.nameFilters = QStringList{"Movies (*.mp4 *.mov)"};
    request.multipleSelection = true;

    EXPECT_EQ(dialogs.openFiles(nullptr, request), (QList<QUrl>{first, second}));
    EXPECT_EQ(dialogs.openFolder(nullptr, {}), std::nullopt);
    EXPECT_EQ(dialogs.saveFile(nullptr, {}), QUrl::fromLocalFile("/tmp/out.mp4"));
    // The three queued answers are used up by now, so this fourth call counts as a cancel: an
    // empty list here, nullopt from openFolder.
    EXPECT_TRUE(dialogs.openFiles(nullptr, {}).isEmpty());

    using Kind = FakeFileDialogs::Kind;
    // Stops the test on a wrong count, because the next lines index the list.
    ASSERT_EQ(dialogs.asked().size(), 4);
    EXPECT_EQ(dialogs.asked()[0], (FakeFileDialogs::Asked{Kind::openFiles, request}));
    EXPECT_EQ(dialogs.asked()[1].kind, Kind::openFolder);
    EXPECT_EQ(dialogs.asked()[2].kind, Kind::saveFile);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}
