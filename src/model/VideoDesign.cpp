/*
 * Stores, restores and queries the whole video edit. Reading fills a design that already holds its
 * fallback values, then settles two things that depend on several fields: the frame rate and the
 * positions of older clips. The output queries stack up: settings() resolves one destination,
 * profiles() groups the enabled ones by those settings, and the id lookups, edit reach and
 * delivery notes work on its result. That list is rebuilt at every call, so it reflects the
 * current fields. Audibility and deletion both rest on the two-way companion links between video
 * and audio clips, which deleteMediaTrack cuts when one half goes.
 */
#include "VideoDesign.h"

#include "model/CaptionSourceTiming.h"
#include "model/CreatorPreferences.h"
#include "model/TimelineSettings.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Gives clips read without a position the running end of the clips before them in the list.
void layOutLegacyClips(QList<VideoClip>& clips)
{
    // Legacy clips of 4 s and 3 s, a stored clip of 2 s at 10 and another legacy clip end up at 0,
    // 4, 10 and 12.
    double runningEnd = 0;
    // A reference to the same list, not a copy: reads through it do not detach the shared data,
    // yet they see what the loop writes through clips.
    const QList<VideoClip>& view = std::as_const(clips);
    for (qsizetype i = 0; i < view.size(); ++i) {
        double position = view[i].position;
        if (view[i].legacyPosition) {
            VideoClip& clip = clips[i];
            clip.position = runningEnd;
            // With the flag cleared, the clip counts as positioned, so a further pass would leave
            // it where it is.
            clip.legacyPosition = false;
            position = runningEnd;
        }
        // The maximum matters when a stored clip lies inside an earlier, longer one: the next
        // legacy clip still starts after the longer clip.
        runningEnd = std::max(runningEnd, position + view[i].duration());
    }
}

// The frame rate of a document stored without one: the first destination's override, else 30.
int derivedFPS(const QList<VideoDestination>& destinations, const QMap<QString, VideoProfileSettings>& overrides)
{
    if (destinations.isEmpty())
        return 30;
    // Overrides of later destinations are not consulted: if the second destination alone has one
    // at 60, the result is still 30.
    const auto found = overrides.constFind(rawValue(destinations.first()));
    return found == overrides.cend() ? 30 : found->fps;
}

} // namespace

// These three values replace the member initialisers; every other field keeps its own. fromJson
// avoids this constructor, since a missing key would otherwise read differently depending on the
// user's preferences.
VideoDesign::VideoDesign()
    : timelineShortEdge(TimelineSettings::defaultShortEdge()), timelineFPS(TimelineSettings::defaultFPS()),
      previewShortEdge(CreatorPreferences::defaultPreviewShortEdge())
{
}

VideoDesign VideoDesign::hookTemplate(const QString& text)
{
    // Uses the preference-based constructor, so the template gets the user's timeline format. With
    // no clips, the title's end makes duration() 3.
    VideoDesign design;
    VideoTitle title;
    title.text = text;
    title.font = QStringLiteral("Anton-Regular");
    title.start = 0;
    title.end = 3;
    design.titles = {title};
    return design;
}

VideoDesign VideoDesign::fromJson(const JsonReader& reader)
{
    // Picks the private constructor that leaves the member initialisers in place, so they can
    // serve as fallbacks below.
    VideoDesign design{StoredDefaults{}};
    design.hookSession = reader.readOptional<CreatorHookSession>("hookSession");
    design.timelineShortEdge = reader.read<int>("timelineShortEdge", design.timelineShortEdge);
    // Kept optional for now, because the fallback needs destinations and overrides, which are read
    // further down.
    const std::optional<int> fps = reader.readOptional<int>("timelineFPS");
    design.titleTracks = reader.read<QList<VideoTitleTrack>>("titleTracks", {});
    design.hiddenOverlayTracks = reader.read<QSet<QString>>("hiddenOverlayTracks", {});
    design.graphicsTrackEffects = reader.readOptional<VideoVisualEffects>("graphicsTrackEffects");
    // For a missing key the initialiser's two primary tracks stay; a key that is present replaces
    // the whole list.
    if (reader.contains("tracks"))
        design.tracks = reader.read<QList<VideoTimelineTrack>>("tracks");
    design.clips = reader.read<QList<VideoClip>>("clips", {});
    design.titles = reader.read<QList<VideoTitle>>("titles", {});
    design.graphics = reader.read<QList<VideoGraphic>>("graphics", {});
    design.audio = reader.read<QList<VideoAudioClip>>("audio", {});
    // A missing key leaves TikTok first in the list, so an override stored for TikTok can still
    // decide the frame rate below.
    if (reader.contains("destinations"))
        design.destinations = reader.read<QList<VideoDestination>>("destinations");
    design.combinedPreviewPlatforms = reader.read<QSet<VideoDestination>>("combinedPreviewPlatforms", {});
    design.previewOrder = reader.read<QList<VideoDestination>>("previewOrder", {});
    design.overrides = reader.read<QMap<QString, VideoProfileSettings>>("overrides", {});
    design.projectStyles = reader.read<QMap<QString, VideoProjectStyle>>("projectStyles", {});
    design.bypassedProjectStyles = reader.read<QSet<VideoDestination>>("bypassedProjectStyles", {});
    if (reader.contains("masterVideoEffects"))
        design.masterVideoEffects = reader.read<VideoVisualEffects>("masterVideoEffects");
    if (reader.contains("masterAudioEffects"))
        design.masterAudioEffects = reader.read<VideoAudioEffects>("masterAudioEffects");
    // The literal fallbacks from here on repeat the member initialisers in the header. Changing
    // one without the other would make a missing key read differently from an untouched field.
    design.masterGain = reader.read<double>("masterGain", 1.0);
    design.masterMuted = reader.read<bool>("masterMuted", false);
    if (reader.contains("look"))
        design.look = reader.read<VideoLookSettings>("look");
    design.sourceGain = reader.read<double>("sourceGain", 1.0);
    design.duckMusic = reader.read<bool>("duckMusic", true);
    design.brightness = reader.read<double>("brightness", 0.0);
    design.contrast = reader.read<double>("contrast", 1.0);
    design.saturation = reader.read<double>("saturation", 1.0);
    design.previewShortEdge = reader.read<int>("previewShortEdge", 540);
    design.previewPresentation =
        reader.read<CreatorPreviewPresentation>("previewPresentation", CreatorPreviewPresentation::multiformat);
    design.guidedCanvas = reader.read<bool>("guidedCanvas", false);
    design.hiddenPreviewProfiles = reader.read<QSet<QString>>("hiddenPreviewProfiles", {});
    design.separateDestinations = reader.read<QSet<VideoDestination>>("separateDestinations", {});
    design.unlinkedDestinations = reader.read<QSet<VideoDestination>>("unlinkedDestinations", {});
    design.magneticEnabled = reader.read<bool>("magneticEnabled", false);
    if (reader.contains("snap"))
        design.snap = reader.read<TimelineSnapSettings>("snap");

    // Has to follow the reads of destinations and overrides. A stored rate wins; without one, a
    // first destination overridden at 60 gives a 60 fps timeline.
    design.timelineFPS = fps ? *fps : derivedFPS(design.destinations, design.overrides);
    layOutLegacyClips(design.clips);
    return design;
}

Json VideoDesign::toJson() const
{
    JsonWriter writer;
    // The keys must match those in fromJson, or a saved field comes back as its fallback. The
    // frame rate is written unconditionally, so a document that lacked one has it stored after the
    // next save.
    writer.putIfPresent("hookSession", hookSession)
        .put("timelineShortEdge", timelineShortEdge)
        .put("timelineFPS", timelineFPS)
        .put("titleTracks", titleTracks)
        .put("hiddenOverlayTracks", hiddenOverlayTracks)
        .putIfPresent("graphicsTrackEffects", graphicsTrackEffects)
        .put("tracks", tracks)
        .put("clips", clips)
        .put("titles", titles)
        .put("graphics", graphics)
        .put("audio", audio)
        .put("destinations", destinations)
        .put("combinedPreviewPlatforms", combinedPreviewPlatforms)
        .put("previewOrder", previewOrder)
        .put("overrides", overrides)
        .put("projectStyles", projectStyles)
        .put("bypassedProjectStyles", bypassedProjectStyles)
        .put("masterVideoEffects", masterVideoEffects)
        .put("masterAudioEffects", masterAudioEffects)
        .put("masterGain", masterGain)
        .put("masterMuted", masterMuted)
        .put("look", look)
        .put("sourceGain", sourceGain)
        .put("duckMusic", duckMusic)
        .put("brightness", brightness)
        .put("contrast", contrast)
        .put("saturation", saturation)
        .put("previewShortEdge", previewShortEdge)
        .put("previewPresentation", previewPresentation)
        .put("guidedCanvas", guidedCanvas)
        .put("hiddenPreviewProfiles", hiddenPreviewProfiles)
        .put("separateDestinations", separateDestinations)
        .put("unlinkedDestinations", unlinkedDestinations)
        .put("magneticEnabled", magneticEnabled)
        .put("snap", snap);
    return writer.take();
}

double VideoDesign::duration() const
{
    double end = 0;
    for (const VideoClip& clip : clips)
        end = std::max(end, clip.position + clip.duration());
    for (const VideoAudioClip& clip : audio)
        end = std::max(end, clip.position + clip.duration());

    // Captions of one clip share a source id, so each clock is worked out once per call. An absent
    // clock is remembered too, which spares a repeated lookup.
    QHash<QUuid, std::optional<CaptionSourceTiming::Clock>> clocks;
    for (const VideoTitle& title : titles) {
        if (title.isCaption == true && title.captionSourceID) {
            auto found = clocks.find(*title.captionSourceID);
            if (found == clocks.end())
                found = clocks.insert(*title.captionSourceID, CaptionSourceTiming::clock(*title.captionSourceID, *this));
            // A caption tied to a source counts with the end derived from that source's clock, not
            // with its stored end. A caption without a source id takes the other branch.
            end = std::max(end, CaptionSourceTiming::effectiveEnd(title, *found));
        } else {
            end = std::max(end, title.end);
        }
    }
    for (const VideoGraphic& graphic : graphics)
        end = std::max(end, graphic.end);
    return end;
}

VideoTimelineTrack VideoDesign::track(const QUuid& id, VideoTrackKind kind) const
{
    for (const VideoTimelineTrack& candidate : tracks) {
        // The kind is not compared, so a matching id wins even when the caller asks for the other
        // kind.
        if (candidate.id == id)
            return candidate;
    }
    // The fallback is a newly made primary track, not the one stored in tracks, so mute or solo
    // switches set on the stored one do not show in it.
    return kind == VideoTrackKind::audio ? VideoTimelineTrack::primaryAudio() : VideoTimelineTrack::primaryVideo();
}

double VideoDesign::effectiveMasterGain() const
{
    if (masterMuted)
        return 0;
    // Clamping would let NaN through, since its comparisons are all false. Infinities of either
    // sign also give 1, whereas 1.7 is clamped to 1 and -0.2 to 0.
    if (!std::isfinite(masterGain))
        return 1;
    return std::clamp(masterGain, 0.0, 1.0);
}

bool VideoDesign::isAudible(const QUuid& id, VideoTrackKind kind) const
{
    // A soloed video track only counts when it plays sound of its own: a clip with source audio
    // that no linked companion audio clip carries.
    const auto carriesOwnSound = [this](const VideoClip& clip) {
        if (!clip.sourceAudioEnabled || clip.hasSourceAudio == false)
            return false;
        if (!clip.companionAudioID)
            return true;
        // The link must hold in both directions. If the audio clip is gone or names another video
        // clip, the video clip counts as playing its own sound.
        return std::none_of(audio.cbegin(), audio.cend(), [&](const VideoAudioClip& companion) {
            return companion.id == *clip.companionAudioID && companion.companionVideoID == clip.id;
        });
    };
    const auto activeSolo = [&](const VideoTimelineTrack& candidate) {
        if (!candidate.solo)
            return false;
        // A soloed audio track counts even when it holds no clips.
        if (candidate.kind == VideoTrackKind::audio)
            return true;
        // Soloing a video track whose sound lies entirely in linked audio clips therefore does not
        // by itself silence the other tracks.
        return std::any_of(clips.cbegin(), clips.cend(),
                           [&](const VideoClip& clip) { return clip.trackID == candidate.id && carriesOwnSound(clip); });
    };

    const VideoTimelineTrack subject = track(id, kind);
    // Mute is tested first, so a track that is both muted and soloed stays silent.
    if (subject.muted)
        return false;
    // One active solo anywhere limits sound to soloed tracks. The subject's own switch is enough
    // here, even if its solo would not count as active.
    if (std::any_of(tracks.cbegin(), tracks.cend(), activeSolo))
        return subject.solo;
    return true;
}

VideoProfileSettings VideoDesign::settings(VideoDestination destination) const
{
    // An override is taken whole, including its short edge and frame rate, so such a destination
    // does not follow later changes of the timeline fields.
    const auto found = overrides.constFind(rawValue(destination));
    if (found != overrides.cend())
        return *found;
    return {defaultAspect(destination), timelineShortEdge, timelineFPS, VideoQuality::high};
}

QList<VideoOutputProfile> VideoDesign::profiles() const
{
    QList<VideoOutputProfile> result;
    int separateNumber = -1; // position among the destinations other than the shared vertical one
    // Walks the fixed list of destinations rather than the enabled ones, so the result does not
    // depend on the order in which they were enabled.
    for (VideoDestination destination : allCases<VideoDestination>()) {
        // Counted before the enabled check, so a destination keeps its number when others are
        // switched on or off: the third one gets 2 even if the first two are disabled.
        if (destination != VideoDestination::sharedVertical)
            ++separateNumber;
        if (!destinations.contains(destination))
            continue;
        const VideoProfileSettings outputSettings = settings(destination);
        if (destination == VideoDestination::sharedVertical) {
            result.append(VideoOutputProfile(outputSettings, {destination}, QStringLiteral("shared"), false));
            continue;
        }
        if (separateDestinations.contains(destination)) {
            result.append(VideoOutputProfile(outputSettings, {destination}, QString::number(separateNumber), false));
            continue;
        }
        // Two destinations that both resolve to the same aspect, 1080, 30 fps and high quality
        // join one output; overriding one of them to 60 fps splits them. Outputs with a variant
        // accept no further destinations.
        const auto shared = std::find_if(result.begin(), result.end(), [&](const VideoOutputProfile& profile) {
            return profile.settings == outputSettings && !profile.variant
                && !profile.destinations.contains(VideoDestination::sharedVertical);
        });
        if (shared != result.end())
            shared->destinations.append(destination);
        else
            result.append(VideoOutputProfile(outputSettings, {destination}, std::nullopt, false));
    }
    return result;
}

QMap<VideoDestination, QString> VideoDesign::servingProfileIDs() const
{
    QMap<VideoDestination, QString> serving;
    for (const VideoOutputProfile& profile : profiles()) {
        const QString id = profile.id();
        for (VideoDestination destination : profile.destinations) {
            if (!serving.contains(destination))
                serving.insert(destination, id);
        }
    }
    return serving;
}

std::optional<VideoDestination> VideoDesign::destination(const QString& profileID) const
{
    for (const VideoOutputProfile& profile : profiles()) {
        if (profile.id() == profileID) {
            // first() requires a non-empty list.
            if (profile.destinations.isEmpty())
                return std::nullopt;
            return profile.destinations.first();
        }
    }
    return std::nullopt;
}

QSet<VideoDestination> VideoDesign::editingDestinations(const std::optional<QString>& profileID) const
{
    if (profileID) {
        // No id, an unknown id and an output whose first destination is linked all fall through to
        // the shared set below.
        if (const std::optional<VideoDestination> first = destination(*profileID);
            first && unlinkedDestinations.contains(*first))
            return {*first};
    }
    QSet<VideoDestination> linked(destinations.cbegin(), destinations.cend());
    // With TikTok, Reels and Shorts enabled and Reels unlinked, a shared edit reaches TikTok and
    // Shorts. The set is empty when every enabled destination is unlinked.
    linked.subtract(unlinkedDestinations);
    return linked;
}

void VideoDesign::deleteMediaTrack(const QUuid& trackID)
{
    const bool exists = std::any_of(tracks.cbegin(), tracks.cend(),
                                    [&](const VideoTimelineTrack& candidate) { return candidate.id == trackID; });
    if (!exists)
        return;

    // The ids are collected before anything is removed, because the link clean-up below needs them
    // once the clips are gone.
    QSet<QUuid> removedVideo;
    for (const VideoClip& clip : std::as_const(clips)) {
        if (clip.trackID == trackID)
            removedVideo.insert(clip.id);
    }
    QSet<QUuid> removedAudio;
    for (const VideoAudioClip& clip : std::as_const(audio)) {
        if (clip.trackID == trackID)
            removedAudio.insert(clip.id);
    }

    if (!removedVideo.isEmpty())
        clips.removeIf([&](const VideoClip& clip) { return clip.trackID == trackID; });
    if (!removedAudio.isEmpty())
        audio.removeIf([&](const VideoAudioClip& clip) { return clip.trackID == trackID; });
    // New clips and imported songs always land on the primary tracks, so those are only emptied.
    if (trackID != VideoTimelineTrack::primaryVideoID && trackID != VideoTimelineTrack::primaryAudioID)
        tracks.removeIf([&](const VideoTimelineTrack& candidate) { return candidate.id == trackID; });

    // Video clips on other tracks survive the loss of their audio half. Clearing the id and the
    // linked flag together leaves no half-link, and isAudible then treats the clip as carrying its
    // own sound if its source audio is on.
    if (!removedAudio.isEmpty()) {
        for (qsizetype i = 0; i < clips.size(); ++i) {
            // Reading through a const view keeps the shared list from being copied unless a clip
            // really has to change.
            if (std::as_const(clips)[i].companionAudioID && removedAudio.contains(*std::as_const(clips)[i].companionAudioID)) {
                clips[i].companionAudioID.reset();
                clips[i].linkedAV = false;
            }
        }
    }
    // The mirror case: audio clips that outlive their video clip stay in place as independent
    // clips.
    if (!removedVideo.isEmpty()) {
        for (qsizetype i = 0; i < audio.size(); ++i) {
            if (std::as_const(audio)[i].companionVideoID && removedVideo.contains(*std::as_const(audio)[i].companionVideoID)) {
                audio[i].companionVideoID.reset();
                audio[i].linkedAV = false;
            }
        }
    }
}

QList<QString> VideoDesign::deliveryNotes() const
{
    QList<QString> notes;
    const double length = duration();
    const QList<VideoOutputProfile> outputs = profiles();

    if (destinations.contains(VideoDestination::youtubeShorts) || destinations.contains(VideoDestination::sharedVertical)) {
        // Exactly 180 s still passes without a note.
        if (length > 180)
            notes.append(QStringLiteral("This video is longer than three minutes, so it does not fit YouTube Shorts. "
                                        "Shorten it for Shorts or use a regular YouTube upload."));
        const bool wideShorts = std::any_of(outputs.cbegin(), outputs.cend(), [](const VideoOutputProfile& output) {
            const VideoAspect aspect = output.settings.aspect;
            return output.destinations.contains(VideoDestination::youtubeShorts)
                && (aspect == VideoAspect::landscape || aspect == VideoAspect::classic);
        });
        if (wideShorts)
            notes.append(QStringLiteral("YouTube Shorts needs a vertical or square video. This export includes a "
                                        "landscape Shorts version."));
    }

    // An output that YouTube shares with another destination also counts, as does the shared
    // vertical one; an output for YouTube alone does not.
    const bool socialUltraHD = std::any_of(outputs.cbegin(), outputs.cend(), [](const VideoOutputProfile& output) {
        return output.settings.shortEdge > 1080
            && std::any_of(output.destinations.cbegin(), output.destinations.cend(),
                           [](VideoDestination destination) { return destination != VideoDestination::youtube; });
    });
    if (socialUltraHD)
        notes.append(QStringLiteral("You selected 4K for a social export. The default 1080p is usually a better balance "
                                    "of upload time and quality; platforms may resize or reject larger dimensions."));

    constexpr double audioBitrate = 192000;
    constexpr double largeFileBytes = 500000000;
    for (const VideoOutputProfile& output : outputs) {
        // Seconds times bits per second, divided by 8, gives bytes. At a video bitrate of
        // 8,000,000 this is 1,024,000 bytes per second, so the note appears from about 488 s.
        if (length * (double(output.settings.bitrate()) + audioBitrate) / 8 > largeFileBytes) {
            notes.append(QStringLiteral("At least one export is estimated above 500 MB. Expect a longer upload; check "
                                        "the destination's current limit before posting. This is a size warning, not "
                                        "a platform rejection."));
            // The note speaks of at least one export, so the first hit settles it and the text is
            // not repeated.
            break;
        }
    }
    return notes;
}
