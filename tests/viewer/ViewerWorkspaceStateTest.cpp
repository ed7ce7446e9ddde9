/*
 * Checks the viewer's small texts and notes, the reset of a single framing tool, and two actions
 * of the host. The State functions work from a design, a state or a framing passed in and are
 * compared directly with expected values. The last host test reads its results from
 * FakeViewerHost, whose busy flag stands for a running take and whose refreshCancels counts the
 * rebuilds that got through.
 */
#include "viewer/ViewerWorkspaceState.h"

#include "FakeViewerHost.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using P = CreatorPreviewPresentation;
using Tool = FormatEditTool;
namespace State = ViewerWorkspaceState;

VideoDesign project(QList<D> destinations)
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

TEST(ViewerWorkspaceState, CountsReadShownPreviewsAndEveryExport)
{
    // Instagram Reels has an output of its own, linked into TikTok's preview: three groups, four outputs.
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube, D::instagramFeed});
    design.separateDestinations = {D::instagramReels};
    // Combining the two platforms merges their previews but not their outputs, which is how the
    // two counts come apart: TikTok with Instagram Reels, YouTube and Instagram Feed make three
    // previews, and the separate output makes four exports.
    design.combinedPreviewPlatforms = {D::tikTok, D::instagramReels};
    ViewerState state;
    EXPECT_EQ(State::countsText(design, state), QStringLiteral("3 previews · 4 exports"));

    // A collapsed group still counts as a preview, a hidden output still as an export.
    state.collapsedPanes = {design.workspaceGroups().last().id()};
    design.hiddenPreviewProfiles = {design.profiles().first().id()};
    EXPECT_EQ(State::countsText(design, state), QStringLiteral("3 previews · 4 exports"));

    // Without a separate output, two destinations of the same format share one profile, and its
    // name lists both.
    const VideoDesign shared = project({D::tikTok, D::instagramReels});
    EXPECT_EQ(shared.profiles().first().destinationNames(), QStringLiteral("TikTok, Instagram Reels"));
}

TEST(ViewerWorkspaceState, FormatNoteFollowsTheCanvasAndThePresentation)
{
    struct Case {
        const char* name;
        P presentation;
        bool guidedCanvas;
        bool singleViewer;
        State::FormatNote expected;
    };
    // The presentation decides whether there is a note and guidedCanvas decides which one. A
    // single viewer in the multiformat presentation gets none, so the note can't be derived from
    // one-viewer mode.
    const QList<Case> cases{
        {"all formats", P::multiformat, false, false, State::FormatNote::none},
        {"a guided-canvas project", P::guided, true, false, State::FormatNote::cropGuides},
        {"an older project shown guided", P::guided, false, false, State::FormatNote::originalFraming},
        {"one format expanded", P::multiformat, false, true, State::FormatNote::none},
    };
    for (const Case& c : cases) {
        VideoDesign design = project({D::tikTok, D::youtube});
        design.previewPresentation = c.presentation;
        design.guidedCanvas = c.guidedCanvas;
        ViewerState state;
        state.singleViewer = c.singleViewer;
        EXPECT_EQ(State::formatNote(design, state), c.expected) << c.name;
    }
}

TEST(ViewerWorkspaceState, ResetRestoresOnlyTheToolsPart)
{
    // The crop, the distortion and the transform values all start changed, so a reset that reaches
    // into another tool's part shows up as a mismatch.
    VideoFraming moved(false, 0.2, 0.7, 2.5, 0.3, -0.4, 30);
    moved.crop.left = 0.1;
    moved.distortion.points[0] = {0.1, 0.05};

    // Each expected value is a copy of the moved framing with one part put back. The transform
    // owns zoom, pan and rotation, and its zoom returns to 1, not 0.
    VideoFraming transform = moved;
    transform.zoom = 1;
    transform.panX = transform.panY = transform.rotation = 0;
    VideoFraming crop = moved;
    crop.crop = VideoCrop{};
    VideoFraming distort = moved;
    distort.distortion = VideoDistortion{};

    struct Case {
        Tool tool;
        VideoFraming expected;
        QString title;
        QString hint;
    };
    const QList<Case> cases{
        {Tool::transform, transform, "Reset transform", "Drag to move · handles to scale · dot to rotate"},
        {Tool::crop, crop, "Reset crop", "Drag an edge to crop. Reset restores the picture."},
        {Tool::distort, distort, "Reset distort", "Drag a corner to reshape the picture."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(State::resetFraming(moved, c.tool), c.expected) << c.title.toStdString();
        EXPECT_EQ(State::resetTitle(c.tool), c.title);
        EXPECT_EQ(State::framingHint(c.tool), c.hint);
    }
}

TEST(ViewerWorkspaceState, HostDefaultsChooseTheModeAndRebuildUnlessATakeIsBusy)
{
    ViewerState state;
    state.singleViewer = true;
    FakeViewerHost host(project({D::tikTok}), state);
    host.choosePreviewMode(P::guided);
    EXPECT_EQ(host.design().previewPresentation, P::guided);
    // Choosing a mode also clears singleViewer, so a viewer expanded earlier doesn't carry over
    // into the new mode.
    EXPECT_FALSE(host.state().singleViewer);

    // While a take is busy the rebuild stops before it cancels the refresh, so the count stays at
    // 0; the same call gets through once busy is cleared.
    host.busy = true;
    host.rebuildPreviews();
    EXPECT_EQ(host.refreshCancels, 0);
    host.busy = false;
    host.rebuildPreviews();
    EXPECT_EQ(host.refreshCancels, 1);
}

TEST(ViewerWorkspaceState, WorkspaceTitleNamesTheWorkspaceOutsideEdit)
{
    EXPECT_EQ(State::workspaceTitle(CreatorEditingWorkspace::edit), QStringLiteral("Workspace"));
    EXPECT_EQ(State::workspaceTitle(CreatorEditingWorkspace::animation), QStringLiteral("Animation"));
    EXPECT_EQ(State::workspaceTitle(CreatorEditingWorkspace::mask), QStringLiteral("Mask"));
}

} // namespace
