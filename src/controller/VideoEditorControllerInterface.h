#pragma once

#include "effects/CreatorMaskGeometry.h"

#include "model/VideoDesign.h"

#include "render/planner/VideoMeterSource.h"

#include "platform/media/MediaPlayer.h"

#include "base/Geometry.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// The preview players by output profile id.
using VideoPreviewPlayers = QMap<QString, std::shared_ptr<MediaPlayer>>;

// What the editor screen sees of its playback and export controller: the published state, with a
// change signal each, and the calls it makes. GUI thread.
class VideoEditorControllerInterface : public QObject {
    Q_OBJECT
    Q_PROPERTY(VideoPreviewPlayers players READ players NOTIFY playersChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(std::optional<QString> audioOutputNotice READ audioOutputNotice NOTIFY audioOutputNoticeChanged)
    Q_PROPERTY(std::optional<VideoMeterSource> meterSource READ meterSource NOTIFY meterSourceChanged)

public:
    explicit VideoEditorControllerInterface(QObject* parent = nullptr);
    ~VideoEditorControllerInterface() override;

    // ---- published ----
    virtual const VideoPreviewPlayers& players() const = 0;
    // A preview build or an export runs.
    virtual bool busy() const = 0;
    // The status sentence shown under the viewer.
    virtual const QString& phase() const = 0;
    // 0 … 1 of the running build or export.
    virtual double progress() const = 0;
    // The playhead in seconds.
    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual bool playing() const = 0;
    // The previews are built and playable.
    virtual bool ready() const = 0;
    // The sentence of the last failure; the editor may clear it.
    virtual const std::optional<QString>& error() const = 0;
    virtual void setError(const std::optional<QString>& error) = 0;
    virtual const std::optional<QString>& audioOutputNotice() const = 0;
    // What the mixer's level meters analyse: the sound of the preview that is heard; none before a build.
    virtual const std::optional<VideoMeterSource>& meterSource() const = 0;
    // Signed rate of the running transport; 0 when paused, negative in reverse shuttle. It changes
    // only together with `playing`.
    virtual float playbackRate() const = 0;

    // ---- flags the editor writes or reads ----
    virtual bool renderOverlaysInPreview() const = 0;
    virtual void setRenderOverlaysInPreview(bool render) = 0;
    virtual const std::optional<QSet<QString>>& workspacePreviewIDs() const = 0;
    virtual void setWorkspacePreviewIDs(const std::optional<QSet<QString>>& ids) = 0;
    virtual bool guidedReferencePreview() const = 0;
    // While true, starting playback keeps titles and graphics on the viewer's interactive overlay
    // instead of drawing them into the playing previews.
    virtual bool interactiveOverlayPlayback() const = 0;
    virtual void setInteractiveOverlayPlayback(bool interactive) = 0;

    // ---- previews ----
    // Starts a full build of the previews and returns at once; `directory` is the creation folder.
    virtual void prepare(const VideoDesign& design, const QString& directory) = 0;
    // Takes a new value of the project: applied live where possible, else previews are added or
    // removed, or marked stale.
    virtual void designChanged(const VideoDesign& design, const QString& directory, bool visibilityOnly) = 0;
    // The live paths: true when the change was applied to the running previews.
    virtual bool updateVisuals(const VideoDesign& design) = 0;
    virtual bool updateAudioSwitches(const VideoDesign& design) = 0;
    virtual bool updateSourceAudio(const VideoDesign& design, const QString& directory) = 0;
    // Takes the project as the one the previews show, without touching them.
    virtual void configure(const VideoDesign& design) = 0;
    // Whether previews of the project draw its titles and graphics.
    virtual bool compositesOverlays(const VideoDesign& design) const = 0;
    // Stops every running activity and pauses the previews.
    virtual void cancel() = 0;

    // ---- transport ----
    virtual void playAll(float rate = 1) = 0;
    virtual void pause(bool redraw = true) = 0;
    virtual void toggle() = 0;
    virtual void seek(double time) = 0;
    virtual void scrub(double time, bool finished) = 0;
    virtual void shuttle(int direction) = 0;

    // ---- framing, style and mask previews ----
    // Framing stills by profile id, 8-bit BGRA at each output's size.
    using FramingImages = QMap<QString, QImage>;
    using FramingListener = std::function<void(const FramingImages&)>;
    // Captures the frame under the playhead of every paused preview for a framing drag; true when
    // every preview gave one, so that stills follow each update.
    virtual bool beginFramingPreview() = 0;
    // Renders the captured frames with the framings of `design`; nothing without a session.
    virtual void updateFramingPreview(const VideoDesign& design) = 0;
    // Ends the session once the previews' own redraws caught up.
    virtual void finishFramingPreview() = 0;
    // The latest framing stills; empty when none are shown.
    virtual const FramingImages& framingImages() const = 0;
    // Calls `listener` with every new value of framingImages() until it is removed.
    virtual void setFramingListener(const QUuid& id, FramingListener listener) = 0;
    virtual void removeFramingListener(const QUuid& id) = 0;
    // A still of the current frame of one preview (the master by default), at most 480 pixels on
    // its long side: without overlays the bare footage, with them the look, master effects and
    // titles. Fails with a sentence; a stop fails it with CancellationError.
    virtual QCoro::Task<QImage> stylePreviewFrame(std::optional<QString> profileID, bool includeOverlays,
                                                  std::stop_token stop = {}) = 0;
    // The four corners of the clip's picture in the preview of `profileID` under the playhead, in
    // the coordinates of a view of `viewport` showing that preview; none when it is not shown.
    virtual std::optional<CreatorMaskGeometry> maskGeometry(const QUuid& clipID, const QString& profileID,
                                                            Geometry::Size viewport,
                                                            const VideoDesign& design) const = 0;

    // ---- focus, guided reference and preview audio output ----
    // Focuses one output (none for no focus) and sets the outputs visible in the viewer (none for no
    // restriction), then brings the previews of `design` in line.
    virtual void focusPreview(const std::optional<QString>& id, const VideoDesign& design, const QString& directory,
                              const std::optional<QSet<QString>>& visibleIDs) = 0;
    // Shows a guided canvas's reference preview instead of the canvas, or the canvas again;
    // `profileID` becomes the focus.
    virtual void setGuidedReferencePreview(bool on, const VideoDesign& design, const QString& directory,
                                           const std::optional<QSet<QString>>& visibleIDs,
                                           const std::optional<QString>& profileID) = 0;
    // Chooses the sound output of the previews by id (blank for the system output) and drops the
    // previews for a rebuild on it.
    virtual void setPreviewAudioOutput(const std::optional<QString>& uid) = 0;

    // ---- export ----
    // Writes one MPEG-4 file per output profile under `exportDirectory` (else `directory`, the
    // creation folder) and returns at once; each file that serves a profile reaches `onExport` in
    // profile order. Unchanged outputs reuse their earlier file unless `saveNewVersion` is set.
    virtual void exportDesign(const VideoDesign& design, const QString& directory,
                              const std::optional<QString>& exportDirectory, bool saveNewVersion,
                              std::function<void(const QUrl&)> onExport) = 0;

signals:
    void playersChanged();
    void busyChanged();
    void phaseChanged();
    void progressChanged();
    void positionChanged();
    void durationChanged();
    void playingChanged();
    void readyChanged();
    void errorChanged();
    void audioOutputNoticeChanged();
    void meterSourceChanged();
};
