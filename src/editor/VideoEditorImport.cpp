/*
 * Imports movies, RED clips, images and sound into the editor's design, detaches a clip's sound
 * and relinks clips to other files. An import asks its questions synchronously, fills a run
 * struct, registers the run's ID and stop switch with the host and starts a coroutine. The
 * coroutine stages the file if it is to be stored, checks it, tests that its ID is still the
 * host's importID, then edits a copy of the design and hands it back. Import coroutines end in
 * finishRun, which takes back an unused copy and clears the busy state. Relinking starts no run.
 */
#include "editor/VideoEditorImport.h"

#include "import/MediaImportDialogs.h"
#include "import/MediaImportError.h"
#include "graphics/MediaImportPicture.h"
#include "import/MediaImportReceipt.h"
#include "import/MediaImportStorage.h"
#include "import/MediaImportStorageChoice.h"
#include "editor/VideoEditorImportHost.h"


#include "audio/EmbeddedAudio.h"
#include "red/NativeREDMedia.h"
#include "red/NativeREDSource.h"
#include "red/REDDecoder.h"
#include "red/VTREDSource.h"
#include "timeline/VideoTimelineAppend.h"
#include "timeline/VideoTimelineEditing.h"

#include "model/VideoAudioClip.h"
#include "model/VideoClip.h"
#include "model/VideoEditorError.h"
#include "model/VideoGraphic.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineTrack.h"

#include "platform/media/MediaAsset.h"

#include "base/BackgroundWork.h"
#include "base/Cancellation.h"
#include "base/FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>

#include <algorithm>

namespace {

const QString separator = QStringLiteral(" \u00b7 ");

// The folder without the file name: /a/b/c.mov gives /a/b. finishRun names it when an unused copy
// could not be removed.
QString folderOf(const QUrl& file)
{
    return QFileInfo(file.toLocalFile()).absolutePath();
}

QString fileNameOf(const QUrl& location)
{
    // Reads the URL's path, not toLocalFile(), which is empty for a URL that is not a file, so a
    // name comes back for other schemes too.
    return QFileInfo(location.path()).fileName();
}

bool isREDLocation(const QUrl& location)
{
    // Goes by the last extension alone, in either letter case, and does not open the file:
    // A001.R3D and a001.r3d match, clip.r3d.mov does not.
    return QFileInfo(location.path()).suffix().toLower() == QStringLiteral("r3d");
}

// Said after the run's opening for a RED clip whose camera audio cannot be played.
QString withoutCameraAudioNote(const QString& name)
{
    // The English locale groups digits whatever the system language, so a rate of 48000 would read
    // 48,000 inside this English sentence. The text ends in a space because runFootage joins
    // further notes and the storage summary straight onto it.
    const QLocale english(QLocale::English);
    return QStringLiteral("\u201c%1\u201d was imported without its camera audio: RED camera audio of 1 to %2 channels "
                          "at up to %3 Hz is supported. ")
        .arg(name)
        .arg(NativeREDSource::maximumAudioChannels)
        .arg(english.toString(NativeREDSource::maximumAudioRate));
}

} // namespace

// What a footage run captures when its files are known.
struct VideoEditorImport::FootageRun {
    // Compared with the host's importID after waits; once they differ, the run adds nothing more.
    QUuid id;
    QList<QUrl> files;
    MediaImportPreferences preferences;
    bool asOverlay = false;
    // Read once at the start, so overlays imported together begin at the same time even if the
    // playhead moves while files are staged.
    double playhead = 0;
    // Read together with the playhead and given to each overlay clip of the run, so a switch of
    // the edited profile during staging does not change where they belong.
    std::optional<QSet<VideoDestination>> overlayScope;
};

VideoEditorImport::VideoEditorImport(VideoEditorImportHost& host, QObject* parent) : QObject(parent), m_host(host) {}

// Stops no run. A running coroutine holds a QPointer to this object, finds it null after its next
// wait and ends from there, still taking back a copy in flight.
VideoEditorImport::~VideoEditorImport() = default;

QWidget* VideoEditorImport::dialogParent() const
{
    return m_dialogParent ? m_dialogParent() : nullptr;
}

// Makes `id` the current run, which turns a run started earlier into a superseded one. The stop
// source given to the host and the returned token share one stop state, so a stop requested
// through the host's copy reaches the coroutine.
std::stop_token VideoEditorImport::beginRun(const QUuid& id)
{
    m_host.setImportID(id);
    std::stop_source stop;
    m_host.setImportTask(stop);
    return stop.get_token();
}

void VideoEditorImport::showPhase(const QUuid& run, const QString& phase)
{
    // A report may arrive after a newer run has begun; without this test it would overwrite that
    // run's phase text.
    if (m_host.importID() == run)
        m_host.setImportPhase(phase);
}

std::function<void(const QString&)> VideoEditorImport::phaseReporter(const QUuid& run, const QString& prefix)
{
    // Each report hops to the GUI thread and counts only while the run is current.
    return [self = QPointer<VideoEditorImport>(this), run, prefix](const QString& text) {
        // Posted to the application object and not to the importer, which may be gone when the
        // call is delivered; `self` is tested there. With the prefix "2/3 · A.mov · " a report
        // "Copying" would show as "2/3 · A.mov · Copying".
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, phase = prefix + text] {
                if (self)
                    self->showPhase(run, phase);
            },
            Qt::QueuedConnection);
    };
}

std::optional<MediaImportPreferences> VideoEditorImport::askStorage()
{
    // The project ID is the last folder of the output directory. cleanPath drops a trailing slash
    // first, since fileName() would be empty with it: /projects/ab12/ gives ab12.
    const QString projectID = QFileInfo(QDir::cleanPath(m_host.outputDirectory())).fileName();
    // Without dialogs the answer is empty and callers stop there, which is why they can
    // dereference m_dialogs for the file panel later on.
    return m_dialogs ? MediaImportPanel::storageChoice(projectID, m_host.projectName(), dialogParent(), *m_dialogs)
                     : std::nullopt;
}

// Static, with its arguments held by value in the coroutine, so it can finish the clean-up after
// the importer has gone. An empty `failure` means success or cancellation, and neither shows a
// message.
QCoro::Task<> VideoEditorImport::finishRun(QPointer<VideoEditorImport> self, QUuid run,
                                           std::optional<MediaImportReceipt> inFlight, std::optional<QString> failure)
{
    // Stays true when nothing was in flight, so the sentence about a copy left behind appears only
    // after a discard that reported failure.
    bool removed = true;
    if (inFlight) {
        // Comes before the test of `self`: the unused copy is taken back even when the editor has
        // closed or a newer run has started.
        QCoro::Task<bool> discarding = inFlight->discard();
        removed = co_await std::move(discarding);
    }
    if (!self)
        co_return;
    VideoEditorImportHost& host = self->m_host;
    // If run B replaced run A, importID is B when A ends. A then leaves the message, the busy flag
    // and the stop switch alone, because they belong to B.
    if (host.importID() == run) {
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
}

void VideoEditorImport::importFootage(bool fromAirDrop, bool asOverlay, const std::optional<QList<QUrl>>& suppliedURLs)
{
    // Puts off a pending preview refresh while dialogs are open. Each exit below that starts no
    // run has to schedule it again, or the preview would stay as it was.
    m_host.cancelScheduledRefresh();
    m_host.pause(true);

    const std::optional<MediaImportPreferences> preferences = askStorage();
    if (!preferences) {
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
    // Covers a dismissed panel and also an empty supplied list.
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
    // Set on the host directly: showPhase would drop it, since the new ID does not become current
    // until beginRun.
    m_host.setImportPhase(QStringLiteral("Preparing import\u2026"));
    const std::stop_token stop = beginRun(run.id);
    run.playhead = m_host.position();
    run.overlayScope = m_host.design().newOverlayScope(m_host.editedProfileID());
    // The returned task is dropped on purpose: a QCoro task starts at once, runs to its first wait
    // inside this call and carries on to its end without its handle.
    runFootage(QPointer<VideoEditorImport>(this), std::move(run), stop);
}

QCoro::Task<> VideoEditorImport::runFootage(QPointer<VideoEditorImport> self, FootageRun run, std::stop_token stop)
{
    // Runs before the first wait, while the importer is certain to exist. The matching decrement
    // at the end is skipped if the importer has gone, as the counter went with it.
    ++self->m_activeRuns;
    // Stops the run with a cancellation when it was stopped or its importer has gone.
    const auto checkStop = [&] {
        if (!self)
            throw CancellationError();
        Cancellation::check(stop);
    };

    // The receipt of a copy that no clip refers to yet. It is set when staging ends and cleared
    // once the design holds the clip, so a throw in between leaves it for finishRun to discard.
    // Clips added earlier in the run stay in the design.
    std::optional<MediaImportReceipt> inFlight;
    // First segments of the RED clips already taken in this run, as local paths.
    QSet<QString> handledRED;
    QString notes;
    std::optional<QString> failure;
    try {
        const qsizetype count = run.files.size();
        for (qsizetype k = 0; k < count; ++k) {
            checkStop();
            const QUrl location = run.files.at(k);
            // Counts positions in the chosen list, including RED segments that get skipped: if the
            // second of three files is skipped, the phases go from 1/3 to 3/3.
            const QString label =
                QStringLiteral("%1/%2").arg(k + 1).arg(count) + separator + QFileInfo(location.path()).fileName();
            if (isREDLocation(location)) {
                // A RED clip can span several files. Picked files whose segment lists start with
                // the same file are one clip, so the first of them is imported and the others are
                // passed over; otherwise the clip would be added once per picked segment.
                const QString first = REDDecoder::sourceSegments(location).constFirst().toLocalFile();
                if (handledRED.contains(first))
                    continue;
                handledRED.insert(first);
            }
            self->showPhase(run.id, label + separator + QStringLiteral("Preparing\u2026"));
            const auto progress = self->phaseReporter(run.id, label + separator);
            // Each awaited task is held first: temporaries inside a co_await expression are not safe
            // with this compiler.
            QCoro::Task<MediaImportReceipt> staging = MediaImportStorage::stage(location, run.preferences, progress, stop);
            inFlight = co_await std::move(staging);
            // The receipt is already in inFlight, so a stop noticed here still gets the new copy
            // removed.
            checkStop();
            const QUrl staged = inFlight->url;

            VideoMediaReference reference(staged);
            self->showPhase(run.id, label + separator + QStringLiteral("Reading video and audio\u2026"));
            reference.managedCopyFolder = inFlight->managedFolderPath();
            MediaImportInfo info;
            QList<EmbeddedAudioTrack> tracks;
            // Camera audio the extraction would refuse is left out: the picture comes alone.
            bool withoutCameraAudio = false;
            if (reference.isRED()) {
                QCoro::Task<MediaImportInfo> inspecting = NativeREDMedia::inspect(staged, stop);
                info = co_await std::move(inspecting);
                checkStop();
                QCoro::Task<std::shared_ptr<NativeREDSource>> opening = NativeREDMedia::source(staged, stop);
                const std::shared_ptr<NativeREDSource> source = co_await std::move(opening);
                // True for sound that is present but unsupported. A silent clip gives false and
                // takes the ordinary path, so no note is written for it.
                withoutCameraAudio = source->hasAudio() && !source->hasSupportedAudio();
                // Clearing hasAudio here is what later marks the clip as silent and keeps
                // separateAudio from being called; the track list stays empty.
                if (withoutCameraAudio)
                    info.hasAudio = false;
                else
                    tracks = source->audioTracks();
            } else {
                QCoro::Task<MediaImportInfo> probing = MediaImportProbe::inspect(staged, true, 30, stop, self->m_probeLoader);
                info = co_await std::move(probing);
                checkStop();
                // Listing the tracks reads the file, so it goes to a background thread. The lambda
                // copies the URL and touches nothing of the importer, which may vanish meanwhile.
                QCoro::Task<QList<EmbeddedAudioTrack>> listing =
                    BackgroundWork::run<QList<EmbeddedAudioTrack>>([staged] { return EmbeddedAudio::inspect(staged); });
                tracks = co_await std::move(listing);
            }
            reference.audioTracks = tracks;
            checkStop();
            VideoEditorImportHost& host = self->m_host;
            // The last test before the design is changed. No wait follows it within this file's
            // turn, so the run cannot be superseded between the test and setDesign by work queued
            // on the GUI thread.
            if (host.importID() != run.id || !host.editorActive())
                throw CancellationError();

            VideoClip clip(reference, info.duration);
            clip.hasSourceAudio = info.hasAudio;
            if (withoutCameraAudio)
                clip.sourceAudioEnabled = false;
            // Copied anew for each file, so edits made while this one was being staged are kept.
            // Holding one copy across the waits would undo them.
            VideoDesign design = host.design();
            if (run.asOverlay) {
                // Each overlay gets a track of its own; as they share a start time, they lie over
                // one another instead of following in sequence.
                const VideoTimelineTrack track(QUuid::createUuid(), QStringLiteral("Overlay") + separator + reference.name(),
                                               VideoTrackKind::video);
                design.tracks.append(track);
                clip.trackID = track.id;
                clip.position = run.playhead;
                clip.destinationScope = run.overlayScope;
                // Overlays start muted, while hasSourceAudio still records whether the file has
                // sound.
                clip.sourceAudioEnabled = false;
                design.clips.append(clip);
            } else {
                // The target is the selected track if it is a video track, otherwise the track of
                // the selected video clip. With neither it stays empty and appendClip gets no
                // preference. A selected audio track therefore does not count.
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
            // The design now refers to the copy. Letting go of the receipt keeps finishRun from
            // deleting a file in use if a later file of this run fails.
            inFlight.reset();
            if (withoutCameraAudio)
                notes += withoutCameraAudioNote(reference.name());
        }
        // A run superseded after its last clip must not put its notice over the newer run's.
        if (self && self->m_host.importID() == run.id) {
            const QString opening = run.asOverlay ? QStringLiteral("Overlay added at the playhead. Adjust clip opacity "
                                                                   "and track blend in the inspector. Overlay audio "
                                                                   "starts off. ")
                                                  : QStringLiteral("Import complete. ");
            // The pieces end in spaces so that they join into sentences: the opening, a note for
            // each RED clip left without camera audio, then the storage summary.
            self->m_host.setNotice(opening + notes + run.preferences.summary());
        }
    } catch (const CancellationError&) {
        // Nothing to say: the cancel, the newer run or the closed editor speaks for itself.
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }

    // Awaited here and not in the handlers above, because C++ does not allow co_await inside a
    // catch block. That is why the handlers just store the failure text.
    QCoro::Task<> finishing = finishRun(self, run.id, std::move(inFlight), failure);
    co_await std::move(finishing);
    if (self)
        --self->m_activeRuns;
}

void VideoEditorImport::detachAudio(const QUuid& clipID)
{
    // Tested before the host is touched, so an unknown clip leaves the running import, the message
    // and the pending refresh as they are.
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
    // A copy, since the design may change during the waits. The coroutine starts inside
    // detachAudio with no wait after its check, so the clip is still there to be found.
    VideoClip clip;
    for (const VideoClip& candidate : self->m_host.design().clips)
        if (candidate.id == clipID)
            clip = candidate;

    std::optional<QString> failure;
    try {
        QUrl file = clip.source.resolve();
        if (clip.source.isRED()) {
            // Gives a file holding the camera audio, which is then probed like the file of an
            // ordinary clip. The path serves this test alone; the audio clip is made by
            // separateAudio from the design.
            QCoro::Task<QUrl> extracting = NativeREDMedia::audioURL(file, self->m_host.outputDirectory(), stop);
            file = co_await std::move(extracting);
            if (!self)
                co_return;
        }
        const QString path = file.toLocalFile();
        // Path and loader are copied for the background thread. The loader gets a flag that stays
        // false, so a stop during the read takes effect at the check after the wait.
        QCoro::Task<qsizetype> probing = BackgroundWork::run<qsizetype>([path, loader = self->m_probeLoader] {
            const std::atomic<bool> never{false};
            return loader(path, never).audioTracks().size();
        });
        const qsizetype audioTracks = co_await std::move(probing);
        if (audioTracks == 0)
            throw MediaImportError(QStringLiteral("This clip has no audio to detach."));
        Cancellation::check(stop);
        if (!self)
            co_return;
        // The token test and the write follow each other without a wait.
        VideoEditorImportHost& host = self->m_host;
        if (host.importID() == token) {
            VideoDesign design = host.design();
            // Works on the current design, not on the clip copied at the start. If no audio clip
            // comes back, the selection is left as it was.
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
    // Ends the run by finishRun's rule, with the busy state cleared for the current run alone, but
    // a detach stages no copy and so has none to take back.
    VideoEditorImportHost& host = self->m_host;
    if (host.importID() == token) {
        if (failure)
            host.setMessage(*failure);
        host.setImporting(false);
        host.setImportTask(std::nullopt);
    }
    --self->m_activeRuns;
}

// ---- graphics ----

struct VideoEditorImport::GraphicRun {
    QUuid id;
    QUrl location;
    MediaImportPreferences preferences;
    // The graphic that receives the new picture; empty when a new graphic is to be added.
    std::optional<QUuid> replacing;
};

void VideoEditorImport::importGraphic(const std::optional<QUuid>& replacing, const std::optional<QUrl>& suppliedURL)
{
    m_host.cancelScheduledRefresh();
    m_host.pause(true);
    const std::optional<MediaImportPreferences> preferences = askStorage();
    if (!preferences) {
        m_host.schedulePreviewRefresh();
        return;
    }
    // A supplied file skips the panel but not the storage question above, which comes first in
    // both cases.
    std::optional<QUrl> location = suppliedURL;
    if (!location) {
        MediaImportPanelRequest request;
        request.title = QStringLiteral("Choose image, meme, GIF or logo");
        request.types = {MediaContentType::png, MediaContentType::jpeg, MediaContentType::tiff, MediaContentType::heic,
                         MediaContentType::gif};
        request.storageSummary = preferences->summary();
        const QList<QUrl> files = MediaImportPanel::choose(request, dialogParent(), *m_dialogs);
        if (!files.isEmpty())
            location = files.constFirst();
    }
    if (!location) {
        m_host.schedulePreviewRefresh();
        return;
    }
    GraphicRun run{QUuid::createUuid(), *location, *preferences, replacing};
    m_host.setImporting(true);
    m_host.setMessage(std::nullopt);
    m_host.setNotice(std::nullopt);
    m_host.setImportPhase(QStringLiteral("Reading ") + fileNameOf(run.location) + QStringLiteral("\u2026"));
    // From here the host's importID is this run's, so progress sent through phaseReporter is
    // shown.
    const std::stop_token stop = beginRun(run.id);
    runGraphic(QPointer<VideoEditorImport>(this), std::move(run), stop);
}

QCoro::Task<> VideoEditorImport::runGraphic(QPointer<VideoEditorImport> self, GraphicRun run, std::stop_token stop)
{
    ++self->m_activeRuns;
    std::optional<MediaImportReceipt> inFlight;
    std::optional<QString> failure;
    try {
        // The picture is checked off the GUI thread before anything is copied.
        QCoro::Task<bool> checking = MediaImportPicture::readable(run.location, stop);
        const bool readable = co_await std::move(checking);
        if (!self)
            throw CancellationError();
        Cancellation::check(stop);
        // Thrown before staging, so inFlight is empty and finishRun has the message to show but no
        // copy to remove.
        if (!readable)
            throw VideoEditorError(QStringLiteral("Choose a readable image."));
        QCoro::Task<MediaImportReceipt> staging =
            MediaImportStorage::stage(run.location, run.preferences, self->phaseReporter(run.id, {}), stop);
        inFlight = co_await std::move(staging);
        if (!self)
            throw CancellationError();
        Cancellation::check(stop);
        VideoEditorImportHost& host = self->m_host;
        if (host.importID() != run.id || !host.editorActive())
            throw CancellationError();
        VideoMediaReference reference(inFlight->url);
        reference.managedCopyFolder = inFlight->managedFolderPath();
        // A new graphic is left to the host, which places it; a replacement changes the source of
        // an existing graphic in a copy of the design.
        if (!run.replacing) {
            host.addGraphic(VideoGraphicKind::image, reference);
        } else {
            VideoDesign design = host.design();
            const QList<VideoGraphic>& graphics = design.graphics;
            if (std::none_of(graphics.begin(), graphics.end(),
                             [&](const VideoGraphic& graphic) { return graphic.id == *run.replacing; }))
                throw CancellationError(); // deleted while the file was staged
            // The new source is set for the edited profile, read now and not when the run began.
            design.setGraphic(*run.replacing, &VideoGraphic::source, std::optional<VideoMediaReference>(reference),
                              host.editedProfileID());
            host.setDesign(design);
        }
        // Reached once the design refers to the copy; the cancellation for a deleted graphic skips
        // it, so that copy is discarded.
        inFlight.reset();
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    QCoro::Task<> finishing = finishRun(self, run.id, std::move(inFlight), failure);
    co_await std::move(finishing);
    if (self)
        --self->m_activeRuns;
}

// ---- audio ----

struct VideoEditorImport::AudioRun {
    QUuid id;
    QUrl location;
    VideoAudioRole role = VideoAudioRole::music;
    double position = 0;
    // Empty when the file is to be used where it lies: nothing is staged, and a failure removes
    // nothing.
    std::optional<MediaImportPreferences> preferences;
    // Read for voiceovers only; other roles ignore it.
    std::optional<QUuid> recordingTrackID;
};

void VideoEditorImport::chooseAudio()
{
    m_host.cancelScheduledRefresh();
    m_host.pause(true);
    const std::optional<MediaImportPreferences> preferences = askStorage();
    if (!preferences) {
        m_host.schedulePreviewRefresh();
        return;
    }
    MediaImportPanelRequest request;
    request.title = QStringLiteral("Import music or audio");
    request.types = {MediaContentType::audio};
    request.storageSummary = preferences->summary();
    const QList<QUrl> files = MediaImportPanel::choose(request, dialogParent(), *m_dialogs);
    if (files.isEmpty()) {
        m_host.schedulePreviewRefresh();
        return;
    }
    // The playhead is read after the panel has closed. Passing the preferences on is what makes
    // runAudio stage the file.
    addAudio(files.constFirst(), VideoAudioRole::music, m_host.position(), preferences);
}

void VideoEditorImport::addAudio(const QUrl& url, VideoAudioRole role, double position,
                                 const std::optional<MediaImportPreferences>& preferences,
                                 const std::optional<QUuid>& recordingTrackID)
{
    m_host.cancelScheduledRefresh();
    // Keeps the start at or after zero: -0.5 becomes 0 and 3.2 stays. NaN becomes 0 as well,
    // because std::max returns its first argument when the comparison is false.
    AudioRun run{QUuid::createUuid(), url, role, std::max(0.0, position), preferences, recordingTrackID};
    m_host.setImporting(true);
    m_host.setMessage(std::nullopt);
    m_host.setNotice(std::nullopt);
    m_host.setImportPhase(QStringLiteral("Reading ") + fileNameOf(url) + QStringLiteral("\u2026"));
    const std::stop_token stop = beginRun(run.id);
    runAudio(QPointer<VideoEditorImport>(this), std::move(run), stop);
}

QCoro::Task<> VideoEditorImport::runAudio(QPointer<VideoEditorImport> self, AudioRun run, std::stop_token stop)
{
    ++self->m_activeRuns;
    std::optional<MediaImportReceipt> inFlight;
    std::optional<QString> failure;
    try {
        QUrl location = run.location;
        // With preferences, the staged copy replaces the original as `location`, so the probe and
        // the clip both use the copy.
        if (run.preferences) {
            QCoro::Task<MediaImportReceipt> staging = MediaImportStorage::stage(
                location, run.preferences, self->phaseReporter(run.id, fileNameOf(location) + separator), stop);
            inFlight = co_await std::move(staging);
            location = inFlight->url;
            if (!self)
                throw CancellationError();
        }
        VideoMediaReference reference(location);
        if (inFlight)
            reference.managedCopyFolder = inFlight->managedFolderPath();
        QCoro::Task<MediaImportInfo> probing = MediaImportProbe::inspect(location, false, 30, stop, self->m_probeLoader);
        const MediaImportInfo info = co_await std::move(probing);
        if (!self)
            throw CancellationError();
        Cancellation::check(stop);
        VideoEditorImportHost& host = self->m_host;
        if (host.importID() != run.id || !host.editorActive())
            throw CancellationError();

        VideoAudioClip clip(reference, info.duration, run.role, run.position);
        VideoDesign design = host.design();
        // False for an empty ID, for a track deleted while the file was being read and for a video
        // track. It captures `design` by reference and so sees later assignments to it.
        const auto audioTrack = [&design](const std::optional<QUuid>& id) {
            return id && std::any_of(design.tracks.begin(), design.tracks.end(), [&](const VideoTimelineTrack& track) {
                       return track.id == *id && track.kind == VideoTrackKind::audio;
                   });
        };
        // A voiceover goes to its recording track, or to a new one if that track is gone. Other
        // sound goes to the selected audio track, then to the track of the selected audio clip;
        // with neither, the clip keeps the trackID it was built with.
        if (run.role == VideoAudioRole::voiceover) {
            if (audioTrack(run.recordingTrackID)) {
                clip.trackID = *run.recordingTrackID;
            } else {
                const VideoTimelineTrack track(QUuid::createUuid(), QStringLiteral("Voiceover"), VideoTrackKind::audio);
                design.tracks.append(track);
                // The host takes the new track first and the design is read back, so the clip is
                // appended to what the host now holds. Continuing with the older copy would
                // overwrite any change the host made on the way.
                host.setDesign(design);
                design = host.design();
                clip.trackID = track.id;
            }
        } else if (const std::optional<QUuid> selectedTrack = host.selectedTrackID(); audioTrack(selectedTrack)) {
            clip.trackID = *selectedTrack;
        } else if (const std::optional<VideoTimelineSelection> selected = host.selection();
                   selected && selected->kind == VideoTimelineSelection::Kind::audio) {
            for (const VideoAudioClip& existing : design.audio)
                if (existing.id == selected->id)
                    clip.trackID = existing.trackID;
        }
        design.audio.append(clip);
        host.setDesign(design);
        host.setSelection(VideoTimelineSelection::audio(clip.id));
        inFlight.reset();
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    QCoro::Task<> finishing = finishRun(self, run.id, std::move(inFlight), failure);
    co_await std::move(finishing);
    if (self)
        --self->m_activeRuns;
}

// ---- the overlay library ----

void VideoEditorImport::addAsset(const QUrl& url, CreatorAssetKind kind)
{
    // A running import blocks the library, so this route does not supersede one, whereas
    // importFootage and importGraphic called directly do.
    if (m_host.exporting() || m_host.exportQueued() || m_host.importing() || m_host.motionSessionBusy())
        return;
    m_host.setAssetLibraryVisible(false);
    // An image becomes a new graphic; any other kind goes in as a video overlay, as a list of one
    // file.
    if (kind == CreatorAssetKind::image)
        importGraphic(std::nullopt, url);
    else
        importFootage(false, true, QList<QUrl>{url});
}

std::function<void(const QUrl&, CreatorAssetKind)> VideoEditorImport::assetAdder()
{
    // The library may keep this function longer than the importer lives; the QPointer then turns
    // the call into nothing.
    return [self = QPointer<VideoEditorImport>(this)](const QUrl& url, CreatorAssetKind kind) {
        if (self)
            self->addAsset(url, kind);
    };
}

// ---- relinking ----

std::optional<QUrl> VideoEditorImport::chooseRelinkFile(const QString& name, bool video)
{
    if (!m_fileDialogs)
        return std::nullopt;
    FileDialogRequest request;
    request.title = QStringLiteral("Relink ") + name;
    request.nameFilters = MediaContentTypes::nameFilters({video ? MediaContentType::movie : MediaContentType::audio});
    if (video) {
        // RED clips are admitted by their extension, in either letter case.
        QString& line = request.nameFilters.first();
        // Inserts before the last character, the filter's closing bracket: "Movies (*.mov)"
        // becomes "Movies (*.mov *.r3d *.R3D)". This relies on the filter ending in that bracket.
        line.insert(line.size() - 1, QStringLiteral(" *.r3d *.R3D"));
    }
    const QList<QUrl> files = m_fileDialogs->openFiles(dialogParent(), request);
    return files.isEmpty() ? std::nullopt : std::optional(files.constFirst());
}

void VideoEditorImport::relinkVideo(const QUuid& clipID)
{
    const QList<VideoClip>& clips = m_host.design().clips;
    const auto found =
        std::find_if(clips.begin(), clips.end(), [&](const VideoClip& clip) { return clip.id == clipID; });
    if (found == clips.end())
        return;
    m_host.cancelScheduledRefresh();
    const std::optional<QUrl> file = chooseRelinkFile(found->source.name(), true);
    if (!file) {
        m_host.schedulePreviewRefresh();
        return;
    }
    try {
        const VideoMediaReference reference(*file);
        // Read again after the panel has closed, since the design may have changed while it was
        // open. Edits go to this copy, so a throw below leaves the host's design as it was.
        VideoDesign design = m_host.design();
        for (VideoClip& clip : design.clips) {
            if (clip.id != clipID)
                continue;
            // A RED clip takes another RED file and an ordinary clip an ordinary one; a mix is
            // refused before the design is set.
            if (reference.isRED() != clip.source.isRED())
                throw VideoEditorError(QStringLiteral("Choose the same media type for this clip."));
            clip.source = reference;
            // The new file is not probed here, so whether it has sound becomes unknown again
            // instead of keeping the old file's answer.
            clip.hasSourceAudio = std::nullopt;
        }
        const VideoTimelineSelection item = VideoTimelineSelection::video(clipID);
        const std::optional<VideoTimelineSelection> partner = VideoTimelineEditing::companion(item, design);
        // A linked audio clip plays the sound of the same file and must follow it. A companion
        // that is no longer linked keeps its own source.
        if (partner && partner->kind == VideoTimelineSelection::Kind::audio && VideoTimelineEditing::isLinked(item, design)) {
            for (VideoAudioClip& audio : design.audio)
                if (audio.id == partner->id)
                    audio.source = reference;
        }
        m_host.setDesign(design);
    } catch (const UserFacingError& error) {
        m_host.setMessage(error.message());
        m_host.schedulePreviewRefresh();
    }
}

void VideoEditorImport::relinkAudio(const QUuid& clipID)
{
    const VideoTimelineSelection item = VideoTimelineSelection::audio(clipID);
    const std::optional<VideoTimelineSelection> partner = VideoTimelineEditing::companion(item, m_host.design());
    // Hands over to the video clip, which updates both sources together; changing the audio alone
    // would leave a linked pair on different files. The panel then asks for a movie.
    if (partner && partner->kind == VideoTimelineSelection::Kind::video &&
        VideoTimelineEditing::isLinked(item, m_host.design())) {
        relinkVideo(partner->id);
        return;
    }
    const QList<VideoAudioClip>& audio = m_host.design().audio;
    const auto found =
        std::find_if(audio.begin(), audio.end(), [&](const VideoAudioClip& clip) { return clip.id == clipID; });
    if (found == audio.end())
        return;
    m_host.cancelScheduledRefresh();
    const std::optional<QUrl> file = chooseRelinkFile(found->source.name(), false);
    if (!file) {
        m_host.schedulePreviewRefresh();
        return;
    }
    try {
        const VideoMediaReference reference(*file);
        VideoDesign design = m_host.design();
        // If the clip was deleted while the panel was open, nothing matches and the design goes
        // back unchanged.
        for (VideoAudioClip& clip : design.audio)
            if (clip.id == clipID)
                clip.source = reference;
        m_host.setDesign(design);
    } catch (const UserFacingError& error) {
        m_host.setMessage(error.message());
        m_host.schedulePreviewRefresh();
    }
}
