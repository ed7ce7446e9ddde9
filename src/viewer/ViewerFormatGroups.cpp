/*
 * Answers which preview groups are shown, which output stands behind each and which are collapsed,
 * by working from the design and view state afresh on every call. The queries share a short-lived
 * Outputs helper: a group is resolved to a destination, and the destination to the first output
 * that contains it. Results leave as copies, since the helper's pointers end with it. The two
 * setters write view state through updateState and the project through writeDesign, and the latter
 * only when the project has to change.
 */
#include "ViewerFormatGroups.h"

#include "viewer/ViewerHost.h"

#include <algorithm>

namespace ViewerFormatGroups {

namespace {

// The project's outputs, computed once per query.
struct Outputs {
    // Both are borrowed, so an Outputs must not outlive the design and state it was made from.
    const VideoDesign& design;
    const ViewerState& state;
    // Holds the list that the returned pointers point into; they are valid only while this object
    // lives and the list is unchanged.
    QList<VideoOutputProfile> profiles = design.profiles();

    // The output named by profileID, without any fallback.
    const VideoOutputProfile* chosen() const
    {
        // An id that matches no output ends in null as well, so a stale choice behaves like no
        // choice.
        if (!state.profileID)
            return nullptr;
        for (const VideoOutputProfile& output : profiles) {
            if (output.id() == *state.profileID)
                return &output;
        }
        return nullptr;
    }

    const VideoOutputProfile* serving(std::optional<VideoDestination> destination) const
    {
        if (!destination)
            return nullptr;
        for (const VideoOutputProfile& output : profiles) {
            if (output.destinations.contains(*destination))
                return &output;
        }
        return nullptr;
    }

    std::optional<VideoDestination> destinationIn(const VideoPreviewGroup& group) const
    {
        // Order of preference: the chosen output's destination in one viewer, then the group's
        // remembered tab, then the first linked destination, then simply the first. The chosen
        // output leads so that a group shared by several outputs shows the one being edited.
        if (oneViewer(design, state)) {
            if (const VideoOutputProfile* output = chosen()) {
                for (const VideoDestination destination : output->destinations) {
                    if (group.destinations.contains(destination))
                        return destination;
                }
            }
        }
        // A remembered tab counts only while the group still contains it; otherwise the choice
        // falls through to the linked destinations.
        if (const auto tab = state.previewDestinations.constFind(group.id());
            tab != state.previewDestinations.constEnd() && group.destinations.contains(*tab))
            return *tab;
        for (const VideoDestination destination : group.destinations) {
            if (!design.unlinkedDestinations.contains(destination))
                return destination;
        }
        if (group.destinations.isEmpty())
            return std::nullopt;
        return group.destinations.first();
    }

    const VideoOutputProfile* outputIn(const VideoPreviewGroup& group) const { return serving(destinationIn(group)); }

    const VideoOutputProfile* current() const
    {
        if (const VideoOutputProfile* output = chosen())
            return output;
        // Reached without a valid choice. The call to outputIn asks chosen() again, gets null and
        // goes on to the tab, so the two methods do not recurse.
        const QList<VideoPreviewGroup> groups = design.previewGroups();
        if (groups.isEmpty())
            return nullptr;
        return outputIn(groups.first());
    }

    QList<VideoPreviewGroup> displayed() const
    {
        if (!oneViewer(design, state))
            return design.workspaceGroups();
        QList<VideoPreviewGroup> groups;
        const VideoOutputProfile* output = current();
        if (!output)
            return groups;
        // Matching on settings rather than on the output's id keeps groups of other outputs that
        // share the same format.
        for (const VideoPreviewGroup& group : design.previewGroups()) {
            if (group.settings == output->settings)
                groups.append(group);
        }
        return groups;
    }

    bool collapsed(const VideoPreviewGroup& group) const
    {
        if (state.collapsedPanes.contains(group.id()))
            return true;
        // Tells "all serving outputs hidden" from "no output serves the group"; the latter is not
        // collapsed. With two serving outputs, one hidden and one not, the loop returns false at
        // the visible one.
        bool served = false;
        for (const VideoOutputProfile& output : profiles) {
            const bool serves = std::any_of(output.destinations.cbegin(), output.destinations.cend(),
                                            [&](VideoDestination d) { return group.destinations.contains(d); });
            if (!serves)
                continue;
            if (!design.hiddenPreviewProfiles.contains(output.id()))
                return false;
            served = true;
        }
        return served;
    }
};

// Takes the output out of the helper's list by value before the helper is destroyed.
std::optional<VideoOutputProfile> copy(const VideoOutputProfile* output)
{
    if (!output)
        return std::nullopt;
    return *output;
}

} // namespace

bool oneViewer(const VideoDesign& design, const ViewerState& state)
{
    return state.singleViewer || state.creativeWorkspace != CreatorEditingWorkspace::edit
           || design.previewPresentation == CreatorPreviewPresentation::guided;
}

bool referenceCanvas(const VideoDesign& design, const ViewerState& state)
{
    // Unlike oneViewer, a viewer that is only forced single in the Edit workspace does not
    // qualify.
    return design.guidedCanvas
           && (state.creativeWorkspace != CreatorEditingWorkspace::edit
               || design.previewPresentation == CreatorPreviewPresentation::guided);
}

QList<VideoPreviewGroup> displayedGroups(const VideoDesign& design, const ViewerState& state)
{
    return Outputs{design, state}.displayed();
}

std::optional<VideoOutputProfile> profile(const VideoDesign& design, const ViewerState& state)
{
    const Outputs outputs{design, state};
    return copy(outputs.current());
}

std::optional<VideoDestination> destinationInGroup(const VideoDesign& design, const ViewerState& state,
                                                   const VideoPreviewGroup& group)
{
    return Outputs{design, state}.destinationIn(group);
}

std::optional<VideoOutputProfile> outputInGroup(const VideoDesign& design, const ViewerState& state,
                                                const VideoPreviewGroup& group)
{
    const Outputs outputs{design, state};
    return copy(outputs.outputIn(group));
}

QList<VideoOutputProfile> displayedProfiles(const VideoDesign& design, const ViewerState& state)
{
    // Named rather than temporary, because the pointers from outputIn refer to its list during the
    // loop.
    const Outputs outputs{design, state};
    QList<VideoOutputProfile> result;
    for (const VideoPreviewGroup& group : outputs.displayed()) {
        if (outputs.collapsed(group))
            continue;
        if (const VideoOutputProfile* output = outputs.outputIn(group))
            result.append(*output);
    }
    return result;
}

bool groupCollapsed(const VideoDesign& design, const ViewerState& state, const VideoPreviewGroup& group)
{
    return Outputs{design, state}.collapsed(group);
}

void setGroupCollapsed(ViewerHost& host, const VideoPreviewGroup& group, bool collapsed)
{
    if (host.motionSessionBusy())
        return;
    VideoDesign design = host.design();
    // Compared at the end, so a call that leaves the set as it was writes nothing to the project.
    const QSet<QString> hiddenBefore = design.hiddenPreviewProfiles;
    if (!group.paneDestination) {
        // Every output of the format at once, so one undo step restores the whole group.
        for (const VideoOutputProfile& output : design.profiles()) {
            if (output.settings != group.settings)
                continue;
            if (collapsed)
                design.hiddenPreviewProfiles.insert(output.id());
            else
                design.hiddenPreviewProfiles.remove(output.id());
        }
    } else {
        // A group with a pane destination is collapsed in the view state alone, which leaves the
        // project and the other panes untouched.
        const QString id = group.id();
        host.updateState([&](ViewerState& state) {
            if (collapsed)
                state.collapsedPanes.insert(id);
            else
                state.collapsedPanes.remove(id);
        });
        if (collapsed)
            return;
        // Expanding must also unhide the output, or the pane could still count as collapsed
        // through its hidden outputs. The state is read again here, after the pane's id was
        // removed.
        if (const auto output = outputInGroup(design, host.state(), group))
            design.hiddenPreviewProfiles.remove(output->id());
    }
    if (design.hiddenPreviewProfiles != hiddenBefore)
        host.writeDesign(design);
}

void toggleFormat(ViewerHost& host, const VideoOutputProfile& output)
{
    if (host.state().creativeWorkspace != CreatorEditingWorkspace::edit)
        return;
    VideoDesign design = host.design();
    const bool guided = design.previewPresentation == CreatorPreviewPresentation::guided;
    host.updateState([&](ViewerState& state) {
        // Three cases: from the mosaic the output becomes the chosen one and fills the viewer;
        // from a single viewer both flags go false and profileID stays; from a guided project the
        // flags go false too, and the presentation changes below.
        state.editingFormatID.reset();
        const bool expand = !guided && !state.singleViewer;
        if (expand)
            state.profileID = output.id();
        state.singleViewer = expand;
        state.expandedViewer = expand;
    });
    if (guided) {
        design.previewPresentation = CreatorPreviewPresentation::multiformat;
        host.writeDesign(design);
    }
}

} // namespace ViewerFormatGroups
