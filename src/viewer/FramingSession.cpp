/*
 * Routes framing edits to the project or, during a gesture, to a draft with a live preview. A
 * filled m_origin marks a running gesture: beginFraming() sets it, applyFraming() computes each
 * change from it, and endFraming() puts the draft's framings into the project and clears it.
 * resolvedFraming() prefers the draft, so controls show changes the project does not have yet.
 */
#include "viewer/FramingSession.h"

#include "viewer/ViewerHost.h"

#include "controller/VideoEditorControllerInterface.h"

#include "render/compositor/VideoFrameInstruction.h"

#include "model/VideoFramingEdit.h"
#include "model/VideoTrackKind.h"

#include "base/EnumRaw.h"

#include <exception>

namespace {

qsizetype clipIndex(const VideoDesign& design, const QUuid& id)
{
    for (qsizetype i = 0; i < design.clips.size(); ++i) {
        if (design.clips[i].id == id)
            return i;
    }
    return -1;
}

qsizetype trackIndex(const VideoDesign& design, const QUuid& trackID)
{
    for (qsizetype i = 0; i < design.tracks.size(); ++i) {
        if (design.tracks[i].id == trackID)
            return i;
    }
    // A clip on an unknown track ranks with the first track instead of dropping out.
    return 0;
}

// The design with one clip's framings replaced, nothing else of the clip changed.
VideoDesign withFrames(VideoDesign design, qsizetype index, const QMap<QString, VideoFraming>& frames)
{
    // Other edits made to the clip in the design since the gesture began therefore survive the
    // write.
    design.clips[index].frames = frames;
    return design;
}

} // namespace

FramingSession::FramingSession(ViewerHost& host) : m_host(host) {}

std::optional<VideoClip> FramingSession::framingClip() const
{
    const VideoEditorControllerInterface* controller = m_host.controller();
    // Without a controller the playhead counts as 0.
    return framingClip(m_host.design(), controller ? controller->position() : 0, m_host.framingState().selectedVideo());
}

std::optional<VideoClip> FramingSession::framingClip(const VideoDesign& design, double time,
                                                     const std::optional<QUuid>& selectedVideo)
{
    std::optional<VideoClip> best;
    qsizetype bestTrack = -1;
    for (const VideoClip& clip : design.clips) {
        // The end is exclusive: a clip at 2 lasting 3 covers 2 up to but not including 5, so of
        // two clips that meet at a cut only the later one matches.
        if (!(clip.position <= time && time < clip.position + clip.duration()))
            continue;
        // Tested before the selection, so a selected clip on a hidden track is not returned.
        if (design.track(clip.trackID, VideoTrackKind::video).hidden)
            continue;
        // The selected clip wins at once, whatever lies on higher track indices.
        if (selectedVideo && clip.id == *selectedVideo)
            return clip;
        // Later candidates win ties on the track index.
        const qsizetype track = trackIndex(design, clip.trackID);
        if (track >= bestTrack) {
            bestTrack = track;
            best = clip;
        }
    }
    return best;
}

VideoFraming FramingSession::resolvedFraming(const std::optional<VideoClip>& clip, const QString& profileID) const
{
    const VideoDesign design = m_host.design();
    QString aspect;
    for (const VideoOutputProfile& profile : design.profiles()) {
        if (profile.id() == profileID) {
            aspect = rawValue(profile.settings.aspect);
            break;
        }
    }
    const std::optional<VideoClip>& draft = m_draft.clip();
    // Compares optional ids, so the draft is used only for its own clip; with neither a draft nor
    // a clip both sides are empty and the default framing results.
    const bool draftServes = (draft ? std::optional(draft->id) : std::nullopt) == (clip ? std::optional(clip->id) : std::nullopt);
    const std::optional<VideoClip>& effective = draftServes ? draft : clip;
    if (!effective)
        return {};
    // A framing stored for this very output goes before one stored under its aspect, and the
    // default comes last.
    if (const auto found = effective->frames.constFind(profileID); found != effective->frames.cend())
        return *found;
    if (const auto found = effective->frames.constFind(aspect); found != effective->frames.cend())
        return *found;
    return {};
}

void FramingSession::applyFraming(const QUuid& clipID, const QString& profileID, const VideoFraming& framing)
{
    const VideoDesign design = m_host.design();
    const qsizetype index = clipIndex(design, clipID);
    if (index < 0)
        return;
    // Checked before anything is touched, so a framing that fails leaves project, draft and
    // preview as they were.
    try {
        framing.validated(true);
    } catch (const std::exception&) {
        return;
    }
    // A write for another clip during a gesture goes to the project directly, leaving the draft alone.
    const bool inSession = m_origin && m_origin->id == clipID;
    // During a gesture each call starts again from the clip as it was at the beginning, so
    // successive pointer moves replace one another and do not add up.
    VideoClip base = inSession ? *m_origin : design.clips[index];

    QList<VideoOutputProfile> targets;
    for (const VideoOutputProfile& profile : design.profiles()) {
        // One unlinked destination is enough to leave a profile out, unless it is the profile
        // being edited.
        bool unlinked = false;
        for (const VideoDestination& destination : profile.destinations)
            unlinked = unlinked || design.unlinkedDestinations.contains(destination);
        if (profile.id() == profileID || !unlinked)
            targets.append(profile);
    }
    const bool linked = !design.localEditDestination(profileID).has_value();
    VideoFramingEdit::apply(base, targets, profileID, framing, linked);

    // During a gesture this design goes only to the controller's preview; the project itself is
    // not written.
    const VideoDesign next = withFrames(design, index, base.frames);
    if (!inSession) {
        m_host.writeDesign(next);
        return;
    }
    m_draft.setClip(base);
    if (VideoEditorControllerInterface* controller = m_host.controller()) {
        // Uses the preview path that beginFraming() settled on for the whole gesture.
        if (m_cachedFraming)
            controller->updateFramingPreview(next);
        else
            controller->updateVisuals(next);
    }
}

FramingBinding FramingSession::frameBinding(const QUuid& clipID, const QString& profileID)
{
    // The functions hold ids and look the clip up on each call, so they follow later edits of the
    // design. They also hold this session's pointer and must not be called after it is gone. For a
    // deleted clip, reading gives a default framing and writing does nothing.
    return {
        [this, clipID, profileID] {
            const VideoDesign design = m_host.design();
            const qsizetype index = clipIndex(design, clipID);
            if (index < 0)
                return VideoFraming();
            return resolvedFraming(design.clips[index], profileID);
        },
        [this, clipID, profileID](const VideoFraming& framing) { applyFraming(clipID, profileID, framing); },
    };
}

void FramingSession::beginFraming(const QUuid& clipID, const QString& profileID)
{
    // A second begin would otherwise replace the origin with another clip and lose the running
    // draft.
    if (m_origin)
        return;
    VideoEditorControllerInterface* controller = m_host.controller();
    if (controller)
        controller->pause(true);
    m_host.cancelScheduledRefresh();
    const VideoDesign design = m_host.design();
    const qsizetype index = clipIndex(design, clipID);
    if (index < 0)
        return;
    // The origin is set before the draft, so draft listeners already find a gesture running.
    m_origin = design.clips[index];
    m_draft.setClip(m_origin);
    // Remembered because endFraming() must finish the framing preview only if it was started.
    m_cachedFraming = controller && controller->beginFramingPreview();
    m_host.updateFramingState([&](FramingEditorState& state) {
        state.previewManipulating = true;
        state.selection = VideoTimelineSelection::video(clipID);
        state.inspectorPage = QStringLiteral("Edit");
        state.selectedTrackID.reset();
    });
    m_host.updateState([&](ViewerState& state) { state.profileID = profileID; });
}

void FramingSession::endFraming()
{
    if (!m_origin)
        return;
    VideoEditorControllerInterface* controller = m_host.controller();
    if (const std::optional<VideoClip>& draft = m_draft.clip()) {
        // The design is read afresh, so the framings go into its present state; if the clip has
        // been deleted meanwhile, the draft is dropped.
        const VideoDesign design = m_host.design();
        const qsizetype index = clipIndex(design, draft->id);
        if (index >= 0) {
            m_host.writeDesign(withFrames(design, index, draft->frames));
            if (controller)
                controller->updateVisuals(m_host.design());
        }
    }
    // The project is already written here, so listeners told of the cleared draft read the final
    // framing from it.
    m_origin.reset();
    m_draft.setClip(std::nullopt);
    m_host.updateFramingState([](FramingEditorState& state) { state.previewManipulating = false; });
    if (m_cachedFraming && controller)
        controller->finishFramingPreview();
    // Reset last, as the check above still needs it.
    m_cachedFraming = false;
}

Geometry::Size FramingSession::framingSourceSize(const QUuid& clipID, const QString& profileID) const
{
    static constexpr Geometry::Size fallback{1920, 1080};
    const VideoEditorControllerInterface* controller = m_host.controller();
    if (!controller)
        return fallback;
    // Player, item and composition may each be absent, and a gap at any step ends in the fallback
    // size.
    const std::shared_ptr<MediaPlayer> player = controller->players().value(profileID);
    const std::shared_ptr<MediaPlayerItem> item = player ? player->currentItem() : nullptr;
    const std::shared_ptr<const MediaVideoComposition> composition = item ? item->videoComposition() : nullptr;
    if (!composition)
        return fallback;
    for (const auto& instruction : composition->instructions) {
        // Instructions of other kinds are skipped; the first layer with the clip's id decides the
        // size.
        const auto* frame = dynamic_cast<const VideoFrameInstruction*>(instruction.get());
        if (!frame)
            continue;
        for (const VideoFrameLayer& layer : frame->layers()) {
            if (layer.clipID == clipID)
                return layer.sourceSize;
        }
    }
    return fallback;
}
