// Placement edits written into per-destination variants: resetting a title or graphic to its
// default position, and matching a title's position across linked destinations.

#include "VideoDesign.h"

#include <algorithm>

namespace {

// Finds the first element with the id and gives its position, or -1 when there is none. Callers
// take an index rather than an iterator because they search read-only and then need a mutable
// reference into the same list.
template <typename Element>
qsizetype indexOf(const QList<Element>& elements, const QUuid& id)
{
    const auto found = std::find_if(elements.cbegin(), elements.cend(),
                                    [&](const Element& element) { return element.id == id; });
    return found == elements.cend() ? -1 : found - elements.cbegin();
}

// Stores the element as the destination shows it, with the placement `change` makes of its
// placement in the output serving the destination, as the destination's variant.
template <typename Element, typename Change>
void writeVariant(Element& element, VideoDestination destination, const QMap<VideoDestination, QString>& serving,
                  const Change& change)
{
    // A destination that no output serves has no layout key to write under, so it is passed over
    // and gets no variant.
    const auto output = serving.constFind(destination);
    if (output == serving.cend())
        return;
    // Starting from the resolved copy keeps everything else the destination shows at present. Only
    // the layout stored under the serving output's id is replaced; the copy's other layouts stay.
    Element shown = element.resolved(destination);
    shown.layouts.insert(*output, change(shown.layout(*output)));
    if (!element.variants)
        element.variants.emplace();
    // Inserting under an existing key replaces the earlier variant, so repeated resets do not pile
    // up entries.
    element.variants->insert(rawValue(destination), std::move(shown));
}

void narrow(QSet<VideoDestination>& targets, const std::optional<QSet<VideoDestination>>& scope)
{
    // No scope means no restriction, so the targets stay whole. A scope that is present but empty
    // removes them all, and the caller's loop then writes nothing.
    if (scope)
        targets.intersect(*scope);
}

// The targets in destination order, so that the result does not depend on set order.
QList<VideoDestination> ordered(const QSet<VideoDestination>& targets)
{
    QList<VideoDestination> result;
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (targets.contains(destination))
            result.append(destination);
    }
    return result;
}

} // namespace

void VideoDesign::resetOverlayPlacement(const VideoTimelineSelection& item, const QString& profileID, bool rotationOnly)
{
    QSet<VideoDestination> targets = editingDestinations(profileID);
    if (!item.isOverlay())
        return;
    const QMap<VideoDestination, QString> serving = servingProfileIDs();

    if (item.kind == VideoTimelineSelection::Kind::graphic) {
        const qsizetype index = indexOf(graphics, item.id);
        if (index < 0)
            return;
        VideoGraphic& graphic = graphics[index];
        narrow(targets, graphic.destinationScope);
        // A full reset changes only x and y, and a rotation reset changes only the angle. A
        // graphic at (0.9, 0.1) turned by 30 goes to (0.5, 0.5) still turned by 30, or with
        // rotationOnly stays at (0.9, 0.1) with angle 0.
        const auto change = [&](VideoGraphicLayout layout) {
            if (rotationOnly) {
                layout.rotation = 0;
            } else {
                layout.x = 0.5;
                layout.y = 0.5;
            }
            return layout;
        };
        for (VideoDestination destination : ordered(targets))
            writeVariant(graphic, destination, serving, change);
        return;
    }

    const qsizetype index = indexOf(titles, item.id);
    if (index < 0)
        return;
    VideoTitle& title = titles[index];
    narrow(targets, title.destinationScope);
    // A title on a track must pass both its own scope and the track's. With targets {A, B, C},
    // title scope {A, B} and track scope {B, C}, only B is written. A track id that matches no
    // track adds no restriction.
    if (title.titleTrackID) {
        const auto track = std::find_if(titleTracks.cbegin(), titleTracks.cend(),
                                        [&](const VideoTitleTrack& candidate) { return candidate.id == *title.titleTrackID; });
        if (track != titleTracks.cend())
            narrow(targets, track->scope);
    }
    const auto change = [&](VideoTextLayout layout) {
        if (rotationOnly) {
            layout.rotation = 0;
        } else {
            layout.x = 0.5;
            layout.y = 0.2;
        }
        return layout;
    };
    for (VideoDestination destination : ordered(targets))
        writeVariant(title, destination, serving, change);
}

void VideoDesign::matchLinkedTitlePositions(const QUuid& titleID, const QString& profileID)
{
    const qsizetype index = indexOf(titles, titleID);
    if (index < 0)
        return;
    // The position is copied out before anything is written, since the loop may also replace the
    // variant it was read from. It is the place the title has in the given output, with that
    // destination's variant applied.
    const VideoTextLayout source = titles[index].resolved(destination(profileID)).layout(profileID);
    QSet<VideoDestination> targets = editingDestinations(profileID);
    const QMap<VideoDestination, QString> serving = servingProfileIDs();

    VideoTitle& title = titles[index];
    narrow(targets, title.destinationScope);
    // Only the position is carried over. With a source at (0.3, 0.8), a destination showing the
    // title at (0.5, 0.2) with angle 10 ends at (0.3, 0.8) and keeps its angle of 10 and its own
    // width.
    const auto change = [&](VideoTextLayout layout) {
        layout.x = source.x;
        layout.y = source.y;
        return layout;
    };
    for (VideoDestination destination : ordered(targets))
        writeVariant(title, destination, serving, change);
}
