#include "EditorSessionFixture.h"

#include "base/EditorTextBuffers.h"
#include "base/FileDialogs.h"
#include "base/ScopeExit.h"

#include <QFile>
#include <QTemporaryDir>

class EditorSessionCaptions : public EditorSessionFixture {
protected:
    // A file of the folder holding the bytes, answered by the next open panel.
    QUrl offer(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("captions.srt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        const QUrl url = QUrl::fromLocalFile(path);
        dialogs.enqueue({url});
        return url;
    }

    // Runs the import and expects it to change nothing but the message.
    void expectRefused(const QString& sentence)
    {
        const VideoDesign before = binding->value();
        session->importCaptions(dialogs);
        EXPECT_EQ(session->message(), sentence);
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(binding->value(), before);
        EXPECT_FALSE(session->notice());
        EXPECT_FALSE(session->selection());
    }

    QTemporaryDir folder;
    FakeFileDialogs dialogs;
};

TEST_F(EditorSessionCaptions, AddCaptionPutsOneCleanCaptionAtThePlayhead)
{
    int writesWhenFlushed = -1;
    const QUuid buffer = QUuid::createUuid();
    EditorTextBuffers::commits().insert(buffer, [&] { writesWhenFlushed = writes; });
    const ScopeExit unregister([&] { EditorTextBuffers::commits().remove(buffer); });
    controller.setPosition(1.5);

    session->addCaption();
    EXPECT_EQ(writesWhenFlushed, 0);
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(binding->value().titles.size(), 1);
    const VideoTitle& caption = binding->value().titles[0];
    EXPECT_EQ(caption.text, "Your caption");
    EXPECT_EQ(caption.start, 1.5);
    EXPECT_EQ(caption.end, 3.5);
    EXPECT_EQ(caption.captionStyle, CaptionStyle::clean);
    EXPECT_EQ(binding->value().titleTracks.last().name, "Captions");
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(caption.id));
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(EditorSessionCaptions, ImportAddsTheFilesCuesInOneWrite)
{
    offer("2\n00:00:04,000 --> 00:00:05,000\nSecond\n\n1\n00:00:01,000 --> 00:00:02,500\n<i>First</i>\n\n"
          "3\n00:00:06,000 --> 00:00:07,000\n<b> </b>\n");
    session->importCaptions(dialogs);

    EXPECT_EQ(controller.calls.value(0), "pause");
    ASSERT_EQ(dialogs.asked().size(), 1);
    const FileDialogRequest& request = dialogs.asked()[0].request;
    EXPECT_EQ(request.title, "Import captions");
    EXPECT_EQ(request.nameFilters, QStringList{"SubRip captions (*.srt)"});
    EXPECT_FALSE(request.multipleSelection);

    EXPECT_EQ(writes, 1);
    const QList<VideoTitle>& titles = binding->value().titles;
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0].text, "First");
    EXPECT_EQ(titles[0].start, 1);
    EXPECT_EQ(titles[1].text, "Second");
    // The blank third cue made no caption and is not counted.
    EXPECT_EQ(session->notice(), "Imported 2 editable captions. Timing starts at the beginning of the timeline.");
    EXPECT_FALSE(session->message());
    EXPECT_EQ(session->selection(), VideoTimelineSelection::title(titles[0].id));
    EXPECT_TRUE(session->inspectorVisible());
}

TEST_F(EditorSessionCaptions, ImportFailuresOnlySetTheMessage)
{
    offer("1a\n00:00:01,000 --> 00:00:02,000\nHi\n");
    expectRefused("Invalid caption timing near line 1. Use HH:MM:SS,mmm --> HH:MM:SS,mmm.");
    // Cues that are blank once their tags are gone add nothing.
    offer("00:00:01,000 --> 00:00:02,000\n<i> </i>\n");
    expectRefused("This SRT file contains no captions.");
    offer(QByteArray(2'000'001, '\n'));
    expectRefused("Choose a UTF-8 SRT file smaller than 2 MB.");
}

TEST_F(EditorSessionCaptions, CancellingTheImportDoesNothing)
{
    dialogs.enqueueCancel();
    session->importCaptions(dialogs);
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(session->message());
    EXPECT_FALSE(session->notice());
}
