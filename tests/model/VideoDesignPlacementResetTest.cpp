/*
 * Checks two edits of overlay placements: resetting a title or graphic to its default position,
 * and copying a title's position to the other linked destinations. Both write into per-destination
 * variants, keyed by destination name, and leave the item's own layouts as they were. Inside a
 * variant the layout is again keyed by output id, so the tests look results up by destination
 * first and by output second. Which variants appear shows which destinations an edit reached.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;

const QString portraitID = QStringLiteral("1080x1920-30-High-h264"); // TikTok, Reels, Shorts
// The suffix is the place of YouTube Shorts in destination order, and the id exists only while
// Shorts is listed in separateDestinations.
const QString shortsID = QStringLiteral("1080x1920-30-High-h264-2"); // YouTube Shorts on its own

QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Fixes size and frame rate so that the three destinations share the output portraitID.
VideoDesign project()
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    return design;
}

// Stores the placement in the title's own layouts and creates no variants, so a variant found
// later was made by the call under test.
VideoDesign withTitle(const VideoTextLayout& placement)
{
    VideoDesign design = project();
    VideoTitle title;
    title.id = uid(1);
    title.layouts.insert(portraitID, placement);
    design.titles = {title};
    return design;
}

// Gives an empty set both for a title without a variants map and for one whose map is empty.
QSet<QString> variantKeys(const VideoTitle& title)
{
    if (!title.variants)
        return {};
    // Kept in a variable because keys() builds a new list on each call, and the two iterators
    // below must come from the same list.
    const QList<QString> keys = title.variants->keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

const QSet<QString> allThree{QStringLiteral("TikTok"), QStringLiteral("Instagram Reels"), QStringLiteral("YouTube Shorts")};

} // namespace

TEST(PlacementReset, ResetsATitleInEveryLinkedDestinationThroughVariants)
{
    struct Case {
        bool rotationOnly;
        VideoTextLayout expected;
    };
    const VideoTextLayout placed{0.3, 0.7, 0.6, 12};
    // A full reset moves the title to 0.5, 0.2 and keeps width 0.6 and turn 12. With rotationOnly
    // the turn becomes 0 and the rest stays.
    for (const Case& c : {Case{false, {0.5, 0.2, 0.6, 12}}, Case{true, {0.3, 0.7, 0.6, 0}}}) {
        VideoDesign design = withTitle(placed);
        design.resetOverlayPlacement(VideoTimelineSelection::title(uid(1)), portraitID, c.rotationOnly);
        const VideoTitle& title = design.titles[0];
        EXPECT_EQ(title.layouts, (QMap<QString, VideoTextLayout>{{portraitID, placed}}));
        EXPECT_EQ(variantKeys(title), allThree);
        for (const VideoTitle& variant : *title.variants) {
            EXPECT_EQ(variant.layouts.value(portraitID), c.expected);
            // A variant must not carry variants of its own.
            EXPECT_FALSE(variant.variants);
        }
    }
}

TEST(PlacementReset, AGraphicWithoutPlacementGetsTheDefaultAndKeepsItsExistingVariantLook)
{
    VideoDesign design = project();
    VideoGraphic graphic;
    graphic.id = uid(2);
    // Copied before the variants are assigned, so the copy has the same id and no nested variants.
    VideoGraphic tikTok = graphic;
    tikTok.color = QStringLiteral("00FF00");
    tikTok.layouts.insert(portraitID, VideoGraphicLayout{0.1, 0.2, 0.3, 0.4, 30});
    graphic.variants = QMap<QString, VideoGraphic>{{QStringLiteral("TikTok"), tikTok}};
    design.graphics = {graphic};

    design.resetOverlayPlacement(VideoTimelineSelection::graphic(uid(2)), portraitID, false);
    const VideoGraphic& reset = design.graphics[0];
    // The default goes into the variants only; the graphic's own layouts are not filled in.
    EXPECT_TRUE(reset.layouts.isEmpty());
    EXPECT_EQ(reset.variants->value(QStringLiteral("Instagram Reels")).layouts.value(portraitID),
              (VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}));
    const VideoGraphic& tikTokAfter = reset.variants->value(QStringLiteral("TikTok"));
    EXPECT_EQ(tikTokAfter.color, QStringLiteral("00FF00"));
    // The existing variant is recentred at 0.5, 0.5 but keeps its size of 0.3 by 0.4, its turn of
    // 30 and its colour.
    EXPECT_EQ(tikTokAfter.layouts.value(portraitID), (VideoGraphicLayout{0.5, 0.5, 0.3, 0.4, 30}));
}

TEST(PlacementReset, TheScopeTheTrackScopeAndAnUnlinkedOutputNarrowTheTargets)
{
    VideoDesign scoped = withTitle({0.3, 0.7, 0.6, 12});
    scoped.titles[0].destinationScope = QSet<D>{D::tikTok};
    scoped.resetOverlayPlacement(VideoTimelineSelection::title(uid(1)), portraitID, false);
    EXPECT_EQ(variantKeys(scoped.titles[0]), QSet<QString>{QStringLiteral("TikTok")});

    VideoDesign onTrack = withTitle({0.3, 0.7, 0.6, 12});
    // The title has no scope of its own here; the limit comes from the track it names through
    // titleTrackID.
    onTrack.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Titles 1"), QSet<D>{D::tikTok})};
    onTrack.titles[0].titleTrackID = QStringLiteral("T");
    onTrack.resetOverlayPlacement(VideoTimelineSelection::title(uid(1)), portraitID, false);
    EXPECT_EQ(variantKeys(onTrack.titles[0]), QSet<QString>{QStringLiteral("TikTok")});

    VideoDesign unlinked = withTitle({0.3, 0.7, 0.6, 12});
    // Unlinking makes Shorts the only target of the edit, and separating it gives it the output
    // shortsID.
    unlinked.unlinkedDestinations = {D::youtubeShorts};
    unlinked.separateDestinations = {D::youtubeShorts};
    unlinked.resetOverlayPlacement(VideoTimelineSelection::title(uid(1)), shortsID, false);
    EXPECT_EQ(variantKeys(unlinked.titles[0]), QSet<QString>{QStringLiteral("YouTube Shorts")});
    // The Shorts output has no placement of its own, so the reset starts from the default.
    EXPECT_EQ(unlinked.titles[0].variants->value(QStringLiteral("YouTube Shorts")).layouts.value(shortsID),
              (VideoTextLayout{0.5, 0.2, 0.86, 0}));
}

TEST(PlacementReset, ClipsAndUnknownIdsChangeNothing)
{
    const VideoDesign before = withTitle({0.3, 0.7, 0.6, 12});
    // uid(1) belongs to a title, so the video, audio and graphic selections test that a matching
    // id of the wrong kind is not enough. uid(9) is the right kind with an id that does not exist.
    for (const VideoTimelineSelection& item : {VideoTimelineSelection::video(uid(1)), VideoTimelineSelection::audio(uid(1)),
                                               VideoTimelineSelection::title(uid(9)), VideoTimelineSelection::graphic(uid(1))}) {
        VideoDesign design = before;
        design.resetOverlayPlacement(item, portraitID, false);
        EXPECT_EQ(design, before);
    }
    VideoDesign design = before;
    design.matchLinkedTitlePositions(uid(9), portraitID);
    EXPECT_EQ(design, before);
}

TEST(LinkedTitlePositions, CopiesThePositionAndKeepsEachWidthAndTurn)
{
    VideoDesign design = project();
    // One portrait and one landscape destination, so the position has to cross from one output id
    // to another.
    design.destinations = {D::tikTok, D::youtube};
    const QString landscapeID = QStringLiteral("1920x1080-30-High-h264");
    VideoTitle title;
    title.id = uid(1);
    title.layouts.insert(portraitID, VideoTextLayout{0.3, 0.8, 0.6, 12});
    // Taken from the title before it has variants; the next line then drops the copied portrait
    // placement, leaving one for landscape only.
    VideoTitle youtube = title;
    youtube.layouts = {{landscapeID, VideoTextLayout{0.9, 0.9, 0.4, -5}}};
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), youtube}};
    design.titles = {title};
    const VideoDesign before = design;

    // The source is the title's placement under portraitID, at 0.3, 0.8. TikTok gets a new variant
    // equal to it, while YouTube moves from 0.9, 0.9 to 0.3, 0.8 with width 0.4 and turn -5 kept.
    design.matchLinkedTitlePositions(uid(1), portraitID);
    const VideoTitle& matched = design.titles[0];
    EXPECT_EQ(matched.layouts, before.titles[0].layouts);
    EXPECT_EQ(matched.variants->value(QStringLiteral("TikTok")).layouts.value(portraitID), (VideoTextLayout{0.3, 0.8, 0.6, 12}));
    EXPECT_EQ(matched.variants->value(QStringLiteral("YouTube")).layouts.value(landscapeID),
              (VideoTextLayout{0.3, 0.8, 0.4, -5}));

    // Without any placement of its own a destination takes width 0.86 and no turn.
    VideoDesign bare = before;
    // Removing the variants leaves YouTube with nothing under landscapeID. The source's own width
    // 0.6 and turn 12 must not leak into the result.
    bare.titles[0].variants.reset();
    bare.matchLinkedTitlePositions(uid(1), portraitID);
    EXPECT_EQ(bare.titles[0].variants->value(QStringLiteral("YouTube")).layouts.value(landscapeID),
              (VideoTextLayout{0.3, 0.8, 0.86, 0}));

    // A scope leaves the other destinations alone; the track scope is not consulted.
    VideoDesign scoped = before;
    scoped.titles[0].variants.reset();
    // TikTok is outside this scope, yet its output still supplies the position; it only gets no
    // variant.
    scoped.titles[0].destinationScope = QSet<D>{D::youtube};
    scoped.matchLinkedTitlePositions(uid(1), portraitID);
    EXPECT_EQ(variantKeys(scoped.titles[0]), QSet<QString>{QStringLiteral("YouTube")});
}
