/*
 * Drives the speed sheet, preview audio output, mixer workspace and import entry points of the
 * editor session. Speed changes and track moves are tried on a copy of the design, which is
 * published when the timeline helper accepts it, so a refused edit leaves the design as it was.
 * mixerTracks defines the channel order on which the move methods rely. Meter readings combine the
 * stored analysis with the playhead, while followMeterAnalysis keeps that analysis in step with
 * the page and the source. Imports are forwarded to m_importRuns and report back through a
 * callback tied to one import id.
 */
#include "editor/VideoTimelineEditorSession.h"

#include "controller/VideoTimelineEditorQueries.h"

#include "render/meters/VideoMixerMeters.h"

#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineSpeed.h"
#include "timeline/VideoTimelineTracks.h"

#include "base/EditorTextBuffers.h"

#include <QMetaObject>
#include <QPointer>

#include <cmath>

// ---- speed sheet ----

bool VideoTimelineEditorSession::speedApplyEnabled() const
{
    // Both ends are allowed, so applySpeed receives factors from 0.1 to 8 from the sheet.
    // speedDurationText relies on this check too, which keeps its divisor above zero.
    const double percent = speedPercent();
    return std::isfinite(percent) && percent >= 10 && percent <= 800;
}

void VideoTimelineEditorSession::applySpeedSheet()
{
    if (!speedApplyEnabled())
        return;
    applySpeed(speedPercent() / 100);
    setSpeedVisible(false);
}

QString VideoTimelineEditorSession::speedDurationText() const
{
    if (!speedApplyEnabled() || !m_selection)
        return {};
    const std::optional<VideoTimelineRange> range = VideoTimelineEditing::range(*m_selection, design());
    if (!range)
        return {};
    // Source length divided by the speed factor: a range from 2 to 8 at 150 percent gives 6 / 1.5,
    // shown as 4.00 seconds.
    const double seconds = (range->sourceOut - range->sourceIn) / (speedPercent() / 100);
    return QStringLiteral("New duration: ") + QString::asprintf("%.2f", seconds) + QStringLiteral(" seconds");
}

bool VideoTimelineEditorSession::applySpeed(double speed)
{
    if (locked() || !m_selection)
        return false;
    // Flushed before design() is copied; text written to the design after the copy would be lost
    // when setDesign(next) publishes it.
    EditorTextBuffers::flushAll();
    VideoDesign next = design();
    if (!VideoTimelineEditing::retime(*m_selection, speed, speedRipple(), next))
        return false;
    // Playback is paused once the retime has succeeded, so a refused speed does not interrupt it.
    controller().pause(true);
    setDesign(next);
    return true;
}

// ---- voiceover and preview output ----

void VideoTimelineEditorSession::voiceoverStarted()
{
    cancelScheduledRefresh();
    // Playback is started before the position is read, so the voice start is the playhead as it
    // stands after playAll.
    controller().playAll(1);
    setVoiceStart(controller().position());
}

void VideoTimelineEditorSession::choosePreviewAudioOutput(const QString& uid)
{
    cancelScheduledRefresh();
    setPreviewAudioOutputUID(uid);
    setSavedPreviewAudioOutputUID(uid);
    // An empty uid is stored as it is but reaches the controller as nullopt, meaning no particular
    // device is named.
    controller().setPreviewAudioOutput(uid.isEmpty() ? std::nullopt : std::optional<QString>(uid));
    setPreviewRefreshNeeded(true);
}

// ---- mixer workspace ----

namespace {

const QString mixerTrackPrefix = QStringLiteral("vellumtide-mixer-track:");
const QString audioPage = QStringLiteral("Audio");

} // namespace

QList<VideoTimelineTrack> VideoTimelineEditorSession::mixerTracks() const
{
    const bool audio = mixerPage() == audioPage;
    const VideoTrackKind kind = audio ? VideoTrackKind::audio : VideoTrackKind::video;
    QList<VideoTimelineTrack> tracks;
    for (const VideoTimelineTrack& track : design().tracks)
        if (track.kind == kind)
            tracks.append(track);
    // Video channels are listed in reverse design order: tracks V1, V2, V3 appear as V3, V2, V1.
    // Audio channels keep the design order.
    if (!audio)
        std::reverse(tracks.begin(), tracks.end());
    return tracks;
}

bool VideoTimelineEditorSession::metersLive() const
{
    // Paused, reverse and busy playback count as not live, and meterLevels then returns an empty
    // peak.
    return m_controller->playing() && m_controller->playbackRate() > 0 && !m_controller->busy();
}

VideoStereoPeak VideoTimelineEditorSession::meterLevels(const std::optional<QUuid>& trackID, double hold) const
{
    if (!metersLive())
        return {};
    const std::optional<VideoMeterAnalysis>& analysis = m_mixerMeters->analysis();
    if (!analysis)
        return {};
    const double time = m_controller->position();
    // No trackID means the master channel, scaled by the design's current master gain as it is
    // read. A track's peak is returned without scaling here, and an inaudible track reads as
    // empty.
    if (!trackID)
        return analysis->master.peak(time, hold).scaled(design().effectiveMasterGain());
    if (!design().isAudible(*trackID, VideoTrackKind::audio))
        return {};
    const auto envelope = analysis->channels.constFind(*trackID);
    return envelope == analysis->channels.cend() ? VideoStereoPeak{} : envelope->peak(time, hold);
}

// The prefix tells a dragged mixer track from other dropped text; mixerTrackFromPayload requires
// it and reads the id after it.
QString VideoTimelineEditorSession::mixerTrackPayload(const QUuid& trackID)
{
    return mixerTrackPrefix + VideoTimelineEditorQueries::trackKey(trackID);
}

std::optional<QUuid> VideoTimelineEditorSession::mixerTrackFromPayload(const QString& text)
{
    if (!text.startsWith(mixerTrackPrefix))
        return std::nullopt;
    const QStringView rest = QStringView(text).mid(mixerTrackPrefix.size());
    // The canonical form only: QUuid would also take braces.
    if (rest.size() != 36 || rest.startsWith(u'{'))
        return std::nullopt;
    const QUuid id = QUuid::fromString(rest);
    // QUuid::fromString returns a null id for malformed text and also for the null id's own text.
    // Comparing the text separates the two cases.
    if (id.isNull() && rest != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

bool VideoTimelineEditorSession::dropMixerTrack(const std::optional<QString>& text, const QUuid& target)
{
    if (!text)
        return false;
    const std::optional<QUuid> dragged = mixerTrackFromPayload(*text);
    if (!dragged)
        return false;
    VideoDesign next = design();
    if (!VideoTimelineEditing::moveMixerTrack(*dragged, target, next))
        return false;
    setDesign(next);
    return true;
}

bool VideoTimelineEditorSession::canMoveMixerChannel(const QUuid& trackID, int step) const
{
    const QList<VideoTimelineTrack> channels = mixerTracks();
    const auto found = std::find_if(channels.cbegin(), channels.cend(),
                                    [&trackID](const VideoTimelineTrack& track) { return track.id == trackID; });
    if (found == channels.cend())
        return false;
    // Positions count in displayed order. With three channels, index 2 and step 1 give 3, which is
    // past the end and refused; a step of 0 is refused as well.
    const qsizetype neighbour = (found - channels.cbegin()) + step;
    return step != 0 && neighbour >= 0 && neighbour < channels.size();
}

bool VideoTimelineEditorSession::moveMixerChannel(const QUuid& trackID, int step)
{
    if (!canMoveMixerChannel(trackID, step))
        return false;
    const QList<VideoTimelineTrack> channels = mixerTracks();
    qsizetype index = 0;
    // The loop needs no bounds test because canMoveMixerChannel has found the id in the same list;
    // it has also checked index + step.
    while (channels[index].id != trackID)
        ++index;
    VideoDesign next = design();
    if (!VideoTimelineEditing::moveMixerTrack(trackID, channels[index + step].id, next))
        return false;
    setDesign(next);
    return true;
}

void VideoTimelineEditorSession::inspectAudioChannel(const QUuid& trackID)
{
    setSelectedTrackKeys({VideoTimelineEditorQueries::trackKey(trackID)});
    // The other selections are cleared before the track is selected, so the track is what remains
    // for the inspector. inspectVideoChannel clears less: track keys, timeline selection and
    // overlay track are left alone.
    setSelection(std::nullopt);
    setTimelineSelection({});
    setOverlayTrackID(std::nullopt);
    setSelectedTrackID(trackID);
    setInspectorVisible(true);
}

void VideoTimelineEditorSession::inspectVideoChannel(const QUuid& trackID)
{
    setSelection(std::nullopt);
    setSelectedTrackID(trackID);
    setInspectorVisible(true);
}

std::optional<QUuid> VideoTimelineEditorSession::meterAnalysisKey() const
{
    const std::optional<VideoMeterSource>& source = m_controller->meterSource();
    if (mixerPage() != audioPage || !source)
        return std::nullopt;
    return source->id;
}

void VideoTimelineEditorSession::followMeterAnalysis(bool shown)
{
    // Forgetting the key on hiding makes the next showing start a new run, even for an unchanged
    // source.
    if (!shown) {
        m_meterAnalysis.cancel();
        m_meterAnalysisKey.reset();
        return;
    }
    const std::optional<QUuid> key = meterAnalysisKey();
    // The same key means the same source, so repeated calls do not restart a run already under
    // way.
    if (m_meterAnalysisKey && *m_meterAnalysisKey == key)
        return;
    m_meterAnalysis.cancel();
    m_meterAnalysis = {};
    m_meterAnalysisKey = key;
    // Off the "Audio" page the run has nothing to do; the last analysis stays.
    if (mixerPage() != audioPage)
        return;
    VideoMixerMeters* meters = m_mixerMeters.get();
    const std::optional<VideoMeterSource> source = m_controller->meterSource();
    m_meterAnalysis =
        VideoEditorTask::start([meters, &source](std::stop_token stop) { return meters->load(source, std::move(stop)); });
}

// ---- imports ----

void VideoTimelineEditorSession::importFootage(bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs)
{
    // The import methods do nothing when their entry in m_importRuns is unset.
    if (m_importRuns.importFootage)
        m_importRuns.importFootage(fromAirDrop, asOverlay, suppliedURLs);
}

void VideoTimelineEditorSession::importGraphic(const std::optional<VideoTimelineSelection>& replacing,
                                               const std::optional<QUrl>& suppliedURL)
{
    if (m_importRuns.importGraphic)
        m_importRuns.importGraphic(replacing, suppliedURL);
}

void VideoTimelineEditorSession::addAudio(const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position,
                                          const std::optional<MediaImportPreferences>& preferences,
                                          std::optional<QUuid> recordingTrackID)
{
    if (m_importRuns.addAudio)
        m_importRuns.addAudio(urls, role, position, preferences, recordingTrackID);
}

void VideoTimelineEditorSession::detachAudio()
{
    if (m_importRuns.detachAudio)
        m_importRuns.detachAudio();
}

VideoTimelineEditorSession::ImportProgress VideoTimelineEditorSession::importProgress(ImportProgressStyle style)
{
    const QPointer<VideoTimelineEditorSession> self(this);
    // The import id is captured when the callback is made, so the import must have its id before
    // this call.
    const QUuid run = importID();
    return [self, run, style](const QString& label, const QString& sentence) {
        if (!self)
            return;
        const QString phase =
            style == ImportProgressStyle::labelled ? label + QStringLiteral(" · ") + sentence : sentence;
        // Queued delivery runs the update later, in the session's own thread. By then the session
        // may be gone or another import may have begun, so both are checked again and a late phase
        // is dropped.
        QMetaObject::invokeMethod(
            self.data(),
            [self, run, phase] {
                if (self && self->importID() == run)
                    self->setImportPhase(phase);
            },
            Qt::QueuedConnection);
    };
}
