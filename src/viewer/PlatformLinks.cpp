/*
 * Platform choices reach the project by two routes here. The functions that take a ViewerHost act
 * on the live editor: they flush the text buffers, then change viewer state or write a design
 * back. The functions that take a VideoDesign read or change only the object passed in. The link
 * binding combines both steps, writing the design first and then handing the platform to show to
 * selectPlatform. servingProfileID is the common lookup from a destination to an output, and its
 * answer depends on the design as it stands at the call.
 */
#include "viewer/PlatformLinks.h"

#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"

#include "base/EditorTextBuffers.h"

namespace PlatformLinks {

namespace {

// An unknown id gives -1, which must be ruled out before the result is used as an index.
qsizetype workspaceIndex(const QList<VideoPreviewGroup>& groups, const QString& groupID)
{
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].id() == groupID)
            return i;
    return -1;
}

} // namespace

void selectPlatform(ViewerHost& host, VideoDestination destination, const VideoPreviewGroup& group)
{
    if (host.motionSessionBusy())
        return;
    // The flush comes before the design is read, so the lookup below works on a design that
    // already holds pending text.
    EditorTextBuffers::flushAll();
    const std::optional<QString> profileID = servingProfileID(host.design(), destination);
    // When no output serves the destination, profileID becomes empty and an open framing closes
    // with it. editingFormatID follows only if it was already set, so choosing a platform never
    // opens framing.
    host.updateState([&](ViewerState& state) {
        state.previewDestinations.insert(group.id(), destination);
        state.profileID = profileID;
        if (state.editingFormatID)
            state.editingFormatID = profileID;
    });
}

EditorBinding<bool> formatLinkBinding(ViewerHost& host, VideoDestination destination, const VideoPreviewGroup& group)
{
    // Both lambdas hold the host by reference, so the binding must not outlive it; the group is a
    // copy. The getter asks the host anew at each read.
    return {[&host, destination] { return !host.design().unlinkedDestinations.contains(destination); },
            [&host, destination, group](const bool linked) {
                EditorTextBuffers::flushAll();
                // Taken before the write, because the group's platform is worked out from the
                // design and may come out differently once the link has changed.
                const std::optional<VideoDestination> shown =
                    ViewerFormatGroups::destinationInGroup(host.design(), host.state(), group);
                VideoDesign next = host.design();
                next.setFormatLinked(linked, destination);
                host.writeDesign(next);
                std::optional<VideoDestination> select = shown;
                // Unlinking the platform on show moves the group to its first platform that is
                // still linked. In a group A, B, C showing B, unlinking B selects A; if A and C
                // are unlinked too, B stays.
                if (!linked && shown == destination) {
                    // Read from the host after the write, so the loop goes by the links as they
                    // now stand.
                    const QSet<VideoDestination>& unlinked = host.design().unlinkedDestinations;
                    select = destination;
                    for (const VideoDestination candidate : group.destinations)
                        if (!unlinked.contains(candidate)) {
                            select = candidate;
                            break;
                        }
                }
                // Selecting even an unchanged platform looks up its output again in the new
                // design. A group that showed no platform is left alone.
                if (select)
                    selectPlatform(host, *select, group);
            }};
}

std::optional<QString> servingProfileID(const VideoDesign& design, VideoDestination destination)
{
    for (const VideoOutputProfile& output : design.profiles())
        if (output.destinations.contains(destination))
            return output.id();
    return std::nullopt;
}

std::optional<QString> firstProfileID(const VideoDesign& design)
{
    const QList<VideoOutputProfile> profiles = design.profiles();
    // The explicit optional is needed because nullopt and a QString have no common type for the
    // conditional.
    return profiles.isEmpty() ? std::nullopt : std::optional<QString>(profiles.first().id());
}

bool canMovePreview(const VideoDesign& design, const QString& groupID, int step)
{
    const QList<VideoPreviewGroup> groups = design.workspaceGroups();
    const qsizetype index = workspaceIndex(groups, groupID);
    if (index < 0)
        return false;
    // With three groups, index 2 and step 1 give 3 and are refused, as are index 0 and step -1.
    const qsizetype neighbour = index + step;
    return neighbour >= 0 && neighbour < groups.size();
}

bool movePreviewStep(VideoDesign& design, const QString& groupID, int step)
{
    if (!canMovePreview(design, groupID, step))
        return false;
    // The check above has already proved that both index and index + step lie within this list.
    const QList<VideoPreviewGroup> groups = design.workspaceGroups();
    const qsizetype index = workspaceIndex(groups, groupID);
    const VideoPreviewGroup& neighbour = groups[index + step];
    // The move needs a destination as its target, so a neighbour without one cannot be moved onto.
    if (neighbour.destinations.isEmpty())
        return false;
    design.movePreview(groups[index].destinations, neighbour.destinations.first());
    return true;
}

void setDestinationEnabled(VideoDesign& design, VideoDestination destination, bool enabled,
                           const std::optional<QString>& referenceProfileID)
{
    // The destination is switched first, since an output serving it may exist only afterwards; the
    // lookup below depends on that.
    design.setDestination(destination, enabled, referenceProfileID);
    // Shown at once: the unhiding goes into the same write, so one undo takes both back.
    if (enabled)
        if (const std::optional<QString> served = servingProfileID(design, destination))
            design.hiddenPreviewProfiles.remove(*served);
}

QList<VideoDestination> variationChoices(const VideoDesign& design)
{
    QList<VideoDestination> choices;
    // Choices come in the order of the enum table. The shared vertical destination is left out
    // because it is the one being split.
    for (const auto& entry : EnumTable<VideoDestination>::entries) {
        const VideoDestination destination = entry.value;
        if (destination != VideoDestination::sharedVertical && defaultAspect(destination) == VideoAspect::portrait
            && !design.destinations.contains(destination))
            choices.append(destination);
    }
    return choices;
}

bool makeVariations(VideoDesign& design, const QSet<VideoDestination>& chosen)
{
    // Working on a copy means a refusal leaves the caller's design untouched, whatever was tried
    // before it.
    VideoDesign next = design;
    if (!next.makePlatformVariations(chosen))
        return false;
    // Platforms combined earlier stay combined; the chosen ones are added to them.
    next.combinedPreviewPlatforms.unite(chosen);
    design = std::move(next);
    return true;
}

void linkAll(VideoDesign& design)
{
    // The loop runs over its own list, so changes setPreviewLinked makes to the design cannot
    // disturb the iteration.
    for (const VideoDestination destination : QList<VideoDestination>(design.destinations))
        design.setPreviewLinked(true, destination);
}

} // namespace PlatformLinks
