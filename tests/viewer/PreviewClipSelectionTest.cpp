/*
 * Checks that a click in a preview selects a video clip, with a real controller from the fixture
 * and a fake host. buildHost hands the design to both, so a test alters the design before calling
 * it. clickAt then sends a point in a 270 × 480 tile through selectPreviewClip and returns what
 * the host has selected. The host also shows the side effects, such as the working output and the
 * inspector reveals.
 */
#include "viewer/PreviewOverlayActions.h"

#include "FakeViewerHost.h"

#include "../editor/EditorFrameFixture.h"

namespace {

// Two clips over each other in a real controller's previews: the second lies on top.
class PreviewClipSelection : public EditorFrameFixture {
protected:
    void SetUp() override
    {
        design = frameProject();
        VideoClip upper = design.clips[0];
        upper.id = QUuid::createUuid();
        upper.scale = 0.5;
        design.clips.append(upper);
        host.editorController = controller.get();
    }

    void buildHost(double playhead = 12)
    {
        host.writeDesign(design);
        // Drops the write that merely sets the stage.
        host.writes.clear();
        buildAt(design, playhead);
        profileID = ids(design)[0];
    }
    std::optional<VideoTimelineSelection> clickAt(Geometry::Point point)
    {
        // Without the reset, a click that picks nothing would return the clip from the click
        // before.
        host.selection.reset();
        PreviewOverlayActions::selectPreviewClip(host, point, profileID, {270, 480});
        return host.selection;
    }

    VideoDesign design;
    FakeViewerHost host;
    QString profileID;
};

} // namespace

TEST_F(PreviewClipSelection, PicksTheTopmostPictureUnderTheClick)
{
    design.clips[0].scale = 0.8; // the lower picture leaves a letterbox: 27…243 × 48…432
    buildHost();
    const auto lower = VideoTimelineSelection::video(design.clips[0].id);
    const auto upper = VideoTimelineSelection::video(design.clips[1].id);
    // At scale 0.5 the upper picture covers 67.5…202.5 × 120…360, borders included. A point
    // outside both pictures falls back to the topmost clip.
    const struct {
        const char* name;
        Geometry::Point point;
        VideoTimelineSelection picked;
    } cases[] = {
        {"inside both", {135, 240}, upper},
        {"inside the lower only", {40, 60}, lower},
        {"on the letterbox", {5, 5}, upper},
        {"on the upper's corner", {67.5, 120}, upper},
        {"on the upper's far corner", {202.5, 360}, upper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clickAt(c.point), c.picked) << c.name;
}

TEST_F(PreviewClipSelection, AClickPausesWorksInTheOutputAndRevealsTheInspector)
{
    buildHost();
    controller->playAll();
    ASSERT_TRUE(controller->playing());
    EXPECT_EQ(clickAt({10, 10}), VideoTimelineSelection::video(design.clips[0].id));
    EXPECT_FALSE(controller->playing());
    EXPECT_EQ(host.state().profileID, profileID);
    EXPECT_EQ(host.inspectorReveals, 1);

    host.updateState([](ViewerState& state) { state.creativeWorkspace = CreatorEditingWorkspace::animation; });
    // In the animation workspace the click still selects, but doesn't reveal the inspector again.
    EXPECT_TRUE(clickAt({135, 240}));
    EXPECT_EQ(host.inspectorReveals, 1);
}

TEST_F(PreviewClipSelection, NothingIsSelectedWithoutAFrameOrWhileATakeIsBusy)
{
    buildHost(5); // the slice without layers
    EXPECT_FALSE(clickAt({135, 240}));
    // The seek must have settled, or the next click could be refused for want of a frame and not
    // because of the take.
    controller->seek(12);
    settleSeeks();
    host.busy = true; // a take is prepared or runs
    EXPECT_FALSE(clickAt({135, 240}));
    host.busy = false;
    EXPECT_FALSE(host.selection);
    PreviewOverlayActions::selectPreviewClip(host, {135, 240}, QStringLiteral("no such output"), {270, 480});
    EXPECT_TRUE(host.regionSelections.isEmpty());
    EXPECT_FALSE(host.state().profileID);
    // The same click now works, which shows that the refusals above came from the missing layers,
    // the take and the unknown output.
    EXPECT_TRUE(clickAt({135, 240}));
}
