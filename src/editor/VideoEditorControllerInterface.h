#pragma once

#include "model/VideoDesign.h"

#include "platform/media/MediaPlayer.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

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

    // ---- flags the editor writes or reads ----
    virtual bool renderOverlaysInPreview() const = 0;
    virtual void setRenderOverlaysInPreview(bool render) = 0;
    virtual const std::optional<QSet<QString>>& workspacePreviewIDs() const = 0;
    virtual void setWorkspacePreviewIDs(const std::optional<QSet<QString>>& ids) = 0;
    virtual bool guidedReferencePreview() const = 0;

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
};
