#pragma once

#include "import/MediaImportPreferences.h"
#include "import/MediaImportProbe.h"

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

    // The storage alert and file panel (the views give the desktop's); until they are set, an
    // import asks nothing and imports nothing.
    void setDialogs(std::shared_ptr<MediaImportDialogs> dialogs) { m_dialogs = std::move(dialogs); }
    // The window the dialogs belong to; none by default.
    void setDialogParent(std::function<QWidget*()> parent) { m_dialogParent = std::move(parent); }
    // How the probe and the detach read a file; the media layer by default.
    void setProbeLoader(MediaImportProbe::Loader loader) { m_probeLoader = std::move(loader); }

    // Tasks started here that have not ended yet, superseded ones included.
    int activeRuns() const { return m_activeRuns; }

private:
    struct FootageRun;
    static QCoro::Task<> runFootage(QPointer<VideoEditorImport> self, FootageRun run, std::stop_token stop);
    static QCoro::Task<> runDetach(QPointer<VideoEditorImport> self, QUuid clipID, QUuid token,
                                   std::stop_token stop);
    // Starts a run: a new importID and stop switch in the host.
    std::stop_token beginRun(const QUuid& id);
    // Sets the phase while `run` is the current run.
    void showPhase(const QUuid& run, const QString& phase);
    QWidget* dialogParent() const;

    VideoEditorImportHost& m_host;
    std::shared_ptr<MediaImportDialogs> m_dialogs;
    std::function<QWidget*()> m_dialogParent;
    MediaImportProbe::Loader m_probeLoader = MediaImportProbe::mediaLoader();
    int m_activeRuns = 0;
};
