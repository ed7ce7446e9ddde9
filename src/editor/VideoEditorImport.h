#pragma once

#include "import/MediaImportPreferences.h"
#include "import/MediaImportReceipt.h"
#include "import/MediaImportProbe.h"

#include "assets/CreatorAssetKind.h"
#include "model/VideoAudioRole.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class FileDialogs;
class MediaImportDialogs;
class VideoEditorImportHost;
class QWidget;

// The editor's import of footage and video overlays, and detaching a clip's sound. Each run is a
// GUI-thread task that keeps to the host's current import run: a newer run, a cancel or the
// editor's disappearance (a new importID) makes it add nothing more and take back the copy of the
// file in flight. The host must outlive this object. GUI thread only.
class VideoEditorImport : public QObject {
    Q_OBJECT
public:
    explicit VideoEditorImport(VideoEditorImportHost& host, QObject* parent = nullptr);
    ~VideoEditorImport() override;

    // Asks where the media should live, then (unless files are supplied) for movie or RED files,
    // and imports them one after another: as footage after the last clip of the chosen video
    // track with its sound on a linked audio clip, or as overlays at the playhead on new tracks.
    void importFootage(bool fromAirDrop, bool asOverlay, const std::optional<QList<QUrl>>& suppliedURLs = std::nullopt);
    // Checks that the clip's file is reachable and has sound (extracting a RED clip's camera audio
    // first), then gives the sound a linked audio clip and selects it. Unknown clips do nothing.
    void detachAudio(const QUuid& clipID);

    // Asks where the media should live, then (unless a file is supplied) for one image, and adds
    // it as a new image graphic at the playhead, or gives it to the graphic `replacing`.
    void importGraphic(const std::optional<QUuid>& replacing, const std::optional<QUrl>& suppliedURL = std::nullopt);
    // Asks where the media should live and for one sound file, and adds it as music at the playhead.
    void chooseAudio();
    // Adds the sound file as an audio clip at `position` (staged first when preferences are given):
    // music on the selected audio track, a voiceover take on its recording track.
    void addAudio(const QUrl& url, VideoAudioRole role, double position,
                  const std::optional<MediaImportPreferences>& preferences,
                  const std::optional<QUuid>& recordingTrackID = std::nullopt);
    // The overlay library's "add": closes the library and imports the file as an image graphic or
    // a video overlay. Dropped while the editor is busy.
    void addAsset(const QUrl& url, CreatorAssetKind kind);
    // addAsset as a function for the library; it does nothing once this object has gone.
    std::function<void(const QUrl&, CreatorAssetKind)> assetAdder();

    // Points the clip (and its linked audio) at another file of the same kind, chosen in a plain
    // file panel. Unknown clips do nothing.
    void relinkVideo(const QUuid& clipID);
    // A linked audio clip relinks through its video clip.
    void relinkAudio(const QUuid& clipID);

    // The storage alert and file panel (the views give the desktop's); until they are set, an
    // import asks nothing and imports nothing.
    void setDialogs(std::shared_ptr<MediaImportDialogs> dialogs) { m_dialogs = std::move(dialogs); }
    // The relink panels; until set, a relink asks nothing and changes nothing.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { m_fileDialogs = std::move(dialogs); }
    // The editor's plain file panels, shared with its other open panels; none until set.
    std::shared_ptr<FileDialogs> fileDialogs() const { return m_fileDialogs; }
    // The window the dialogs belong to; none by default.
    void setDialogParent(std::function<QWidget*()> parent) { m_dialogParent = std::move(parent); }
    // How the probe and the detach read a file; the media layer by default.
    void setProbeLoader(MediaImportProbe::Loader loader) { m_probeLoader = std::move(loader); }

    // Tasks started here that have not ended yet, superseded ones included.
    int activeRuns() const { return m_activeRuns; }

private:
    struct FootageRun;
    struct GraphicRun;
    struct AudioRun;
    static QCoro::Task<> runGraphic(QPointer<VideoEditorImport> self, GraphicRun run, std::stop_token stop);
    static QCoro::Task<> runAudio(QPointer<VideoEditorImport> self, AudioRun run, std::stop_token stop);
    static QCoro::Task<> runFootage(QPointer<VideoEditorImport> self, FootageRun run, std::stop_token stop);
    static QCoro::Task<> runDetach(QPointer<VideoEditorImport> self, QUuid clipID, QUuid token,
                                   std::stop_token stop);
    // Starts a run: a new importID and stop switch in the host.
    std::stop_token beginRun(const QUuid& id);
    // Sets the phase while `run` is the current run.
    void showPhase(const QUuid& run, const QString& phase);
    // A progress callback that shows each text (after `prefix`) on the GUI thread while `run` is current.
    std::function<void(const QString&)> phaseReporter(const QUuid& run, const QString& prefix);
    // The storage choice for this project; none when cancelled or when there are no dialogs.
    std::optional<MediaImportPreferences> askStorage();
    // The end of a run: the copy in flight taken back, the failure shown and the busy state
    // cleared while the run is current.
    static QCoro::Task<> finishRun(QPointer<VideoEditorImport> self, QUuid run, std::optional<MediaImportReceipt> inFlight,
                                   std::optional<QString> failure);
    // Opens the plain relink panel; none when cancelled.
    std::optional<QUrl> chooseRelinkFile(const QString& name, bool video);
    QWidget* dialogParent() const;

    VideoEditorImportHost& m_host;
    std::shared_ptr<MediaImportDialogs> m_dialogs;
    std::shared_ptr<FileDialogs> m_fileDialogs;
    std::function<QWidget*()> m_dialogParent;
    MediaImportProbe::Loader m_probeLoader = MediaImportProbe::mediaLoader();
    int m_activeRuns = 0;
};
