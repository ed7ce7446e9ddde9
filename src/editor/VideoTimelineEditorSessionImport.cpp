/*
 * Connects the session to VideoEditorImport, which does the importing but sees the session only
 * through a host interface. SessionImportHost forwards the interface's calls to the session or its
 * controller and keeps no state of its own. installEditorImport creates host and import as one
 * object, fills in the handlers that the session's import commands run, and returns a pointer to
 * the import that keeps both alive. The handlers translate the session's arguments, such as empty
 * lists and selections, into what the import expects.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "editor/VideoEditorImportHost.h"

namespace {

// The session and its design binding as the imports' host.
class SessionImportHost final : public VideoEditorImportHost {
public:
    // Only a reference is kept, so the session must outlive this host.
    explicit SessionImportHost(VideoTimelineEditorSession& session) : m_session(session) {}

    const VideoDesign& design() const override { return m_session.design(); }
    // Design changes go through the binding's write and not through the session's setDesign,
    // unlike the other setters here, which call the session's setter of the same name or assign
    // its field.
    void setDesign(const VideoDesign& design) override { m_session.designBinding().write(design); }

    bool importing() const override { return m_session.importing(); }
    void setImporting(bool importing) override { m_session.setImporting(importing); }
    QString importPhase() const override { return m_session.importPhase(); }
    void setImportPhase(const QString& phase) override { m_session.setImportPhase(phase); }
    QUuid importID() const override { return m_session.importID(); }
    void setImportID(const QUuid& id) override { m_session.setImportID(id); }
    // Returns a copy, but copies of a stop_source share one stop state, so a stop requested on the
    // copy also reaches the task started from the stored one.
    std::optional<std::stop_source> importTask() const override { return m_session.importTask; }
    void setImportTask(const std::optional<std::stop_source>& task) override { m_session.importTask = task; }

    std::optional<QString> message() const override { return m_session.message(); }
    void setMessage(const std::optional<QString>& message) override { m_session.setMessage(message); }
    std::optional<QString> notice() const override { return m_session.notice(); }
    void setNotice(const std::optional<QString>& notice) override { m_session.setNotice(notice); }
    std::optional<VideoTimelineSelection> selection() const override { return m_session.selection(); }
    void setSelection(const std::optional<VideoTimelineSelection>& selection) override
    {
        m_session.setSelection(selection);
    }
    std::optional<QUuid> selectedTrackID() const override { return m_session.selectedTrackID(); }
    bool editorActive() const override { return m_session.editorActive(); }
    void addGraphic(VideoGraphicKind kind, const VideoMediaReference& source) override
    {
        m_session.addGraphic(kind, source);
    }

    bool exporting() const override { return m_session.exporting(); }
    bool exportQueued() const override { return m_session.exportQueued(); }
    bool motionSessionBusy() const override { return m_session.motionSessionBusy(); }

    bool importSettingsVisible() const override { return m_session.importSettingsVisible(); }
    void setImportSettingsVisible(bool visible) override { m_session.setImportSettingsVisible(visible); }
    bool assetLibraryVisible() const override { return m_session.assetLibraryVisible(); }
    void setAssetLibraryVisible(bool visible) override { m_session.setAssetLibraryVisible(visible); }
    bool mediaVisible() const override { return m_session.mediaVisible(); }
    void setMediaVisible(bool visible) override { m_session.setMediaVisible(visible); }

    QString outputDirectory() const override { return m_session.outputDirectory(); }
    QString projectName() const override { return m_session.projectName(); }
    std::optional<QString> editedProfileID() const override { return m_session.editedProfileID(); }

    void cancelScheduledRefresh() override { m_session.cancelScheduledRefresh(); }
    void schedulePreviewRefresh() override { m_session.schedulePreviewRefresh(); }
    void pause(bool redraw) override { m_session.controller().pause(redraw); }
    double position() const override { return m_session.controller().position(); }

private:
    VideoTimelineEditorSession& m_session;
};

// The host and the import it serves, kept together.
struct SessionImport {
    // Members are initialised in the order they are declared, so host must stay above import: the
    // import is constructed from a finished host and destroyed before it.
    explicit SessionImport(VideoTimelineEditorSession& session) : host(session), import(host) {}
    SessionImportHost host;
    VideoEditorImport import;
};

} // namespace

std::shared_ptr<VideoEditorImport> VideoTimelineEditorSession::installEditorImport()
{
    // The handlers below capture the session and go through m_editorImport when they run, so that
    // member must be set before the first of them is called.
    const auto both = std::make_shared<SessionImport>(*this);
    m_importRuns.importFootage = [this](bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs) {
        // An empty list means no files were supplied and is passed as no value, which the import
        // can tell apart from a list.
        m_editorImport->importFootage(fromAirDrop, asOverlay,
                                      suppliedURLs.isEmpty() ? std::nullopt : std::optional(suppliedURLs));
    };
    m_importRuns.importGraphic = [this](const std::optional<VideoTimelineSelection>& replacing,
                                        const std::optional<QUrl>& suppliedURL) {
        std::optional<QUuid> graphicID;
        // Only a graphic can be replaced. If the selection is a video clip, for example, the ID
        // stays empty and the import is called without a target.
        if (replacing && replacing->kind == VideoTimelineSelection::Kind::graphic)
            graphicID = replacing->id;
        m_editorImport->importGraphic(graphicID, suppliedURL);
    };
    m_importRuns.addAudio = [this](const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position,
                                   const std::optional<MediaImportPreferences>& preferences,
                                   std::optional<QUuid> recordingTrackID) {
        // Only the first URL is used, and an empty list does nothing. Without a position the audio
        // goes to the playhead as it stands when the handler runs, not when it was installed.
        if (!urls.isEmpty())
            m_editorImport->addAudio(urls.constFirst(), role, position.value_or(controller().position()), preferences,
                                     recordingTrackID);
    };
    m_importRuns.detachAudio = [this] {
        // The clip is looked up when the handler runs, so it acts on the current selection and
        // does nothing unless a video clip is selected.
        if (const std::optional<VideoClip> clip = selectedVideo())
            detachAudio(clip->id);
    };
    m_footageImporter = [this](bool fromPhone, bool asOverlay) { importFootage(fromPhone, asOverlay); };
    // This shared pointer points at the import but owns the whole pair. The host therefore lives
    // as long as any copy of the pointer; owning the import alone would leave it without the host
    // it was built on.
    return std::shared_ptr<VideoEditorImport>(both, &both->import);
}

// Takes an explicit clip ID, so a caller can detach a clip that is not selected; the handler above
// passes the selected one.
void VideoTimelineEditorSession::detachAudio(const QUuid& clipID)
{
    m_editorImport->detachAudio(clipID);
}
