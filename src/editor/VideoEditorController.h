#pragma once

#include "editor/PreviewAudioOutput.h"
#include "controller/VideoEditorControllerInterface.h"
#include "editor/VideoEditorSeams.h"
#include "editor/VideoEditorTask.h"
#include "editor/VideoPreviewObservation.h"
#include "editor/VideoSeekQueue.h"

#include "render/planner/VideoMeterSource.h"
#include "render/planner/VideoPreviewMix.h"
#include "render/planner/VideoRenderPlan.h"

#include "platform/media/MediaPlayerItem.h"
#include "platform/media/MediaVideoComposition.h"

#include "model/EmbeddedAudioChannel.h"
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

#include "render/compositor/VideoFrameSnapshot.h"
#include "render/compositor/VideoFramingPreviewRenderer.h"

class VideoEncodedSoundtracks;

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
    Q_PROPERTY(bool switchingSourceAudio READ switchingSourceAudio NOTIFY switchingSourceAudioChanged)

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
    const std::optional<VideoMeterSource>& meterSource() const override { return m_meterSource; }
    // A change of source channels is being prepared for the audio-only override player.
    bool switchingSourceAudio() const { return m_switchingSourceAudio; }

    // ---- plain state ----
    // Signed rate of the running transport; 0 when paused, negative in reverse shuttle.
    float playbackRate() const override { return m_playbackRate; }
    const std::optional<QString>& effectivePreviewAudioOutputUID() const { return m_effectivePreviewAudioOutputUID; }
    bool renderOverlaysInPreview() const override { return m_renderOverlaysInPreview; }
    void setRenderOverlaysInPreview(bool render) override { m_renderOverlaysInPreview = render; }
    bool interactiveOverlayPlayback() const override { return m_interactiveOverlayPlayback; }
    void setInteractiveOverlayPlayback(bool interactive) override { m_interactiveOverlayPlayback = interactive; }
    const std::optional<QString>& focusedPreviewID() const { return m_focusedPreviewID; }
    void setFocusedPreviewID(const std::optional<QString>& id) { m_focusedPreviewID = id; }
    bool guidedReferencePreview() const override { return m_guidedReferencePreview; }
    void setGuidedReferencePreview(bool reference) { m_guidedReferencePreview = reference; }
    const std::optional<QSet<QString>>& workspacePreviewIDs() const override { return m_workspacePreviewIDs; }
    void setWorkspacePreviewIDs(const std::optional<QSet<QString>>& ids) override { m_workspacePreviewIDs = ids; }
    qint64 visualCompositionCommitCount() const { return m_visualCompositionCommitCount; }
    // The audio-only player heard in place of the previews after a change of source channels.
    const std::shared_ptr<MediaPlayer>& audioOverridePlayer() const { return audioOverride; }
    // Per audio clip, the source channels the override player plays (empty: no selection).
    const QMap<QUuid, QList<EmbeddedAudioChannel>>& appliedSourceAudio() const { return m_appliedSourceAudio; }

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
    // No players and the first invitation: a project without content has nothing to preview.
    void showNothingToPreview();
    void cancel() override;
    bool updateVisuals(const VideoDesign& design) override;
    bool updateAudioSwitches(const VideoDesign& design) override;
    bool updateSourceAudio(const VideoDesign& design, const QString& directory) override;
    void configure(const VideoDesign& design) override;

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

    // ---- focus, guided reference and preview audio output ----
    void focusPreview(const std::optional<QString>& id, const VideoDesign& design, const QString& directory,
                      const std::optional<QSet<QString>>& visibleIDs) override;
    void setGuidedReferencePreview(bool on, const VideoDesign& design, const QString& directory,
                                   const std::optional<QSet<QString>>& visibleIDs,
                                   const std::optional<QString>& profileID) override;
    void setPreviewAudioOutput(const std::optional<QString>& uid) override;
    // Decides the output in effect for the requested one and routes every player to it. Throws
    // CancellationError, changing nothing, when `stop` is requested or the request changes meanwhile.
    QCoro::Task<> resolvePreviewAudioOutput(PreviewAudioOutput::Discover discover, std::stop_token stop = {});
    // Sends one player's sound to the output in effect; a player already there is left alone.
    void applyPreviewAudioOutput(MediaPlayer& player) const;

private:
    // Builds the previews again and, when `resume` is set, plays them at 1× once that build is done.
    void rebuild(const VideoDesign& design, const QString& directory, bool resume);
    static QCoro::Task<> resumeAfterBuild(QPointer<VideoEditorController> self, QUuid run);
    void setRequestedAudioOutput(const std::optional<QString>& uid);
    void setAudioOutputNotice(const std::optional<QString>& notice);
    // ---- end of focus, guided reference and preview audio output ----

signals:
    void previewAudioOutputUIDChanged();
    void nativePlaybackOverlaysChanged();
    void switchingSourceAudioChanged();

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
    // The end of a build or addition that failed or was cancelled while it was still current: the
    // failure's sentence in `error`, not ready, and the phase.
    void endFailedRun(const std::exception_ptr& failure, const QString& cancelledPhase);
    // The sentence of a failure; none for a cancellation.
    static std::optional<QString> failureSentence(const std::exception_ptr& failure);

    std::shared_ptr<MediaPlayer> makePlayer(const VideoRenderPlan& plan, const QString& profileID);
    // A muted player without an item, on the preview audio output.
    std::shared_ptr<MediaPlayer> makeEmptyPlayer();
    static void releaseUnpublished(Self owner, const VideoPreviewPlayers& made);
    // Gives the memory freed by a build or export that ended back to the system, now and a moment
    // later.
    static void returnFreedMemory();
    // The same a moment later only (unless previews play again by then), for playback that stopped.
    static void returnFreedMemoryLater();
    // Gives the free heap back to the system, off the GUI thread.
    static void trimHeap();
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
    // Live visual edits: commits of recomposed video compositions and redraws of paused frames.
    void scheduleVisualCompositionCommit();
    static QCoro::Task<> runVisualCommit(Self self, std::stop_token stop);
    void commitVisualComposition(const QString& profileID);
    void refreshVisualFrame(const QString& profileID);
    void visualRefreshCompleted(const QString& profileID, const QUuid& run,
                                const std::weak_ptr<MediaPlayerItem>& item);

    // The source-audio override.
    static QCoro::Task<> runSourceAudio(Self self, VideoDesign design, VideoOutputProfile profile, QString directory,
                                        QUuid run, std::stop_token stop);
    // Makes `player` (none: silence) the override heard in place of the previews.
    void installSourceAudio(std::shared_ptr<MediaPlayer> player, const VideoRenderPlan& plan,
                            const VideoDesign& design);
    void cancelSourceAudio();
    void setSwitchingSourceAudio(bool switching);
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
    std::optional<VideoPreviewMix> audioOverrideMix;
    std::optional<VideoEditorTask> sourceAudioTask;
    QUuid sourceAudioRun = QUuid::createUuid();
    bool m_switchingSourceAudio = false;
    QMap<QUuid, QList<EmbeddedAudioChannel>> m_appliedSourceAudio;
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

    // ---- framing, style and mask previews ----
public:
    bool beginFramingPreview() override;
    void updateFramingPreview(const VideoDesign& design) override;
    void finishFramingPreview() override;
    const FramingImages& framingImages() const override { return m_framingImages; }
    void setFramingListener(const QUuid& id, FramingListener listener) override;
    void removeFramingListener(const QUuid& id) override;
    // The frames captured for the running session; empty without one.
    const QMap<QString, VideoFrameSnapshot>& framingSnapshots() const { return m_framingSnapshots; }
    // Render time and results applied since the last begin.
    double framingRenderSeconds() const { return m_framingRenderSeconds; }
    qint64 framingRenderedCount() const { return m_framingRenderedCount; }

    QCoro::Task<QImage> stylePreviewFrame(std::optional<QString> profileID, bool includeOverlays,
                                          std::stop_token stop = {}) override;
    // What a style still recomposes: the frame `found` under the playhead at `position`, redrawn
    // for `profileID` from the decoded `sources` with `design` (bare footage unless
    // `includeOverlays`), and a decode request for each plain layer without a source.
    static VideoFrameSnapshot stylePreviewSnapshot(const VideoFrameInstruction& found,
                                                   QMap<qint32, FrameImage> sources, const VideoDesign& design,
                                                   const QString& profileID, bool includeOverlays, double position);

    std::optional<CreatorMaskGeometry> maskGeometry(const QUuid& clipID, const QString& profileID,
                                                    Geometry::Size viewport, const VideoDesign& design) const override;
    // The corners of a `source` picture placed by `framing` on a `canvas`, then scaled about the
    // canvas centre, turned `rotation` degrees clockwise and moved by `offsetX`, `offsetY` canvas
    // fractions (right, down), seen in a top-left `viewport` that shows the `output`'s crop.
    static std::optional<CreatorMaskGeometry> maskGeometry(Geometry::Size source, const VideoFraming& framing,
                                                           Geometry::Size canvas, Geometry::Size output,
                                                           Geometry::Size viewport, double scale, double rotation,
                                                           double offsetX, double offsetY);

private:
    static QCoro::Task<> runFramingFinish(Self self, QUuid session, std::stop_token stop);
    void setFramingImages(const FramingImages& images);

    VideoFramingPreviewRenderer framingRenderer;
    QMap<QString, VideoFrameSnapshot> m_framingSnapshots;
    QUuid framingSession;
    FramingImages m_framingImages;
    QMap<QUuid, FramingListener> framingListeners;
    double m_framingRenderSeconds = 0;
    qint64 m_framingRenderedCount = 0;
    std::optional<VideoEditorTask> framingFinishTask;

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
    // Cancels and lets go of the running export's encoder and soundtracks.
    void stopExport();
    // The encoder of the file being exported.
    std::shared_ptr<VideoExportEncoder> job;
    // The soundtracks of the running export.
    std::shared_ptr<VideoEncodedSoundtracks> exportSoundtracks;
};

