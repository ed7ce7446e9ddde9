// The viewer's preview panes: one per output format, or one per destination in the multi-format
// workspace where combined destinations that render the same picture share a pane.

#include "VideoDesign.h"

#include <QStringList>

#include <algorithm>

namespace {

// List order decides when several outputs name the same destination: the first one wins. The
// result is a copy, so it does not depend on the list staying alive.
std::optional<VideoOutputProfile> firstServing(const QList<VideoOutputProfile>& outputs, VideoDestination destination)
{
    const auto found = std::find_if(outputs.cbegin(), outputs.cend(), [&](const VideoOutputProfile& output) {
        return output.destinations.contains(destination);
    });
    if (found == outputs.cend())
        return std::nullopt;
    return *found;
}

// The titles an output shows, reduced to what reaches its picture: the placement for that output
// only, without variants, scope or style switch.
QList<VideoTitle> outputTexts(const VideoDesign& design, const QString& profileID)
{
    QList<VideoTitle> texts = design.visibleTitles(profileID);
    for (VideoTitle& title : texts) {
        // The placement has to be read before the layouts are replaced on the next line, because
        // that assignment discards the entries it is looked up from.
        const VideoTextLayout placement = title.layout(profileID);
        // Both sides of a comparison end up with one entry under the same key. Left under their
        // own profile ids, two identical placements would compare as different.
        title.layouts = {{QString(VideoTextLayout::sharedKey), placement}};
        title.variants.reset();
        title.destinationScope.reset();
        title.followsProjectStyle.reset();
    }
    return texts;
}

// Does for graphics what outputTexts does for titles, so that matchingPreview can compare the two
// lists with plain equality. The design is untouched, as the changes are made to the returned
// list.
QList<VideoGraphic> outputImages(const VideoDesign& design, const QString& profileID)
{
    QList<VideoGraphic> images = design.visibleGraphics(profileID);
    for (VideoGraphic& graphic : images) {
        const VideoGraphicLayout placement = graphic.layout(profileID);
        graphic.layouts = {{QStringLiteral("shared"), placement}};
        graphic.variants.reset();
        graphic.destinationScope.reset();
    }
    return images;
}

// Both lists as sets of the same destinations.
bool sameDestinations(const QList<VideoDestination>& a, const QList<VideoDestination>& b)
{
    // Neither order nor repeats matter: [A, B] equals [B, A, A].
    return QSet<VideoDestination>(a.cbegin(), a.cend()) == QSet<VideoDestination>(b.cbegin(), b.cend());
}

} // namespace

// Builds panes in the fixed destination order, skipping destinations that are not enabled. A
// destination joins the first pane with equal settings, so a pane's place comes from its earliest
// member. Clips, titles and graphics are not compared here, unlike in workspaceGroups.
QList<VideoPreviewGroup> VideoDesign::previewGroups() const
{
    QList<VideoPreviewGroup> groups;
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (!destinations.contains(destination))
            continue;
        const VideoProfileSettings shownSettings = settings(destination);
        // The shared vertical destination keeps a pane to itself in both directions: it does not
        // look for a group to join, and the search below refuses a group that contains it.
        if (destination != VideoDestination::sharedVertical) {
            const auto shared = std::find_if(groups.begin(), groups.end(), [&](const VideoPreviewGroup& group) {
                return group.settings == shownSettings && !group.destinations.contains(VideoDestination::sharedVertical);
            });
            if (shared != groups.end()) {
                shared->destinations.append(destination);
                continue;
            }
        }
        groups.append(VideoPreviewGroup(shownSettings, {destination}, std::nullopt, std::nullopt));
    }
    return groups;
}

QList<VideoPreviewGroup> VideoDesign::workspaceGroups() const
{
    // The artist's order first, then the rest in the order they were enabled; each destination once.
    QList<VideoDestination> order;
    // Entries that are no longer enabled and repeats are dropped. With previewOrder [C, A, C, D]
    // and enabled [A, B, C], this loop gives [C, A] and the next one appends B.
    for (VideoDestination destination : previewOrder) {
        if (destinations.contains(destination) && !order.contains(destination))
            order.append(destination);
    }
    for (VideoDestination destination : destinations) {
        if (!order.contains(destination))
            order.append(destination);
    }

    // Sharing a pane takes two conditions: the destination is marked for combining and it is not
    // unlinked. Failing either one gives it a pane of its own.
    const auto combinable = [&](VideoDestination destination) {
        return combinedPreviewPlatforms.contains(destination) && !unlinkedDestinations.contains(destination);
    };
    QList<VideoPreviewGroup> groups;
    for (VideoDestination destination : std::as_const(order)) {
        const VideoProfileSettings shownSettings = settings(destination);
        if (combinable(destination)) {
            // A candidate is compared with the group's first member only, since every later member
            // was matched against that same one when it joined. The full picture comparison comes
            // last, so the cheaper checks can rule a group out before it.
            const auto joined = std::find_if(groups.begin(), groups.end(), [&](const VideoPreviewGroup& group) {
                return group.settings == shownSettings && !group.destinations.isEmpty()
                    && combinable(group.destinations.first()) && matchingPreview(group.destinations.first(), destination);
            });
            if (joined != groups.end()) {
                joined->destinations.append(destination);
                // A pane with several members no longer stands for one destination, so that field
                // is cleared. The key is rebuilt from all members in joining order: raw values a,
                // b and c give "a-b-c", and another order gives another key.
                joined->paneDestination.reset();
                QStringList keys;
                for (VideoDestination member : std::as_const(joined->destinations))
                    keys.append(rawValue(member));
                joined->combinedKey = keys.join(QLatin1Char('-'));
                continue;
            }
        }
        groups.append(VideoPreviewGroup(shownSettings, {destination}, destination, std::nullopt));
    }
    return groups;
}

// True when both destinations would show the same picture. It goes through settings, which clips
// take part, framing and finally overlays, and stops at the first difference. A destination that
// no output serves matches nothing, not even itself.
bool VideoDesign::matchingPreview(VideoDestination a, VideoDestination b) const
{
    const QList<VideoOutputProfile> outputs = profiles();
    const std::optional<VideoOutputProfile> outputA = firstServing(outputs, a);
    const std::optional<VideoOutputProfile> outputB = firstServing(outputs, b);
    if (!outputA || !outputB || outputA->settings != outputB->settings)
        return false;
    for (const VideoClip& clip : clips) {
        // A clip shown in only one of the two makes the pictures differ. This runs before the id
        // comparison below because one output can serve both destinations while a clip's scope
        // still separates them. An empty scope holds neither, so it cannot cause a difference.
        if (clip.destinationScope && !clip.destinationScope->isEmpty()
            && clip.destinationScope->contains(a) != clip.destinationScope->contains(b))
            return false;
    }
    const QString idA = outputA->id();
    const QString idB = outputB->id();
    if (idA == idB)
        return true;
    for (const VideoClip& clip : clips) {
        // Testing a alone is enough: the first loop has already established that scoped clips
        // contain both destinations or neither. Framing of clips that neither shows is left out.
        if (clip.destinationScope && !clip.destinationScope->contains(a))
            continue;
        if (VideoFraming::effective(clip.frames, *outputA) != VideoFraming::effective(clip.frames, *outputB))
            return false;
    }
    // List equality compares element by element, so the same overlays in a different order count
    // as a different picture.
    return outputTexts(*this, idA) == outputTexts(*this, idB) && outputImages(*this, idA) == outputImages(*this, idB);
}

bool VideoDesign::canReuseExport(const VideoOutputProfile& rendered, const VideoOutputProfile& other) const
{
    const VideoProfileSettings& a = rendered.settings;
    const VideoProfileSettings& b = other.settings;
    if (a.aspect != b.aspect || a.shortEdge != b.shortEdge || a.fps != b.fps || a.quality != b.quality)
        return false;
    if (rendered.destinations.isEmpty() || other.destinations.isEmpty())
        return false;
    // The project styles are compared apart from the picture check. Two outputs without an active
    // style both give an empty optional and count as equal.
    if (projectStyle(rendered.id()) != projectStyle(other.id()))
        return false;
    // Each output is represented by its first destination, which is why outputs with an empty
    // destination list are turned away above.
    return matchingPreview(rendered.destinations.first(), other.destinations.first());
}

void VideoDesign::setPreviewLinked(bool linked, VideoDestination destination)
{
    setFormatLinked(linked, destination);
    if (linked)
        combinedPreviewPlatforms.insert(destination);
    else
        combinedPreviewPlatforms.remove(destination);
}

// Moves a whole pane to the place of the pane holding `onto` and stores the new order. It returns
// false and leaves previewOrder alone when the moved set is not exactly one current pane, the
// target is not shown, or both are the same pane.
bool VideoDesign::movePreview(const QList<VideoDestination>& moved, VideoDestination onto)
{
    QList<VideoPreviewGroup> groups = workspaceGroups();
    const auto from = std::find_if(groups.cbegin(), groups.cend(), [&](const VideoPreviewGroup& group) {
        return sameDestinations(group.destinations, moved);
    });
    if (from == groups.cend())
        return false;
    const auto to = std::find_if(groups.cbegin(), groups.cend(), [&](const VideoPreviewGroup& group) {
        return group.destinations.contains(onto);
    });
    if (to == groups.cend() || to == from)
        return false;
    // Positions are taken first because takeAt invalidates the iterators. The target index is not
    // adjusted after the removal: moving A onto C in [A, B, C] gives [B, C, A], while moving C
    // onto A gives [C, A, B].
    const qsizetype fromIndex = from - groups.cbegin();
    const qsizetype toIndex = to - groups.cbegin();
    const VideoPreviewGroup group = groups.takeAt(fromIndex);
    groups.insert(toIndex, group);

    // The order is written anew from the panes, so members of a combined pane become neighbours
    // and destinations that are not enabled drop out of it.
    previewOrder.clear();
    for (const VideoPreviewGroup& each : std::as_const(groups))
        previewOrder.append(each.destinations);
    return true;
}

// Gives a destination only when the profile's destination is unlinked. An empty result covers the
// other cases: no profile, a profile without a destination, and a destination that is still
// linked.
std::optional<VideoDestination> VideoDesign::localEditDestination(const std::optional<QString>& profileID) const
{
    if (!profileID)
        return std::nullopt;
    const std::optional<VideoDestination> shown = destination(*profileID);
    if (shown && unlinkedDestinations.contains(*shown))
        return shown;
    return std::nullopt;
}
