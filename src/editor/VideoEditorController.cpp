/*
 * Builds and runs the editor's linked previews, one player per shown output profile. `prepare`
 * starts a run: `runBuild` plans and creates the players through `makePlayers`, waits until they
 * are ready, seeks them, and only then swaps them for the published ones. Each run has its own
 * `runID`, compared again after awaits, so a superseded run leaves the newer one's state alone.
 * Player callbacks carry an observation id for the same purpose. One player, the master, is
 * audible and supplies the meter; the others stay muted.
 */
#include "VideoEditorController.h"

#include "VideoSeekCompletion.h"
#include "controller/VideoTimelineEditorQueries.h"

#include "platform/media/MediaPreviewPlayer.h"

#include "model/VideoEditorError.h"

#include "base/Cancellation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <exception>

namespace {

const QString previewsHidden = QStringLiteral("Previews hidden. Outputs are still selected for export.");
const QString previewUnavailable = QStringLiteral("Preview unavailable.");

// Controllers whose previews play now (GUI thread).
int playingControllers = 0;

} // namespace

// The players a build made but did not publish: paused, emptied and released when it ends.
class VideoEditorController::UnpublishedPlayers {
public:
    explicit UnpublishedPlayers(Self owner) : m_owner(std::move(owner)) {}
    // Runs on each way out of a build: success, early return or exception. Publishing empties
    // `players` first, so after a success nothing is left to release.
    ~UnpublishedPlayers() { releaseUnpublished(m_owner, players); }
    // A copy would release the same players a second time.
    UnpublishedPlayers(const UnpublishedPlayers&) = delete;
    UnpublishedPlayers& operator=(const UnpublishedPlayers&) = delete;

    VideoPreviewPlayers players;

private:
    Self m_owner;
};

VideoEditorController::VideoEditorController(VideoEditorSeams seams, QObject* parent)
    : VideoEditorControllerInterface(parent), m_seams(std::move(seams)), runID(QUuid::createUuid())
{
}

VideoEditorController::~VideoEditorController()
{
    // Keeps the shared count right when a controller dies while playing; otherwise it would never
    // return to 0 and the delayed heap trim would be skipped from then on.
    if (m_playing)
        --playingControllers;
}

// ---- published values ----

namespace {
// Writes a property and signals only on a real change. The field is assigned before the signal, so
// a slot that reads the property, or sets it again, meets the new value.
template <typename T, typename Owner, typename Signal>
void publish(Owner* owner, T& field, const T& value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    emit(owner->*signal)();
}
} // namespace

void VideoEditorController::setPlayers(const VideoPreviewPlayers& players)
{
    publish(this, m_players, players, &VideoEditorController::playersChanged);
}
void VideoEditorController::setBusy(bool busy) { publish(this, m_busy, busy, &VideoEditorController::busyChanged); }
void VideoEditorController::setPhase(const QString& phase)
{
    publish(this, m_phase, phase, &VideoEditorController::phaseChanged);
}
void VideoEditorController::setProgress(double progress)
{
    publish(this, m_progress, progress, &VideoEditorController::progressChanged);
}
void VideoEditorController::setPosition(double position)
{
    publish(this, m_position, position, &VideoEditorController::positionChanged);
}
void VideoEditorController::setDuration(double duration)
{
    publish(this, m_duration, duration, &VideoEditorController::durationChanged);
}
void VideoEditorController::setPlaying(bool playing)
{
    // Counted before `publish` overwrites `m_playing`, and only on a change, so that each
    // controller adds at most 1 however often it is told to play.
    if (playing != m_playing)
        playingControllers += playing ? 1 : -1;
    publish(this, m_playing, playing, &VideoEditorController::playingChanged);
}
void VideoEditorController::setReady(bool ready) { publish(this, m_ready, ready, &VideoEditorController::readyChanged); }
void VideoEditorController::setError(const std::optional<QString>& error)
{
    publish(this, m_error, error, &VideoEditorController::errorChanged);
}
void VideoEditorController::setNativePlaybackOverlays(bool native)
{
    publish(this, m_nativePlaybackOverlays, native, &VideoEditorController::nativePlaybackOverlaysChanged);
}
void VideoEditorController::setMeterSource(const std::optional<VideoMeterSource>& source)
{
    publish(this, m_meterSource, source, &VideoEditorController::meterSourceChanged);
}

// ---- which previews ----

bool VideoEditorController::compositesOverlays(const VideoDesign& design) const
{
    // True when overlays are to be drawn into the preview frames themselves: on request, or for a
    // guided canvas unless its reference preview is shown.
    return m_renderOverlaysInPreview || (design.guidedCanvas && !m_guidedReferencePreview);
}

// Picks the profiles to build, in the design's order. A focused profile takes precedence over the
// workspace set, and that over the plain hidden flags. With A hidden and focused, A is shown when
// there is no workspace set; once a set exists, the result is empty. While a profile is focused,
// only the existence of the set matters, not its contents.
QList<VideoOutputProfile> VideoEditorController::previewProfiles(const VideoDesign& design) const
{
    QList<VideoOutputProfile> result;
    for (const VideoOutputProfile& profile : design.profiles()) {
        const QString id = profile.id();
        const bool hidden = design.hiddenPreviewProfiles.contains(id);
        if (m_focusedPreviewID) {
            // A focused profile is shown even when hidden, unless the viewer restricts its set.
            if (id != *m_focusedPreviewID || (m_workspacePreviewIDs && hidden))
                continue;
        } else if (m_workspacePreviewIDs) {
            if (!m_workspacePreviewIDs->contains(id) || hidden)
                continue;
        } else if (hidden) {
            continue;
        }
        result.append(profile);
    }
    // The reference preview narrows the result to its first profile, which then carries the guided
    // canvas. The empty case is excluded because `first()` needs an element.
    if (m_guidedReferencePreview && !result.isEmpty()) {
        result = {result.first()};
        result.first().guidedCanvasPreview = design.guidedCanvas;
    }
    return result;
}

// Empty until a time has been recorded for the profile, which callers can thus tell from a time of
// 0.
std::optional<double> VideoEditorController::previewTime(const QString& profileID) const
{
    const auto found = observedTimes.constFind(profileID);
    if (found == observedTimes.cend())
        return std::nullopt;
    return *found;
}

// ---- full build ----

void VideoEditorController::prepare(const VideoDesign& design, const QString& directory)
{
    // Read before anything is reset; the build later returns to this position.
    const double remembered = m_position;
    cancel();
    // Stored before the content check, because `showNothingToPreview` reads the profiles from it.
    lastDesign = design;
    if (!VideoTimelineEditorQueries::hasContent(design)) {
        showNothingToPreview();
        return;
    }
    setBusy(true);
    setReady(false);
    setError(std::nullopt);
    setProgress(0);
    // From here on, results of earlier runs no longer match and are dropped.
    runID = QUuid::createUuid();
    // With no master, an old preview that reaches its end during the build neither moves the
    // position nor pauses playback.
    masterID.reset();
    seekID.reset();
    // Affects only the wording of the phase: a single clip with this suffix, in upper or lower
    // case, is enough.
    bool raw = false;
    for (const VideoClip& clip : design.clips)
        raw = raw || QFileInfo(clip.source.path).suffix().toLower() == QLatin1String("r3d");
    setPhase(raw ? QStringLiteral("Preparing RED previews with your RAW settings…")
                 : QStringLiteral("Preparing linked previews…"));
    const QUuid run = runID;
    task = VideoEditorTask::start([&](std::stop_token stop) {
        return runBuild(this, design, directory, run, remembered, std::move(stop));
    });
}

// Takes the place of a build when the project has no content: playback stops, the players go and
// the published values return to their empty state, without an error.
void VideoEditorController::showNothingToPreview()
{
    pause(true);
    cancelSourceAudio();
    // `keys()` is a list of its own, so the loop does not depend on the map while players are
    // being removed.
    for (const QString& id : m_players.keys())
        removePlayer(id);
    seekID.reset();
    selectMaster(lastDesign ? lastDesign->profiles() : QList<VideoOutputProfile>{});
    setDuration(0);
    setPosition(0);
    setReady(false);
    setError(std::nullopt);
    setProgress(0);
    setPhase(QStringLiteral("Add footage, then build your previews."));
}

// Plans and creates players one after another, handing each to `adopt` at once so that the caller
// owns it even if a later step fails. Returns false when the controller is gone or another run has
// begun; cancellation and failures arrive as exceptions. `adopt` is held by reference across
// awaits, so it must live until this task ends.
QCoro::Task<bool> VideoEditorController::makePlayers(Self self, QList<VideoOutputProfile> profiles, VideoDesign design,
                                                     QString directory, QUuid run, std::stop_token stop,
                                                     const PlayerAdopter& adopt)
{
    const std::shared_ptr<VideoPreviewPlanner> planner = self->m_seams.planner;
    QList<QString> ids;
    // The players that decode the same footage together: the new ones and those of the other
    // profiles shown meanwhile.
    QList<std::shared_ptr<MediaPlayer>> sharing;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const VideoOutputProfile& profile = profiles[i];
        const bool overlays = self->compositesOverlays(design);
        const VideoRenderPlan plan = co_await planner->prepare(design, profile, directory, false, overlays, stop);
        // The controller may have been destroyed or given a new run during the await, so both are
        // checked before it is touched again.
        Cancellation::check(stop);
        if (!self || self->runID != run)
            co_return false;
        ids.append(profile.id());
        std::shared_ptr<MediaPlayer> player = self->makePlayer(plan, profile.id());
        sharing.append(player);
        adopt(profile.id(), std::move(player), plan, i);
    }
    // Players shown under an id just built are left out, since new ones take their place.
    for (auto it = self->m_players.cbegin(); it != self->m_players.cend(); ++it)
        if (!ids.contains(it.key()) && !sharing.contains(it.value()))
            sharing.append(it.value());
    VideoPreviewPlanner::shareSourceDecoding(VideoPreviewPlanner::items(sharing));
    co_await awaitNativePlayers(self, ids, run, stop);
    co_return true;
}

// Gives the text to show for a failure, or nothing for a cancellation, which is no error to the
// user. The order of the handlers matters: the specific types must come before the general one.
std::optional<QString> VideoEditorController::failureSentence(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void VideoEditorController::endFailedRun(const std::exception_ptr& failure, const QString& cancelledPhase)
{
    // A cancelled run leaves the error untouched and shows `cancelledPhase`; a real failure shows
    // its message and "Preview unavailable.".
    const std::optional<QString> message = failureSentence(failure);
    if (message)
        setError(message);
    setReady(false);
    setPhase(message ? previewUnavailable : cancelledPhase);
    setBusy(false);
}

// Carries out one full build. The old players stay published until the new ones are ready and in
// position, so a failed or cancelled build does not replace them. The parameters are taken by
// value because the coroutine outlives the call that started it.
QCoro::Task<> VideoEditorController::runBuild(Self self, VideoDesign design, QString directory, QUuid run,
                                              double remembered, std::stop_token stop)
{
    // Last of all, once the players it replaced or made in vain are gone.
    struct Ended {
        ~Ended() { returnFreedMemory(); }
    } ended;
    // Declared after `ended` and therefore destroyed before it, so the memory is returned once the
    // unpublished players have let go of theirs.
    UnpublishedPlayers made(self);
    std::exception_ptr failure;
    try {
        co_await self->resolvePreviewAudioOutput(self->m_seams.discoverAudioOutputs, stop);
        Cancellation::check(stop);
        if (!self || self->runID != run)
            co_return;
        const QList<VideoOutputProfile> profiles = self->previewProfiles(design);
        // A reference to a local of this frame, which outlives the awaited call.
        const PlayerAdopter adopt = [&](const QString& id, std::shared_ptr<MediaPlayer> player,
                                        const VideoRenderPlan& plan, qsizetype index) {
            made.players.insert(id, std::move(player));
            self->setDuration(plan.duration);
            // With three profiles, progress goes to 1/3, 2/3 and 1 as their players are made;
            // loading and seeking follow after that.
            self->setProgress(double(index + 1) / double(profiles.size()));
        };
        if (!co_await makePlayers(self, profiles, design, directory, run, stop, adopt))
            co_return;
        // Held within the project: a remembered 12 s in a project cut down to 8 s becomes 8 s.
        const MediaTime start = MediaTime::fromSeconds(std::min(design.duration(), remembered));
        // Each new player is at the start position before it is published, so the swap does not
        // show a frame from elsewhere.
        for (const std::shared_ptr<MediaPlayer>& player : std::as_const(made.players)) {
            co_await VideoSeekCompletion(*player, start);
            Cancellation::check(stop);
            if (!self || self->runID != run)
                co_return;
        }

        // No await follows, so the swap below runs without suspending and the controller can be
        // used through a plain reference.
        VideoEditorController& controller = *self;
        // Only ids without a successor go through `removePlayer`; for the others the observation
        // stored under the id already belongs to the new player.
        for (const QString& id : controller.m_players.keys()) {
            if (!made.players.contains(id))
                controller.removePlayer(id);
        }
        for (const std::shared_ptr<MediaPlayer>& replaced : std::as_const(controller.m_players)) {
            // The replaced players may still be referenced elsewhere, so they are silenced and
            // emptied here rather than left to their destruction.
            replaced->pause();
            replaced->replaceCurrentItem(nullptr);
        }
        // `exchange` leaves `made` empty; otherwise its destructor would pause and empty the
        // players just published.
        controller.setPlayers(std::exchange(made.players, {}));
        // Shared out again over the published players alone, as the set used while building could
        // include players that have now been removed.
        VideoPreviewPlanner::shareSourceDecoding(VideoPreviewPlanner::items(controller.m_players.values()));
        controller.setDuration(design.duration());
        // Needs the new players in place, since it picks the master from `m_players`; it also sets
        // their muting, volume and meter.
        controller.selectMaster(design.profiles());
        controller.seek(std::min(controller.m_duration, remembered));
        controller.setReady(true);
        // No profiles is a valid outcome, not a failure: everything is hidden, and the phase says
        // so.
        controller.setPhase(profiles.isEmpty()
                                ? previewsHidden
                                : controller.readyPhase(design, QStringLiteral(
                                                                    "Linked previews ready · only one preview plays audio.")));
        controller.setBusy(false);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A run that has been superseded ends silently, as the phase, error and busy flag now belong
    // to its successor.
    if (self && self->runID == run)
        self->endFailedRun(failure, QStringLiteral("Canceled."));
}

QString VideoEditorController::readyPhase(const VideoDesign& design, const QString& fallback)
{
    if (!m_seams.planner->offlineSources(design).isEmpty())
        return QStringLiteral("Previewing available media · missing sources are skipped. Relink before export.");
    return fallback;
}

// Polls until each id is in `nativeReadyProfiles`, which the status callbacks made in `makePlayer`
// fill. It ends early with an exception when the run is cancelled or superseded, a preview reports
// an error, or the time limit passes. An empty list returns at once.
QCoro::Task<> VideoEditorController::awaitNativePlayers(Self self, QList<QString> ids, QUuid run,
                                                        std::stop_token stop)
{
    if (ids.isEmpty())
        co_return;
    if (!self)
        throw CancellationError();
    // The clock and the sleep are shared copies, so they stay valid if the controller is destroyed
    // during a wait.
    const std::shared_ptr<MediaHostClock> clock = self->m_seams.clock;
    const std::shared_ptr<VideoEditorSleep> sleep = self->m_seams.sleep;
    const double deadline = clock->now() + 20;
    for (;;) {
        if (!self)
            throw CancellationError();
        // Readiness is tested before the error and the deadline, so players that are ready in the
        // last round still count.
        bool all = true;
        for (const QString& id : std::as_const(ids))
            all = all && self->nativeReadyProfiles.contains(id);
        if (all)
            co_return;
        Cancellation::check(stop);
        if (self->runID != run)
            throw CancellationError();
        // Set by a status callback when an item fails; ending here spares the user the rest of the
        // time limit.
        if (self->m_error)
            throw VideoEditorError(*self->m_error);
        if (clock->now() >= deadline)
            throw VideoEditorError(QStringLiteral("Preview playback is still loading. Try a different device in Audio "
                                                  "mixer → Preview output, then update previews again."));
        self->setPhase(QStringLiteral("Loading native preview playback…"));
        co_await sleep->sleep(0.1, stop);
    }
}

// ---- one player ----

std::shared_ptr<MediaPlayer> VideoEditorController::makePlayer(const VideoRenderPlan& plan, const QString& profileID)
{
    dropObservation(profileID);
    if (plan.previewMix)
        previewMixes.insert(profileID, *plan.previewMix);
    else
        previewMixes.remove(profileID);
    // The entry is removed when the plan has none, or `selectMaster` would find the meter of an
    // earlier plan.
    if (plan.meterSource)
        meterSources.insert(profileID, *plan.meterSource);
    else
        meterSources.remove(profileID);

    std::shared_ptr<MediaPlayerItem> item;
    if (plan.composition)
        item = std::make_shared<MediaPlayerItem>(*plan.composition, plan.videoComposition, plan.audioMix);
    else
        item = std::make_shared<MediaPlayerItem>(MediaComposition(), plan.videoComposition, plan.audioMix);

    const std::shared_ptr<MediaPlayer> player = makeEmptyPlayer();

    const QUuid id = QUuid::createUuid();
    const auto observation = std::make_shared<VideoPreviewObservation>(id, player);
    observations.insert(profileID, observation);
    // Tells whether a callback still concerns the profile's present player. A rebuild stores an
    // observation with a new id, so calls left over from the old player fail this test.
    const auto current = [this, profileID, id] {
        const auto found = observations.constFind(profileID);
        return found != observations.cend() && (*found)->id == id;
    };

    const Self self(this);
    observation->timeToken =
        player->addPeriodicTimeObserver(MediaTime::fromSeconds(1.0 / 30), [self, profileID, id](MediaTime time) {
            if (self)
                self->observeTime(time.seconds(), profileID, id);
        });
    // The work is posted to the event loop rather than done inside the item's signal. `current()`
    // is therefore tested in the posted call, as the player may have been replaced in between.
    observation->endToken = connect(item.get(), &MediaPlayerItem::ended, this, [this, profileID, current] {
        QMetaObject::invokeMethod(
            this,
            [this, profileID, current] {
                // Only the end of the master ends playback; another preview may finish without
                // stopping it.
                if (!current() || masterID != profileID)
                    return;
                // Puts the position exactly on the duration, which the periodic observer, at 30
                // times a second, need not hit.
                setPosition(m_duration);
                pause(true);
            },
            Qt::QueuedConnection);
    });
    observation->statusToken = item->observeStatus(
        this, [this, profileID, current](MediaPlayerItem::Status status, const QString& error) {
            std::optional<QString> message;
            if (status == MediaPlayerItem::Status::failed)
                message = error.isEmpty() ? QStringLiteral("A preview could not be played.") : error;
            QMetaObject::invokeMethod(
                this,
                [this, profileID, current, status, message] {
                    if (!current())
                        return;
                    // An item that leaves the ready state is taken out again, so the set reflects
                    // the latest status, not a past one.
                    if (status == MediaPlayerItem::Status::readyToPlay)
                        nativeReadyProfiles.insert(profileID);
                    else
                        nativeReadyProfiles.remove(profileID);
                    if (message) {
                        setError(message);
                        pause(true);
                        setReady(false);
                        setPhase(previewUnavailable);
                    }
                },
                Qt::QueuedConnection);
        });

    // Until the build shares out the largest size its previews need: what the widest preview
    // draws at this preview size, so that the previews of a build share from their first frame.
    int shortEdge = 0;
    if (const auto& video = plan.videoComposition) {
        // 16/9 of the preview's short edge, rounded up by the added 8: an edge of 360 gives 640,
        // and 400 gives 712 rather than 711. The plan's own need wins if it is larger. Without a
        // video composition the size stays 0.
        const int previewEdge = std::min(video->renderSize.width(), video->renderSize.height());
        shortEdge = std::max((previewEdge * 16 + 8) / 9, VideoPreviewPlanner::sourceShortEdge(*video));
    }
    item->setSourceDecoding(VideoPreviewPlanner::previewFrameBroker(), shortEdge);

    // Comes last, so that the observers and the decoding size are in place before the player gets
    // the item.
    player->replaceCurrentItem(item);
    return player;
}

// Starts muted, so nothing is heard until `selectMaster` has chosen the audible preview. The
// factory in the seams, if set, supplies the player instead of the default type.
std::shared_ptr<MediaPlayer> VideoEditorController::makeEmptyPlayer()
{
    const std::shared_ptr<MediaPlayer> player =
        m_seams.makePlayer ? m_seams.makePlayer() : std::make_shared<MediaPreviewPlayer>(m_seams.clock);
    player->setAudioOutputDeviceID(m_effectivePreviewAudioOutputUID);
    player->setMuted(true);
    return player;
}

void VideoEditorController::dropObservation(const QString& profileID)
{
    // Taken out of the map before it is invalidated, so callbacks already posted no longer find
    // it. An id without an observation yields null and is skipped.
    if (const std::shared_ptr<VideoPreviewObservation> observation = observations.take(profileID))
        observation->invalidate();
    // Otherwise the next player under this id would count as ready before its own item is.
    nativeReadyProfiles.remove(profileID);
}

void VideoEditorController::releaseUnpublished(Self owner, const VideoPreviewPlayers& made)
{
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        if (owner) {
            const auto found = owner->observations.constFind(it.key());
            // Compares the player, not only the id: a newer run may already have stored its own
            // observation here, which must stay. The player itself is emptied even when the owner
            // is gone.
            if (found != owner->observations.cend() && (*found)->player == it.value())
                owner->dropObservation(it.key());
        }
        it.value()->pause();
        it.value()->replaceCurrentItem(nullptr);
    }
}

void VideoEditorController::returnFreedMemory()
{
    // The allocator keeps what was freed for later use; the frames and tables of a run are large
    // and many, so without this the process stays near its peak.
    trimHeap();
    returnFreedMemoryLater();
}

void VideoEditorController::returnFreedMemoryLater()
{
    // Once, a moment later: what threads free as they wind down (frames in flight, the last runs
    // of players) goes too.
    static bool pending = false;
    // Requests within the same second share one timer. Without an application object there is no
    // event loop to run it.
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    QTimer::singleShot(1000, QCoreApplication::instance(), [] {
        pending = false;
        // Not while previews play again: the trim holds each arena as it walks it.
        if (playingControllers == 0)
            trimHeap();
    });
}

void VideoEditorController::trimHeap()
{
    // A trim walks the whole heap, a large one for a good part of a second, holding each arena as
    // it goes: on a thread of its own, never the interface's, one at a time, none queued behind it.
    static QThreadPool pool;
    static std::atomic<bool> queued{false};
    // Sets the flag and reads its old value in one step, so of several simultaneous callers only
    // one queues a trim.
    if (queued.exchange(true))
        return;
    pool.setMaxThreadCount(1);
    pool.start([] {
        // Cleared before the trim starts, so memory freed while it walks the heap can still ask
        // for another pass; the single pool thread runs that one afterwards.
        queued = false;
        malloc_trim(0);
    });
}

// ---- master ----

void VideoEditorController::selectMaster(const QList<VideoOutputProfile>& profiles)
{
    // The first profile in the given order that has a player becomes the master; with players for
    // B and C only, the order A, B, C gives B. If none has a player there is no master.
    masterID.reset();
    for (const VideoOutputProfile& profile : profiles) {
        if (m_players.contains(profile.id())) {
            masterID = profile.id();
            break;
        }
    }
    // Without a master each key differs from the empty id, so all players are muted. An audio
    // override mutes them all too, as it is then the one to be heard.
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it)
        it.value()->setMuted(audioOverride || it.key() != masterID);
    if (lastDesign)
        applyMasterLevel(*lastDesign);

    std::optional<VideoMeterSource> source;
    if (audioOverride) {
        source = overrideMeterSource;
    } else if (masterID) {
        const auto found = meterSources.constFind(*masterID);
        if (found != meterSources.cend())
            source = *found;
    }
    const auto identity = [](const std::optional<VideoMeterSource>& meter) {
        return meter ? std::optional<QUuid>(meter->id) : std::nullopt;
    };
    // Compared by id alone: a source with the same id is not published again, even if its other
    // fields differ.
    if (identity(source) != identity(m_meterSource))
        setMeterSource(source);
}

void VideoEditorController::applyMasterLevel(const VideoDesign& design)
{
    const float level = float(design.effectiveMasterGain());
    // Muted players get the level as well, so a preview that becomes audible later already has the
    // right volume.
    for (const std::shared_ptr<MediaPlayer>& player : std::as_const(m_players))
        player->setVolume(level);
    if (audioOverride)
        audioOverride->setVolume(level);
}
