/*
 * Backs the inspector controls for effects, colour, framing, links, titles and captions, and runs
 * automatic white balance. Direct design edits copy design(), change the copy and publish it with
 * setDesign. The bindings built here capture ids or keys and look their target up again on each
 * read and write. White balance is asynchronous: autoWhiteBalance chooses a clip and an effect
 * slot, then runWhiteBalance samples and writes the correction if both are unchanged. The two
 * share the run id, the stop source and the analyzing slot id.
 */
#include "editor/VideoTimelineEditorSession.h"
#include "editor/WhiteBalanceSampler.h"

#include "timeline/ClipAttributeLinks.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelinePrimaryLane.h"

#include "effects/Creator3DColorText.h"
#include "model/CaptionAnimation.h"

#include "base/Cancellation.h"

#include <algorithm>
#include <cmath>

namespace {

const QString graphicsKey = QStringLiteral("graphics");
const QString nothingToSample = QStringLiteral("Select a video clip to sample for white balance.");

// The first clip on the track that spans the playhead, else the track's first clip.
std::optional<VideoClip> trackClip(const VideoDesign& design, const QUuid& trackID, double playhead)
{
    // Fallback while the search for a clip under the playhead goes on. First means first in
    // design.clips; positions are not compared.
    std::optional<VideoClip> first;
    for (const VideoClip& clip : design.clips) {
        if (clip.trackID != trackID)
            continue;
        // The end is exclusive, so of two clips at 0 to 4 and 4 to 8, a playhead at 4 picks the
        // second.
        if (clip.position <= playhead && playhead < clip.position + clip.duration())
            return clip;
        if (!first)
            first = clip;
    }
    return first;
}

std::optional<VideoEffectSlot> slotIn(const VideoVisualEffects& effects, const QUuid& slotID)
{
    for (const VideoEffectSlot& slot : effects.effectSlots)
        if (slot.id == slotID)
            return slot;
    return std::nullopt;
}

} // namespace

// Searches the titles that timelineTitles lists for the edited profile, so an id outside that list
// gives nullopt. The result is a copy; changes go back through titleValue.
std::optional<VideoTitle> VideoTimelineEditorSession::titleByID(const QUuid& id) const
{
    for (const VideoTitle& title : design().timelineTitles(editedProfileID()))
        if (title.id == id)
            return title;
    return std::nullopt;
}

std::optional<QString> VideoTimelineEditorSession::outputPickerSelection() const
{
    const std::optional<VideoOutputProfile> current = profile();
    return current ? std::optional<QString>(current->id()) : std::nullopt;
}

// ---- overlay track effects ----

EditorBinding<VideoVisualEffects> VideoTimelineEditorSession::overlayEffects(const QString& key)
{
    // The key is resolved on each call, so the binding stays usable after the design is replaced.
    // Reading falls back to default effects when the lane, its track or the track's effects are
    // absent.
    return {[this, key] {
                if (key == graphicsKey)
                    return design().graphicsTrackEffects.value_or(VideoVisualEffects{});
                for (const TitleTimelineLane& lane : design().titleTimelineLanes(editedProfileID())) {
                    if (lane.id != key)
                        continue;
                    const std::optional<VideoTitleTrack> track = design().titleTrackForLane(lane);
                    return track && track->effects ? *track->effects : VideoVisualEffects{};
                }
                return VideoVisualEffects{};
            },
            [this, key](const VideoVisualEffects& effects) {
                VideoDesign next = design();
                if (key == graphicsKey) {
                    next.graphicsTrackEffects = effects;
                    setDesign(next);
                    return;
                }
                // A lane may have no stored track to hold effects, so the title tracks are
                // materialized before the search by key.
                next.materializeTitleTracks();
                setDesign(next);
                // Read back after publishing, so the effects go into the design the session now
                // holds rather than into the earlier copy.
                next = design();
                const auto track = std::find_if(next.titleTracks.begin(), next.titleTracks.end(),
                                                [&key](const VideoTitleTrack& t) { return t.id == key; });
                if (track == next.titleTracks.end())
                    return;
                track->effects = effects;
                setDesign(next);
            }};
}

// ---- graphic fill and project colour ----

std::optional<QString> VideoTimelineEditorSession::fillColorText(const QColor& color)
{
    return Creator3DColorText::text(color);
}

void VideoTimelineEditorSession::pickFillColor(const QUuid& graphicID, const QColor& color)
{
    if (const std::optional<QString> text = fillColorText(color))
        graphicValue(graphicID, &VideoGraphic::color).setValue(*text);
}

// Each step starts from a fresh design(), so whatever setDesign made of the previous copy is
// carried along instead of being overwritten.
void VideoTimelineEditorSession::resetProjectColor()
{
    VideoDesign next = design();
    next.brightness = 0;
    setDesign(next);
    next = design();
    next.contrast = 1;
    setDesign(next);
    next = design();
    next.saturation = 1;
    setDesign(next);
}

// Framing changes go out through m_framingCalls, whose entries may be unset; then this method,
// like beginFraming and endFraming, does nothing.
void VideoTimelineEditorSession::resetFraming(const QUuid& clipID, const QString& profileID)
{
    if (m_framingCalls.apply)
        m_framingCalls.apply(clipID, profileID, VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
}

void VideoTimelineEditorSession::beginFraming(const QUuid& clipID, const QString& profileID)
{
    if (m_framingCalls.begin)
        m_framingCalls.begin(clipID, profileID);
}

void VideoTimelineEditorSession::endFraming()
{
    if (m_framingCalls.end)
        m_framingCalls.end();
}

// ---- link controls ----

std::optional<VideoTimelineEditorSession::LinkControl>
VideoTimelineEditorSession::avLinkControl(const VideoTimelineSelection& item) const
{
    // Without a companion there is nothing to link, so no control is returned. With no selection
    // the overload without arguments gives nullopt too, which is why toggleAVLink() can
    // dereference selection() once it has a control.
    if (!VideoTimelineEditing::companion(item, design()))
        return std::nullopt;
    if (VideoTimelineEditing::isLinked(item, design()))
        return LinkControl{true, QStringLiteral("Linked video & audio"), QStringLiteral("link"),
                           QStringLiteral("Unlink to edit either half independently")};
    return LinkControl{false, QStringLiteral("Link video & audio"), QStringLiteral("link.badge.plus"),
                       QStringLiteral("Link this pair at their current positions")};
}

// linked is the state before the click, and its opposite is applied: passing true unlinks the
// pair. toggleClipSettingsLink follows the same convention.
void VideoTimelineEditorSession::toggleAVLink(const VideoTimelineSelection& item, bool linked)
{
    VideoDesign next = design();
    VideoTimelineEditing::setLinked(!linked, item, next);
    setDesign(next);
}

VideoTimelineEditorSession::LinkControl
VideoTimelineEditorSession::clipSettingsLinkControl(const VideoTimelineSelection& item) const
{
    const QString help = QStringLiteral("Share color, effects and source-channel edits with linked split clips. "
                                        "Timing stays independent. Relinking preserves existing settings until "
                                        "the next edit.");
    if (ClipAttributeLinks::linked(item, design()))
        return {true, QStringLiteral("Clip settings linked"), QStringLiteral("link.circle.fill"), help};
    return {false, QStringLiteral("Link clip settings"), QStringLiteral("link.circle"), help};
}

void VideoTimelineEditorSession::toggleClipSettingsLink(const VideoTimelineSelection& item, bool linked)
{
    VideoDesign next = design();
    ClipAttributeLinks::setLinked(!linked, item, next);
    setDesign(next);
}

std::optional<VideoTimelineEditorSession::LinkControl> VideoTimelineEditorSession::avLinkControl() const
{
    return selection() ? avLinkControl(*selection()) : std::nullopt;
}

void VideoTimelineEditorSession::toggleAVLink()
{
    if (const std::optional<LinkControl> control = avLinkControl())
        toggleAVLink(*selection(), control->linked);
}

VideoTimelineEditorSession::LinkControl VideoTimelineEditorSession::clipSettingsLinkControl() const
{
    if (selection())
        return clipSettingsLinkControl(*selection());
    // With no selection, a video selection with a null QUuid still yields a label and help text to
    // show. The matching toggle does nothing in that case.
    return clipSettingsLinkControl(VideoTimelineSelection::video(QUuid()));
}

void VideoTimelineEditorSession::toggleClipSettingsLink()
{
    if (selection())
        toggleClipSettingsLink(*selection(), clipSettingsLinkControl(*selection()).linked);
}

// ---- titles and captions ----

EditorBinding<bool> VideoTimelineEditorSession::threeDLettering(const QUuid& titleID)
{
    // The switch reflects whether threeD holds a configuration. Turning it off discards that
    // configuration, so switching off and on again returns to the default settings.
    return {[this, titleID] { return titleValue(titleID, &VideoTitle::threeD).value().has_value(); },
            [this, titleID](const bool on) {
                titleValue(titleID, &VideoTitle::threeD)
                    .setValue(on ? std::optional<Creator3DTextConfiguration>(Creator3DTextConfiguration())
                                 : std::nullopt);
            }};
}

EditorBinding<std::optional<CaptionStyle>> VideoTimelineEditorSession::captionStyle(const QUuid& titleID)
{
    return titleValue(titleID, &VideoTitle::captionStyle);
}

EditorBinding<double> VideoTimelineEditorSession::captionWordTime(const QUuid& titleID, int index)
{
    // Word starts are stored as fractions of the title's length but shown as seconds from its
    // start. In a title from 10 to 14, a word at 0.25 reads 0.25 * 4 = 1. A missing title or a bad
    // index reads as 0.
    return {[this, titleID, index] {
                const std::optional<VideoTitle> title = titleByID(titleID);
                if (!title)
                    return 0.0;
                const QList<CaptionWord> words = CaptionAnimation::words(*title);
                if (index < 0 || index >= words.size())
                    return 0.0;
                return words[index].start * (title->end - title->start);
            },
            [this, titleID, index](const double value) {
                const std::optional<VideoTitle> title = titleByID(titleID);
                // The negated comparison rejects NaN bounds as well as a zero or negative length,
                // which would spoil the division below.
                if (!title || !std::isfinite(value) || !(title->end > title->start))
                    return;
                QList<CaptionWord> words = CaptionAnimation::words(*title);
                if (index < 0 || index >= words.size())
                    return;
                double fraction = value / (title->end - title->start);
                // The bounds keep a start 0.001 away from its neighbours' starts. In a title of 4
                // seconds, entering 2 gives 0.5, and if the next word starts at 0.4 the upper
                // bound makes it 0.399.
                const double lower = index == 0 ? 0.0 : words[index - 1].start + 0.001;
                const double upper = index + 1 < words.size() ? words[index + 1].start - 0.001 : 0.999;
                // The lower bound is applied last and wins when crowded neighbours put lower above
                // upper, a case std::clamp does not permit.
                fraction = std::max(std::min(fraction, upper), lower);
                words[index].start = fraction;
                // A start moved past the old end would give the word a negative length, so the end
                // is pushed along; a later end stays.
                words[index].end = std::max(words[index].end, fraction + 0.0001);
                titleValue(titleID, &VideoTitle::captionWords).setValue(words);
            }};
}

void VideoTimelineEditorSession::matchLinkedPositions(const QUuid& titleID)
{
    const std::optional<QString> current = editedProfileID();
    if (!current)
        return;
    VideoDesign next = design();
    next.matchLinkedTitlePositions(titleID, *current);
    setDesign(next);
}

void VideoTimelineEditorSession::chooseLane(const QString& key)
{
    selectTrackHeader(key);
    setSelectedTitleTrackID(key);
}

// ---- automatic white balance ----

void VideoTimelineEditorSession::autoWhiteBalance(const QUuid& slotID, const EditorBinding<VideoVisualEffects>& effects,
                                                  const std::optional<QUuid>& trackID)
{
    const double playhead = m_controller->position();
    // An explicit trackID confines the search to that track and ignores the selected clip. Without
    // one the selected video clip wins, and the selected track's clip is the fallback.
    const std::optional<QUuid> target = trackID ? trackID : selectedTrackID();
    const std::optional<VideoClip> onTrack = target ? trackClip(design(), *target, playhead) : std::nullopt;
    const std::optional<VideoClip> selected = trackID ? std::nullopt : selectedVideo();
    const std::optional<VideoClip> clip = selected ? selected : onTrack;
    const std::optional<VideoEffectSlot> slot = slotIn(effects.value(), slotID);
    // The clip supplies the picture and the slot receives the correction, so both are needed.
    // Returning here, before cancelWhiteBalance, leaves a run in progress alone.
    if (!clip || !slot) {
        setMessage(nothingToSample);
        return;
    }

    // The earlier run is cancelled before the new run's id is read and its stop source installed,
    // so the cancel cannot hit the new run.
    cancelWhiteBalance();
    setMessage(std::nullopt);
    setNotice(std::nullopt);
    const QUuid run = whiteBalanceRun();
    setAnalyzingSlotID(slotID);
    // The playhead held inside the clip, never closer than 1 ms to its end.
    const double time = std::min(std::max(playhead, clip->position), clip->position + clip->duration() - 0.001);
    // With a clip from 2 to 5 and the playhead at 9, time is 4.999, which is then mapped to a time
    // in the clip's source.
    const double sourceTime = clip->sourceTime(time);
    whiteBalanceTask.emplace();
    const std::stop_token stop = whiteBalanceTask->get_token();
    WhiteBalanceSample sample = m_whiteBalanceSample ? m_whiteBalanceSample : WhiteBalanceSample(WhiteBalanceSampler::sample);
    // The task finishes on its own; the run id and the stop switch are its handles.
    runWhiteBalance(this, run, *clip, sourceTime, effects, *slot, std::move(sample), stop);
}

// Parameters are taken by value because the coroutine can outlive the call that started it, and
// references could dangle after a suspension. self is a QPointer since the session may be
// destroyed during the wait.
QCoro::Task<> VideoTimelineEditorSession::runWhiteBalance(QPointer<VideoTimelineEditorSession> self, QUuid run,
                                                          VideoClip clip, double sourceTime,
                                                          EditorBinding<VideoVisualEffects> effects,
                                                          VideoEffectSlot slot, WhiteBalanceSample sample,
                                                          std::stop_token stop)
{
    const auto current = [&self, &run] { return self && self->whiteBalanceRun() == run; };
    std::optional<AutoWhiteBalanceResult> result;
    std::optional<QString> failure;
    try {
        QCoro::Task<AutoWhiteBalanceResult> sampling = sample(clip, sourceTime, stop);
        AutoWhiteBalanceResult sampled = co_await std::move(sampling);
        // Catches a stop requested while the sampler was finishing, so that its result is not
        // applied.
        Cancellation::check(stop);
        result = std::move(sampled);
    } catch (const CancellationError&) {
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // A cancelled run arrives with neither result nor failure and shows no message. A superseded
    // run leaves here without touching the slot id or the stop source, which may belong to its
    // successor.
    if (!current())
        co_return;
    if (failure)
        self->setMessage(failure);
    if (result && self->editorActive() && !self->locked()) {
        const VideoDesign& design = self->design();
        const auto now = std::find_if(design.clips.begin(), design.clips.end(),
                                      [&clip](const VideoClip& c) { return c.id == clip.id; });
        VideoVisualEffects chain = effects.value();
        const auto target = std::find_if(chain.effectSlots.begin(), chain.effectSlots.end(),
                                         [&slot](const VideoEffectSlot& s) { return s.id == slot.id; });
        // Equal ids are not enough: if the clip or the slot was edited during sampling, the
        // correction no longer fits and is dropped.
        if (now != design.clips.end() && *now == clip && target != chain.effectSlots.end() && *target == slot) {
            target->wheels.whiteBalance = result->correction;
            effects.setValue(chain);
            // setValue runs code supplied by the caller, so the session is checked again before
            // use.
            if (self)
                self->setNotice(result->message);
        }
    }
    // Reached after success, failure and cancellation alike, so a run that is still current clears
    // its analyzing mark.
    if (current()) {
        self->setAnalyzingSlotID(std::nullopt);
        self->whiteBalanceTask.reset();
    }
}
