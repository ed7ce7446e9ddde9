/*
 * Takes a reviewed design to exported files and reports the outcome to the post callbacks. The
 * entry points record whether a post should follow, store the reviewed design and, at once or
 * after a post is chosen, call beginExport. That method queues a snapshot, startQueuedExport hands
 * it to the controller, and onControllerBusyChanged closes the run. The queued and exporting flags
 * keep a second run from starting in between, and the post flags must be set before the export
 * begins because later steps read them.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "import/MediaImportPanel.h"

#include "base/EditorTextBuffers.h"
#include "base/UserFacingError.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString exportCanceled =
    QStringLiteral("Export canceled. Your post text is still here; finish the export before saving this post.");

} // namespace

void VideoTimelineEditorSession::openExportReview()
{
    if (motionSessionBusy())
        return;
    EditorTextBuffers::flushAll();
    m_controller->pause(true);
    setExportReviewVisible(true);
}

void VideoTimelineEditorSession::cancelExportReview()
{
    setExportReviewVisible(false);
}

void VideoTimelineEditorSession::writeReviewed(const VideoDesign& reviewed)
{
    setDesign(reviewed);
    setExportReviewVisible(false);
}

void VideoTimelineEditorSession::exportAndCreatePost(const VideoDesign& reviewed)
{
    setExportCreatesNewPost(true);
    setPostAfterExport(true);
    writeReviewed(reviewed);
    beginExport();
}

void VideoTimelineEditorSession::exportToLinkedPost(const VideoDesign& reviewed)
{
    setExportCreatesNewPost(false);
    setPostAfterExport(true);
    writeReviewed(reviewed);
    beginExport();
}

void VideoTimelineEditorSession::exportToPlannedPost(const VideoDesign& reviewed)
{
    setExportCreatesNewPost(false);
    setPostAfterExport(true);
    writeReviewed(reviewed);
    const QPointer<VideoTimelineEditorSession> self(this);
    // The post chooser opens 300 ms after the review closes, and the export waits for the
    // chooser's answer. Session and flags are tested both when the delay ends and when the answer
    // arrives, as either may have changed meanwhile.
    m_exportSteps.push_back(m_scheduler->after(300ms, this, [self] {
        if (!self || !self->editorActive() || self->exportQueued() || self->exporting()
            || !self->m_inputs.onChooseExistingPost)
            return;
        self->m_inputs.onChooseExistingPost([self] {
            if (self && self->editorActive())
                self->beginExport();
        });
    }));
}

void VideoTimelineEditorSession::exportOnly(const VideoDesign& reviewed)
{
    // Clears the flag a previous export may have left set, so this run creates no post.
    setPostAfterExport(false);
    writeReviewed(reviewed);
    beginExport();
}

void VideoTimelineEditorSession::beginExport()
{
    // A late or repeated continuation must not stop a run that is already under way.
    if (motionSessionBusy() || exportQueued() || exporting())
        return;
    EditorTextBuffers::flushAll();
    // Other work that uses the controller is stopped before the queued flag goes up, so that it
    // does not overlap with the export.
    cancelWhiteBalance();
    cancelScheduledRefresh();
    m_controller->cancel();
    setExportQueued(true);
    setExportedFiles({});
    // An earlier step's confirmation (an import's, say) does not come back once the export ends.
    setNotice(std::nullopt);

    QString folder;
    try {
        // The project ID is the last part of the output directory. Cleaning the path first matters
        // because a trailing slash would give an empty name: "/projects/42/" becomes
        // "/projects/42" and yields "42".
        const QString projectID = QFileInfo(QDir::cleanPath(outputDirectory())).fileName();
        folder = MediaImportPanel::projectFolder(projectID, projectName()).toLocalFile();
    } catch (const UserFacingError& error) {
        // Without a destination folder the run ends here; lowering the queued flag lets the user
        // try again.
        setExportQueued(false);
        setExporting(false);
        setMessage(error.message());
        return;
    }

    // The design is copied now, so edits made during the 350 ms before the start do not reach the
    // exported files.
    const VideoDesign snapshot = design();
    const QPointer<VideoTimelineEditorSession> self(this);
    m_exportSteps.push_back(m_scheduler->after(350ms, this, [self, snapshot, folder] {
        if (self)
            self->startQueuedExport(snapshot, folder);
    }));
}

void VideoTimelineEditorSession::startQueuedExport(const VideoDesign& snapshot, const QString& folder)
{
    // Lowering the queued flag during the delay is enough to call the export off, as is leaving
    // the editor.
    if (!editorActive() || !exportQueued())
        return;
    setExportQueued(false);
    setExporting(true);
    // The post callback hears of the start before the controller is asked to export, so it comes
    // ahead of the first file.
    if (postAfterExport() && m_inputs.onCreatePostStart)
        m_inputs.onCreatePostStart(exportCreatesNewPost(), !saveNewExportVersion());
    const QPointer<VideoTimelineEditorSession> self(this);
    // Runs for each finished file and appends it to the list that onCreatePost later receives;
    // beginExport emptied that list, so it holds this run's files only.
    m_controller->exportDesign(snapshot, outputDirectory(), folder, saveNewExportVersion(), [self](const QUrl& file) {
        if (!self)
            return;
        QList<QUrl> files = self->exportedFiles();
        files.append(file);
        self->setExportedFiles(files);
        if (self->m_inputs.onExport)
            self->m_inputs.onExport(file);
    });
}

void VideoTimelineEditorSession::onControllerBusyChanged()
{
    if (m_controller->busy())
        return;
    // Saved before the flag is cleared below, because exportFailed needs to know whether an export
    // was running; other controller work also ends up here.
    const bool wasExporting = exporting();
    if (wasExporting && m_controller->progress() == 1.0 && !m_controller->error()) {
        // Full progress without an error is not enough; the phase text must also start with these
        // words. Changing that wording in the controller would turn finished exports into reported
        // failures.
        const bool completed = m_controller->phase().startsWith(QStringLiteral("Export complete"));
        setExporting(false);
        schedulePreviewRefresh();
        if (completed) {
            // The post callback is preferred when a post was asked for. If it is not set, the
            // plain finished callback runs instead.
            if (postAfterExport() && m_inputs.onCreatePost)
                m_inputs.onCreatePost(exportedFiles());
            else if (m_inputs.onExportFinished)
                m_inputs.onExportFinished();
            return;
        }
        exportFailed(wasExporting);
        return;
    }
    setExporting(false);
    schedulePreviewRefresh();
    exportFailed(wasExporting);
}

void VideoTimelineEditorSession::exportFailed(bool wasExporting)
{
    if (!wasExporting || !postAfterExport() || !m_inputs.onExportFailure)
        return;
    // An end without a controller error is reported as a cancellation.
    m_inputs.onExportFailure(m_controller->error().value_or(exportCanceled));
}
