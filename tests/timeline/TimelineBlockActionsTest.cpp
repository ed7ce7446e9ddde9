/*
 * Plays the gestures of timeline blocks (moves, copies, lane changes, trims, stretches, cuts, link
 * toggles and drops) by calling the block callbacks directly, then checks the project, the
 * selection and the number of editing spans. The fixture loads a project into the harness and
 * builds the actions on its state. A block context is gathered from the project as it is at that
 * moment, so tests take it before the gesture and pass the same one to each call. A drag runs
 * begin, preview, commit and finish, and finishing without a commit leaves the project alone.
 */
#include "TimelineTestProject.h"
#include "TimelineViewHarness.h"

#include "timeline/TimelineBlockActions.h"
#include "timeline/TitlePieceLinks.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineViewLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
using Edge = VideoTimelineTrimEdge;

namespace {

// Ids of the extra video tracks in the lane tests, chosen apart from the ids that project() uses.
const QUuid secondVideo = uid(50);
const QUuid thirdVideo = uid(51);

// Clips 1 [0, 4], 2 [10, 14] and 3 [20, 24] on the primary track; titles 4 and 5 linked as pieces
// on lane A, title 6 on lane B; graphic 7.
VideoDesign project()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 10, 4), clip(3, 20, 4)};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    // The shared id 90 makes titles 4 and 5 pieces of one title. They stand at indexes 0 and 1 of
    // the list and title 6 at index 2, which the tests use to read them back.
    design.titles = {onLane(title(4, 30, 32), "A", uid(90)), onLane(title(5, 32, 34), "A", uid(90)),
                     onLane(title(6, 40, 42), "B")};
    design.graphics = {graphic(7, 50, 52)};
    return design;
}

class TimelineBlockActionsTest : public TimelineViewHarness {
protected:
    // May be called again within a test to start over. That destroys the earlier actions object,
    // so a reference returned by the first call must not be used afterwards.
    TimelineBlockActions& begin(VideoDesign initial, double position = 0)
    {
        make(std::move(initial), position);
        actions = std::make_unique<TimelineBlockActions>(*state);
        return *actions;
    }

    // The values the block builder gives the item's block.
    TimelineBlockContext blockOf(const Selection& item) const
    {
        TimelineBlockContext block;
        block.item = item;
        // The range is read without a check, so the item has to exist in the project.
        block.range = *VideoTimelineEditing::range(item, design);
        const QSet<Selection> selected = state->effectiveSelection();
        // Grabbing a selected item drags the whole effective selection. Grabbing any other item
        // drags only that item, with its linked title pieces if it has them.
        block.dragGroup = selected.contains(item) ? selected : TitlePieceLinks::expanded({item}, design);
        if (VideoTimelineEditing::isLinked(item, design))
            block.companion = VideoTimelineEditing::companion(item, design);
        // A title without partners is a group of one and does not count as linked pieces.
        block.pieceGroup = TitlePieceLinks::members(item, design).size() > 1;
        if (item.kind == Selection::Kind::video) {
            const VideoClip& clip = *std::find_if(design.clips.cbegin(), design.clips.cend(),
                                                  [&](const VideoClip& each) { return each.id == item.id; });
            // A hold is a clip with a freeze duration, or one whose source span is at most one
            // frame, 1/30 s at 30 fps. The small allowance is needed because a span such as (5 +
            // 1/30) - 5 can come out slightly above a frame.
            block.frameHold = clip.freezeDuration || clip.outPoint - clip.inPoint <= 1.0 / design.timelineFPS + 1e-6;
            const VideoTimelineViewLayout& layout = state->layout();
            block.trackGroup = layout.videoTracks;
            for (qsizetype index = 0; index < block.trackGroup.size(); ++index) {
                // Heights are appended for every lane, in the order of trackGroup, so one index
                // fits both lists. The clip's own track and index are set only at the lane that
                // matches.
                block.heights.append(layout.mediaHeight(block.trackGroup.at(index).id));
                if (block.trackGroup.at(index).id == clip.trackID) {
                    block.track = block.trackGroup.at(index);
                    block.trackIndex = int(index);
                }
            }
        }
        return block;
    }

    // The range in the running preview, not in the project; empty when the item has no preview,
    // which the tests use to see that a drag was cleaned up.
    std::optional<VideoTimelineRange> shown(const Selection& item)
    {
        const auto presentation = state->dragPreview().signal(item)->presentation();
        return presentation ? std::optional(presentation->range) : std::nullopt;
    }
    double start(const Selection& item) const { return VideoTimelineEditing::range(item, design)->position; }
    double length(const Selection& item) const { return VideoTimelineEditing::range(item, design)->duration(); }

    // A whole drag as the block reports it.
    void drag(const Selection& item, double offset, double vertical = 0, bool option = false)
    {
        const TimelineBlockContext block = blockOf(item);
        // Alt is up again right after the first begin, so a copy can only come from the key's
        // state at the start of the drag.
        state->optionHeld = option;
        actions->onBegin(block, true);
        state->optionHeld = false;
        actions->onPreviewMove(block, offset, vertical);
        // The begin is repeated before the commit; it must not open a second editing span or
        // decide about copying again.
        actions->onBegin(block, true);
        // The preview takes an offset but the commit takes a position, cut off at zero: an item at
        // 20 dragged by -25 is committed at 0, not at -5.
        actions->onMove(block, std::max(block.range.position + offset, 0.0), vertical);
        actions->onFinish(block);
    }

    // A drag change whose pointer event carries Alt.
    void beginWithAlt(const TimelineBlockContext& block, bool move)
    {
        state->optionHeld = true;
        actions->onBegin(block, move);
        state->optionHeld = false;
    }

    std::unique_ptr<TimelineBlockActions> actions;
};

// The letter gives the kind of item and the number the id it has in project().
const Selection c1 = Selection::video(uid(1));
const Selection c2 = Selection::video(uid(2));
const Selection c3 = Selection::video(uid(3));
const Selection t4 = Selection::title(uid(4));
const Selection t5 = Selection::title(uid(5));
const Selection t6 = Selection::title(uid(6));
const Selection g7 = Selection::graphic(uid(7));

} // namespace

// ---- moves ----

TEST_F(TimelineBlockActionsTest, DraggingOneOfASelectedGroupMovesAllByOneSnappedOffset)
{
    // This local name hides the fixture's drag helper, so the steps of the drag are written out
    // one by one below.
    TimelineBlockActions& drag = begin(project());
    items = {c1, c2, c3};
    // The main selection starts on another item of the group, to see that it goes to the grabbed
    // clip while the set stays whole.
    selection = c2;
    const TimelineBlockContext block = blockOf(c1);

    drag.onBegin(block, true);
    drag.onBegin(block, true);
    EXPECT_TRUE(state->groupMoving);
    EXPECT_EQ(selection, c1);
    EXPECT_EQ(items, (QSet<Selection>{c1, c2, c3}));
    // Clip 1's end comes within 8 points of clip 2's start and snaps there: 6 s, not 5.9.
    drag.onPreviewMove(block, 5.9, 40);
    // An offset of 5.9 puts clip 1's end at 9.9, and the snap to 10 makes the offset 6. Clip 2
    // moves along, so the snap must use its place from before the drag. The same offset of 6 takes
    // clip 3 from 20 to 26; snapping each clip by itself would change their spacing.
    EXPECT_EQ(shown(c1)->position, 6);
    EXPECT_EQ(shown(c3)->position, 26);
    EXPECT_EQ(state->dragPreview().signal(c2)->presentation()->vertical, 0) << "a group with clips stays in its lanes";
    drag.onMove(block, 5.9, 40);
    drag.onFinish(block);

    EXPECT_EQ(start(c1), 6);
    EXPECT_EQ(start(c2), 16);
    EXPECT_EQ(start(c3), 26);
    for (const VideoClip& clip : design.clips)
        EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryVideoID);
    EXPECT_FALSE(state->groupMoving);
    EXPECT_FALSE(shown(c1));
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

TEST_F(TimelineBlockActionsTest, AnUnselectedClipMovesAloneAndBecomesTheOnlySelection)
{
    begin(project());
    items = {c2, c3};
    selection = c2;
    drag(c1, 2);
    // The end of clip 1 arrives at 6, away from clip 2's start at 10, so the plain offset is kept.
    EXPECT_EQ(start(c1), 2);
    EXPECT_EQ(start(c2), 10);
    EXPECT_EQ(start(c3), 20);
    EXPECT_EQ(items, QSet<Selection>{c1});
    EXPECT_EQ(selection, c1);
    EXPECT_TRUE(state->focused());
    EXPECT_FALSE(state->groupMoving);
}

TEST_F(TimelineBlockActionsTest, AGroupHoldingAClipKeepsItsTitlesInTheirLanes)
{
    begin(project());
    items = {c1, t6};
    // Measured from the layout instead of written as a number, so the distance stays one lane if
    // the row height changes.
    const double toLaneA = state->layout().overlayLayout.rows.at(0).y - state->layout().overlayLayout.rows.at(1).y;
    drag(t6, 1, toLaneA);
    EXPECT_EQ(start(t6), 41);
    EXPECT_EQ(start(c1), 1);
    // The time offset was applied to both items but the vertical part was dropped, because the
    // group holds a clip.
    EXPECT_EQ(design.titles.at(2).titleTrackID, QStringLiteral("B"));
}

TEST_F(TimelineBlockActionsTest, LinkedTitlePiecesMoveToAnotherLaneAndStayLinked)
{
    begin(project());
    const double toLaneB = state->layout().overlayLayout.rows.at(1).y - state->layout().overlayLayout.rows.at(0).y;
    // Nothing selected: the pieces of title 4 come along.
    drag(t4, 1, toLaneB);
    const VideoTitle& first = design.titles.at(0);
    const VideoTitle& second = design.titles.at(1);
    EXPECT_EQ(first.titleTrackID, QStringLiteral("B"));
    // Title 5 was neither grabbed nor selected; it follows through the link, with the same lane
    // change and the same offset of 1.
    EXPECT_EQ(second.titleTrackID, QStringLiteral("B"));
    EXPECT_EQ(first.start, 31);
    EXPECT_EQ(second.start, 33);
    ASSERT_TRUE(first.pieceLinkID);
    EXPECT_EQ(first.pieceLinkID, second.pieceLinkID);
    EXPECT_EQ(titleTrack, QStringLiteral("B"));
}

TEST_F(TimelineBlockActionsTest, ASingleTitleMovesToTheLaneUnderIt)
{
    begin(project());
    const double toLaneA = state->layout().overlayLayout.rows.at(0).y - state->layout().overlayLayout.rows.at(1).y;
    // The time offset is zero, so the lane change alone has to count as a move. It is allowed here
    // because no clip is dragged along.
    drag(t6, 0, toLaneA);
    EXPECT_EQ(design.titles.at(2).titleTrackID, QStringLiteral("A"));
    EXPECT_EQ(titleTrack, QStringLiteral("A"));
}

// ---- copies ----

TEST_F(TimelineBlockActionsTest, OptionAtTheStartCopiesAndSelectsTheCopies)
{
    begin(project());
    const TimelineBlockContext block = blockOf(c1);
    beginWithAlt(block, true);
    actions->onPreviewMove(block, 30, 0);
    EXPECT_TRUE(state->dragPreview().signal(c1)->presentation()->copying);
    actions->onMove(block, 30, 0);
    actions->onFinish(block);

    ASSERT_EQ(design.clips.size(), 4);
    EXPECT_EQ(start(c1), 0) << "the original stays";
    // The copy is appended behind the three clips of the project, so it is found at index 3.
    const Selection copy = Selection::video(design.clips.at(3).id);
    EXPECT_EQ(start(copy), 30);
    EXPECT_EQ(items, QSet<Selection>{copy});
    EXPECT_EQ(selection, copy);
    EXPECT_FALSE(state->duplicatingDrag);
}

TEST_F(TimelineBlockActionsTest, OptionPressedAfterTheStartDoesNotCopy)
{
    begin(project());
    const TimelineBlockContext block = blockOf(c1);
    // The first begin, without Alt, settles that this is a move. The second one carries Alt but
    // must not change that, so clip 1 itself goes to 30 and no fourth clip appears.
    actions->onBegin(block, true);
    beginWithAlt(block, true);
    actions->onMove(block, 30, 0);
    actions->onFinish(block);
    EXPECT_EQ(design.clips.size(), 3);
    EXPECT_EQ(start(c1), 30);
}

TEST_F(TimelineBlockActionsTest, TrimsAndStretchesNeverCopy)
{
    begin(project());
    const TimelineBlockContext block = blockOf(c1);
    // The false argument says that an edge is dragged and not the whole block; Alt has no copying
    // meaning there.
    beginWithAlt(block, false);
    EXPECT_FALSE(state->duplicatingDrag);
    EXPECT_FALSE(state->dragPreview().copying());
}

TEST_F(TimelineBlockActionsTest, ACopyThatWouldStartBeforeZeroStartsAtZero)
{
    begin(project());
    items = {c2, c3};
    // Clip 3 alone would land at 0, an offset of -20, but that would put the copy of clip 2 at
    // -10. The group offset is therefore held at -10: clip 2's copy starts at 0 and clip 3's at
    // 10.
    drag(c3, -25, 0, true);
    ASSERT_EQ(design.clips.size(), 5);
    EXPECT_EQ(start(Selection::video(design.clips.at(3).id)), 0);
    EXPECT_EQ(start(Selection::video(design.clips.at(4).id)), 10) << "the copies keep their spacing";
    EXPECT_EQ(start(c2), 10);
    EXPECT_EQ(items.size(), 2);
}

TEST_F(TimelineBlockActionsTest, CopiedLinkedTitlesLandOnTheLaneLinkedAnew)
{
    begin(project());
    const double toLaneB = state->layout().overlayLayout.rows.at(1).y - state->layout().overlayLayout.rows.at(0).y;
    drag(t4, 10, toLaneB, true);
    ASSERT_EQ(design.titles.size(), 5);
    const VideoTitle& first = design.titles.at(3);
    const VideoTitle& second = design.titles.at(4);
    EXPECT_EQ(first.titleTrackID, QStringLiteral("B"));
    EXPECT_EQ(second.titleTrackID, QStringLiteral("B"));
    ASSERT_TRUE(first.pieceLinkID);
    EXPECT_EQ(first.pieceLinkID, second.pieceLinkID);
    // The copies share a link with each other but not with the originals; with the old id, the two
    // pairs could not be told apart by their link.
    EXPECT_NE(first.pieceLinkID, design.titles.at(0).pieceLinkID);
    EXPECT_EQ(design.titles.at(0).titleTrackID, QStringLiteral("A"));
}

// ---- lane changes ----

struct LaneCase {
    // Becomes part of the GoogleTest name, so it may hold only letters, digits and underscores,
    // and no two rows may share one.
    const char* name;
    // In points, positive downwards.
    double vertical;
    int lane; // index among the video lanes, top first
};

class TimelineLaneChangeTest : public TimelineBlockActionsTest, public ::testing::WithParamInterface<LaneCase> {};

// The centre of a 76-point lane lies 38 points below its top. Moved by 38 it just reaches the
// lower edge at 76 and stays; moved by 39 it is past it and the clip goes down. Moved by -40 it is
// 2 points above the top, beyond the 1-point gap, and the clip goes up.
TEST_P(TimelineLaneChangeTest, AClipMovesToTheLaneHoldingItsCentre)
{
    VideoDesign initial = project();
    initial.tracks.append(VideoTimelineTrack(secondVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    initial.tracks.append(VideoTimelineTrack(thirdVideo, QStringLiteral("Video 3"), VideoTrackKind::video));
    initial.clips[0].trackID = secondVideo;
    begin(initial);
    const QList<VideoTimelineTrack> lanes = state->layout().videoTracks;
    // The lane numbers in the cases count from the middle lane, so the test stops here if the
    // layout orders the tracks differently.
    ASSERT_EQ(lanes.at(1).id, secondVideo);
    drag(c1, 0, GetParam().vertical);
    EXPECT_EQ(design.clips.at(0).trackID, lanes.at(GetParam().lane).id);
}

// Lanes are 76 points high with a 1-point gap; the clip starts in the middle one.
INSTANTIATE_TEST_SUITE_P(Cases, TimelineLaneChangeTest,
                         ::testing::Values(LaneCase{"Still", 0, 1}, LaneCase{"CentreStaysInItsLane", 38, 1},
                                           LaneCase{"CentreCrossesDown", 39, 2}, LaneCase{"CentreCrossesUp", -40, 0},
                                           LaneCase{"NeverBelowTheLast", 900, 2},
                                           LaneCase{"NeverAboveTheFirst", -900, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- trims and stretches ----

struct StretchCase {
    const char* name;
    Selection item;
    // In seconds. With the speed tool a positive value lengthens the item, whichever edge is
    // dragged.
    double delta;
    double duration; // of the preview and of the committed item
};

class TimelineStretchTest : public TimelineBlockActionsTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(TimelineStretchTest, TheSpeedToolStretchesWithinItsLimits)
{
    VideoDesign initial = project();
    initial.clips.append(clip(8, 60, 5, 5 + 1.0 / 30)); // one frame of source: a frame hold
    begin(initial);
    tool = EditorTool::speed;
    const StretchCase& c = GetParam();
    // The limits have to hold for both edges with the same expected duration.
    for (const Edge edge : {Edge::start, Edge::end}) {
        const VideoDesign before = design;
        const TimelineBlockContext block = blockOf(c.item);
        actions->onBegin(block, false);
        actions->onPreviewTrim(block, edge, c.delta);
        // The preview has to show the limited duration as well, or the block would jump when the
        // drag is committed.
        EXPECT_NEAR(shown(c.item)->duration(), c.duration, 1e-9);
        actions->onTrim(block, edge, c.delta);
        actions->onFinish(block);
        EXPECT_NEAR(length(c.item), c.duration, 1e-9) << (edge == Edge::start ? "start" : "end");
        // Undoes the stretch so that the second edge starts from the same project; the state is
        // told because the design was replaced without its help.
        design = before;
        state->designChanged();
    }
}

// Clip 1 lasts 4 s: at 10 percent speed it fills 40 s, so a request for 104 stops there, and at 8
// times speed it fills 0.5 s, so a request for 0.1 stops there. Titles, graphics and frame holds
// have no such upper limit, and 2 + 100 gives 102. A title asked to shrink below zero keeps one
// frame, 1/30 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineStretchTest,
    ::testing::Values(StretchCase{"ClipLongerUpTo10Percent", c1, 100, 40}, StretchCase{"ClipLonger", c1, 4, 8},
                      StretchCase{"ClipShorterUpTo8Times", c1, -3.9, 0.5},
                      StretchCase{"TitleWithoutSpeedLimit", t6, 100, 102},
                      StretchCase{"GraphicWithoutSpeedLimit", g7, 30, 32},
                      StretchCase{"FrameHoldWithoutSpeedLimit", Selection::video(uid(8)), 10, 10 + 1.0 / 30},
                      StretchCase{"NeverShorterThanAFrame", t6, -10, 1.0 / 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelineBlockActionsTest, ATrimCommitSnapsTheMovedEdge)
{
    VideoDesign initial = project();
    // The clip now uses source time 6 to 10, which leaves six seconds in front of its in point for
    // the start to be pulled out.
    initial.clips[1] = clip(2, 10, 6, 10);
    begin(initial);
    // The commit is called alone, without begin or preview, so the snapping has to happen in the
    // commit itself. The end goes to 4 + 5.9 = 9.9 and snaps to 10.
    actions->onTrim(blockOf(c1), Edge::end, 5.9);
    EXPECT_EQ(length(c1), 10) << "the end snaps onto clip 2's start";
    begin(initial);
    // Outside the speed tool the delta is the shift of the edge, so a negative one pulls the start
    // to the left: 10 - 5.9 = 4.1, which snaps to 4. The start moved by 6 in all, which takes the
    // in point from 6 to 0.
    actions->onTrim(blockOf(c2), Edge::start, -5.9);
    EXPECT_EQ(start(c2), 4) << "the start snaps onto clip 1's end";
    EXPECT_EQ(design.clips.at(1).inPoint, 0);
}

// ---- blade ----

TEST_F(TimelineBlockActionsTest, ABladeCutLandsOnTheBeatAndSelectsTheRightPiece)
{
    VideoDesign initial = project();
    initial.snap.mode = TimelineSnapMode::beat; // 120 bpm: a line every 0.5 s
    begin(initial);
    selection = c2;
    // The blade takes a distance in points from the block's left edge, so 1.3 s is converted
    // first. The nearest beat line is at 1.5.
    actions->onBlade(blockOf(c1), 1.3 * state->pixelsPerSecond());
    ASSERT_EQ(design.clips.size(), 4);
    EXPECT_EQ(length(c1), 1.5);
    // The selection is read through the optional below, so the test must stop here if it is empty.
    ASSERT_TRUE(selection);
    EXPECT_EQ(start(*selection), 1.5);
    // The left piece keeps the old id and the right piece gets a new one, which is why c1 still
    // measures the left part above.
    EXPECT_NE(selection, c1);
    EXPECT_EQ(seeks, QList<double>{1.5});
    EXPECT_TRUE(state->focused());
}

TEST_F(TimelineBlockActionsTest, ARefusedCutChangesNeitherSelectionNorPlayhead)
{
    begin(project());
    selection = c2;
    // The distance is in points and not in seconds, so the cut falls practically on the clip's
    // start and would leave no usable left piece.
    actions->onBlade(blockOf(c1), 0.2);
    EXPECT_EQ(design.clips.size(), 3);
    EXPECT_EQ(selection, c2);
    EXPECT_TRUE(seeks.isEmpty());
}

// ---- editing brackets ----

TEST_F(TimelineBlockActionsTest, AFinishFromAnotherItemChangesNothing)
{
    begin(project());
    const TimelineBlockContext block = blockOf(c1);
    actions->onBegin(block, true);
    actions->onFinish(blockOf(c2));
    // The drag belongs to the item that began it. A finish from another block is ignored, and a
    // repeated finish from the owner must not close a second span.
    EXPECT_EQ(state->dragPreview().owner(), c1);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 0));
    actions->onFinish(block);
    actions->onFinish(block);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

TEST_F(TimelineBlockActionsTest, ACancelledDragLeavesTheProjectAndEndsOnce)
{
    begin(project());
    const VideoDesign before = design;
    const TimelineBlockContext block = blockOf(c1);
    beginWithAlt(block, true);
    actions->onPreviewMove(block, 3, 0);
    // There is no commit before the finish, which is how a cancelled drag looks. The preview has
    // changed only the preview state, so the project was not written even once.
    actions->onFinish(block);
    actions->onFinish(block);
    EXPECT_EQ(design, before);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(shown(c1));
    EXPECT_FALSE(state->duplicatingDrag);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

TEST_F(TimelineBlockActionsTest, ADragWhoseItemVanishesStillEndsOnce)
{
    begin(project());
    const TimelineBlockContext block = blockOf(c1);
    actions->onBegin(block, true);
    // The clip goes away in the middle of the drag, and the block used below describes an item
    // that no longer exists. The editing span must close all the same, or its start would stay
    // without an end.
    design.clips.removeFirst();
    state->designChanged();
    actions->onFinish(block);
    actions->onFinish(block);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

TEST_F(TimelineBlockActionsTest, ADragTakenOverByAnotherBlockIsOneEditingSpan)
{
    begin(project());
    beginWithAlt(blockOf(c1), true);
    // Clip 2 begins before clip 1 has finished. The span stays open across the change, and the two
    // finishes together close it once.
    actions->onBegin(blockOf(c2), true);
    EXPECT_TRUE(state->duplicatingDrag) << "fixed when the first drag started";
    actions->onFinish(blockOf(c1));
    actions->onFinish(blockOf(c2));
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

// ---- links and drops ----

TEST_F(TimelineBlockActionsTest, TheLinkToggleUnlinksPiecesElseTheClipsSound)
{
    VideoDesign initial = project();
    initial.audio = {sound(9, 0, 0, 4)};
    // Pairs the elements inside the project and not local copies, so the link is there when the
    // project is loaded.
    pair(initial.clips[0], initial.audio[0]);
    begin(initial);
    items = {t4, t6};
    actions->onToggleLink(blockOf(t4));
    EXPECT_FALSE(design.titles.at(0).pieceLinkID);
    EXPECT_FALSE(design.titles.at(1).pieceLinkID);
    // The pieces come apart, and the selection shrinks to the toggled title; title 6 drops out
    // although the toggle did not touch it.
    EXPECT_EQ(items, QSet<Selection>{t4});

    actions->onToggleLink(blockOf(c1));
    EXPECT_FALSE(VideoTimelineEditing::isLinked(c1, design));
    // For a clip the second toggle joins the same sound again, so unlinking has to keep track of
    // which sound belongs to it.
    actions->onToggleLink(blockOf(c1));
    EXPECT_TRUE(VideoTimelineEditing::isLinked(c1, design));
}

struct DropCase {
    const char* name;
    Selection item;
    QList<QString> texts;
    // Whether the harness provides an action for hooks; without one even a valid drop on a clip is
    // refused.
    bool withHook;
    bool taken;
};

class TimelineHookDropTest : public TimelineBlockActionsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TimelineHookDropTest, OnlyAHookOnAVideoClipIsTaken)
{
    const DropCase& c = GetParam();
    hookAction = c.withHook;
    VideoDesign initial = project();
    initial.audio = {sound(9, 0, 0, 4)};
    begin(initial);
    EXPECT_EQ(actions->dropText(c.item, c.texts), c.taken);
    // The list comparison also shows that a taken drop runs the action exactly once and passes on
    // the item it fell on.
    if (c.taken)
        EXPECT_EQ(hooks, (QList<std::pair<CreatorHook, Selection>>{{CreatorHook::bigWords, c.item}}));
    else
        EXPECT_TRUE(hooks.isEmpty());
}

// The prefix marks a text as a hook. The bare name is refused, so ordinary text dropped on a clip
// does nothing even if it spells a hook's name.
const QString bigWords = QStringLiteral("vellumtide-hook:Big Words Intro");

// Only the first text is looked at: the hook followed by "x" is taken, the same two in the other
// order are not. An empty list is refused without reading a first element.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineHookDropTest,
    ::testing::Values(DropCase{"VideoClip", c1, {bigWords, QStringLiteral("x")}, true, true},
                      DropCase{"AudioClip", Selection::audio(uid(9)), {bigWords}, true, false},
                      DropCase{"Title", t6, {bigWords}, true, false}, DropCase{"Graphic", g7, {bigWords}, true, false},
                      DropCase{"NotAHook", c1, {QStringLiteral("Big Words Intro")}, true, false},
                      DropCase{"OnlyTheFirstTextCounts", c1, {QStringLiteral("x"), bigWords}, true, false},
                      DropCase{"NoText", c1, {}, true, false},
                      DropCase{"NoHookAction", c1, {bigWords}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
