/*
 * Checks how title pieces form groups and how linking and unlinking change them. A group is the
 * titles that have the same link id and also the same destination scope, so one id can cover
 * several groups. The tests share one project, look up groups with members and expanded, and then
 * edit copies with link and unlink. Comparing a copy with the source project shows that nothing
 * else was touched.
 */
#include "TimelineTestProject.h"

#include "timeline/TitlePieceLinks.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
using D = VideoDestination;

namespace {

Selection t(int n)
{
    return Selection::title(uid(n));
}

// Titles 1..3 linked without a scope; 4 and 5 share their link id but are scoped to TikTok;
// 6 is scoped to YouTube under the same id; 7 is not linked. Clip 8 and graphic 9.
VideoDesign piecesProject()
{
    // Title n ends up at titles[n - 1], so an index of 3 in the tests below means title 4.
    VideoDesign design;
    design.clips = {clip(8, 0, 5)};
    design.graphics = {graphic(9, 0, 2)};
    for (int n = 1; n <= 7; ++n) {
        VideoTitle piece = title(n, n, n + 1);
        if (n <= 6)
            piece.pieceLinkID = uid(100);
        // Same link id as titles 1 to 3, so only the scope keeps these apart from them.
        if (n == 4 || n == 5)
            piece.destinationScope = QSet<D>{D::tikTok};
        if (n == 6)
            piece.destinationScope = QSet<D>{D::youtube};
        design.titles.append(piece);
    }
    return design;
}

} // namespace

TEST(TitlePieceLinks, GroupsShareTheLinkAndAnEqualScope)
{
    const VideoDesign design = piecesProject();
    for (int n : {1, 2, 3})
        EXPECT_EQ(TitlePieceLinks::members(t(n), design), (QSet<Selection>{t(1), t(2), t(3)}));
    EXPECT_EQ(TitlePieceLinks::members(t(5), design), (QSet<Selection>{t(4), t(5)}));
    // Title 6 has the link id of five other titles but a scope of its own, so its group is itself
    // alone.
    EXPECT_EQ(TitlePieceLinks::members(t(6), design), QSet<Selection>{t(6)});

    // Scopes compare as sets, whatever order their destinations were added in.
    VideoDesign reordered = design;
    // Indexes 3 and 4 are titles 4 and 5.
    reordered.titles[3].destinationScope = QSet<D>{D::tikTok, D::snapchat};
    reordered.titles[4].destinationScope = QSet<D>{D::snapchat, D::tikTok};
    EXPECT_EQ(TitlePieceLinks::members(t(4), reordered), (QSet<Selection>{t(4), t(5)}));

    // A scoped and an unscoped title under one link id are each alone.
    VideoDesign split = design;
    // Without its scope, title 5 leaves title 4 and falls in with the unscoped titles 1 to 3,
    // which have the same link id.
    split.titles[4].destinationScope.reset();
    EXPECT_EQ(TitlePieceLinks::members(t(4), split), QSet<Selection>{t(4)});
    EXPECT_EQ(TitlePieceLinks::members(t(5), split), (QSet<Selection>{t(1), t(2), t(3), t(5)}));

    // Each of these gives just itself, also the id 42 that the project does not hold. The last one
    // has the id of title 1 but is a video item, so the kind counts as well as the id.
    for (const Selection& item : {t(7), Selection::graphic(uid(9)), Selection::video(uid(8)), t(42),
                                  Selection::video(uid(1))})
        EXPECT_EQ(TitlePieceLinks::members(item, design), QSet<Selection>{item});
}

TEST(TitlePieceLinks, ExpandedKeepsOtherItemsAndAddsEveryPiece)
{
    const VideoDesign design = piecesProject();
    const Selection video = Selection::video(uid(8));
    EXPECT_EQ(TitlePieceLinks::expanded({t(2), video}, design), (QSet<Selection>{t(1), t(2), t(3), video}));
    // Title 4 brings in title 5, while the unlinked title 7 and the unknown 42 are kept rather
    // than dropped.
    EXPECT_EQ(TitlePieceLinks::expanded({t(7), t(4), t(42)}, design), (QSet<Selection>{t(7), t(4), t(5), t(42)}));
    EXPECT_TRUE(TitlePieceLinks::expanded({}, design).isEmpty());
}

TEST(TitlePieceLinks, CanLinkOnlyTwoOrMoreTitlesOfOneScope)
{
    // One item that is not a title of the project rules out the whole selection, even next to
    // titles that could be linked. Present links play no part: linked and unlinked titles may be
    // joined as long as their scopes are equal, and no scope at all equals only no scope.
    const VideoDesign design = piecesProject();
    const struct {
        const char* name;
        QSet<Selection> selection;
        bool allowed;
    } cases[] = {
        {"one title", {t(7)}, false},
        {"two titles and a graphic", {t(1), t(7), Selection::graphic(uid(9))}, false},
        {"two titles and a clip", {t(1), t(7), Selection::video(uid(8))}, false},
        {"a title and an id of nothing", {t(1), t(42)}, false},
        {"different scopes", {t(4), t(7)}, false},
        {"already linked to each other", {t(1), t(2)}, true},
        {"one scope", {t(4), t(5)}, true},
        {"unlinked and unscoped", {t(3), t(7)}, true},
        {"empty", {}, false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(TitlePieceLinks::canLink(example.selection, design), example.allowed);
    }
}

TEST(TitlePieceLinks, LinkMergesGroupsUnderOneNewId)
{
    VideoDesign design;
    VideoTitle a = title(1, 0, 1);
    VideoTitle b = title(2, 1, 2);
    VideoTitle c = title(3, 2, 3);
    // Titles 2 and 3 start as a group; 1 and 4 are unlinked.
    b.pieceLinkID = c.pieceLinkID = uid(100);
    design.titles = {a, b, c, title(4, 3, 4)};
    SequentialUuidSource uuids;
    // A fresh sequential source gives the same first id as uuids will, which tells the expected
    // link id in advance without using one up.
    const QUuid made = SequentialUuidSource().make();

    VideoDesign linked = design;
    // Title 3 is not named, but it belongs to the group of title 2 and has to move along.
    // Otherwise the old group would be torn apart.
    TitlePieceLinks::link({t(1), t(2)}, linked, uuids);
    for (int i : {0, 1, 2})
        EXPECT_EQ(linked.titles[i].pieceLinkID, made);
    EXPECT_EQ(linked.titles[3].pieceLinkID, std::nullopt);
    // Only the link ids changed.
    VideoDesign restored = linked;
    // With the old link ids put back, the copy must equal the start project again.
    for (int i : {0, 1, 2})
        restored.titles[i].pieceLinkID = design.titles[i].pieceLinkID;
    EXPECT_EQ(restored, design);
    EXPECT_EQ(TitlePieceLinks::members(t(1), linked), (QSet<Selection>{t(1), t(2), t(3)}));

    // One piece of a group alone expands to the group, which is relinked under a new id.
    VideoDesign relinked = design;
    // This starts from design again, where titles 2 and 3 are linked and title 1 is not, so title
    // 1 must stay out.
    TitlePieceLinks::link({t(3)}, relinked, uuids);
    EXPECT_NE(relinked.titles[1].pieceLinkID, uid(100));
    EXPECT_EQ(relinked.titles[1].pieceLinkID, relinked.titles[2].pieceLinkID);
    EXPECT_EQ(relinked.titles[0].pieceLinkID, std::nullopt);
}

TEST(TitlePieceLinks, RefusedLinksLeaveTheProjectUnchanged)
{
    const VideoDesign design = piecesProject();
    // Titles 6 and 1 already share a link id, yet their scopes differ, so they are refused like 4
    // and 7.
    for (const QSet<Selection>& selection : {QSet<Selection>{t(7)}, QSet<Selection>{t(1), Selection::video(uid(8))},
                                             QSet<Selection>{t(4), t(7)}, QSet<Selection>{t(6), t(1)}, QSet<Selection>{}}) {
        VideoDesign edited = design;
        TitlePieceLinks::link(selection, edited);
        EXPECT_EQ(edited, design);
    }
}

TEST(TitlePieceLinks, UnlinkDissolvesTheWholeGroupOfTheItem)
{
    const VideoDesign design = piecesProject();
    VideoDesign edited = design;
    TitlePieceLinks::unlink(t(2), edited);
    // Titles 1 and 3 lose the link too, though only title 2 was named.
    for (int i : {0, 1, 2})
        EXPECT_EQ(edited.titles[i].pieceLinkID, std::nullopt);
    // The scoped pieces under the same id stay linked among themselves.
    EXPECT_EQ(TitlePieceLinks::members(t(4), edited), (QSet<Selection>{t(4), t(5)}));
    VideoDesign restored = edited;
    for (int i : {0, 1, 2})
        restored.titles[i].pieceLinkID = uid(100);
    EXPECT_EQ(restored, design);

    // Items without a group make unlink do nothing: a clip, a graphic, an unlinked title and an
    // unknown id.
    for (const Selection& item : {Selection::video(uid(8)), Selection::graphic(uid(9)), t(7), t(42)}) {
        VideoDesign unchanged = design;
        TitlePieceLinks::unlink(item, unchanged);
        EXPECT_EQ(unchanged, design);
    }
}
