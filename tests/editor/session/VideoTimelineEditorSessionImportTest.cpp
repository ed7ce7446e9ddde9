/*
 * Runs footage imports and an audio detach through the session on movie files written to a
 * temporary folder, then checks the design, the selection and the status they leave. Answers for
 * the dialogs are queued on a fake before a run starts. settle() waits until no run is active, so
 * results are read after it.
 */
#include "EditorSessionFixture.h"

#include "import/MediaImportDialogs.h"

#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QTemporaryDir>

using S = VideoTimelineSelection;

// The session as the imports' host: its entries reach the footage and detach runs, which write
// through the design binding and report in the session's status.
class EditorSessionImport : public EditorSessionFixture {
protected:
    void SetUp() override
    {
        VideoTimelineEditorSession::Inputs inputs;
        inputs.outputDirectory = QDir(folder.path()).filePath(QStringLiteral("3F2A9C1B-0D4E-4B7A-9C1D-2E3F4A5B6C7D"));
        QDir().mkpath(inputs.outputDirectory);
        makeSession(initialDesign(), inputs);
        appearAndSettle();
        // Writes made while the session appears do not count, so a test sees only those of its own
        // run.
        writes = 0;
        session->editorImport().setDialogs(dialogs);
    }

    QUrl movie(const QString& name)
    {
        const QString path = QDir(folder.path()).filePath(name);
        // The PCM sound track gives imported footage a companion audio clip and gives the detach
        // test something to detach.
        MediaFixtures::writeMovie(path, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(48000, 2))}, 30);
        return QUrl::fromLocalFile(path);
    }
    void settle()
    {
        // If the wait fails, the assertion leaves only this helper and the test's own checks still
        // run.
        ASSERT_TRUE(waitUntil([&] { return session->editorImport().activeRuns() == 0; }));
    }

    QTemporaryDir folder;
    std::shared_ptr<FakeMediaImportDialogs> dialogs = std::make_shared<FakeMediaImportDialogs>();
};

TEST_F(EditorSessionImport, FootageEntryAddsTheClipThroughTheBindingAndEndsTheRun)
{
    const QUrl file = movie(QStringLiteral("take.mov"));
    // The answer must be queued before the import asks for it. Leaving the file in place is why
    // the clip's path equals the original path below.
    dialogs->storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    session->importFootage(false, false, {file});
    settle();

    ASSERT_EQ(binding->value().clips.size(), 2) << session->message().value_or("").toStdString();
    const VideoClip& added = binding->value().clips.last();
    EXPECT_EQ(added.source.path, file.toLocalFile());
    EXPECT_EQ(added.companionAudioID, binding->value().audio.last().id);
    // The clip and its companion audio arrive in a single write, so the design is never stored
    // with one but not the other.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(session->selection(), S::video(added.id));
    EXPECT_FALSE(session->importing());
    EXPECT_EQ(session->importTask, std::nullopt);
    EXPECT_TRUE(session->notice()->startsWith("Import complete. "));
    EXPECT_TRUE(controller.calls.contains("pause"));
}

TEST_F(EditorSessionImport, PhoneGuideOpensThePanelForReceivedFootage)
{
    dialogs->storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    session->chooseFromImportGuide();
    session->importGuideDismissed();
    ASSERT_EQ(dialogs->panelRequests.size(), 1);
    EXPECT_TRUE(dialogs->panelRequests[0].fromAirDrop);
    EXPECT_EQ(dialogs->panelRequests[0].title, "Import footage");
    EXPECT_FALSE(session->importing()) << "the panel was cancelled";
}

TEST_F(EditorSessionImport, StatusCancelKeepsCompletedClipsAndItsOwnText)
{
    const QUrl first = movie(QStringLiteral("first.mov"));
    const QUrl second = movie(QStringLiteral("second.mov"));
    // Only the first match may cancel, because canceling can change the state and enter this
    // handler again.
    bool cancelled = false;
    QObject::connect(session.get(), &VideoTimelineEditorSession::stateChanged, session.get(), [&] {
        // The phase names file 2 of 2, so the first clip is already complete. The design then
        // holds the initial clip and first.mov, and second.mov is left out.
        if (!cancelled && session->importPhase() == QStringLiteral("2/2 · second.mov · Reading video and audio…")) {
            cancelled = true;
            session->cancelImport();
        }
    });
    dialogs->storageAnswers.enqueue(MediaImportStorageItem::leaveInPlace);
    session->importFootage(false, false, {first, second});
    settle();

    ASSERT_TRUE(cancelled);
    ASSERT_EQ(binding->value().clips.size(), 2);
    EXPECT_EQ(binding->value().clips.last().source.name(), "first.mov");
    EXPECT_EQ(session->message(), "Import canceled. Completed clips are kept.");
    EXPECT_EQ(session->notice(), std::nullopt);
    EXPECT_FALSE(session->importing());
}

TEST_F(EditorSessionImport, DetachEntryDetachesTheSelectedClip)
{
    edit([&](VideoDesign& design) {
        VideoClip clip(VideoMediaReference(movie(QStringLiteral("loud.mov"))), 1);
        // The flag is set by hand because this clip is built directly and not by an import.
        clip.hasSourceAudio = true;
        clip.position = 10;
        design.clips.append(clip);
    });
    const QUuid clipID = binding->value().clips.last().id;
    session->setSelection(S::video(clipID));
    session->detachAudio();
    settle();

    // The detached sound is the design's only audio clip. It names the video clip as its companion
    // and takes over the selection.
    ASSERT_EQ(binding->value().audio.size(), 1) << session->message().value_or("").toStdString();
    EXPECT_EQ(binding->value().audio[0].companionVideoID, clipID);
    EXPECT_EQ(session->selection(), S::audio(binding->value().audio[0].id));
    EXPECT_FALSE(session->importing());
}
