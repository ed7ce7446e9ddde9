// Switching destinations on and off, turning the shared vertical video into per-platform
// destinations, and linking or unlinking a destination's format.

#include "VideoDesign.h"

#include "model/DestinationScope.h"

#include <algorithm>

namespace {

using Scope = std::optional<QSet<VideoDestination>>;

bool serves(const VideoOutputProfile& profile, VideoDestination destination)
{
    return profile.destinations.contains(destination);
}

// Takes the first match in list order. It returns a copy because callers pass the temporary list
// from profiles(), which is gone after the call; a pointer into it would dangle.
std::optional<VideoOutputProfile> firstServing(const QList<VideoOutputProfile>& outputs, VideoDestination destination)
{
    const auto found = std::find_if(outputs.cbegin(), outputs.cend(),
                                    [&](const VideoOutputProfile& profile) { return serves(profile, destination); });
    if (found == outputs.cend())
        return std::nullopt;
    return *found;
}

bool hasOutputID(const QList<VideoOutputProfile>& outputs, const QString& id)
{
    return std::any_of(outputs.cbegin(), outputs.cend(), [&](const VideoOutputProfile& profile) { return profile.id() == id; });
}

bool holdsIn(const Scope& scope, VideoDestination destination)
{
    return scope && scope->contains(destination);
}

// Whether a destination that was never enabled already has something of its own in the project.
bool holdsOwnState(const VideoDesign& design, VideoDestination destination)
{
    const QString key = rawValue(destination);
    // The overrides entry is also what disable writes, so a destination switched off and on again
    // is found here and enable leaves its stored state as it was.
    if (design.overrides.contains(key) || design.separateDestinations.contains(destination)
        || design.unlinkedDestinations.contains(destination))
        return true;
    if (std::any_of(design.titles.cbegin(), design.titles.cend(), [&](const VideoTitle& title) {
            return (title.variants && title.variants->contains(key)) || holdsIn(title.destinationScope, destination);
        }))
        return true;
    if (std::any_of(design.graphics.cbegin(), design.graphics.cend(), [&](const VideoGraphic& graphic) {
            return (graphic.variants && graphic.variants->contains(key)) || holdsIn(graphic.destinationScope, destination);
        }))
        return true;
    if (std::any_of(design.clips.cbegin(), design.clips.cend(),
                    [&](const VideoClip& clip) { return holdsIn(clip.destinationScope, destination); }))
        return true;
    return std::any_of(design.titleTracks.cbegin(), design.titleTracks.cend(),
                       [&](const VideoTitleTrack& track) { return holdsIn(track.scope, destination); });
}

void insertInto(Scope& scope, VideoDestination destination)
{
    if (scope)
        scope->insert(destination);
}

void disable(VideoDesign& design, VideoDestination destination)
{
    if (!design.destinations.contains(destination))
        return;
    // The settings are read while the destination is still enabled, then kept as an override.
    // Titles, graphics, clips and scopes are not touched.
    design.overrides.insert(rawValue(destination), design.settings(destination));
    design.destinations.removeAll(destination);
}

// Appends the destination and, if it has no state of its own, makes it look like a linked
// reference: clip framing, title and graphic variants, scopes and project style are carried over.
// Earlier outputs, tracks and styles are read from a copy of the project, because the loops below
// change the project in place.
void enable(VideoDesign& design, VideoDestination destination, const std::optional<QString>& referenceProfileID)
{
    if (design.destinations.contains(destination))
        return;
    const VideoDesign earlier = design;
    const QSet<VideoDestination> enabled(earlier.destinations.cbegin(), earlier.destinations.cend());
    // With A, B and C enabled and C unlinked, linked is {A, B}. A scope of {A, B} or {A, B, C}
    // then counts as covering and takes in the new destination, while {A} is a deliberate limit
    // and stays as it is.
    const QSet<VideoDestination> linked = QSet<VideoDestination>(enabled).subtract(earlier.unlinkedDestinations);
    // Absent, or the whole linked or enabled set: such a scope follows the project onto the new destination.
    const auto covering = [&](const Scope& scope) {
        return !scope || DestinationScope::equal(scope, linked) || DestinationScope::equal(scope, enabled);
    };

    const bool ownState = holdsOwnState(earlier, destination);
    design.destinations.append(destination);
    if (ownState || linked.isEmpty())
        return;

    const QList<VideoOutputProfile> earlierOutputs = earlier.profiles();
    const auto servesLinked = [&](const VideoOutputProfile& profile) {
        return std::any_of(profile.destinations.cbegin(), profile.destinations.cend(),
                           [&](VideoDestination candidate) { return linked.contains(candidate); });
    };
    std::optional<VideoOutputProfile> reference;
    if (referenceProfileID) {
        const auto found = std::find_if(earlierOutputs.cbegin(), earlierOutputs.cend(),
                                        [&](const VideoOutputProfile& profile) { return profile.id() == *referenceProfileID; });
        if (found != earlierOutputs.cend() && servesLinked(*found))
            reference = *found;
    }
    if (!reference) {
        const auto found = std::find_if(earlierOutputs.cbegin(), earlierOutputs.cend(), servesLinked);
        if (found == earlierOutputs.cend())
            return;
        reference = *found;
    }
    const QString referenceID = reference->id();
    // The reference passed servesLinked, so this search finds a destination and the result can be
    // dereferenced. Its resolved titles, graphics and style are the ones copied.
    const VideoDestination referenceDestination = *std::find_if(
        reference->destinations.cbegin(), reference->destinations.cend(),
        [&](VideoDestination candidate) { return linked.contains(candidate); });

    // Joining an existing output of another format set would tie the new destination to it.
    if (const std::optional<VideoOutputProfile> joined = firstServing(design.profiles(), destination);
        joined && hasOutputID(earlierOutputs, joined->id()) && joined->id() != referenceID)
        design.separateDestinations.insert(destination);

    // Computed again because marking the destination separate may have changed which output serves
    // it. The id found here is the key for the per-output data below.
    const std::optional<VideoOutputProfile> newOutput = firstServing(design.profiles(), destination);
    if (!newOutput)
        return;
    const QString newID = newOutput->id();
    const bool reusesOutput = hasOutputID(earlierOutputs, newID);

    for (VideoClip& clip : design.clips) {
        if (!covering(clip.destinationScope))
            continue;
        insertInto(clip.destinationScope, destination);
        // A reused output was already in the earlier list, so its framing is left alone; a new id
        // gets the framing in effect on the reference.
        if (!reusesOutput)
            clip.frames.insert(newID, VideoFraming::effective(clip.frames, *reference));
    }

    for (VideoTitleTrack& track : design.titleTracks) {
        if (track.scope && covering(track.scope))
            track.scope->insert(destination);
    }

    // Looks at the earlier tracks, since the loop above has already widened the current ones. With
    // A and B enabled and linked and C being added, a track scoped to {A, B} is now {A, B, C},
    // which covering would reject, and its titles would wrongly be skipped.
    const auto onLimitedTrack = [&](const VideoTitle& title) {
        if (!title.titleTrackID)
            return false;
        const auto track = std::find_if(earlier.titleTracks.cbegin(), earlier.titleTracks.cend(),
                                        [&](const VideoTitleTrack& candidate) { return candidate.id == *title.titleTrackID; });
        return track != earlier.titleTracks.cend() && track->scope && !covering(track->scope);
    };
    const QString key = rawValue(destination);
    for (VideoTitle& title : design.titles) {
        if (!covering(title.destinationScope) || onLimitedTrack(title))
            continue;
        insertInto(title.destinationScope, destination);
        // The variant takes the widened scope from the title, and the reference placement is
        // stored under the new output's id so that a lookup by that id finds it.
        VideoTitle variant = title.resolved(referenceDestination);
        variant.destinationScope = title.destinationScope;
        variant.layouts.insert(newID, variant.layout(referenceID));
        if (!title.variants)
            title.variants.emplace();
        title.variants->insert(key, variant);
    }

    for (VideoGraphic& graphic : design.graphics) {
        if (!covering(graphic.destinationScope))
            continue;
        insertInto(graphic.destinationScope, destination);
        VideoGraphic variant = graphic.resolved(referenceDestination);
        variant.destinationScope = graphic.destinationScope;
        variant.layouts.insert(newID, variant.layout(referenceID));
        if (!graphic.variants)
            graphic.variants.emplace();
        graphic.variants->insert(key, variant);
    }

    // holdsOwnState does not look at project styles, so an entry for this destination may exist
    // even here. It is replaced by the reference's, or removed when the reference has none.
    const auto style = earlier.projectStyles.constFind(rawValue(referenceDestination));
    if (style != earlier.projectStyles.cend())
        design.projectStyles.insert(key, *style);
    else
        design.projectStyles.remove(key);
    if (earlier.bypassedProjectStyles.contains(referenceDestination))
        design.bypassedProjectStyles.insert(destination);
}

} // namespace

void VideoDesign::setDestination(VideoDestination destination, bool enabled,
                                 const std::optional<QString>& referenceProfileID)
{
    if (enabled)
        enable(*this, destination, referenceProfileID);
    else
        disable(*this, destination);
}

// Replaces the shared vertical destination with those given platforms that are not yet enabled,
// each starting from what the shared video shows. Returns false, with nothing changed, when shared
// is not enabled, no platform is left to add, or no output serves shared.
bool VideoDesign::makePlatformVariations(const QSet<VideoDestination>& platforms)
{
    constexpr VideoDestination shared = VideoDestination::sharedVertical;
    QSet<VideoDestination> present(destinations.cbegin(), destinations.cend());
    present.remove(shared);
    // With shared and A enabled and platforms {A, B}, present is {A} and added is {B}, so only B
    // has settings, style and variants copied to it.
    QSet<VideoDestination> added = platforms;
    added.subtract(present);
    added.remove(shared);

    if (!destinations.contains(shared) || added.isEmpty())
        return false;
    const std::optional<VideoOutputProfile> sharedOutput = firstServing(profiles(), shared);
    if (!sharedOutput)
        return false;
    const QString sharedID = sharedOutput->id();

    // What the shared vertical video shows, taken before anything changes.
    QList<VideoTitle> titleForms;
    // Entry i belongs to titles[i]; the loop further down pairs them by index, so titles must not
    // be reordered or resized in between. The same holds for graphics.
    for (const VideoTitle& title : std::as_const(titles))
        titleForms.append(title.resolved(shared));
    QList<VideoGraphic> graphicForms;
    for (const VideoGraphic& graphic : std::as_const(graphics))
        graphicForms.append(graphic.resolved(shared));

    destinations.clear();
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (present.contains(destination) || added.contains(destination))
            destinations.append(destination);
    }
    for (VideoDestination destination : added) {
        separateDestinations.remove(destination);
        unlinkedDestinations.remove(destination);
    }
    separateDestinations.remove(shared);
    unlinkedDestinations.remove(shared);
    // New platforms beside existing ones get outputs of their own; alone they share by equal settings.
    if (!present.isEmpty())
        separateDestinations.unite(added);

    const auto sharedStyle = projectStyles.constFind(rawValue(shared));
    // Copied out of the map before the loop, as inserting or removing entries can invalidate the
    // iterator.
    const std::optional<VideoProjectStyle> style =
        sharedStyle == projectStyles.cend() ? std::nullopt : std::optional(*sharedStyle);
    const bool bypassed = bypassedProjectStyles.contains(shared);
    for (VideoDestination destination : added) {
        const QString key = rawValue(destination);
        if (style)
            projectStyles.insert(key, *style);
        else
            projectStyles.remove(key);
        if (bypassed)
            bypassedProjectStyles.insert(destination);
        overrides.insert(key, {defaultAspect(destination), sharedOutput->settings.shortEdge, sharedOutput->settings.fps,
                               sharedOutput->settings.quality});
    }

    // Outputs are read only now, after the destinations, marks and overrides are set. Those that
    // serve just platforms already present are dropped, which keeps their framing from being
    // overwritten.
    QList<VideoOutputProfile> targets = profiles();
    targets.removeIf([&](const VideoOutputProfile& profile) {
        return std::none_of(profile.destinations.cbegin(), profile.destinations.cend(),
                            [&](VideoDestination destination) { return added.contains(destination); });
    });
    QMap<VideoDestination, QString> targetIDs; // each new platform's output
    for (VideoDestination destination : added) {
        if (const std::optional<VideoOutputProfile> target = firstServing(targets, destination))
            targetIDs.insert(destination, target->id());
    }

    for (VideoClip& clip : clips) {
        // Worked out once, before the inserts, so each target gets the framing of the shared
        // output and not one influenced by a target just written.
        const VideoFraming framing = VideoFraming::effective(clip.frames, *sharedOutput);
        for (const VideoOutputProfile& target : std::as_const(targets))
            clip.frames.insert(target.id(), framing);
    }

    // With added {B, C}, a scope {shared, A} becomes {A, B, C}. An absent scope stays absent, and
    // one without shared is left as it is.
    const auto moveScope = [&](Scope& scope) {
        if (scope && scope->contains(shared)) {
            scope->remove(shared);
            scope->unite(added);
        }
    };
    for (VideoTitleTrack& track : titleTracks)
        moveScope(track.scope);

    for (qsizetype i = 0; i < titles.size(); ++i) {
        VideoTitle& title = titles[i];
        // Must come before the variants are built, because they copy the scope from the title; the
        // captured form dates from before the move.
        moveScope(title.destinationScope);
        const VideoTitle& form = titleForms[i];
        const VideoTextLayout placement = form.layout(sharedID);
        if (!title.variants)
            title.variants.emplace();
        for (auto target = targetIDs.cbegin(); target != targetIDs.cend(); ++target) {
            VideoTitle variant = form;
            variant.layouts.insert(target.value(), placement);
            variant.destinationScope = title.destinationScope;
            title.variants->insert(rawValue(target.key()), variant);
        }
    }

    for (qsizetype i = 0; i < graphics.size(); ++i) {
        VideoGraphic& graphic = graphics[i];
        moveScope(graphic.destinationScope);
        const VideoGraphic& form = graphicForms[i];
        const VideoGraphicLayout placement = form.layout(sharedID);
        if (!graphic.variants)
            graphic.variants.emplace();
        for (auto target = targetIDs.cbegin(); target != targetIDs.cend(); ++target) {
            VideoGraphic variant = form;
            variant.layouts.insert(target.value(), placement);
            variant.destinationScope = graphic.destinationScope;
            graphic.variants->insert(rawValue(target.key()), variant);
        }
    }
    return true;
}

// Linking only removes the unlinked mark; the separate mark and the copied frames and variants
// stay. Unlinking marks the destination separate and carries its current look over to the output
// that then serves it.
void VideoDesign::setFormatLinked(bool linked, VideoDestination destination)
{
    if (linked) {
        unlinkedDestinations.remove(destination);
        return;
    }
    if (unlinkedDestinations.contains(destination))
        return;
    // Looked up before the marks change, because the id that holds the current framing and layouts
    // may differ afterwards.
    const std::optional<VideoOutputProfile> oldOutput = firstServing(profiles(), destination);
    if (!oldOutput)
        return;
    separateDestinations.insert(destination);
    unlinkedDestinations.insert(destination);
    const std::optional<VideoOutputProfile> newOutput = firstServing(profiles(), destination);
    if (!newOutput)
        return;
    const QString oldID = oldOutput->id();
    const QString newID = newOutput->id();
    const QString key = rawValue(destination);

    for (VideoClip& clip : clips) {
        // After unlinking, linking and unlinking again, a clip may already have framing under this
        // id, and that is kept.
        if (!clip.frames.contains(newID))
            clip.frames.insert(newID, VideoFraming::effective(clip.frames, *oldOutput));
    }
    for (VideoTitle& title : titles) {
        VideoTitle copy = title.resolved(destination);
        // The layout is read by the old id and stored by the new one; if both are equal it goes
        // back under the same key.
        copy.layouts.insert(newID, copy.layout(oldID));
        if (!title.variants)
            title.variants.emplace();
        title.variants->insert(key, copy);
    }
    for (VideoGraphic& graphic : graphics) {
        VideoGraphic copy = graphic.resolved(destination);
        copy.layouts.insert(newID, copy.layout(oldID));
        if (!graphic.variants)
            graphic.variants.emplace();
        graphic.variants->insert(key, copy);
    }
}
