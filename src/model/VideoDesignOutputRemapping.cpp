// Keeping per-output data attached to the right outputs when output ids change, and changing the
// timeline format.

#include "VideoDesign.h"

#include <algorithm>

namespace {

// For each new output that serves a destination: the ids under which the first earlier output
// serving its first destination stored its data (its id, then its settings key).
struct OutputMove {
    QString newID;
    QString oldID;
    QString oldKey;
};

QList<OutputMove> outputMoves(const QList<VideoOutputProfile>& newOutputs, const QList<VideoOutputProfile>& oldOutputs)
{
    QList<OutputMove> moves;
    for (const VideoOutputProfile& output : newOutputs) {
        if (output.destinations.isEmpty())
            continue;
        const VideoDestination first = output.destinations.first();
        const auto old = std::find_if(oldOutputs.cbegin(), oldOutputs.cend(),
                                      [&](const VideoOutputProfile& candidate) { return candidate.destinations.contains(first); });
        if (old == oldOutputs.cend())
            continue;
        moves.append({output.id(), old->id(), old->settings.key()});
    }
    return moves;
}

// Reads only the given map, so that a value written for one output never feeds another.
template <typename Value>
QMap<QString, Value> remapped(const QMap<QString, Value>& entries, const QList<OutputMove>& moves)
{
    QMap<QString, Value> result = entries;
    for (const OutputMove& move : moves) {
        auto found = entries.constFind(move.oldID);
        if (found == entries.cend())
            found = entries.constFind(move.oldKey);
        if (found != entries.cend())
            result.insert(move.newID, *found);
    }
    return result;
}

// The element's placements and those of its variants, at every level.
template <typename Element>
void remapOverlay(Element& element, const QList<OutputMove>& moves)
{
    element.layouts = remapped(element.layouts, moves);
    if (element.variants) {
        for (Element& variant : *element.variants)
            remapOverlay(variant, moves);
    }
}

} // namespace

void VideoDesign::setTimelineSettings(int shortEdge, int fps)
{
    if ((shortEdge != 720 && shortEdge != 1080 && shortEdge != 2160) || (fps != 24 && fps != 30 && fps != 60))
        return;
    const VideoDesign earlier = *this;
    timelineShortEdge = shortEdge;
    timelineFPS = fps;
    for (VideoDestination destination : std::as_const(destinations)) {
        const VideoProfileSettings current = earlier.settings(destination);
        overrides.insert(rawValue(destination), VideoProfileSettings{current.aspect, shortEdge, fps, current.quality});
    }
    remapOutputLayouts(earlier);
}

void VideoDesign::remapOutputLayouts(const VideoDesign& earlier)
{
    const QList<VideoOutputProfile> newOutputs = profiles();
    const QList<VideoOutputProfile> oldOutputs = earlier.profiles();
    const QList<OutputMove> moves = outputMoves(newOutputs, oldOutputs);

    for (VideoClip& clip : clips)
        clip.frames = remapped(clip.frames, moves);
    for (VideoTitle& title : titles)
        remapOverlay(title, moves);
    for (VideoGraphic& graphic : graphics)
        remapOverlay(graphic, moves);

    QSet<VideoDestination> hiddenDestinations;
    for (const VideoOutputProfile& old : oldOutputs) {
        if (earlier.hiddenPreviewProfiles.contains(old.id()))
            hiddenDestinations.unite(QSet<VideoDestination>(old.destinations.cbegin(), old.destinations.cend()));
    }
    QSet<QString> hidden;
    for (const VideoOutputProfile& output : newOutputs) {
        if (std::any_of(output.destinations.cbegin(), output.destinations.cend(),
                        [&](VideoDestination destination) { return hiddenDestinations.contains(destination); }))
            hidden.insert(output.id());
    }
    hiddenPreviewProfiles = hidden;
}
