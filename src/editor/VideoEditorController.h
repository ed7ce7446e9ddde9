#pragma once

#include "editor/VideoEditorControllerInterface.h"
#include "editor/VideoEditorSeams.h"
#include "editor/VideoEditorTask.h"
#include "editor/VideoPreviewObservation.h"
#include "editor/VideoSeekQueue.h"

#include "render/planner/VideoMeterSource.h"
#include "render/planner/VideoPreviewMix.h"
#include "render/planner/VideoRenderPlan.h"

#include "platform/media/MediaPlayerItem.h"
#include "platform/media/MediaVideoComposition.h"

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

// The playback engine of the video editor: one preview player per visible output profile, built
// from render plans and published together; the first profile's player is the master, the only
// one heard, whose time drives the playhead. Edits are routed to live paths, to adding or
// removing single previews, or mark the previews stale. All previews play, pause, seek, scrub and
// shuttle in step. GUI thread only; every asynchronous step holds the controller by QPointer and
// compares its run or seek token before acting.
class VideoEditorController final : public VideoEditorControllerInterface {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> previewAudioOutputUID READ previewAudioOutputUID NOTIFY previewAudioOutputUIDChanged)
    Q_PROPERTY(bool nativePlaybackOverlays READ nativePlaybackOverlays NOTIFY nativePlaybackOverlaysChanged)
    Q_PROPERTY(std::optional<VideoMeterSource> meterSource READ meterSource NOTIFY meterSourceChanged)

public:
    explicit VideoEditorController(VideoEditorSeams seams = {}, QObject* parent = nullptr);
    ~VideoEditorController() override;

    // ---- published ----
    const VideoPreviewPlayers& players() const override { return m_players; }
    bool busy() const override { return m_busy; }
    const QString& phase() const override { return m_phase; }
    double progress() const override { return m_progress; }
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool playing() const override { return m_playing; }
    bool ready() const override { return m_ready; }
    const std::optional<QString>& error() const override { return m_error; }
    void setError(const std::optional<QString>& error) override;
    const std::optional<QString>& audioOutputNotice() const override { return m_audioOutputNotice; }
    const std::optional<QString>& previewAudioOutputUID() const { return m_previewAudioOutputUID; }
    bool nativePlaybackOverlays() const { return m_nativePlaybackOverlays; }
    // The override's meter source while one plays, else the master preview's.
    const std::optional<VideoMeterSource>& meterSource() const { return m_meterSource; }

    // ---- plain state ----
    // Signed rate of the running transport; 0 when paused, negative in reverse shuttle.
    float playbackRate() const { return m_playbackRate; }
    const std::optional<QString>& effectivePreviewAudioOutputUID() const { return m_effectivePreviewAudioOutputUID; }
    bool renderOverlaysInPreview() const override { return m_renderOverlaysInPreview; }
    void setRenderOverlaysInPreview(bool render) override { m_renderOverlaysInPreview = render; }
    bool interactiveOverlayPlayback() const { return m_interactiveOverlayPlayback; }
    void setInteractiveOverlayPlayback(bool interactive) { m_interactiveOverlayPlayback = interactive; }
    const std::optional<QString>& focusedPreviewID() const { return m_focusedPreviewID; }
    void setFocusedPreviewID(const std::optional<QString>& id) { m_focusedPreviewID = id; }
    bool guidedReferencePreview() const override { return m_guidedReferencePreview; }
    void setGuidedReferencePreview(bool reference) { m_guidedReferencePreview = reference; }
    const std::optional<QSet<QString>>& workspacePreviewIDs() const override { return m_workspacePreviewIDs; }
    void setWorkspacePreviewIDs(const std::optional<QSet<QString>>& ids) override { m_workspacePreviewIDs = ids; }
    qint64 visualCompositionCommitCount() const { return m_visualCompositionCommitCount; }

    // ---- previews ----
    bool compositesOverlays(const VideoDesign& design) const override;
    // The profiles that get a preview, in the project's order.
    QList<VideoOutputProfile> previewProfiles(const VideoDesign& design) const;
    void prepare(const VideoDesign& design, const QString& directory) override;
    // The last time the profile's player reported or reached by a seek.
    std::optional<double> previewTime(const QString& profileID) const;

    // ---- design changes ----
    void designChanged(const VideoDesign& design, const QString& directory, bool visibilityOnly) override;
    // Marks the previews stale unless a build or export runs.
    void invalidate();
    void cancel() override;
    bool updateVisuals(const VideoDesign& design) override;
    bool updateAudioSwitches(const VideoDesign& design) override;
    bool updateSourceAudio(const VideoDesign& design, const QString& directory) override;

    // ---- transport ----
    void playAll(float rate = 1) override;
    void pause(bool redraw = true) override;
    void toggle() override;
    void seek(double time) override;
    void scrub(double time, bool finished) override;
    // A positive direction plays forward, doubling the speed up to 4× on repeated presses; any
    // other steps backwards.
    void shuttle(int direction) override;
    // A player's periodic time report.
    void observeTime(double time, const QString& profileID, const QUuid& observation);

signals:
    void previewAudioOutputUIDChanged();
    void nativePlaybackOverlaysChanged();
    void meterSourceChanged();

private:
    class UnpublishedPlayers;
    using Self = QPointer<VideoEditorController>;

    static QCoro::Task<> runBuild(Self self, VideoDesign design, QString directory, QUuid run, double remembered,
                                  std::stop_token stop);
    static QCoro::Task<> runAddPreviews(Self self, QList<VideoOutputProfile> missing, VideoDesign design,
                                        QString directory, QUuid run, bool wasPlaying, std::stop_token stop);
    static QCoro::Task<> awaitNativePlayers(Self self, QList<QString> ids, QUuid run, std::stop_token stop);
    static QCoro::Task<> runReverse(Self self, double startPosition, double startUptime, float speed,
                                    std::stop_token stop);
    // Takes each new player of a run with its plan and its index among the run's profiles.
    using PlayerAdopter = std::function<void(const QString& profileID, std::shared_ptr<MediaPlayer> player,
                                             const VideoRenderPlan& plan, qsizetype index)>;
    // Plans and makes one player per profile, one at a time, then waits until every one is ready to
    // play. False when a newer run took over; failures and a stop are thrown.
    static QCoro::Task<bool> makePlayers(Self self, QList<VideoOutputProfile> profiles, VideoDesign design,
                                         QString directory, QUuid run, std::stop_token stop,
                                         const PlayerAdopter& adopt);
    QCoro::Task<> resolvePreviewAudioOutput();
    // The end of a build or addition that failed or was cancelled while it was still current: the
    // failure's sentence in `error`, not ready, and the phase.
    void endFailedRun(const std::exception_ptr& failure, const QString& cancelledPhase);

    std::shared_ptr<MediaPlayer> makePlayer(const VideoRenderPlan& plan, const QString& profileID);
    static void releaseUnpublished(Self owner, const VideoPreviewPlayers& made);
    void removePlayer(const QString& profileID);
    void dropObservation(const QString& profileID);
    void selectMaster(const QList<VideoOutputProfile>& profiles);
    void applyMasterLevel(const VideoDesign& design);
    QString readyPhase(const VideoDesign& design, const QString& fallback);

    void performSeek(double time);
    void seekCompleted(const QUuid& token, const QString& key, double time, bool finished);
    void driftSeekCompleted(const QString& profileID, const QUuid& token, double target, bool finished);
    void correctDrift();
    void setPlaybackOverlays(const std::optional<VideoDesign>& design);
    void setScrubbing(bool scrubbing);
    void stopReverse();
    void cancelSourceAudio();
    void cancelFramingPreview();

    void setPlayers(const VideoPreviewPlayers& players);
    void setBusy(bool busy);
    void setPhase(const QString& phase);
    void setProgress(double progress);
    void setPosition(double position);
    void setDuration(double duration);
    void setPlaying(bool playing);
    void setReady(bool ready);
    void setNativePlaybackOverlays(bool native);
    void setMeterSource(const std::optional<VideoMeterSource>& source);

    VideoEditorSeams m_seams;

    VideoPreviewPlayers m_players;
    bool m_busy = false;
    QString m_phase = QStringLiteral("Add footage, then build your previews.");
    double m_progress = 0;
    double m_position = 0;
    double m_duration = 0;
    bool m_playing = false;
    float m_playbackRate = 0;
    std::optional<VideoEditorTask> reverseTask;
    bool m_ready = false;
    std::optional<QString> m_error;
    std::optional<QString> m_previewAudioOutputUID;
    std::optional<QString> m_effectivePreviewAudioOutputUID;
    std::optional<QString> m_audioOutputNotice;
    bool m_nativePlaybackOverlays = false;
    std::optional<float> pendingPlayRate;
    bool m_renderOverlaysInPreview = true;
    bool m_interactiveOverlayPlayback = false;
    std::optional<QString> m_focusedPreviewID;
    bool m_guidedReferencePreview = false;
    std::optional<QSet<QString>> m_workspacePreviewIDs;
    std::optional<QString> masterID;
    std::shared_ptr<MediaPlayer> audioOverride;
    QMap<QString, std::shared_ptr<VideoPreviewObservation>> observations;
    QMap<QString, double> observedTimes;
    QSet<QString> nativeReadyProfiles;
    QMap<QString, double> seekTargets;
    QMap<QString, QUuid> driftSeekIDs;
    qint64 tick = 0;
    std::optional<VideoEditorTask> task;
    QUuid runID;
    std::optional<QUuid> seekID;
    qint64 seeksRemaining = 0;
    VideoSeekQueue seekQueue;
    std::optional<VideoDesign> lastDesign;
    QMap<QString, VideoPreviewMix> previewMixes;
    QMap<QString, VideoMeterSource> meterSources;
    std::optional<VideoMeterSource> overrideMeterSource;
    std::optional<VideoMeterSource> m_meterSource;
    QMap<QString, QUuid> visualRefreshRunning;
    QSet<QString> visualRefreshPending;
    QMap<QString, std::pair<std::shared_ptr<MediaPlayerItem>, std::shared_ptr<MediaVideoComposition>>>
        pendingVisualCompositions;
    std::optional<VideoEditorTask> visualCommitTask;
    qint64 m_visualCompositionCommitCount = 0;
    bool interactiveSeek = false;
    std::optional<double> finalSeek;

    // ---- export ----
public:
    void exportDesign(const VideoDesign& design, const QString& directory, const std::optional<QString>& exportDirectory,
                      bool saveNewVersion, std::function<void(const QUrl&)> onExport) override;

private:
    struct ExportRun;
    static QCoro::Task<> runExport(Self self, ExportRun run, std::stop_token stop);
    // Sets the run's progress on the GUI thread while the run is current; callable from any thread.
    static std::function<void(double)> exportProgress(Self self, QUuid run, qsizetype index, qsizetype count);
    void endExport(const std::exception_ptr& failure);
    // The encoder of the file being exported.
    std::shared_ptr<VideoExportEncoder> job;
};

