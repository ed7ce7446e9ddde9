/*
 * Checks the two operations that give platforms outputs of their own: makePlatformVariations,
 * which swaps the shared vertical video for separate platforms, and setFormatLinked, which splits
 * one platform off an output it shares. Framings and placements sit in maps keyed by output id, so
 * when a platform moves to a new id they must be copied there or it would lose its look. The tests
 * build a small project, run the operation on it in place and compare the result with expected ids
 * or with a copy taken before.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

using D = VideoDestination;
using Scope = std::optional<QSet<D>>;

// The shared vertical output is 720p at 24 fps in standard quality.
const QString sharedID = QStringLiteral("720x1280-24-Standard-h264-shared");
// Without the suffix the id is the bare settings key. The aspect sets the size: a short edge of
// 720 gives 720x1280 for TikTok and 1280x720 for YouTube.
const QString tikTokID = QStringLiteral("720x1280-24-Standard-h264");
const QString youtubeID = QStringLiteral("1280x720-24-Standard-h264");
const QString portraitID = QStringLiteral("1080x1920-30-High-h264");

QUuid uuid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

VideoFraming zoomed(double zoom)
{
    VideoFraming framing;
    framing.zoom = zoom;
    return framing;
}

// The numbers within each placement all differ, so a copy that mixed up two fields would not
// compare equal.
const VideoTextLayout sharedPlace{0.4, 0.6, 0.7, 5};
const VideoGraphicLayout sharedGraphicPlace{0.25, 0.75, 0.2, 0.3, 15};

// The shared output has settings of its own, 720 at 24 fps, unlike the timeline's 1080 at 30. A
// platform that took the timeline's values instead would get another id, and the checks under the
// expected id would fail.
VideoDesign sharedProject(QList<D> destinations)
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    design.overrides.insert(QStringLiteral("Shared vertical video"),
                            VideoProfileSettings{VideoAspect::portrait, 720, 24, VideoQuality::standard});
    VideoClip clip;
    clip.id = uuid(1);
    clip.frames.insert(sharedID, zoomed(2));
    design.clips = {clip};
    VideoTitle title;
    title.id = uuid(2);
    title.layouts.insert(sharedID, sharedPlace);
    design.titles = {title};
    VideoGraphic graphic;
    graphic.id = uuid(3);
    graphic.layouts.insert(sharedID, sharedGraphicPlace);
    design.graphics = {graphic};
    return design;
}

} // namespace

TEST(PlatformVariations, TurnTheSharedVerticalVideoIntoPlatforms)
{
    VideoDesign design = sharedProject({D::sharedVertical});
    design.projectStyles.insert(QStringLiteral("Shared vertical video"), VideoProjectStyle{QStringLiteral("Loud")});
    design.bypassedProjectStyles = {D::sharedVertical};
    const VideoDesign before = design;

    // The shared vertical video may be among the wanted platforms; it is left out of the result.
    ASSERT_TRUE(design.makePlatformVariations({D::tikTok, D::youtube, D::sharedVertical}));

    EXPECT_EQ(design.destinations, (QList<D>{D::tikTok, D::youtube}));
    EXPECT_TRUE(design.separateDestinations.isEmpty());
    // The platforms inherit short edge, frame rate and quality from the shared settings, but the
    // aspect is the platform's own default, hence landscape for YouTube.
    EXPECT_EQ(design.overrides.value(QStringLiteral("TikTok")),
              (VideoProfileSettings{VideoAspect::portrait, 720, 24, VideoQuality::standard}));
    EXPECT_EQ(design.overrides.value(QStringLiteral("YouTube")),
              (VideoProfileSettings{VideoAspect::landscape, 720, 24, VideoQuality::standard}));
    EXPECT_EQ(design.projectStyles.value(QStringLiteral("TikTok")), VideoProjectStyle{QStringLiteral("Loud")});
    EXPECT_EQ(design.projectStyles.value(QStringLiteral("YouTube")), VideoProjectStyle{QStringLiteral("Loud")});
    EXPECT_EQ(design.bypassedProjectStyles, (QSet<D>{D::sharedVertical, D::tikTok, D::youtube}));

    EXPECT_EQ(design.clips[0].frames,
              (QMap<QString, VideoFraming>{{sharedID, zoomed(2)}, {tikTokID, zoomed(2)}, {youtubeID, zoomed(2)}}));

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.layouts, before.titles[0].layouts);
    ASSERT_TRUE(title.variants);
    EXPECT_EQ(title.variants->keys(), (QList<QString>{QStringLiteral("TikTok"), QStringLiteral("YouTube")}));
    // A variant is a whole copy of the title with one more placement, while the title itself keeps
    // its layouts as they were.
    VideoTitle expectedTikTok = before.titles[0];
    expectedTikTok.layouts.insert(tikTokID, sharedPlace);
    EXPECT_EQ(title.variants->value(QStringLiteral("TikTok")), expectedTikTok);
    EXPECT_EQ(title.variants->value(QStringLiteral("YouTube")).layouts.value(youtubeID), sharedPlace);

    VideoGraphic expectedGraphic = before.graphics[0];
    expectedGraphic.layouts.insert(youtubeID, sharedGraphicPlace);
    EXPECT_EQ(design.graphics[0].variants->value(QStringLiteral("YouTube")), expectedGraphic);
}

TEST(PlatformVariations, NewPlatformsBesideEnabledOnesGetOutputsOfTheirOwn)
{
    // TikTok is already enabled, so only YouTube counts as new. YouTube has marks and a style
    // although it is not enabled yet, and Instagram Reels stands for a platform the operation must
    // leave alone.
    VideoDesign design = sharedProject({D::sharedVertical, D::tikTok});
    design.separateDestinations = {D::sharedVertical, D::youtube, D::instagramReels};
    design.unlinkedDestinations = {D::sharedVertical, D::youtube, D::instagramReels};
    design.projectStyles.insert(QStringLiteral("YouTube"), VideoProjectStyle{});
    const VideoDesign before = design;

    ASSERT_TRUE(design.makePlatformVariations({D::tikTok, D::youtube}));

    EXPECT_EQ(design.destinations, (QList<D>{D::tikTok, D::youtube}));
    // The shared destination drops out of both sets. YouTube is separate because other
    // destinations were enabled before it, but it loses its unlinked mark.
    EXPECT_EQ(design.separateDestinations, (QSet<D>{D::youtube, D::instagramReels}));
    EXPECT_EQ(design.unlinkedDestinations, QSet<D>{D::instagramReels});
    // TikTok gets no override since it was enabled before, and YouTube's old style goes because
    // the shared video has none to hand over.
    EXPECT_FALSE(design.overrides.contains(QStringLiteral("TikTok")));
    EXPECT_FALSE(design.projectStyles.contains(QStringLiteral("YouTube")));
    // The suffix is not the place in the destinations list: YouTube gets -3 here and Instagram
    // Reels -1 in the linking tests, although both come second in their lists.
    const QString ownID = youtubeID + QStringLiteral("-3");
    // TikTok's own output is no target: only YouTube's gets the shared framing.
    EXPECT_EQ(design.clips[0].frames, (QMap<QString, VideoFraming>{{sharedID, zoomed(2)}, {ownID, zoomed(2)}}));
    EXPECT_EQ(design.titles[0].variants->keys(), QList<QString>{QStringLiteral("YouTube")});
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("YouTube")).layouts.value(ownID), sharedPlace);
}

TEST(PlatformVariations, MoveSharedScopesToTheNewPlatforms)
{
    VideoDesign design = sharedProject({D::sharedVertical});
    // In a scope the new platforms replace the shared destination and the rest stays: {shared,
    // Reels} becomes {Reels, TikTok, YouTube}. A scope that does not name the shared destination
    // is unchanged, and an unset one stays unset.
    const Scope sharedAndReels = QSet<D>{D::sharedVertical, D::instagramReels};
    const Scope reels = QSet<D>{D::instagramReels};
    const Scope moved = QSet<D>{D::instagramReels, D::tikTok, D::youtube};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Titles"), sharedAndReels),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Titles"), reels),
                          VideoTitleTrack(std::nullopt, QStringLiteral("C"))};
    design.titles[0].destinationScope = sharedAndReels;
    VideoTitle second = design.titles[0];
    second.id = uuid(4);
    second.destinationScope = reels;
    design.titles.append(second);
    design.graphics[0].destinationScope = sharedAndReels;
    design.clips[0].destinationScope = sharedAndReels;

    ASSERT_TRUE(design.makePlatformVariations({D::tikTok, D::youtube}));

    EXPECT_EQ(design.titleTracks[0].scope, moved);
    EXPECT_EQ(design.titleTracks[1].scope, reels);
    EXPECT_EQ(design.titleTracks[2].scope, std::nullopt);
    EXPECT_EQ(design.titles[0].destinationScope, moved);
    // A variant carries its title's scope as well, so both have to move together.
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("TikTok")).destinationScope, moved);
    EXPECT_EQ(design.titles[1].destinationScope, reels);
    EXPECT_EQ(design.titles[1].variants->value(QStringLiteral("YouTube")).destinationScope, reels);
    EXPECT_EQ(design.graphics[0].destinationScope, moved);
    // Clips are the exception: their scope still names the shared destination afterwards.
    EXPECT_EQ(design.clips[0].destinationScope, sharedAndReels);
}

TEST(PlatformVariations, CarryTheSharedVerticalVariantWithTheTitlesIdentity)
{
    VideoDesign design = sharedProject({D::sharedVertical});
    VideoTitle& title = design.titles[0];
    title.start = 2;
    title.end = 5;
    title.pieceLinkID = uuid(50);
    title.captionSequenceID = uuid(51);
    title.captionSourceID = uuid(52);
    // The variant's id and times differ from the title's: 30 to 40 against 2 to 5. The results
    // must show 2 to 5, with words, font and placement from the variant but identity, timing and
    // caption links from the title.
    VideoTitle variant;
    variant.id = uuid(60);
    variant.text = QStringLiteral("Vertical words");
    variant.font = QStringLiteral("Anton-Regular");
    variant.start = 30;
    variant.end = 40;
    variant.layouts = {{QStringLiteral("shared"), VideoTextLayout{0.1, 0.9, 0.5, 0}}};
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("Shared vertical video"), variant}};
    const VideoTitle before = title;

    ASSERT_TRUE(design.makePlatformVariations({D::tikTok, D::youtube}));

    for (const QString& platform : {QStringLiteral("TikTok"), QStringLiteral("YouTube")}) {
        const VideoTitle made = design.titles[0].variants->value(platform);
        EXPECT_EQ(made.text, QStringLiteral("Vertical words"));
        EXPECT_EQ(made.font, QStringLiteral("Anton-Regular"));
        EXPECT_EQ(made.id, before.id);
        EXPECT_EQ(made.start, 2);
        EXPECT_EQ(made.end, 5);
        EXPECT_EQ(made.pieceLinkID, before.pieceLinkID);
        EXPECT_EQ(made.captionSequenceID, before.captionSequenceID);
        EXPECT_EQ(made.captionSourceID, before.captionSourceID);
        // Variants are one level deep: a copy holds none of its own.
        EXPECT_EQ(made.variants, std::nullopt);
    }
    // The variant had no placement under the shared output's id: its "shared" entry is used.
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("YouTube")).layouts.value(youtubeID),
              (VideoTextLayout{0.1, 0.9, 0.5, 0}));
}

TEST(PlatformVariations, TakeTheFramingTheSharedOutputShows)
{
    VideoDesign design = sharedProject({D::sharedVertical});
    // There is no entry under the shared output's id here, so its framing is found under the
    // aspect text 9:16. The second clip has neither and shows the default, which also replaces its
    // older YouTube framing of zoom 4.
    design.clips[0].frames = {{QStringLiteral("9:16"), zoomed(1.5)}};
    VideoClip bare = design.clips[0];
    bare.id = uuid(9);
    bare.frames = {{youtubeID, zoomed(4)}};
    design.clips.append(bare);
    design.titles[0].layouts.clear();
    design.graphics[0].layouts.clear();

    ASSERT_TRUE(design.makePlatformVariations({D::youtube}));

    EXPECT_EQ(design.clips[0].frames.value(youtubeID), zoomed(1.5));
    EXPECT_EQ(design.clips[1].frames.value(youtubeID), VideoFraming{}); // replaced by the default
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("YouTube")).layouts.value(youtubeID), VideoTextLayout{});
    EXPECT_EQ(design.graphics[0].variants->value(QStringLiteral("YouTube")).layouts.value(youtubeID),
              VideoGraphicLayout{});
}

TEST(PlatformVariations, RefuseWithoutChangingAnything)
{
    // In turn: nothing wanted, only the shared destination wanted, the wanted platforms already
    // enabled, and twice no shared vertical video to start from. The call returns false for each
    // and the project must still equal its copy.
    const struct {
        QList<D> destinations;
        QSet<D> wanted;
    } cases[] = {
        {{D::sharedVertical}, {}},
        {{D::sharedVertical}, {D::sharedVertical}},
        {{D::sharedVertical, D::tikTok, D::youtube}, {D::tikTok, D::youtube}},
        {{D::tikTok}, {D::youtube}},
        {{}, {D::youtube}},
    };
    for (const auto& c : cases) {
        VideoDesign design = sharedProject(c.destinations);
        const VideoDesign before = design;
        EXPECT_FALSE(design.makePlatformVariations(c.wanted));
        EXPECT_EQ(design, before);
    }
}

namespace {

// TikTok and Instagram Reels share the portrait output.
VideoDesign linkedProject()
{
    // With no overrides, the timeline's 1080 and 30 and the default quality make up the id, which
    // is portraitID for both platforms while they are linked.
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = {D::tikTok, D::instagramReels};
    VideoClip clip;
    clip.id = uuid(1);
    clip.frames.insert(portraitID, zoomed(2));
    design.clips = {clip};
    VideoTitle title;
    title.id = uuid(2);
    title.layouts.insert(portraitID, sharedPlace);
    design.titles = {title};
    VideoGraphic graphic;
    graphic.id = uuid(3);
    graphic.layouts.insert(portraitID, sharedGraphicPlace);
    design.graphics = {graphic};
    return design;
}

// Must stay below portraitID, which it is built from: globals of one source file are initialised
// in the order they are written.
const QString reelsID = portraitID + QStringLiteral("-1");

} // namespace

TEST(FormatLinking, UnlinkingGivesTheDestinationItsOwnOutputAndCopies)
{
    VideoDesign design = linkedProject();
    const VideoDesign before = design;

    design.setFormatLinked(false, D::instagramReels);

    EXPECT_EQ(design.separateDestinations, QSet<D>{D::instagramReels});
    EXPECT_EQ(design.unlinkedDestinations, QSet<D>{D::instagramReels});
    EXPECT_EQ(design.destination(reelsID), D::instagramReels);
    EXPECT_EQ(design.clips[0].frames.value(reelsID), zoomed(2));
    VideoTitle expectedTitle = before.titles[0];
    expectedTitle.layouts.insert(reelsID, sharedPlace);
    EXPECT_EQ(design.titles[0].variants, (QMap<QString, VideoTitle>{{QStringLiteral("Instagram Reels"), expectedTitle}}));
    EXPECT_EQ(design.titles[0].layouts, before.titles[0].layouts);
    VideoGraphic expectedGraphic = before.graphics[0];
    expectedGraphic.layouts.insert(reelsID, sharedGraphicPlace);
    EXPECT_EQ(design.graphics[0].variants,
              (QMap<QString, VideoGraphic>{{QStringLiteral("Instagram Reels"), expectedGraphic}}));

    // Unlinking again changes nothing; linking only lifts the unlinked mark.
    const VideoDesign unlinked = design;
    design.setFormatLinked(false, D::instagramReels);
    EXPECT_EQ(design, unlinked);
    // Linking again removes neither the separate mark nor the copied framings and variants, so
    // Instagram Reels keeps its own output and look.
    design.setFormatLinked(true, D::instagramReels);
    VideoDesign relinked = unlinked;
    relinked.unlinkedDestinations.clear();
    EXPECT_EQ(design, relinked);
    design.setFormatLinked(true, D::instagramReels);
    EXPECT_EQ(design, relinked);
}

TEST(FormatLinking, UnlinkingCopiesOnlyMissingFramingsAndRebuildsVariants)
{
    VideoDesign design = linkedProject();
    // Three clips, three outcomes: an entry already under the new id is kept at zoom 4, one found
    // by aspect gives 1.5, and with none at all the default is stored. Keeping the entry differs
    // from makePlatformVariations, which overwrites it.
    design.clips[0].frames.insert(reelsID, zoomed(4));
    VideoClip aspectOnly = design.clips[0];
    aspectOnly.id = uuid(8);
    aspectOnly.frames = {{QStringLiteral("9:16"), zoomed(1.5)}};
    VideoClip bare = design.clips[0];
    bare.id = uuid(9);
    bare.frames.clear();
    design.clips.append(aspectOnly);
    design.clips.append(bare);
    // The variant has no placement under portraitID, and the title's own placement there is not
    // used instead. The old output therefore showed the default, which overwrites the 0.9 values
    // while the variant's text stays.
    VideoTitle reelsVariant = design.titles[0];
    reelsVariant.text = QStringLiteral("Reels only");
    reelsVariant.layouts = {{reelsID, VideoTextLayout{0.9, 0.9, 0.9, 9}}};
    design.titles[0].variants = QMap<QString, VideoTitle>{{QStringLiteral("Instagram Reels"), reelsVariant}};

    design.setFormatLinked(false, D::instagramReels);

    EXPECT_EQ(design.clips[0].frames.value(reelsID), zoomed(4));
    EXPECT_EQ(design.clips[1].frames.value(reelsID), zoomed(1.5));
    EXPECT_EQ(design.clips[2].frames, (QMap<QString, VideoFraming>{{reelsID, VideoFraming{}}}));
    const VideoTitle made = design.titles[0].variants->value(QStringLiteral("Instagram Reels"));
    EXPECT_EQ(made.text, QStringLiteral("Reels only"));
    // The variant's placement under the new id is replaced by the one the old output showed (the default here).
    EXPECT_EQ(made.layouts.value(reelsID), VideoTextLayout{});
}

TEST(FormatLinking, UnlinkingADisabledDestinationChangesNothing)
{
    // YouTube is not among the enabled destinations, so not even the unlinked mark may be set.
    VideoDesign design = linkedProject();
    const VideoDesign before = design;
    design.setFormatLinked(false, D::youtube);
    EXPECT_EQ(design, before);
}
