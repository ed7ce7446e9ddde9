// Changing one property of one title or graphic for exactly the destinations an edit reaches.

#include "VideoDesign.h"

#include "base/Numeric.h"

#include <algorithm>

namespace {

template <typename Element>
qsizetype indexOf(const QList<Element>& elements, const QUuid& id)
{
    const auto found = std::find_if(elements.cbegin(), elements.cend(),
                                    [&](const Element& element) { return element.id == id; });
    return found == elements.cend() ? -1 : found - elements.cbegin();
}

template <typename Element>
void storeVariant(Element& element, VideoDestination destination, Element variant)
{
    if (!element.variants)
        element.variants.emplace();
    element.variants->insert(rawValue(destination), std::move(variant));
}

// A placement moved by the change from `before` to `after`: the same offset and size change, and
// the same turn, wrapped.
VideoTextLayout moved(const VideoTextLayout& placement, const VideoTextLayout& before, const VideoTextLayout& after)
{
    const double turn = Numeric::wrapAngle(after.rotation - before.rotation);
    return VideoTextLayout{placement.x + (after.x - before.x), placement.y + (after.y - before.y),
                           placement.width + (after.width - before.width),
                           Numeric::wrapAngle(placement.rotation + turn)};
}

VideoGraphicLayout moved(const VideoGraphicLayout& placement, const VideoGraphicLayout& before,
                         const VideoGraphicLayout& after)
{
    const double turn = Numeric::wrapAngle(after.rotation - before.rotation);
    return VideoGraphicLayout{placement.x + (after.x - before.x), placement.y + (after.y - before.y),
                              placement.width + (after.width - before.width),
                              placement.height + (after.height - before.height),
                              Numeric::wrapAngle(placement.rotation + turn)};
}

// Every reached destination takes the edit's move from its own placement in the output serving
// it, in a variant of its own. The element itself and unreached destinations stay as they are.
template <typename Element, typename Layout>
void moveLayout(const VideoDesign& design, Element& element, const Layout& placed, const QString& profileID,
                const QSet<VideoDestination>& targets)
{
    const Layout before = element.resolved(design.destination(profileID)).layout(profileID);
    const QMap<VideoDestination, QString> serving = design.servingProfileIDs();
    for (VideoDestination destination : allCases<VideoDestination>()) {
        const auto output = serving.constFind(destination);
        if (!targets.contains(destination) || output == serving.cend())
            continue;
        Element variant = element.resolved(destination);
        variant.layouts.insert(*output, moved(variant.layout(*output), before, placed));
        storeVariant(element, destination, std::move(variant));
    }
}

// Unreached destinations without a variant keep their current look in one; the element takes the
// value, and so do the variants of reached destinations, placements excepted.
template <typename Element, typename Edit>
void generalEdit(Element& element, const Edit& edit, const QSet<VideoDestination>& targets)
{
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (targets.contains(destination) || (element.variants && element.variants->contains(rawValue(destination))))
            continue;
        storeVariant(element, destination, element.resolved(destination));
    }
    edit.write(element);
    if (edit.layouts || !element.variants)
        return;
    for (VideoDestination destination : targets) {
        const auto variant = element.variants->find(rawValue(destination));
        if (variant != element.variants->end())
            edit.write(*variant);
    }
}

} // namespace

void VideoDesign::editTitle(const QUuid& titleID, const TitleEdit& edit, const std::optional<QString>& profileID)
{
    const qsizetype index = indexOf(std::as_const(titles), titleID);
    if (index < 0)
        return;
    VideoTitle& title = titles[index];
    if (edit.timing) {
        edit.write(title);
        return;
    }

    QSet<VideoDestination> targets = editingDestinations(profileID);
    if (title.isCaption == true && title.destinationScope)
        targets.intersect(*title.destinationScope);
    if (title.titleTrackID) {
        const auto track = std::find_if(titleTracks.cbegin(), titleTracks.cend(),
                                        [&](const VideoTitleTrack& candidate) { return candidate.id == *title.titleTrackID; });
        if (track != titleTracks.cend() && track->scope)
            targets.intersect(*track->scope);
    }
    // A free title shows wherever it is edited; a caption stays with its clip's destinations.
    if (title.isCaption != true && title.destinationScope)
        title.destinationScope->unite(targets);
    if (targets.isEmpty())
        return;

    if (edit.layouts && profileID) {
        if (const auto placed = edit.layouts->constFind(*profileID); placed != edit.layouts->cend()) {
            moveLayout(*this, title, *placed, *profileID, targets);
            return;
        }
    }

    if (edit.appearance) {
        const bool governed = std::any_of(targets.cbegin(), targets.cend(), [&](VideoDestination destination) {
            if (projectStyles.contains(rawValue(destination)) && !bypassedProjectStyles.contains(destination))
                return true;
            const VideoTitle shown = title.resolved(destination);
            return shown.textPreset && shown.textPresetEnabled != false;
        });
        if (governed) {
            // The reached destinations leave their style and keep its look with the new value.
            for (VideoDestination destination : allCases<VideoDestination>()) {
                if (!targets.contains(destination))
                    continue;
                VideoTitle detached = styledTitle(title, destination);
                detached.followsProjectStyle = false;
                detached.textPreset.reset();
                detached.textPresetEnabled.reset();
                edit.write(detached);
                storeVariant(title, destination, std::move(detached));
            }
            return;
        }
    }

    generalEdit(title, edit, targets);
}

void VideoDesign::editGraphic(const QUuid& graphicID, const GraphicEdit& edit, const std::optional<QString>& profileID)
{
    const qsizetype index = indexOf(std::as_const(graphics), graphicID);
    if (index < 0)
        return;
    VideoGraphic& graphic = graphics[index];
    if (edit.timing) {
        edit.write(graphic);
        return;
    }

    const QSet<VideoDestination> targets = editingDestinations(profileID);
    if (graphic.destinationScope)
        graphic.destinationScope->unite(targets);
    // An edit that reaches no destination would only pin every destination and change nothing visible.
    if (targets.isEmpty())
        return;

    if (edit.layouts && profileID) {
        if (const auto placed = edit.layouts->constFind(*profileID); placed != edit.layouts->cend()) {
            moveLayout(*this, graphic, *placed, *profileID, targets);
            return;
        }
    }
    generalEdit(graphic, edit, targets);
}
