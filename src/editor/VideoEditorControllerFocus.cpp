#include "VideoEditorController.h"

#include "base/Cancellation.h"

// Which outputs get a preview: one focused output, the visible ones or all, and a guided canvas's
// reference preview. A change brings the previews in line without a rebuild when only visibility
// changed, else by a rebuild that resumes playback when the previews were playing.

namespace {
constexpr double resumePoll = 0.02; // seconds
} // namespace

void VideoEditorController::focusPreview(const std::optional<QString>& id, const VideoDesign& design,
                                         const QString& directory, const std::optional<QSet<QString>>& visibleIDs)
{
    if (id == m_focusedPreviewID && visibleIDs == m_workspacePreviewIDs && (m_ready || m_busy))
        return;
    m_focusedPreviewID = id;
    m_workspacePreviewIDs = visibleIDs;
    if (m_ready && !m_busy && lastDesign == design) {
        designChanged(design, directory, true);
        return;
    }
    const bool wasPlaying = m_playing;
    cancel();
    QSet<QString> wanted;
    for (const VideoOutputProfile& profile : previewProfiles(design))
        wanted.insert(profile.id());
    for (const QString& key : m_players.keys()) {
        if (!wanted.contains(key))
            removePlayer(key);
    }
    rebuild(design, directory, wasPlaying);
}

void VideoEditorController::setGuidedReferencePreview(bool on, const VideoDesign& design, const QString& directory,
                                                      const std::optional<QSet<QString>>& visibleIDs,
                                                      const std::optional<QString>& profileID)
{
    if (on == m_guidedReferencePreview) {
        focusPreview(profileID, design, directory, visibleIDs);
        return;
    }
    const bool wasPlaying = m_playing;
    m_guidedReferencePreview = on;
    m_focusedPreviewID = profileID;
    m_workspacePreviewIDs = visibleIDs;
    rebuild(design, directory, wasPlaying);
}

void VideoEditorController::rebuild(const VideoDesign& design, const QString& directory, bool resume)
{
    prepare(design, directory);
    if (resume)
        resumeAfterBuild(this, runID); // runs by itself; a newer build ends it
}

QCoro::Task<> VideoEditorController::resumeAfterBuild(Self self, QUuid run)
{
    const std::shared_ptr<VideoEditorSleep> sleep = self->m_seams.sleep;
    while (self && self->runID == run && self->m_busy) {
        try {
            co_await sleep->sleep(resumePoll, {});
        } catch (const CancellationError&) {
            co_return;
        }
    }
    if (self && self->runID == run && self->m_ready)
        self->playAll(1);
}
