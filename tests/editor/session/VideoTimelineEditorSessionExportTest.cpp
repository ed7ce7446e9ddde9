/*
 * Puts an editor session through its export runs, with the start delay and the controller under
 * the test's control, and checks what the host hears. A test queues a run, fires the scheduler to
 * get past the delay, then raises and drops the controller's busy flag. When busy falls, the
 * session judges the run by progress, phase and error. The host callbacks append to one string
 * list, so the tests can check their order as well as their presence.
 */
#include "RecordingSessionFixture.h"

#include "import/MediaImportPanel.h"

#include "base/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// Expected failure text when a run for a post ends incomplete and the controller gives no error of
// its own.
const QString canceledSentence =
    QStringLiteral("Export canceled. Your post text is still here; finish the export before saving this post.");

// An editor whose host records every callback, with the project media folder in a temporary
// folder and the controller's busy flag observed as the editor window does.
class EditorExportTest : public RecordingSessionFixture {
protected:
    void SetUp() override
    {
        // The in-memory store must be in place before the folder is written below, or the setting
        // would land in whatever store was standard before.
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
        projectFolder = QDir(temporary.path()).filePath(QStringLiteral("project"));
        // The key is built from ABC, the last component of the output directory below. That match
        // is how the session finds this folder and passes it on as the export directory.
        UserDefaults::standard().setValue(MediaImportPanel::projectFolderKey(QStringLiteral("ABC")), projectFolder);
        motion = recordingMotion;
        VideoTimelineEditorSession::Inputs inputs;
        inputs.outputDirectory = QStringLiteral("/creations/ABC");
        inputs.onExportFinished = [this] { host.append(QStringLiteral("finished")); };
        inputs.onCreatePost = [this](const QList<QUrl>& files) {
            QStringList names;
            for (const QUrl& file : files)
                names.append(file.fileName());
            host.append(QStringLiteral("createPost:") + names.join(QLatin1Char(',')));
        };
        inputs.onCreatePostStart = [this](bool newPost, bool updates) {
            // The flags print as 1 or 0, so a new post with updates reads postStart:1,1.
            host.append(QStringLiteral("postStart:%1,%2").arg(newPost).arg(updates));
        };
        // The continuation is kept instead of run, so a test decides when the host answers and can
        // answer twice.
        inputs.onChooseExistingPost = [this](std::function<void()> next) {
            host.append(QStringLiteral("choose"));
            continuation = std::move(next);
        };
        inputs.linkedPostTitle = QStringLiteral("Linked");
        inputs.onExportFailure = [this](const QString& text) { host.append(QStringLiteral("failure:") + text); };
        inputs.onExport = [this](const QUrl& file) { host.append(QStringLiteral("export:") + file.fileName()); };
        makeSession(initialDesign(), inputs);
        appearAndSettle();
        // Connected only after the session has settled, so busy changes made while it appears do
        // not reach the slot by this route. The session is the receiver, so the connection ends
        // with it.
        QObject::connect(&controller, &VideoEditorControllerInterface::busyChanged, session.get(),
                         &VideoTimelineEditorSession::onControllerBusyChanged);
    }

    // Runs the delayed start and has the controller report files, then end with its state.
    void runExport(const QStringList& files, double progress, const QString& phase,
                   const std::optional<QString>& error = std::nullopt)
    {
        scheduler.fireAll();
        ASSERT_TRUE(session->exporting());
        controller.setBusy(true);
        for (const QString& file : files)
            controller.exports.last().onExport(QUrl::fromLocalFile(QStringLiteral("/out/") + file));
        // The end state has to be in place before busy falls, because the session reads it while
        // handling that signal.
        controller.m_progress = progress;
        controller.m_phase = phase;
        controller.m_error = error;
        controller.setBusy(false);
    }

    QTemporaryDir temporary;
    QString projectFolder;
    QStringList host;
    std::function<void()> continuation;
};

} // namespace

TEST_F(EditorExportTest, NewPostRunStartsAfterTheDelayAndCreatesThePostWithEveryFile)
{
    session->openExportReview();
    EXPECT_TRUE(session->exportReviewVisible());
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("pause")));

    // The reviewed copy differs from the bound design in its frame rate. Finding 24 in the binding
    // and in the recorded export shows that the reviewed design is both stored and exported.
    VideoDesign reviewed = binding->value();
    reviewed.timelineFPS = 24;
    session->setSaveNewExportVersion(false);
    session->exportAndCreatePost(reviewed);
    EXPECT_EQ(binding->value().timelineFPS, 24);
    EXPECT_FALSE(session->exportReviewVisible());
    EXPECT_TRUE(session->exportQueued());
    EXPECT_TRUE(session->locked());
    // The folder is made when the run is queued, while the export itself waits for the 350 ms
    // delay.
    EXPECT_TRUE(QFileInfo(projectFolder).isDir());
    EXPECT_EQ(scheduler.delays.last(), 350ms);
    EXPECT_TRUE(controller.exports.isEmpty());

    runExport({QStringLiteral("a.mp4"), QStringLiteral("b.mp4")}, 1.0, QStringLiteral("Export complete · 2 files"));
    ASSERT_EQ(controller.exports.size(), 1);
    EXPECT_EQ(controller.exports[0].design.timelineFPS, 24);
    EXPECT_EQ(controller.exports[0].directory, QStringLiteral("/creations/ABC"));
    EXPECT_EQ(controller.exports[0].exportDirectory, projectFolder);
    // The start is announced before the first file, and the post is created once, after busy
    // falls, with the files in the order they were reported.
    EXPECT_EQ(host, (QStringList{QStringLiteral("postStart:1,1"), QStringLiteral("export:a.mp4"),
                                 QStringLiteral("export:b.mp4"), QStringLiteral("createPost:a.mp4,b.mp4")}));
    EXPECT_FALSE(session->exporting());
}

TEST_F(EditorExportTest, FileOnlyRunAfterAPostRunEndsInExportFinished)
{
    // This run leaves a linked post behind as the last destination. If that carried over, the
    // file-only run below would end in a post instead of in finished.
    session->exportToLinkedPost(binding->value());
    runExport({QStringLiteral("a.mp4")}, 1.0, QStringLiteral("Export complete"));
    host.clear();

    session->setSaveNewExportVersion(true);
    session->exportOnly(binding->value());
    EXPECT_FALSE(session->exportCreatesNewPost());
    runExport({QStringLiteral("b.mp4")}, 1.0, QStringLiteral("Export complete"));
    // A file-only run announces no post start, so the file comes first.
    EXPECT_EQ(host, (QStringList{QStringLiteral("export:b.mp4"), QStringLiteral("finished")}));
    EXPECT_EQ(controller.exports.last().saveNewVersion, true);
}

TEST_F(EditorExportTest, ExportEndsWithItsOwnStatusNotTheImportsNotice)
{
    using State = VideoTimelineEditorSession::EditorStatus::State;
    session->setNotice(QStringLiteral("Import complete. Leave files in place \u00b7 originals stay where they are"));
    ASSERT_EQ(session->status().state, State::notice);

    session->exportOnly(binding->value());
    runExport({QStringLiteral("a.mp4")}, 1.0, QStringLiteral("Export complete · 1 file"));
    EXPECT_EQ(session->notice(), std::nullopt);
    EXPECT_NE(session->status().state, State::notice);
    EXPECT_EQ(session->status().text, QStringLiteral("Export complete · 1 file"));

    // A notice given after the export shows as usual.
    session->setNotice(QStringLiteral("Captions imported."));
    EXPECT_EQ(session->status().state, State::notice);
}

// The state a controller ends a run with, and the text the host must then receive.
struct RunEnd {
    double progress;
    QString phase;
    std::optional<QString> error;
    QString failure;
};

class EditorExportEndTest : public EditorExportTest, public testing::WithParamInterface<RunEnd> {};

TEST_P(EditorExportEndTest, RunThatIsNotCompletedTellsTheHostOfAPostRun)
{
    session->exportAndCreatePost(binding->value());
    runExport({QStringLiteral("a.mp4")}, GetParam().progress, GetParam().phase, GetParam().error);
    EXPECT_EQ(host.last(), QStringLiteral("failure:") + GetParam().failure);
    // The sum is zero only if neither outcome was reported, so a failed run cannot also create a
    // post or count as finished.
    EXPECT_EQ(host.filter(QStringLiteral("createPost")).size() + host.filter(QStringLiteral("finished")).size(), 0);
}

// The first three rows each break one condition of a completed run: progress stops at 0.99, the
// phase is not the complete one, or an error is set. An error's own text replaces the canceled
// sentence, even at progress 1.0.
INSTANTIATE_TEST_SUITE_P(
    Ends, EditorExportEndTest,
    testing::Values(RunEnd{0.99, QStringLiteral("Export complete"), std::nullopt, canceledSentence},
                    RunEnd{1.0, QStringLiteral("Export stopped"), std::nullopt, canceledSentence},
                    RunEnd{1.0, QStringLiteral("Export complete"), QStringLiteral("The disk is full."), QStringLiteral("The disk is full.")},
                    RunEnd{0.4, QString(), QStringLiteral("Encoder failed."), QStringLiteral("Encoder failed.")}));

TEST_F(EditorExportTest, PreviewBuildEndCallsNoHostAndFileOnlyFailureStaysQuiet)
{
    const QUuid refresh = session->previewRefreshID();
    // Busy rises and falls here with no export queued. Progress and phase look just like a
    // completed export, so only the session's own record of a run can keep the host from being
    // called.
    controller.setBusy(true);
    controller.m_progress = 1.0;
    controller.m_phase = QStringLiteral("Export complete");
    controller.setBusy(false);
    EXPECT_TRUE(host.isEmpty());
    EXPECT_NE(session->previewRefreshID(), refresh); // a refresh was asked for

    session->exportOnly(binding->value());
    // Half the progress would be a failure for a post run, but a file-only run has no post waiting
    // and does not call the host.
    runExport({}, 0.5, QStringLiteral("Stopped"));
    EXPECT_TRUE(host.isEmpty());
}

TEST_F(EditorExportTest, PlannedPostAsksTheHostLaterAndIgnoresALateContinuation)
{
    session->exportToPlannedPost(binding->value());
    // Nothing is queued until the host answers. The first firing only asks the host, and the
    // continuation then queues a start that needs a second firing.
    EXPECT_FALSE(session->exportQueued());
    EXPECT_EQ(scheduler.delays.last(), 300ms);
    scheduler.fireAll();
    ASSERT_EQ(host, QStringList{QStringLiteral("choose")});
    continuation();
    EXPECT_TRUE(session->exportQueued());
    scheduler.fireAll();
    EXPECT_TRUE(session->exporting());

    // A repeated continuation neither cancels nor restarts the running export.
    controller.setBusy(true);
    // With the controller's record cleared, a cancel found below can only come from the second
    // continuation.
    controller.clear();
    continuation();
    scheduler.fireAll();
    EXPECT_TRUE(session->exporting());
    EXPECT_FALSE(controller.calls.contains(QStringLiteral("cancel")));
    EXPECT_EQ(controller.exports.size(), 1);
}

TEST_F(EditorExportTest, RemovedEditorStartsNothing)
{
    session->exportAndCreatePost(binding->value());
    // The editor goes away while the start is still waiting. The empty host list also shows that
    // the post start is announced when the delay ends, not when the run is queued.
    session->disappear();
    session->setEditorActive(false);
    scheduler.fireAll();
    EXPECT_FALSE(session->exporting());
    EXPECT_TRUE(controller.exports.isEmpty());
    EXPECT_TRUE(host.isEmpty());
}

TEST_F(EditorExportTest, FolderFailureUnlocksAtOnceWithItsSentence)
{
    // An ordinary file at the folder's path makes creating the folder fail.
    QFile blocker(projectFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    session->exportAndCreatePost(binding->value());
    EXPECT_FALSE(session->exportQueued());
    EXPECT_FALSE(session->locked());
    ASSERT_TRUE(session->message());
    EXPECT_TRUE(session->message()->startsWith(QStringLiteral("\u201cproject\u201d could not be created.")));
    // No delayed start may be left behind, since it would run an export without its folder.
    EXPECT_EQ(scheduler.fireAll(), 0);
    EXPECT_TRUE(host.isEmpty());
}

TEST_F(EditorExportTest, ExportDuringATakeOpensNoReview)
{
    recordingMotion->take = true;
    session->openExportReview();
    EXPECT_FALSE(session->exportReviewVisible());
    // beginExport is called directly as well, so the refusal has to hold without the review in
    // front of it.
    session->beginExport();
    EXPECT_FALSE(session->exportQueued());
}
