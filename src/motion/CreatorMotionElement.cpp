/*
 * Reads titles, graphics and clips as one keyed movement over fractions 0 to 1 of their span, and
 * writes edited movement back into a design for a single destination. A caller makes an element,
 * resolves it for a destination, reads its path or pose, and hands a changed path to write.
 * Overlay paths are stored as they are; a clip's keys are converted from source seconds to
 * fractions and back, with zoom rescaled by the framing's own zoom. An element holds its own copy
 * of the item, so a write changes the design but not the element.
 */
#include "CreatorMotionElement.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include "base/UuidSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Joins several lambdas into one visitor for std::visit. A lambda that names Video wins over a
// generic one for that type, so the generic lambda serves titles and graphics.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 deduces no aggregate's arguments on its own.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Two framing key times within this are the same key.
constexpr double sameKeyTime = 1e-10;
// Poses within this are equal.
constexpr double samePose = 1e-9;
// A held key lasts until this long before the next key.
constexpr double holdEnd = 1e-9;

// A NaN on either side gives false, so it counts as a difference.
bool within(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// The result points into the given list, so that list must outlive it and stay unchanged while the
// pointer is in use.
const VideoOutputProfile* firstServing(const QList<VideoOutputProfile>& profiles, VideoDestination destination)
{
    const auto found = std::find_if(profiles.cbegin(), profiles.cend(), [destination](const VideoOutputProfile& p) {
        return p.destinations.contains(destination);
    });
    return found == profiles.cend() ? nullptr : &*found;
}

// The output a clip element stands for: the first serving its destination, else the first of all.
const VideoOutputProfile* elementProfile(const CreatorMotionElement::Video& video)
{
    // Reading falls back to the first output when the destination is not served. writeClip has no
    // such fallback and leaves the design alone.
    if (video.destination) {
        if (const VideoOutputProfile* serving = firstServing(video.profiles, *video.destination))
            return serving;
    }
    return video.profiles.isEmpty() ? nullptr : &video.profiles.first();
}

// The end of the span is the out point itself: in + (out - in) can round past it, and a key
// stored there would count as outside the used range on the next write.
double sourceTime(const VideoClip& clip, double fraction)
{
    // With in 4 and out 10, fraction 0.25 gives source time 5.5. This reverses the division in
    // clipPath.
    return fraction == 1 ? clip.outPoint : clip.inPoint + (clip.outPoint - clip.inPoint) * fraction;
}

CreatorMotionPose framingPose(const VideoFraming& framing)
{
    return {framing.panX, framing.panY, framing.zoom, framing.rotation};
}

// Whether a key moves the framing away from a held key's values.
bool movesFrom(const ReframeKeyframe& held, const ReframeKeyframe& next, const VideoFraming& framing)
{
    // A key without its own pan or rotation stands for the framing's value, so an absent value and
    // an equal stored one do not count as movement.
    const auto differs = [](double a, double b) { return !within(a, b, samePose); };
    return differs(held.x, next.x) || differs(held.y, next.y) || differs(held.zoom, next.zoom)
        || differs(held.panX.value_or(framing.panX), next.panX.value_or(framing.panX))
        || differs(held.panY.value_or(framing.panY), next.panY.value_or(framing.panY))
        || differs(held.rotation.value_or(framing.rotation), next.rotation.value_or(framing.rotation));
}

std::optional<QList<TitleMotionKeyframe>> clipPath(const VideoClip& clip, const std::optional<VideoFraming>& framing)
{
    // The range test also refuses NaN points, and it guarantees a positive divisor for the
    // fractions below.
    if (!framing || !framing->reframeKeys || framing->reframeKeys->isEmpty() || !(clip.outPoint > clip.inPoint))
        return std::nullopt;
    const double in = clip.inPoint, out = clip.outPoint;
    const QList<ReframeKeyframe>& keys = *framing->reframeKeys;
    // Both ends of the used range are sampled even when no key sits there, so the path runs from
    // fraction 0 to 1. Writing the path back stores these ends as keys too.
    std::vector<double> times{in, out};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ReframeKeyframe& key = keys[i];
        if (in <= key.time && key.time <= out)
            times.push_back(key.time);
        // A held key keeps its values until just before the next key, unless that key has them too;
        // the added key would otherwise be stored and pinned again on every write-back.
        if (key.hold && i + 1 < keys.size() && movesFrom(key, keys[i + 1], *framing)) {
            // A key held from 2 with the next key at 5 adds a time just under 5, so the pose stays
            // level and then jumps. A hold that began before the in point still counts when it
            // ends inside the range.
            const double end = keys[i + 1].time - holdEnd;
            if (std::max(in, key.time) < end && end < out)
                times.push_back(end);
        }
    }
    std::sort(times.begin(), times.end());
    // A key exactly on the in or out point is in the list twice by now; left there, it would give
    // two path keys with the same fraction. Unique removes only neighbours, hence the sort first.
    times.erase(std::unique(times.begin(), times.end()), times.end());

    QList<TitleMotionKeyframe> path;
    path.reserve(qsizetype(times.size()));
    // Path keys carry the sampled pose rather than the stored key's numbers. With in 10 and out
    // 20, source time 12.5 becomes fraction 0.25.
    for (double time : times)
        path.append(framingPose(framing->atSourceTime(time)).key((time - in) / (out - in)));
    return path;
}

// Stores the given form as the overlay's variant for one destination. The overlay's own path and
// flag stay as they are, and a variant already held for that destination is replaced whole, not
// merged.
template <typename Overlay>
void writeOverlay(Overlay shown, QList<Overlay>& overlays, const QUuid& id, const QList<TitleMotionKeyframe>& path,
                  bool enabled, VideoDestination destination)
{
    const auto found = std::find_if(overlays.begin(), overlays.end(), [&id](const Overlay& o) { return o.id == id; });
    if (found == overlays.end())
        return;
    // An empty path is stored as no path at all.
    shown.motionPath = path.isEmpty() ? std::nullopt : std::optional(path);
    shown.motionEnabled = enabled;
    // The form is a copy of an overlay and may bring a variants map with it. Clearing it keeps
    // variants from nesting inside variants.
    shown.variants.reset();
    if (!found->variants)
        found->variants.emplace();
    found->variants->insert(rawValue(destination), shown);
}

// Builds the new framing from the element's copy of the clip and touches the design only in the
// last statement, so a throw at any point before that leaves the design unchanged.
void writeClip(const CreatorMotionElement::Video& video, const QList<TitleMotionKeyframe>& path, bool enabled,
               VideoDestination destination, const QUuid& id, VideoDesign& design,
               CreatorMotionElement::OutsideKeys outside)
{
    const auto clip = std::find_if(design.clips.begin(), design.clips.end(), [&id](const VideoClip& c) { return c.id == id; });
    if (clip == design.clips.end())
        return;
    const VideoOutputProfile* profile = firstServing(video.profiles, destination);
    if (!profile)
        return;
    VideoFraming framing = VideoFraming::effective(video.clip.frames, *profile);
    // Key zoom is a factor on the framing's zoom: with a framing zoom of 2, a path scale of 3 is
    // stored as 1.5. The floor of 0.1 keeps the division away from zero.
    const double baseZoom = std::max(framing.zoom, 0.1);
    const QList<ReframeKeyframe> oldKeys = framing.reframeKeys.value_or(QList<ReframeKeyframe>{});
    const double in = video.clip.inPoint, out = video.clip.outPoint;

    QList<ReframeKeyframe> keys;
    for (const TitleMotionKeyframe& pathKey : path) {
        const double time = sourceTime(video.clip, pathKey.fraction);
        // The framing as it stood at this time before the edit. It supplies x and y, which a path
        // key does not carry, and the values that decide whether the key has changed.
        const VideoFraming shown = framing.atSourceTime(time);
        const double zoom = pathKey.scale / baseZoom;
        // Written as a negated test so that a NaN is refused as well. The zoom bounds apply to the
        // factor: with a framing zoom of 2, scales from 0.2 to 10 pass here.
        if (!(std::abs(pathKey.x) <= 1 && std::abs(pathKey.y) <= 1 && zoom >= 0.1 && zoom <= 5
              && std::abs(pathKey.rotation) <= 180))
            throw VideoEditorError(QStringLiteral("This take exceeds a video format's pan, zoom or rotation limits."));
        // The match allows for rounding, because the time has been through a fraction and back.
        const auto existing = std::find_if(oldKeys.cbegin(), oldKeys.cend(), [time](const ReframeKeyframe& key) {
            return std::abs(key.time - time) < sameKeyTime;
        });
        const bool found = existing != oldKeys.cend();
        const bool unchanged = within(shown.panX, pathKey.x, samePose) && within(shown.panY, pathKey.y, samePose)
            && within(shown.zoom, pathKey.scale, samePose) && within(shown.rotation, pathKey.rotation, samePose);
        ReframeKeyframe key;
        // Reusing the id keeps a stored key the same key across edits; a time with no stored key
        // gets a new one.
        key.id = found ? existing->id : UuidSource::system().make();
        key.time = time;
        key.x = shown.x;
        key.y = shown.y;
        key.zoom = zoom;
        // A hold survives only on a key that was already stored and whose pose is unchanged. New
        // keys and keys with a new pose move on to the next key without holding.
        key.hold = found && unchanged && existing->hold;
        key.panX = pathKey.x;
        key.panY = pathKey.y;
        key.rotation = pathKey.rotation;
        keys.append(key);
    }

    const bool written = !keys.isEmpty();
    // A path with keys always leaves the outside keys in place. With an empty path they stay only
    // when the caller asks for it, which is how a reset can clear the whole output.
    if (written || outside == CreatorMotionElement::OutsideKeys::keep) {
        for (const ReframeKeyframe& key : oldKeys) {
            // Old keys inside the used range, ends included, are not copied: the path replaces
            // them, so a key left out of the path is thereby deleted.
            if (key.time < in || key.time > out)
                keys.append(key);
        }
    }
    // Outside keys were appended after the path keys, so those before the in point have to move to
    // the front.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ReframeKeyframe& a, const ReframeKeyframe& b) { return a.time < b.time; });
    framing.reframeKeys = keys.isEmpty() ? std::nullopt : std::optional(keys);
    // Outside keys alone do not switch the movement on; at least one path key must have been
    // written.
    framing.reframeEnabled = enabled && written;
    framing.validated(true);
    clip->frames.insert(profile->id(), framing);
}

// The answer depends on the clip and its track alone, so it is the same for every output.
bool clipVisible(const VideoDesign& design, const QUuid& id)
{
    const auto clip = std::find_if(design.clips.cbegin(), design.clips.cend(), [&id](const VideoClip& c) { return c.id == id; });
    if (clip == design.clips.cend())
        return false;
    const VideoTimelineTrack track = design.track(clip->trackID, VideoTrackKind::video);
    return !track.hidden && clip->opacity > 0 && track.opacity > 0;
}

template <typename Overlay>
bool listed(const QList<Overlay>& overlays, const QUuid& id)
{
    return std::any_of(overlays.cbegin(), overlays.cend(), [&id](const Overlay& o) { return o.id == id; });
}

// Titles and graphics are looked up among those the output shows, while a clip is judged without
// regard to the output.
bool visible(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design)
{
    switch (item.kind) {
    case CreatorMotionItem::Kind::title:
        return listed(design.visibleTitles(profileID), item.id);
    case CreatorMotionItem::Kind::graphic:
        return listed(design.visibleGraphics(profileID), item.id);
    case CreatorMotionItem::Kind::video:
        break;
    }
    return clipVisible(design, item.id);
}

// Returns a copy, so the element made from it does not depend on the design's list staying in
// place.
template <typename Found>
std::optional<Found> first(const QList<Found>& list, const QUuid& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&id](const Found& each) { return each.id == id; });
    return found == list.cend() ? std::nullopt : std::optional(*found);
}

} // namespace

std::optional<CreatorMotionElement> CreatorMotionElement::make(const CreatorMotionItem& item, const VideoDesign& design)
{
    switch (item.kind) {
    case CreatorMotionItem::Kind::title:
        if (const auto title = first(design.titles, item.id))
            return CreatorMotionElement(*title);
        return std::nullopt;
    case CreatorMotionItem::Kind::graphic:
        if (const auto graphic = first(design.graphics, item.id))
            return CreatorMotionElement(*graphic);
        return std::nullopt;
    case CreatorMotionItem::Kind::video:
        break;
    }
    const auto clip = first(design.clips, item.id);
    // Fractions of the timeline span are mapped straight onto the source range from in to out,
    // which holds only for a clip that plays forward. The negated test also refuses a NaN speed.
    if (!clip || clip->freezeDuration || !std::isfinite(clip->speed) || !(clip->speed > 0))
        return std::nullopt;
    // Without a destination the element stands for the first output until resolved() sets one.
    return CreatorMotionElement(Video{*clip, design.profiles(), std::nullopt});
}

double CreatorMotionElement::start() const
{
    return std::visit(Overloaded{[](const Video& video) { return video.clip.position; },
                                 [](const auto& overlay) { return overlay.start; }},
                      m_payload);
}

double CreatorMotionElement::end() const
{
    return std::visit(Overloaded{[](const Video& video) { return video.clip.position + video.clip.duration(); },
                                 [](const auto& overlay) { return overlay.end; }},
                      m_payload);
}

std::optional<VideoFraming> CreatorMotionElement::videoFrame() const
{
    const Video* video = std::get_if<Video>(&m_payload);
    if (!video)
        return std::nullopt;
    const VideoOutputProfile* profile = elementProfile(*video);
    if (!profile)
        return std::nullopt;
    return VideoFraming::effective(video->clip.frames, *profile);
}

std::optional<QList<TitleMotionKeyframe>> CreatorMotionElement::path() const
{
    // A title's or graphic's path is returned even when its movement is switched off, so a caller
    // that cares has to ask enabled() as well.
    return std::visit(Overloaded{[this](const Video& video) { return clipPath(video.clip, videoFrame()); },
                                 [](const auto& overlay) { return overlay.motionPath; }},
                      m_payload);
}

bool CreatorMotionElement::enabled() const
{
    return std::visit(Overloaded{[this](const Video&) {
                                     const std::optional<VideoFraming> framing = videoFrame();
                                     // Only an explicit true counts as on here, whereas an overlay
                                     // without a flag counts as on.
                                     return framing && framing->reframeEnabled == true;
                                 },
                                 [](const auto& overlay) { return overlay.motionEnabled.value_or(true); }},
                      m_payload);
}

std::optional<QSet<VideoDestination>> CreatorMotionElement::scope() const
{
    return std::visit(Overloaded{[](const Video& video) { return video.clip.destinationScope; },
                                 [](const auto& overlay) { return overlay.destinationScope; }},
                      m_payload);
}

std::optional<VideoOutputProfile> CreatorMotionElement::servingProfile(VideoDestination destination) const
{
    const Video* video = std::get_if<Video>(&m_payload);
    // Unlike videoFrame(), this does not fall back to the first output: a destination nobody
    // serves gives none.
    const VideoOutputProfile* profile = video ? firstServing(video->profiles, destination) : nullptr;
    return profile ? std::optional(*profile) : std::nullopt;
}

CreatorMotionElement CreatorMotionElement::resolved(VideoDestination destination) const
{
    // The clip is taken by value so that the destination is set on a copy. The element itself
    // stays as it was and can be resolved again for another destination.
    return std::visit(Overloaded{[destination](Video video) {
                                     video.destination = destination;
                                     return CreatorMotionElement(std::move(video));
                                 },
                                 [destination](const auto& overlay) {
                                     return CreatorMotionElement(overlay.resolved(destination));
                                 }},
                      m_payload);
}

CreatorMotionPose CreatorMotionElement::pose(double fraction) const
{
    if (const Video* video = std::get_if<Video>(&m_payload)) {
        const std::optional<VideoFraming> framing = videoFrame();
        if (!framing)
            return {};
        // Fractions outside the span take the nearest end, so 1.3 reads the out point. NaN is sent
        // to the end explicitly, since clamp would let it through.
        const double clamped = std::isnan(fraction) ? 1.0 : std::clamp(fraction, 0.0, 1.0);
        return framingPose(framing->atSourceTime(sourceTime(video->clip, clamped)));
    }
    if (!enabled())
        return {};
    // A path that cannot be sampled falls back to the rest pose, the same answer as movement that
    // is off.
    const std::optional<TitleMotionKeyframe> sample = TitleMotionKeyframe::sample(path(), fraction);
    return sample ? CreatorMotionPose(sample) : CreatorMotionPose();
}

void CreatorMotionElement::write(const QList<TitleMotionKeyframe>& path, bool enabled, VideoDestination destination,
                                 const CreatorMotionItem& item, VideoDesign& design, OutsideKeys outside) const
{
    using Kind = CreatorMotionItem::Kind;
    // The payload's type and the item's kind must agree; a mismatch writes nothing. The outside
    // option matters to clips alone.
    std::visit(Overloaded{[&](const VideoTitle& title) {
                              if (item.kind == Kind::title)
                                  writeOverlay(title, design.titles, item.id, path, enabled, destination);
                          },
                          [&](const VideoGraphic& graphic) {
                              if (item.kind == Kind::graphic)
                                  writeOverlay(graphic, design.graphics, item.id, path, enabled, destination);
                          },
                          [&](const Video& video) {
                              if (item.kind == Kind::video)
                                  writeClip(video, path, enabled, destination, item.id, design, outside);
                          }},
               m_payload);
}

void CreatorMotionElement::writeStill(const CreatorMotionPose& pose, double time, VideoDestination destination,
                                      const CreatorMotionItem& item, VideoDesign& design) const
{
    if (item.kind != CreatorMotionItem::Kind::video) {
        // Equal keys at fractions 0 and 1 hold the pose over the whole span, so the time is not
        // needed for overlays.
        write({pose.key(0), pose.key(1)}, true, destination, item, design);
        return;
    }
    const auto clip = std::find_if(design.clips.begin(), design.clips.end(),
                                   [&item](const VideoClip& c) { return c.id == item.id; });
    const std::optional<VideoOutputProfile> profile = servingProfile(destination);
    const std::optional<VideoFraming> framing = videoFrame();
    if (clip == design.clips.end() || !profile || !framing)
        return;
    // Starts from the framing at this moment, so values the pose does not carry, such as x and y,
    // stay as they look at that time.
    VideoFraming still = framing->atSourceTime(clip->sourceTime(time));
    still.panX = pose.x;
    still.panY = pose.y;
    // Here the scale becomes the framing's own zoom, not a factor on it as in a key.
    still.zoom = pose.scale;
    still.rotation = pose.rotation;
    still.reframeEnabled = false;
    // The check comes before the insert, so a refused pose leaves the clip's framing alone.
    still.validated(false);
    clip->frames.insert(profile->id(), still);
}

QSet<VideoDestination> CreatorMotionElement::targets(const CreatorMotionItem& item, const QString& profileID,
                                                     const VideoDesign& design) const
{
    const std::optional<VideoDestination> shown = design.destination(profileID);
    // Callers rely on this throw: once targets() has returned, the output is known to have a
    // destination.
    if (!shown)
        throw VideoEditorError(QStringLiteral("Choose a visible format first."));
    QSet<VideoDestination> reached = design.editingDestinations(profileID);
    // Scopes can only narrow the set, and an absent scope leaves it as it is. If edits reach three
    // destinations, the scope allows two of them and the item is hidden in one of those, one
    // remains.
    if (const std::optional<QSet<VideoDestination>> own = scope())
        reached.intersect(*own);
    if (const VideoTitle* title = std::get_if<VideoTitle>(&m_payload); title && title->titleTrackID) {
        const auto track = std::find_if(design.titleTracks.cbegin(), design.titleTracks.cend(),
                                        [title](const VideoTitleTrack& t) { return t.id == *title->titleTrackID; });
        // A title whose track is not found, or whose track has no scope, is not narrowed further.
        if (track != design.titleTracks.cend() && track->scope)
            reached.intersect(*track->scope);
    }
    // Kept in a local list because firstServing returns pointers into it during the loop.
    const QList<VideoOutputProfile> profiles = design.profiles();
    QSet<VideoDestination> result;
    for (VideoDestination destination : std::as_const(reached)) {
        const VideoOutputProfile* profile = firstServing(profiles, destination);
        if (profile && visible(item, profile->id(), design))
            result.insert(destination);
    }
    // An edit must at least affect the output on screen, so a set without it is refused even when
    // other destinations remain.
    if (!result.contains(*shown))
        throw VideoEditorError(QStringLiteral("This item is not visible in the selected format."));
    return result;
}
