/*
 * Checks where the title and graphics rows of the timeline land, which level each block takes
 * inside its row, and how far a title can be dragged and onto which lane. A small fixed project is
 * laid out with fixed heights, so the expected coordinates can be worked out by hand. The rows
 * follow one another with a gap of 1 point, and the y values in the drag tests build on those
 * checked in the row test.
 */
#include "timeline/TimelineOverlayLayout.h"
#include "timeline/VideoTimelineTracks.h"

#include "TimelineTestProject.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Layout = TimelineOverlayLayout;

namespace {

VideoTitle onTrack(VideoTitle title, const QString& track)
{
    title.titleTrackID = track;
    return title;
}

// Lane A stacks two levels (1 and 2 share level 0, 3 overlaps both), lane B one title; three
// graphics in two lanes.
VideoDesign project()
{
    VideoDesign design;
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"))};
    design.titles = {onTrack(title(1, 0, 5), "A"), onTrack(title(2, 5, 8), "A"), onTrack(title(3, 2, 6), "A"),
                     onTrack(title(4, 0, 1), "B")};
    design.graphics = {graphic(13, 3, 5), graphic(12, 1, 4), graphic(11, 0, 3)};
    return design;
}

Layout layout(const VideoDesign& design, const QHash<QString, double>& ratios = {})
{
    // The 20 puts the first row at y 21, one point below it. The 40 is less than a single-level
    // row needs, so such a row comes out at its minimum of 64.
    return Layout(design, std::nullopt, false, false, 40, 20, ratios);
}

} // namespace

TEST(TimelineOverlayLayout, LevelsShareWhenTouchingAndBreakTiesByIDText)
{
    // Taken by start: 1 opens level 0, 3 starts at 2 while 1 still runs and opens level 1, and 2
    // starts at 5, just where 1 ends, so it goes back to level 0.
    EXPECT_EQ(Layout::levels({{uid(1), 0, 5}, {uid(2), 5, 8}, {uid(3), 2, 6}}),
              (QList<QList<QUuid>>{{uid(1), uid(2)}, {uid(3)}}));
    EXPECT_EQ(Layout::levels({{uid(2), 0, 1}, {uid(1), 0, 1}}), (QList<QList<QUuid>>{{uid(1)}, {uid(2)}}));
    // The tie-break is the text, not the stored order: "0000000A-…" sorts after "00000009-…".
    EXPECT_EQ(Layout::levels({{uid(0xA), 0, 2}, {uid(9), 0, 2}, {uid(0xB), 2, 3}}),
              (QList<QList<QUuid>>{{uid(9), uid(0xB)}, {uid(0xA)}}));
    EXPECT_TRUE(Layout::levels({}).isEmpty());
}

TEST(TimelineOverlayLayout, RowsStackBelowTheRuler)
{
    const Layout l = layout(project());
    ASSERT_EQ(l.rows.size(), 3);
    using S = VideoTimelineSelection;
    // Two levels of 28 with 4 between them and 12 of padding make 72. The next row then starts at
    // 21 + 72 + 1 = 94.
    EXPECT_EQ(l.rows[0], (Layout::Row{"title-A", Layout::Kind::title(0), 21, 72, 28,
                                      {S::title(uid(1)), S::title(uid(2)), S::title(uid(3))}}));
    EXPECT_EQ(l.rows[1], (Layout::Row{"title-B", Layout::Kind::title(1), 94, 64, 52, {S::title(uid(4))}}));
    // Graphics by start: 11 in lane 0, 12 overlaps it, 13 touches 11 and joins lane 0.
    EXPECT_EQ(l.rows[2], (Layout::Row{"graphics", Layout::Kind::graphic(0), 159, 72, 28,
                                      {S::graphic(uid(11)), S::graphic(uid(13)), S::graphic(uid(12))}}));
    ASSERT_EQ(l.graphicLanes.size(), 2);
    // The media starts one point below the last row: 159 + 72 + 1.
    EXPECT_EQ(l.mediaY, 232);

    EXPECT_EQ(l.itemY(S::title(uid(1))), 25);
    EXPECT_EQ(l.itemY(S::title(uid(2))), 25);
    // Blocks start 4 below the top of their row, and the second level lies one block and one gap
    // lower: 21 + 4 + 28 + 4 = 57.
    EXPECT_EQ(l.itemY(S::title(uid(3))), 57);
    EXPECT_EQ(l.itemY(S::title(uid(4))), 98);
    EXPECT_EQ(l.itemY(S::graphic(uid(12))), 195);
    EXPECT_EQ(l.itemY(S::title(uid(99))), std::nullopt);
    EXPECT_EQ(l.row(S::graphic(uid(13)))->id, "graphics");
    EXPECT_EQ(l.row(S::video(uid(1))), std::nullopt);
}

TEST(TimelineOverlayLayout, RatiosResizeOnlyTheirRow)
{
    const Layout l = layout(project(), {{QStringLiteral("title-B"), 2}});
    EXPECT_EQ(l.rows[0].height, 72);
    EXPECT_EQ(l.rows[1].height, 128);
    // The ratio doubles the row from 64 to 128, but the padding of 12 stays as it is, so the block
    // grows to 116 and not to 104.
    EXPECT_EQ(l.rows[1].itemHeight, 116);
    EXPECT_EQ(l.rows[2].y, 94 + 128 + 1);
    EXPECT_EQ(l.rows[2].height, 72);

    // A single-level lane taller than its minimum: blocks are height - 12.
    const Layout tall(project(), std::nullopt, false, false, 100, 20, {});
    EXPECT_EQ(tall.rows[1].height, 100);
    EXPECT_EQ(tall.rows[1].itemHeight, 88);
}

TEST(TimelineOverlayLayout, GraphicsRowNeedsGraphicsOrTrackEffects)
{
    VideoDesign design = project();
    design.graphics.clear();
    Layout l = layout(design);
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.mediaY, 94 + 64 + 1);
    // Without graphics there is still one lane, an empty one, and no row for it.
    EXPECT_EQ(l.graphicLanes, QList<QList<VideoGraphic>>{{}});

    // Effects on the track keep the row even when it has nothing to show; an empty value is
    // enough, as long as it is set.
    design.graphicsTrackEffects = VideoVisualEffects{};
    l = layout(design);
    ASSERT_EQ(l.rows.size(), 3);
    EXPECT_EQ(l.rows[2].id, "graphics");
    EXPECT_EQ(l.rows[2].height, 64);
    EXPECT_TRUE(l.rows[2].items.isEmpty());

    design.titles.clear();
    design.titleTracks.clear();
    design.graphicsTrackEffects.reset();
    l = layout(design);
    EXPECT_TRUE(l.rows.isEmpty());
    EXPECT_EQ(l.mediaY, 21);

    VideoDesign deleted = project();
    VideoTimelineEditing::deleteGraphicsTrack(deleted);
    l = layout(deleted);
    EXPECT_TRUE(std::none_of(l.rows.cbegin(), l.rows.cend(), [](const Layout::Row& row) { return row.id == "graphics"; }));
}

TEST(TimelineOverlayLayout, TitleDragBoundsSpanTheTitleRows)
{
    const Layout l = layout(project());
    using S = VideoTimelineSelection;
    // The block must stay 4 inside the title rows, which run from 21 to 158. Title 1 covers 25 to
    // 53, so it cannot go up at all and can go down by 154 - 53 = 101.
    EXPECT_EQ(l.titleDragBounds(S::title(uid(1))), (Layout::DragBounds{0, 101}));
    // Title 4 covers 98 to 150: up to 25 is -73, down to 154 is 4.
    EXPECT_EQ(l.titleDragBounds(S::title(uid(4))), (Layout::DragBounds{-73, 4}));
    EXPECT_EQ(l.titleDragBounds(S::graphic(uid(11))), std::nullopt);
    EXPECT_EQ(l.titleDragBounds(S::title(uid(99))), std::nullopt);
}

TEST(TimelineOverlayLayout, TitleDropTargetIsAnotherTitleLane)
{
    const Layout l = layout(project());
    const auto t1 = VideoTimelineSelection::title(uid(1)); // block centre at 39
    struct Case {
        double delta;
        std::optional<QString> lane;
    };
    // The centre plus the delta picks the row. 39 + 60 = 99 falls in B (94 to 158); 69 is still in
    // A, 189 is in the graphics row and 9 is above all rows, so these give no lane.
    for (const Case& c : {Case{4, std::nullopt}, Case{-4, std::nullopt}, Case{60, QStringLiteral("B")},
                          Case{30, std::nullopt}, Case{150, std::nullopt}, Case{-30, std::nullopt}}) {
        EXPECT_EQ(l.titleDropTarget(t1, c.delta), c.lane) << c.delta;
    }
    // Upwards from B by more than 4 points into A.
    EXPECT_EQ(l.titleDropTarget(VideoTimelineSelection::title(uid(4)), -40), QStringLiteral("A"));
    // This would end at 177 - 100 = 77, also inside A, but a graphic never gets a title lane.
    EXPECT_EQ(l.titleDropTarget(VideoTimelineSelection::graphic(uid(11)), -100), std::nullopt);
}
