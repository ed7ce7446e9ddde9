/*
 * Checks the rules that decide which formats the viewer shows, which destination and output stand
 * for a group, and when a group counts as collapsed. The query tests build a VideoDesign with
 * project(), put the view's side in a ViewerState and pass both to the Groups functions. The
 * toggleFormat and setGroupCollapsed tests go through a FakeViewerHost, which records project
 * changes in writes and counts view changes in stateUpdates, so a test can tell the two apart.
 * Hidden outputs live in the design and collapsed panes in the state, which is why groupCollapsed
 * takes both.
 */
#include "viewer/ViewerFormatGroups.h"

#include "FakeViewerHost.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using P = CreatorPreviewPresentation;
using W = CreatorEditingWorkspace;
namespace Groups = ViewerFormatGroups;

// The size and rate in these ids must agree with the short edge of 1080 and the 30 fps that
// project() sets. Destinations with an output of their own get the same id plus a suffix, such as
// "-1".
const QString portrait = QStringLiteral("1080x1920-30-High-h264");
const QString landscape = QStringLiteral("1920x1080-30-High-h264");

// Separate destinations get an output of their own; unlinked ones are passed over when a group
// picks its default destination. The two sets are independent, so a test can vary one and hold the
// other. Fields not set here keep their defaults until a test changes them.
VideoDesign project(QList<D> destinations, QSet<D> separate = {}, QSet<D> unlinked = {})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    design.separateDestinations = std::move(separate);
    design.unlinkedDestinations = std::move(unlinked);
    return design;
}

// Keeps "no output" as nullopt, so a test can compare a missing output with an expected id and get
// an ordinary mismatch instead of dereferencing an empty optional.
std::optional<QString> idOf(const std::optional<VideoOutputProfile>& output)
{
    if (!output)
        return std::nullopt;
    return output->id();
}

// Keeps the order of the list, so comparing two results checks the display order as well as the
// members.
QStringList ids(const QList<VideoOutputProfile>& outputs)
{
    QStringList result;
    for (const VideoOutputProfile& output : outputs)
        result.append(output.id());
    return result;
}

QStringList ids(const QList<VideoPreviewGroup>& groups)
{
    QStringList result;
    for (const VideoPreviewGroup& group : groups)
        result.append(group.id());
    return result;
}

VideoOutputProfile outputWithID(const VideoDesign& design, const QString& id)
{
    for (const VideoOutputProfile& output : design.profiles()) {
        if (output.id() == id)
            return output;
    }
    // ADD_FAILURE records the failure and carries on; the fatal FAIL and ASSERT macros return
    // without a value and so can't be used in a function that returns one.
    ADD_FAILURE() << "no output " << id.toStdString();
    return {};
}

VideoPreviewGroup paneOf(const VideoDesign& design, D destination)
{
    for (const VideoPreviewGroup& group : design.workspaceGroups()) {
        if (group.paneDestination == destination)
            return group;
    }
    ADD_FAILURE() << "no pane " << rawValue(destination).toStdString();
    // Hands back some group so that the caller can run on after the recorded failure. The explicit
    // default covers a design with no workspace groups at all.
    return design.workspaceGroups().value(0, VideoPreviewGroup({}, {}, std::nullopt, std::nullopt));
}

TEST(ViewerFormatGroups, OneViewerAndReferenceCanvas)
{
    struct Case {
        const char* name;
        bool singleViewer;
        W workspace;
        P presentation;
        bool guidedCanvas;
        bool oneViewer;
        bool referenceCanvas;
    };
    // One viewer follows from any of three things: the singleViewer flag, a workspace other than
    // edit, or the guided presentation. The reference canvas needs guidedCanvas plus one of the
    // last two, so the flag alone isn't enough: row three has singleViewer and guidedCanvas set
    // and still expects no canvas.
    const Case cases[] = {
        {"mosaic", false, W::edit, P::multiformat, false, false, false},
        {"mosaic of a guided-canvas project", false, W::edit, P::multiformat, true, false, false},
        {"single viewer alone never gives the canvas", true, W::edit, P::multiformat, true, true, false},
        {"animation on the canvas", false, W::animation, P::multiformat, true, true, true},
        {"mask without a canvas", false, W::mask, P::multiformat, false, true, false},
        {"guided presentation on the canvas", false, W::edit, P::guided, true, true, true},
        {"guided presentation without a canvas", false, W::edit, P::guided, false, true, false},
        {"single viewer of a guided project", true, W::edit, P::guided, true, true, true},
    };
    for (const Case& c : cases) {
        VideoDesign design = project({D::tikTok});
        design.previewPresentation = c.presentation;
        design.guidedCanvas = c.guidedCanvas;
        ViewerState state;
        state.singleViewer = c.singleViewer;
        state.creativeWorkspace = c.workspace;
        EXPECT_EQ(Groups::oneViewer(design, state), c.oneViewer) << c.name;
        EXPECT_EQ(Groups::referenceCanvas(design, state), c.referenceCanvas) << c.name;
    }
}

TEST(ViewerFormatGroups, CurrentProfile)
{
    struct Case {
        const char* name;
        QList<D> destinations;
        // Used for both sets, so a passed-over destination also has its own output and the
        // expected id shows which destination was picked. In the first row TikTok is unlinked,
        // Instagram Reels is next, and its shared output has the plain portrait id.
        QSet<D> separateAndUnlinked;
        QList<D> previewOrder;
        std::optional<QString> profileID;
        std::optional<D> firstGroupTab;
        std::optional<QString> expected;
    };
    // The order of precedence is the chosen profile if its id names an output, then the first
    // group's tab, then that group's first linked destination, then its first destination. The tab
    // wins even for an unlinked destination, as the "-1" row shows.
    const Case cases[] = {
        {"the first linked destination of the first group", {D::tikTok, D::instagramReels, D::youtube}, {D::tikTok},
         {}, std::nullopt, std::nullopt, portrait},
        {"every destination unlinked: the group's first", {D::instagramReels, D::tikTok},
         {D::tikTok, D::instagramReels}, {}, std::nullopt, std::nullopt, portrait + "-0"},
        {"the format groups lead, not the workspace panes", {D::tikTok, D::youtube}, {}, {D::youtube, D::tikTok},
         std::nullopt, std::nullopt, portrait},
        {"the chosen profile", {D::tikTok, D::youtube}, {}, {}, landscape, std::nullopt, landscape},
        {"a chosen id naming no profile falls back", {D::tikTok, D::youtube}, {}, {}, QStringLiteral("gone"),
         std::nullopt, portrait},
        {"the platform tab of the first group", {D::tikTok, D::instagramReels}, {D::instagramReels}, {},
         std::nullopt, D::instagramReels, portrait + "-1"},
        {"no destinations", {}, {}, {}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        VideoDesign design = project(c.destinations, c.separateAndUnlinked, c.separateAndUnlinked);
        design.previewOrder = c.previewOrder;
        ViewerState state;
        state.profileID = c.profileID;
        // Tabs are stored by group id, so the group has to be taken from the finished design. The
        // row without destinations leaves the tab unset, because first() may not be called on an
        // empty list.
        if (c.firstGroupTab)
            state.previewDestinations.insert(design.previewGroups().first().id(), *c.firstGroupTab);
        EXPECT_EQ(idOf(Groups::profile(design, state)), c.expected) << c.name;
    }
}

TEST(ViewerFormatGroups, DestinationOfAGroup)
{
    // One portrait group of TikTok and Instagram Reels; Instagram Reels has an output of its own ("-1").
    struct Case {
        const char* name;
        bool singleViewer;
        std::optional<QString> profileID;
        std::optional<D> tab;
        QSet<D> unlinked;
        D expected;
    };
    // The chosen profile counts only in one-viewer mode and only if it serves a destination of
    // this group; otherwise the tab decides. A tab that names a destination outside the group,
    // such as YouTube here, is ignored too, and the first linked destination is used.
    const Case cases[] = {
        {"one viewer: the chosen profile beats the tab", true, portrait + "-1", D::tikTok, {}, D::instagramReels},
        {"the mosaic follows the tab", false, portrait + "-1", D::tikTok, {}, D::tikTok},
        {"one viewer without a chosen profile follows the tab", true, std::nullopt, D::instagramReels, {},
         D::instagramReels},
        {"a chosen id naming no profile", true, QStringLiteral("gone"), D::instagramReels, {}, D::instagramReels},
        {"a chosen profile outside the group", true, landscape, D::instagramReels, {}, D::instagramReels},
        {"a tab outside the group: the first linked destination", false, std::nullopt, D::youtube, {}, D::tikTok},
        {"unlinked destinations are passed over", false, std::nullopt, std::nullopt, {D::tikTok}, D::instagramReels},
        {"all unlinked: the first destination", false, std::nullopt, std::nullopt, {D::instagramReels, D::tikTok},
         D::tikTok},
    };
    for (const Case& c : cases) {
        // Only the unlinked set changes between rows. Instagram Reels stays separate throughout,
        // so the "-1" output that the first two rows choose exists in each design.
        const VideoDesign design = project({D::instagramReels, D::tikTok, D::youtube}, {D::instagramReels}, c.unlinked);
        const VideoPreviewGroup group = design.previewGroups().first();
        // The project lists Instagram Reels first, yet the group puts TikTok first. The rows that
        // expect "the first destination" rest on this group order, so the test stops here if it
        // changes.
        ASSERT_EQ(group.destinations, (QList<D>{D::tikTok, D::instagramReels}));
        ViewerState state;
        state.singleViewer = c.singleViewer;
        state.profileID = c.profileID;
        if (c.tab)
            state.previewDestinations.insert(group.id(), *c.tab);
        EXPECT_EQ(Groups::destinationInGroup(design, state, group), c.expected) << c.name;
    }
}

// The output is found in two steps: destinationInGroup picks the destination, then the first
// output serving it is taken. With no tab that is TikTok and the plain id; a tab on Instagram
// Reels moves it to "-1".
TEST(ViewerFormatGroups, OutputOfAGroupIsTheFirstServingItsDestination)
{
    const VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube}, {D::instagramReels});
    ViewerState state;
    const VideoPreviewGroup formatGroup = design.previewGroups().first();
    EXPECT_EQ(idOf(Groups::outputInGroup(design, state, formatGroup)), portrait);
    state.previewDestinations.insert(formatGroup.id(), D::instagramReels);
    EXPECT_EQ(idOf(Groups::outputInGroup(design, state, formatGroup)), portrait + "-1");
    // The tab set above is filed under the format group's id, so it has no effect on YouTube's
    // pane.
    EXPECT_EQ(idOf(Groups::outputInGroup(design, state, paneOf(design, D::youtube))), landscape);
}

TEST(ViewerFormatGroups, GroupsWithoutDestinationsOrOutputsGiveNothing)
{
    VideoDesign design = project({D::tikTok});
    // Hides the project's one output. A group with no outputs must still not count as collapsed,
    // although "each of its outputs is hidden" would be trivially true for an empty list.
    design.hiddenPreviewProfiles = {portrait};
    const ViewerState state;
    const VideoProfileSettings settings = design.settings(D::tikTok);
    const VideoPreviewGroup empty(settings, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(Groups::destinationInGroup(design, state, empty), std::nullopt);
    EXPECT_EQ(Groups::outputInGroup(design, state, empty), std::nullopt);
    EXPECT_FALSE(Groups::groupCollapsed(design, state, empty));

    // The project has no Snapchat destination, so the group can name its destination but finds no
    // output for it. Callers therefore can't assume that a destination implies an output.
    const VideoPreviewGroup unserved(settings, {D::snapchat}, D::snapchat, std::nullopt);
    EXPECT_EQ(Groups::destinationInGroup(design, state, unserved), D::snapchat);
    EXPECT_EQ(Groups::outputInGroup(design, state, unserved), std::nullopt);
    EXPECT_FALSE(Groups::groupCollapsed(design, state, unserved));

    // A project without destinations has no first group to fall back on, so single-viewer mode has
    // to yield nullopt and empty lists.
    const VideoDesign nothing = project({});
    ViewerState single;
    single.singleViewer = true;
    EXPECT_EQ(Groups::profile(nothing, single), std::nullopt);
    EXPECT_TRUE(Groups::displayedGroups(nothing, single).isEmpty());
    EXPECT_TRUE(Groups::displayedProfiles(nothing, single).isEmpty());
}

TEST(ViewerFormatGroups, CollapsedGroups)
{
    // Names the kind of group instead of holding one, because the real group comes from the design
    // that the loop builds for each row.
    enum class Which { formatGroup, tikTokPane };
    struct Case {
        const char* name;
        Which group;
        QSet<QString> hidden;
        bool paneCollapsed;
        bool expected;
    };
    // TikTok and Instagram Reels share a format but have outputs of their own ("" and "-1").
    const Case cases[] = {
        {"nothing hidden", Which::formatGroup, {}, false, false},
        {"one of two outputs hidden", Which::formatGroup, {portrait}, false, false},
        {"every serving output hidden", Which::formatGroup, {portrait, portrait + "-1"}, false, true},
        {"another format hidden", Which::formatGroup, {landscape}, false, false},
        {"a collapsed pane with nothing hidden", Which::tikTokPane, {}, true, true},
        {"a pane whose output is hidden", Which::tikTokPane, {portrait}, false, true},
        {"a pane whose output is shown", Which::tikTokPane, {portrait + "-1", landscape}, false, false},
    };
    for (const Case& c : cases) {
        VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube}, {D::instagramReels});
        design.hiddenPreviewProfiles = c.hidden;
        // The two kinds follow different rules. A format group is collapsed only when each output
        // serving it is hidden, so hiding the plain portrait id leaves it open while "-1" is
        // shown. A pane is collapsed by its own entry in collapsedPanes or by its output being
        // hidden.
        const VideoPreviewGroup group =
            c.group == Which::formatGroup ? design.previewGroups().first() : paneOf(design, D::tikTok);
        ViewerState state;
        if (c.paneCollapsed)
            state.collapsedPanes.insert(group.id());
        EXPECT_EQ(Groups::groupCollapsed(design, state, group), c.expected) << c.name;
    }
}

TEST(ViewerFormatGroups, DisplayedProfilesLeaveOutCollapsedGroups)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube}, {D::instagramReels});
    ViewerState state;
    EXPECT_EQ(ids(Groups::displayedGroups(design, state)), ids(design.workspaceGroups()));
    EXPECT_EQ(ids(Groups::displayedProfiles(design, state)), (QStringList{portrait, portrait + "-1", landscape}));

    // The two ways of collapsing are mixed: Instagram Reels drops out through its hidden output
    // and YouTube through its collapsed pane, which leaves TikTok's portrait output alone.
    design.hiddenPreviewProfiles = {portrait + "-1"};
    state.collapsedPanes = {paneOf(design, D::youtube).id()};
    EXPECT_EQ(ids(Groups::displayedProfiles(design, state)), QStringList{portrait});
}

// Expanding shows the groups that share the chosen output's format, so YouTube's landscape group
// disappears while both portrait groups stay. Only the view changes; the project gets no write.
TEST(ViewerFormatGroups, ToggleFormatExpandsAFormatAndReturnsToAllFormats)
{
    const VideoDesign design = project({D::sharedVertical, D::tikTok, D::youtube});
    ViewerState start;
    // Starts with a format being edited, so the test can see that expanding ends that edit.
    start.editingFormatID = landscape;
    FakeViewerHost host(design, start);
    const QString shared = portrait + "-shared";

    Groups::toggleFormat(host, outputWithID(design, shared));
    ViewerState state = host.state();
    EXPECT_TRUE(state.singleViewer);
    EXPECT_TRUE(state.expandedViewer);
    EXPECT_EQ(state.profileID, shared);
    EXPECT_EQ(state.editingFormatID, std::nullopt);
    EXPECT_TRUE(Groups::oneViewer(design, state));
    EXPECT_EQ(idOf(Groups::profile(design, state)), shared);
    // Both portrait groups, the shared one and TikTok's, each shown in its own output.
    EXPECT_EQ(ids(Groups::displayedGroups(design, state)), (QStringList{shared, portrait}));
    EXPECT_EQ(ids(Groups::displayedProfiles(design, state)), (QStringList{shared, portrait}));

    // Passes a different output from the expanded one on purpose. While one viewer is showing, any
    // toggle leads back to all formats, so landscape is neither expanded nor stored in profileID.
    Groups::toggleFormat(host, outputWithID(design, landscape));
    // The earlier state is a copy, so it has to be read again after each toggle.
    state = host.state();
    EXPECT_FALSE(state.singleViewer);
    EXPECT_FALSE(state.expandedViewer);
    EXPECT_EQ(state.profileID, shared); // set only when expanding
    EXPECT_EQ(ids(Groups::displayedGroups(design, state)), ids(design.workspaceGroups()));
    EXPECT_TRUE(host.writes.isEmpty());
}

// The guided presentation already means one viewer, so a toggle takes the way back. That needs a
// project write as well as a view change, because the presentation is stored in the design and
// clearing singleViewer alone would leave one viewer in place.
TEST(ViewerFormatGroups, ToggleFormatInAGuidedProjectSwitchesToMultiplePreviews)
{
    VideoDesign design = project({D::tikTok, D::youtube});
    design.previewPresentation = P::guided;
    design.guidedCanvas = true;
    ViewerState start;
    start.singleViewer = true;
    start.expandedViewer = true;
    start.editingFormatID = portrait;
    start.profileID = portrait;
    FakeViewerHost host(design, start);

    Groups::toggleFormat(host, outputWithID(design, landscape));

    // Comparing whole objects shows that nothing else changed: one write that differs only in the
    // presentation, and a state that keeps its profileID of portrait although landscape was
    // passed.
    VideoDesign expected = design;
    expected.previewPresentation = P::multiformat;
    EXPECT_EQ(host.writes, QList<VideoDesign>{expected});
    ViewerState expectedState = start;
    expectedState.singleViewer = false;
    expectedState.expandedViewer = false;
    expectedState.editingFormatID.reset();
    EXPECT_EQ(host.state(), expectedState);
}

TEST(ViewerFormatGroups, ToggleFormatOnlyInTheEditWorkspace)
{
    // The guided presentation and the format being edited give a toggle something to change in
    // both the design and the state, so an unchanged host shows that the call was refused
    // outright.
    for (const W workspace : {W::animation, W::mask}) {
        VideoDesign design = project({D::tikTok});
        design.previewPresentation = P::guided;
        ViewerState start;
        start.creativeWorkspace = workspace;
        start.editingFormatID = portrait;
        FakeViewerHost host(design, start);
        Groups::toggleFormat(host, outputWithID(design, portrait));
        EXPECT_TRUE(host.writes.isEmpty()) << rawValue(workspace).toStdString();
        EXPECT_EQ(host.stateUpdates, 0) << rawValue(workspace).toStdString();
        EXPECT_EQ(host.state(), start);
    }
}

TEST(ViewerFormatGroups, CollapsingAFormatGroupIsOneProjectChange)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube}, {D::instagramReels});
    // Landscape is hidden beforehand to show that collapsing and expanding the portrait group add
    // and remove only that group's own ids.
    design.hiddenPreviewProfiles = {landscape};
    FakeViewerHost host(design);
    const VideoPreviewGroup group = design.previewGroups().first();
    // setGroupCollapsed treats a group without a pane destination as a format group and changes
    // the project; a group with one is a pane and is collapsed in the view.
    ASSERT_EQ(group.paneDestination, std::nullopt);

    Groups::setGroupCollapsed(host, group, true);
    ASSERT_EQ(host.writes.size(), 1); // one undo step re-shows the whole group
    EXPECT_EQ(host.design().hiddenPreviewProfiles, (QSet<QString>{portrait, portrait + "-1", landscape}));
    EXPECT_TRUE(Groups::groupCollapsed(host.design(), host.state(), group));

    Groups::setGroupCollapsed(host, group, true);
    EXPECT_EQ(host.writes.size(), 1); // already hidden: nothing to write

    Groups::setGroupCollapsed(host, group, false);
    ASSERT_EQ(host.writes.size(), 2);
    EXPECT_EQ(host.design().hiddenPreviewProfiles, QSet<QString>{landscape});
    EXPECT_FALSE(Groups::groupCollapsed(host.design(), host.state(), group));
    // The collapse of a format group is kept only as hidden outputs in the design, so the view
    // state isn't touched.
    EXPECT_EQ(host.stateUpdates, 0);
}

TEST(ViewerFormatGroups, CollapsingAPaneStaysInTheViewAndExpandingShowsItsOutput)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube}, {D::instagramReels});
    // The pane's own output starts hidden. Collapsing must leave that as it is, while expanding
    // must show it again, since removing the pane's entry alone would leave groupCollapsed true.
    design.hiddenPreviewProfiles = {portrait + "-1", landscape};
    FakeViewerHost host(design);
    const VideoPreviewGroup pane = paneOf(design, D::instagramReels);

    Groups::setGroupCollapsed(host, pane, true);
    EXPECT_TRUE(host.writes.isEmpty());
    EXPECT_EQ(host.state().collapsedPanes, QSet<QString>{pane.id()});
    EXPECT_EQ(host.design().hiddenPreviewProfiles, design.hiddenPreviewProfiles);

    Groups::setGroupCollapsed(host, pane, false);
    EXPECT_TRUE(host.state().collapsedPanes.isEmpty());
    ASSERT_EQ(host.writes.size(), 1);
    // Only the "-1" id of this pane is taken out; YouTube's hidden landscape output stays hidden.
    EXPECT_EQ(host.design().hiddenPreviewProfiles, QSet<QString>{landscape});
    EXPECT_FALSE(Groups::groupCollapsed(host.design(), host.state(), pane));

    // Expanding a pane whose output is shown changes only the view.
    Groups::setGroupCollapsed(host, pane, true);
    Groups::setGroupCollapsed(host, pane, false);
    EXPECT_EQ(host.writes.size(), 1);
    EXPECT_TRUE(host.state().collapsedPanes.isEmpty());
}

TEST(ViewerFormatGroups, NothingCollapsesWhileAMovementTakeIsBusy)
{
    const VideoDesign design = project({D::tikTok, D::instagramReels});
    FakeViewerHost host(design);
    host.busy = true;
    // Both kinds of group are tried because one would write to the project and the other to the
    // view; a busy take has to block both paths.
    for (const bool collapsed : {true, false}) {
        Groups::setGroupCollapsed(host, design.previewGroups().first(), collapsed);
        Groups::setGroupCollapsed(host, paneOf(design, D::tikTok), collapsed);
    }
    EXPECT_TRUE(host.writes.isEmpty());
    EXPECT_EQ(host.stateUpdates, 0);
}

} // namespace
