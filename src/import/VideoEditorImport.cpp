/*
 * Runs footage imports and audio detaching as coroutines that edit the host's design once their
 * slow work is done. The entry points ask their questions, mark the host as importing and register
 * a fresh run id with a stop token; the coroutine then carries its own copies of the inputs. After
 * a wait, the importer may be gone or another run may have taken over, so the code tests the
 * QPointer and compares the run id with the host's before it writes. The host's current id
 * therefore decides which run may change the design, the messages and the importing flag.
 */
#include "import/VideoEditorImport.h"

#include "import/MediaImportDialogs.h"
#include "import/MediaImportError.h"
#include "import/MediaImportReceipt.h"
#include "import/MediaImportStorage.h"
#include "import/MediaImportStorageChoice.h"
#include "import/VideoEditorImportHost.h"

#include "audio/EmbeddedAudio.h"
#include "red/NativeREDMedia.h"
#include "red/REDDecoder.h"
#include "red/VTREDSource.h"
#include "timeline/VideoTimelineAppend.h"

#include "model/VideoClip.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineTrack.h"

#include "platform/media/MediaAsset.h"

#include "base/BackgroundWork.h"
#include "base/Cancellation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

namespace {

const QString separator = QStringLiteral(" \u00b7 ");

QString folderOf(const QUrl& file)
{
    return QFileInfo(file.toLocalFile()).absolutePath();
}

bool isREDLocation(const QUrl& location)
{
    // The suffix is compared in lower case, so A001.R3D and a001.r3d both count.
    return QFileInfo(location.path()).suffix().toLower() == QStringLiteral("r3d");
}

} // namespace

// What a footage run captures when its files are known.
struct VideoEditorImport::FootageRun {
    QUuid id;
    QList<QUrl> files;
    MediaImportPreferences preferences;
    bool asOverlay = false;
    // Read once when the run starts, as is the overlay scope, so moving the playhead during a long
    // copy does not shift where the overlays land.
    double playhead = 0;
    std::optional<QSet<VideoDestination>> overlayScope;
};

VideoEditorImport::VideoEditorImport(VideoEditorImportHost& host, QObject* parent) : QObject(parent), m_host(host) {}

VideoEditorImport::~VideoEditorImport() = default;

QWidget* VideoEditorImport::dialogParent() const
{
    // Without a dialogParent callback the dialogs get a null parent.
    return m_dialogParent ? m_dialogParent() : nullptr;
}

// Makes the given id the current one, which turns any earlier run into a stale one. The host
// receives a stop_source sharing its state with the returned token, so a stop requested through
// the host reaches the coroutine.
std::stop_token VideoEditorImport::beginRun(const QUuid& id)
{
    m_host.setImportID(id);
    std::stop_source stop;
    m_host.setImportTask(stop);
    return stop.get_token();
}

// Drops phases from a run that is no longer current, so a late progress report cannot overwrite
// the text of a newer run.
void VideoEditorImport::showPhase(const QUuid& run, const QString& phase)
{
    if (m_host.importID() == run)
        m_host.setImportPhase(phase);
}

// Asks for storage first and files second, because the file panel shows the storage summary.
// Supplied URLs skip the file panel but not the storage question. Nothing is marked as importing
// until both answers are in, so a cancel only has to restore the preview refresh.
void VideoEditorImport::importFootage(bool fromAirDrop, bool asOverlay, const std::optional<QList<QUrl>>& suppliedURLs)
{
    m_host.cancelScheduledRefresh();
    m_host.pause(true);

    // cleanPath drops a trailing slash, which would otherwise leave fileName() empty: "/x/p1/"
    // becomes "/x/p1" and gives "p1".
    const QString projectID = QFileInfo(QDir::cleanPath(m_host.outputDirectory())).fileName();
    const std::optional<MediaImportPreferences> preferences =
        m_dialogs ? MediaImportPanel::storageChoice(projectID, m_host.projectName(), dialogParent(), *m_dialogs)
                  : std::nullopt;
    if (!preferences) {
        // The pending refresh was cancelled on entry, so leaving early has to schedule one again.
        m_host.schedulePreviewRefresh();
        return;
    }
    QList<QUrl> files;
    if (suppliedURLs) {
        files = *suppliedURLs;
    } else {
        MediaImportPanelRequest request;
        request.title = asOverlay ? QStringLiteral("Import video overlay") : QStringLiteral("Import footage");
        request.types = {MediaContentType::movie};
        request.multiple = true;
        request.fromAirDrop = fromAirDrop;
        request.storageSummary = preferences->summary();
        request.extraExtensions = {QStringLiteral("r3d")};
        files = MediaImportPanel::choose(request, dialogParent(), *m_dialogs);
    }
    if (files.isEmpty()) {
        m_host.schedulePreviewRefresh();
        return;
    }

    FootageRun run;
    run.id = QUuid::createUuid();
    run.files = files;
    run.preferences = *preferences;
    run.asOverlay = asOverlay;
    m_host.setImporting(true);
    m_host.setMessage(std::nullopt);
    m_host.setNotice(std::nullopt);
    m_host.setImportPhase(QStringLiteral("Preparing import\u2026"));
    const std::stop_token stop = beginRun(run.id);
    run.playhead = m_host.position();
    run.overlayScope = m_host.design().newOverlayScope(m_host.editedProfileID());
    // The returned task is not kept: a QCoro task starts at once and runs on by itself, reporting
    // through the host.
    runFootage(QPointer<VideoEditorImport>(this), std::move(run), stop);
}

// Imports the files one after another, adding each clip to the design before the next file starts.
// If the second of three files fails, the first clip stays and the third is not tried. The
// parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> VideoEditorImport::runFootage(QPointer<VideoEditorImport> self, FootageRun run, std::stop_token stop)
{
    ++self->m_activeRuns;
    // Stops the run with a cancellation when it was stopped or its importer has gone.
    const auto checkStop = [&] {
        if (!self)
            throw CancellationError();
        Cancellation::check(stop);
    };

    // Holds the receipt of a staged file that no clip in the design uses yet. It is set after
    // staging and reset after the design is written, so whatever it still holds after the try
    // block is an unused copy to discard.
    std::optional<MediaImportReceipt> inFlight;
    QSet<QString> handledRED;
    std::optional<QString> failure;
    try {
        const qsizetype count = run.files.size();
        for (qsizetype k = 0; k < count; ++k) {
            checkStop();
            const QUrl location = run.files.at(k);
            const QString label =
                QStringLiteral("%1/%2").arg(k + 1).arg(count) + separator + QFileInfo(location.path()).fileName();
            if (isREDLocation(location)) {
                // Segments of one RED clip share the same first segment, which serves as the key.
                // Choosing two segments of a clip imports it once, while the label still counts
                // both files.
                const QString first = REDDecoder::sourceSegments(location).constFirst().toLocalFile();
                if (handledRED.contains(first))
                    continue;
                handledRED.insert(first);
            }
            self->showPhase(run.id, label + separator + QStringLiteral("Preparing\u2026"));

            // Each copy report hops to the GUI thread and counts only while the run is current.
            const auto progress = [self, runID = run.id, prefix = label + separator](const QString& text) {
                // The callback runs on the copying thread, so it only queues the text; the
                // importer is tested and used later, on the application object's thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, runID, phase = prefix + text] {
                        if (self)
                            self->showPhase(runID, phase);
                    },
                    Qt::QueuedConnection);
            };
            // Each awaited task is held first: temporaries inside a co_await expression are not safe
            // with this compiler.
            QCoro::Task<MediaImportReceipt> staging = MediaImportStorage::stage(location, run.preferences, progress, stop);
            inFlight = co_await std::move(staging);
            checkStop();
            const QUrl staged = inFlight->url;

            VideoMediaReference reference(staged);
            self->showPhase(run.id, label + separator + QStringLiteral("Reading video and audio\u2026"));
            reference.managedCopyFolder = inFlight->managedFolderPath();
            MediaImportInfo info;
            QList<EmbeddedAudioTrack> tracks;
            // A RED clip is described by one track entry, index 0 with the decoder's channel
            // count, while other media have their embedded tracks listed on a worker.
            if (reference.isRED()) {
                QCoro::Task<MediaImportInfo> inspecting = NativeREDMedia::inspect(staged, stop);
                info = co_await std::move(inspecting);
                checkStop();
                QCoro::Task<std::shared_ptr<NativeREDSource>> opening = NativeREDMedia::source(staged, stop);
                const std::shared_ptr<NativeREDSource> source = co_await std::move(opening);
                if (source->hasAudio())
                    tracks = {EmbeddedAudioTrack{0, int(source->decoder().audioChannels())}};
            } else {
                QCoro::Task<MediaImportInfo> probing = MediaImportProbe::inspect(staged, true, 30, stop, self->m_probeLoader);
                info = co_await std::move(probing);
                checkStop();
                QCoro::Task<QList<EmbeddedAudioTrack>> listing =
                    BackgroundWork::run<QList<EmbeddedAudioTrack>>([staged] { return EmbeddedAudio::inspect(staged); });
                tracks = co_await std::move(listing);
            }
            reference.audioTracks = tracks;
            checkStop();
            VideoEditorImportHost& host = self->m_host;
            // No wait follows between this test and setDesign. The design is also read afresh
            // below, so edits made while the file was being staged and probed are kept.
            if (host.importID() != run.id || !host.editorActive())
                throw CancellationError();

            VideoClip clip(reference, info.duration);
            clip.hasSourceAudio = info.hasAudio;
            VideoDesign design = host.design();
            if (run.asOverlay) {
                // Each overlay file gets its own new track at the same position: two files with
                // the playhead at 4.0 give two tracks, both with a clip starting at 4.0.
                const VideoTimelineTrack track(QUuid::createUuid(), QStringLiteral("Overlay") + separator + reference.name(),
                                               VideoTrackKind::video);
                design.tracks.append(track);
                clip.trackID = track.id;
                clip.position = run.playhead;
                clip.destinationScope = run.overlayScope;
                clip.sourceAudioEnabled = false;
                design.clips.append(clip);
            } else {
                // The target is the selected track if it is a video track, else the track of the
                // selected video clip. With neither, appendClip receives an empty target.
                std::optional<QUuid> target;
                if (const std::optional<QUuid> trackID = host.selectedTrackID()) {
                    for (const VideoTimelineTrack& track : design.tracks)
                        if (track.id == *trackID && track.kind == VideoTrackKind::video)
                            target = track.id;
                }
                const std::optional<VideoTimelineSelection> selected = host.selection();
                if (!target && selected && selected->kind == VideoTimelineSelection::Kind::video) {
                    for (const VideoClip& existing : design.clips)
                        if (existing.id == selected->id)
                            target = existing.trackID;
                }
                VideoTimelineEditing::appendClip(clip, target, design);
                if (info.hasAudio)
                    VideoTimelineEditing::separateAudio(clip.id, true, false, design);
            }
            host.setDesign(design);
            host.setSelection(VideoTimelineSelection::video(clip.id));
            // The design now refers to the staged file, so a later failure must not discard it.
            inFlight.reset();
        }
        if (self && self->m_host.importID() == run.id) {
            const QString opening = run.asOverlay ? QStringLiteral("Overlay added at the playhead. Adjust clip opacity "
                                                                   "and track blend in the inspector. Overlay audio "
                                                                   "starts off. ")
                                                  : QStringLiteral("Import complete. ");
            self->m_host.setNotice(opening + run.preferences.summary());
        }
    } catch (const CancellationError&) {
        // Nothing to say: the cancel, the newer run or the closed editor speaks for itself.
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }

    // Stays true when there is nothing to discard, so the extra sentence about a leftover copy
    // appears only after a discard that reported failure.
    bool removed = true;
    // Cleanup stands after the handlers because C++ does not allow co_await inside a catch block.
    // It also comes before the test of self, so the copy is discarded even when the importer has
    // gone.
    if (inFlight) {
        QCoro::Task<bool> discarding = inFlight->discard();
        removed = co_await std::move(discarding);
    }
    if (!self)
        co_return;
    VideoEditorImportHost& host = self->m_host;
    // A run that has been replaced leaves the message, importing flag and task alone, since they
    // now belong to the newer run; it still lowers the importer's own count below.
    if (host.importID() == run.id) {
        if (failure) {
            QString text = *failure;
            if (!removed)
                text += QStringLiteral(" The unused copy could not be removed from ") + folderOf(inFlight->url) +
                        QStringLiteral(".");
            host.setMessage(text);
        }
        host.setImporting(false);
        host.setImportTask(std::nullopt);
    }
    --self->m_activeRuns;
}

// An unknown clip id returns before any host state changes. Otherwise the detach takes over the
// import id, so it displaces a running import in the same way as a new import would.
void VideoEditorImport::detachAudio(const QUuid& clipID)
{
    const QList<VideoClip>& clips = m_host.design().clips;
    if (std::none_of(clips.begin(), clips.end(), [&](const VideoClip& clip) { return clip.id == clipID; }))
        return;
    m_host.cancelScheduledRefresh();
    m_host.setImporting(true);
    m_host.setMessage(std::nullopt);
    const QUuid token = QUuid::createUuid();
    const std::stop_token stop = beginRun(token);
    runDetach(QPointer<VideoEditorImport>(this), clipID, token, stop);
}

QCoro::Task<> VideoEditorImport::runDetach(QPointer<VideoEditorImport> self, QUuid clipID, QUuid token,
                                           std::stop_token stop)
{
    ++self->m_activeRuns;
    // The clip is copied out of the design, so its source stays valid while the design changes
    // during the waits.
    VideoClip clip;
    for (const VideoClip& candidate : self->m_host.design().clips)
        if (candidate.id == clipID)
            clip = candidate;

    std::optional<QString> failure;
    try {
        QUrl file = clip.source.resolve();
        // For RED media the sound is first extracted to a file, and that file is the one probed
        // for audio tracks.
        if (clip.source.isRED()) {
            QCoro::Task<QUrl> extracting = NativeREDMedia::audioURL(file, self->m_host.outputDirectory(), stop);
            file = co_await std::move(extracting);
            if (!self)
                co_return;
        }
        const QString path = file.toLocalFile();
        // The worker gets its own copies of the path and the loader, so it does not touch the
        // importer, which may be destroyed meanwhile.
        QCoro::Task<qsizetype> probing = BackgroundWork::run<qsizetype>([path, loader = self->m_probeLoader] {
            const std::atomic<bool> never{false};
            return loader(path, never).audioTracks().size();
        });
        const qsizetype audioTracks = co_await std::move(probing);
        if (audioTracks == 0)
            throw MediaImportError(QStringLiteral("This clip has no audio to detach."));
        // The probe's own flag is never set, so a stop requested during probing takes effect here,
        // before the design is touched.
        Cancellation::check(stop);
        if (!self)
            co_return;
        // The token test and the write follow each other without a wait.
        VideoEditorImportHost& host = self->m_host;
        if (host.importID() == token) {
            // Works on the design as it is now, not as it was when the detach began; the selection
            // moves only if separateAudio returns an audio id.
            VideoDesign design = host.design();
            const std::optional<QUuid> audioID = VideoTimelineEditing::separateAudio(clipID, true, true, design);
            host.setDesign(design);
            if (audioID)
                host.setSelection(VideoTimelineSelection::audio(*audioID));
        }
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (!self)
        co_return;
    VideoEditorImportHost& host = self->m_host;
    // Failure text and the reset apply only while this token is current, so a replaced detach ends
    // silently.
    if (host.importID() == token) {
        if (failure)
            host.setMessage(*failure);
        host.setImporting(false);
        host.setImportTask(std::nullopt);
    }
    --self->m_activeRuns;
}
