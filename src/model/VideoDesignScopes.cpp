// Which destinations an overlay belongs to, where a selected overlay is edited, and the text
// style a title shows in one destination.

#include "VideoDesign.h"

#include <QStringList>

#include <algorithm>

// Resolves the title for the destination, picks at most one style and copies its fields over the
// result. The stored title is unchanged. editTitle uses this to freeze a styled look into a
// variant before detaching it.
VideoTitle VideoDesign::styledTitle(const VideoTitle& title, std::optional<VideoDestination> destination) const
{
    VideoTitle styled = title.resolved(destination);

    std::optional<VideoProjectStyle> style;
    // The flag has three states, and unset counts as following; only an explicit false opts out.
    // Without a destination there is no project style to look up, but the title's own preset below
    // can still apply.
    if (styled.followsProjectStyle != false && destination && !bypassedProjectStyles.contains(*destination)) {
        const auto found = projectStyles.constFind(rawValue(*destination));
        if (found != projectStyles.cend())
            style = *found;
    }
    // The title's own style wins over the project style and goes without a backdrop.
    if (styled.textPresetEnabled != false && styled.textPreset) {
        style = styled.textPreset;
        styled.backdrop = false;
    }
    if (!style)
        return styled;

    styled.font = style->font;
    styled.color = style->color;
    styled.gradient = style->gradient;
    styled.treatment = style->treatment;
    // The animation goes only to titles marked as captions. For others, including those where the
    // mark is unset, the caption style stays as resolved.
    if (styled.isCaption == true)
        styled.captionStyle = style->animation;
    return styled;
}

// Gives the style active for an output regardless of any title's own settings. A bypassed
// destination reports none even while a style is still stored for it.
std::optional<VideoProjectStyle> VideoDesign::projectStyle(const std::optional<QString>& profileID) const
{
    if (!profileID)
        return std::nullopt;
    const std::optional<VideoDestination> shown = destination(*profileID);
    if (!shown || bypassedProjectStyles.contains(*shown))
        return std::nullopt;
    const auto found = projectStyles.constFind(rawValue(*shown));
    if (found == projectStyles.cend())
        return std::nullopt;
    return *found;
}

// Effects belong to the track, not the title. The result is empty when the title is unknown, has
// no track, or names a track that is not in the list.
std::optional<VideoVisualEffects> VideoDesign::titleEffects(const QUuid& titleID) const
{
    const auto title = std::find_if(titles.cbegin(), titles.cend(), [&](const VideoTitle& candidate) {
        return candidate.id == titleID;
    });
    if (title == titles.cend() || !title->titleTrackID)
        return std::nullopt;
    const auto track = std::find_if(titleTracks.cbegin(), titleTracks.cend(), [&](const VideoTitleTrack& candidate) {
        return candidate.id == *title->titleTrackID;
    });
    if (track == titleTracks.cend())
        return std::nullopt;
    return track->effects;
}

// An empty optional has several causes: the overlay has no scope, it was not found, or the item is
// video or audio. Callers treat them all as unrestricted, so this cannot be used to test whether
// an item exists.
std::optional<QSet<VideoDestination>> VideoDesign::overlayScope(const VideoTimelineSelection& item) const
{
    switch (item.kind) {
    case VideoTimelineSelection::Kind::title: {
        const auto found = std::find_if(titles.cbegin(), titles.cend(),
                                        [&](const VideoTitle& title) { return title.id == item.id; });
        return found == titles.cend() ? std::nullopt : found->destinationScope;
    }
    case VideoTimelineSelection::Kind::graphic: {
        const auto found = std::find_if(graphics.cbegin(), graphics.cend(),
                                        [&](const VideoGraphic& graphic) { return graphic.id == item.id; });
        return found == graphics.cend() ? std::nullopt : found->destinationScope;
    }
    case VideoTimelineSelection::Kind::video:
    case VideoTimelineSelection::Kind::audio: return std::nullopt;
    }
    return std::nullopt;
}

QString VideoDesign::overlayScopeLabel(const VideoTimelineSelection& item) const
{
    return overlayScopeLabel(overlayScope(item));
}

QString VideoDesign::overlayScopeLabel(const std::optional<QSet<VideoDestination>>& scope) const
{
    if (!scope)
        return {};
    // Shown everywhere the project renders: nothing worth naming.
    if (std::all_of(destinations.cbegin(), destinations.cend(),
                    [&](VideoDestination destination) { return scope->contains(destination); }))
        return {};
    // Names follow the fixed destination order, not set order, so the label is stable. With A, B
    // and C enabled, the scope {C, A} reads as the names of A and C, while {A, B, C} gives an
    // empty label.
    QStringList names;
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (scope->contains(destination))
            names.append(displayName(destination));
    }
    return names.join(QStringLiteral(", "));
}

std::optional<QString> VideoDesign::overlayProfileID(const VideoTimelineSelection& item,
                                                     const std::optional<QString>& preferred) const
{
    const std::optional<QSet<VideoDestination>> scope = overlayScope(item);
    if (!scope)
        return preferred;
    // The preferred output is kept as long as the overlay shows there. Otherwise the first output
    // serving a destination in the scope takes over, so the selection can be edited where it is
    // visible. An empty scope finds none and gives no output.
    if (preferred) {
        if (const std::optional<VideoDestination> shown = destination(*preferred); shown && scope->contains(*shown))
            return preferred;
    }
    for (const VideoOutputProfile& profile : profiles()) {
        if (std::any_of(profile.destinations.cbegin(), profile.destinations.cend(),
                        [&](VideoDestination destination) { return scope->contains(destination); }))
            return profile.id();
    }
    return std::nullopt;
}

std::optional<QSet<VideoDestination>> VideoDesign::newOverlayScope(const std::optional<QString>& profileID) const
{
    const QSet<VideoDestination> reached = editingDestinations(profileID);
    const QSet<VideoDestination> enabled(destinations.cbegin(), destinations.cend());
    // An overlay is left unscoped only if the edit reaches exactly the enabled destinations and
    // none of them is unlinked. With A and B enabled and both reached the scope is empty, but once
    // B is unlinked it becomes the explicit set {A, B}.
    if (reached == enabled && !reached.intersects(unlinkedDestinations))
        return std::nullopt;
    return reached;
}
