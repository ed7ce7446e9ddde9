/*
 * Checks what VideoDesign::setDestination does to the rest of a design when a destination is
 * switched on or off. The helpers build clips, titles and graphics with recognisable placements;
 * the tests call the method and compare either whole designs or the touched entries. Framings are
 * stored by output id, while titles and graphics hold variants by destination name. Enabling
 * therefore works from a reference output for the placement and a reference destination on it for
 * the content.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using D = VideoDestination;
using Scope = std::optional<QSet<D>>;

// The 1080 short edge and the 30 in these ids match the timeline values set by project(). Changing
// either there means changing the ids here, or lookups would miss the seeded entries.
const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
const QString landscapeID = QStringLiteral("1920x1080-30-High-h264");
const QString squareID = QStringLiteral("1080x1080-30-High-h264");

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

// The scope stays unset unless one is given; an unset scope and an empty set are different cases
// in the tests. Zoom 2 under portrait and 3 under landscape reveal which output a copied framing
// came from.
VideoClip clipWith(int n, Scope scope = std::nullopt)
{
    VideoClip clip;
    clip.id = uuid(n);
    clip.destinationScope = std::move(scope);
    clip.frames.insert(portraitID, zoomed(2));
    clip.frames.insert(landscapeID, zoomed(3));
    return clip;
}

// Both differ from the default placements expected further down, so a copied placement can't be
// mistaken for a default one.
const VideoTextLayout portraitTitlePlace{0.3, 0.7, 0.5, 10};
const VideoGraphicLayout portraitGraphicPlace{0.2, 0.8, 0.3, 0.4, -20};

VideoTitle titleWith(int n, Scope scope = std::nullopt, std::optional<QString> track = std::nullopt)
{
    VideoTitle title;
    // Titles start at 100 and graphics at 200, which keeps their ids apart from each other and
    // from the clips' while n stays below 100.
    title.id = uuid(100 + n);
    title.text = QStringLiteral("title %1").arg(n);
    title.destinationScope = std::move(scope);
    title.titleTrackID = std::move(track);
    title.layouts.insert(portraitID, portraitTitlePlace);
    return title;
}

VideoGraphic graphicWith(int n, Scope scope = std::nullopt)
{
    VideoGraphic graphic;
    graphic.id = uuid(200 + n);
    graphic.destinationScope = std::move(scope);
    graphic.layouts.insert(portraitID, portraitGraphicPlace);
    return graphic;
}

VideoDesign project(QList<D> destinations)
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

// TikTok, Instagram Reels and YouTube Shorts on one portrait output, with one clip, title and graphic.
VideoDesign portraitProject()
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    design.clips = {clipWith(1)};
    design.titles = {titleWith(1)};
    design.graphics = {graphicWith(1)};
    return design;
}

// The design as it would be had only the destination been appended.
VideoDesign appended(VideoDesign design, D destination)
{
    design.destinations.append(destination);
    return design;
}

} // namespace

TEST(DisablingDestinations, ParksTheSettingsAndReenablingRestoresWithoutCopying)
{
    VideoDesign design = portraitProject();
    design.clips[0].frames.remove(landscapeID);
    const VideoDesign before = design;

    design.setDestination(D::tikTok, false, portraitID);
    VideoDesign expected = before;
    expected.destinations = {D::instagramReels, D::youtubeShorts};
    // The parked settings are those TikTok was using: portrait with the project's 1080 short edge
    // and 30 fps. The entry stays in expected to the end, because enabling the destination again
    // doesn't remove it.
    expected.overrides.insert(QStringLiteral("TikTok"), VideoProfileSettings{VideoAspect::portrait, 1080, 30, VideoQuality::high});
    EXPECT_EQ(design, expected);

    design.setDestination(D::tikTok, false, std::nullopt);
    EXPECT_EQ(design, expected);

    // The destination comes back at the end of the list, not at its old first place, giving Reels,
    // Shorts, TikTok. Its parked override counts as state of its own, so no variants are created.
    design.setDestination(D::tikTok, true, portraitID);
    expected.destinations.append(D::tikTok);
    EXPECT_EQ(design, expected);

    // Enabling an enabled destination changes nothing.
    design.setDestination(D::tikTok, true, portraitID);
    EXPECT_EQ(design, expected);
}

TEST(DisablingDestinations, KeepsAnOverrideAndDropsEveryOccurrence)
{
    VideoDesign design = project({D::youtube, D::tikTok, D::youtube});
    // These values differ from the project's 1080 and 30, so replacing the override with settings
    // derived from the timeline would show up.
    const VideoProfileSettings ultra{VideoAspect::landscape, 2160, 60, VideoQuality::standard};
    design.overrides.insert(QStringLiteral("YouTube"), ultra);
    design.setDestination(D::youtube, false, std::nullopt);
    EXPECT_EQ(design.destinations, QList<D>{D::tikTok});
    EXPECT_EQ(design.overrides.value(QStringLiteral("YouTube")), ultra);
}

TEST(EnablingDestinations, SeedsANewOutputFromTheReferenceOutput)
{
    VideoDesign design = portraitProject();
    // clipWith already stores a landscape framing; without this line the entry checked below would
    // not have to come from seeding.
    design.clips[0].frames.remove(landscapeID);
    VideoTitle tikTokVariant = design.titles[0];
    tikTokVariant.text = QStringLiteral("on TikTok");
    // Only TikTok's variant has this text, so finding it on YouTube shows that the copy comes from
    // the title as TikTok resolves it, not from the shared title.
    design.titles[0].variants = QMap<QString, VideoTitle>{{QStringLiteral("TikTok"), tikTokVariant}};
    const VideoDesign before = design;

    design.setDestination(D::youtube, true, portraitID);

    EXPECT_EQ(design.destinations, (QList<D>{D::tikTok, D::instagramReels, D::youtubeShorts, D::youtube}));
    EXPECT_TRUE(design.separateDestinations.isEmpty());
    EXPECT_TRUE(design.overrides.isEmpty());
    EXPECT_EQ(design.clips[0].frames.value(landscapeID), zoomed(2));
    EXPECT_EQ(design.clips[0].frames.size(), 2);

    const VideoTitle& title = design.titles[0];
    EXPECT_EQ(title.layouts, before.titles[0].layouts);
    EXPECT_EQ(title.destinationScope, std::nullopt);
    // The variant keeps the layouts it was resolved with and gains the portrait placement under
    // the landscape id. That entry goes into the variant alone; the title's own layouts stay as
    // they were.
    VideoTitle expectedVariant = before.titles[0].resolved(D::tikTok);
    expectedVariant.layouts.insert(landscapeID, portraitTitlePlace);
    EXPECT_EQ(title.variants->value(QStringLiteral("YouTube")), expectedVariant);
    EXPECT_EQ(title.variants->value(QStringLiteral("YouTube")).text, QStringLiteral("on TikTok"));
    EXPECT_EQ(title.variants->value(QStringLiteral("TikTok")), tikTokVariant);

    const VideoGraphic& graphic = design.graphics[0];
    EXPECT_EQ(graphic.layouts, before.graphics[0].layouts);
    VideoGraphic expectedGraphic = before.graphics[0].resolved(D::tikTok);
    expectedGraphic.layouts.insert(landscapeID, portraitGraphicPlace);
    EXPECT_EQ(graphic.variants, (QMap<QString, VideoGraphic>{{QStringLiteral("YouTube"), expectedGraphic}}));
}

TEST(EnablingDestinations, OnlyCoveringScopesFollowTheProject)
{
    VideoDesign design = project({D::tikTok, D::instagramReels});
    // Both destinations are enabled, so a set holding both covers the project, whatever its order.
    // A set with TikTok alone does not, and the unset scope of clip 4 needs no widening.
    design.clips = {clipWith(1, QSet<D>{D::tikTok}), clipWith(2, QSet<D>{D::instagramReels, D::tikTok}),
                    clipWith(3, QSet<D>{}), clipWith(4)};
    for (VideoClip& clip : design.clips)
        clip.frames.remove(landscapeID);
    design.titles = {titleWith(1, QSet<D>{D::tikTok}), titleWith(2, QSet<D>{D::tikTok, D::instagramReels}),
                     titleWith(3, QSet<D>{})};
    design.graphics = {graphicWith(1, QSet<D>{D::instagramReels}), graphicWith(2, QSet<D>{D::tikTok, D::instagramReels})};
    const VideoDesign before = design;

    design.setDestination(D::youtube, true, std::nullopt);

    EXPECT_EQ(design.clips[0], before.clips[0]);
    EXPECT_EQ(design.clips[1].destinationScope, (QSet<D>{D::tikTok, D::instagramReels, D::youtube}));
    EXPECT_EQ(design.clips[1].frames.value(landscapeID), zoomed(2));
    EXPECT_EQ(design.clips[2], before.clips[2]); // an empty scope shows nowhere and stays so
    EXPECT_EQ(design.clips[3].destinationScope, std::nullopt);
    EXPECT_EQ(design.clips[3].frames.value(landscapeID), zoomed(2));

    EXPECT_EQ(design.titles[0], before.titles[0]);
    EXPECT_EQ(design.titles[1].destinationScope, (QSet<D>{D::tikTok, D::instagramReels, D::youtube}));
    // The scope is widened on the variant as well as on the title; otherwise YouTube's own variant
    // would carry a scope that leaves YouTube out.
    EXPECT_EQ(design.titles[1].variants->value(QStringLiteral("YouTube")).destinationScope,
              design.titles[1].destinationScope);
    EXPECT_EQ(design.titles[2], before.titles[2]);
    EXPECT_EQ(design.graphics[0], before.graphics[0]);
    EXPECT_EQ(design.graphics[1].variants->value(QStringLiteral("YouTube")).destinationScope,
              (QSet<D>{D::tikTok, D::instagramReels, D::youtube}));
}

TEST(EnablingDestinations, ScopesEqualToTheEnabledSetCoverToo)
{
    // YouTube Shorts is unlinked: the linked set is TikTok and Instagram Reels.
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtubeShorts});
    design.separateDestinations = {D::youtubeShorts};
    design.unlinkedDestinations = {D::youtubeShorts};
    // Clip 1 matches the linked set and clip 2 the full enabled set, so both widen. Clip 3 also
    // names two destinations but lacks the linked Instagram Reels, so it gets neither the scope
    // nor the framing.
    design.clips = {clipWith(1, QSet<D>{D::tikTok, D::instagramReels}),
                    clipWith(2, QSet<D>{D::tikTok, D::instagramReels, D::youtubeShorts}),
                    clipWith(3, QSet<D>{D::tikTok, D::youtubeShorts})};
    for (VideoClip& clip : design.clips)
        clip.frames.remove(landscapeID);

    design.setDestination(D::youtube, true, std::nullopt);
    EXPECT_TRUE(design.clips[0].destinationScope->contains(D::youtube));
    EXPECT_TRUE(design.clips[1].destinationScope->contains(D::youtube));
    EXPECT_FALSE(design.clips[2].destinationScope->contains(D::youtube));
    EXPECT_TRUE(design.clips[0].frames.contains(landscapeID));
    EXPECT_FALSE(design.clips[2].frames.contains(landscapeID));
}

TEST(EnablingDestinations, TitlesOnLimitedTracksGetNoVariant)
{
    VideoDesign design = project({D::tikTok, D::instagramReels});
    // T1 is limited to one destination, T2 covers both and T3 has no scope. Title 1 is unscoped
    // itself, so it is its track T1 that keeps it from gaining a variant.
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T1"), QStringLiteral("Titles"), QSet<D>{D::tikTok}),
                          VideoTitleTrack(std::nullopt, QStringLiteral("T2"), QStringLiteral("Titles"),
                                          QSet<D>{D::tikTok, D::instagramReels}),
                          VideoTitleTrack(std::nullopt, QStringLiteral("T3"))};
    // Title 4 names a track that isn't in titleTracks; such a title counts as unlimited and still
    // gets a variant.
    design.titles = {titleWith(1, std::nullopt, QStringLiteral("T1")),
                     titleWith(2, QSet<D>{D::tikTok, D::instagramReels}, QStringLiteral("T2")),
                     titleWith(3, std::nullopt, QStringLiteral("T3")), titleWith(4, std::nullopt, QStringLiteral("gone"))};
    const VideoDesign before = design;

    design.setDestination(D::youtube, true, portraitID);

    EXPECT_EQ(design.titleTracks[0], before.titleTracks[0]);
    EXPECT_EQ(design.titleTracks[1].scope, (QSet<D>{D::tikTok, D::instagramReels, D::youtube}));
    EXPECT_EQ(design.titleTracks[2].scope, std::nullopt);
    EXPECT_EQ(design.titles[0], before.titles[0]);
    EXPECT_EQ(design.titles[1].destinationScope, (QSet<D>{D::tikTok, D::instagramReels, D::youtube}));
    for (int i : {1, 2, 3})
        EXPECT_TRUE(design.titles[i].variants && design.titles[i].variants->contains(QStringLiteral("YouTube"))) << i;
}

TEST(EnablingDestinations, JoiningTheReferenceOutputSharesItsPlacement)
{
    VideoDesign design = portraitProject();
    const VideoDesign before = design;
    // Facebook Reels lands on the portrait output already in use, so there is no new output to
    // frame: the clips stay equal while the title and graphic gain variants.
    design.setDestination(D::facebookReels, true, portraitID);

    EXPECT_TRUE(design.separateDestinations.isEmpty());
    EXPECT_EQ(design.profiles().size(), 1);
    EXPECT_EQ(design.clips, before.clips);
    const VideoTitle variant = design.titles[0].variants->value(QStringLiteral("Facebook Reels"));
    EXPECT_EQ(variant.layouts.value(portraitID), portraitTitlePlace);
    EXPECT_EQ(variant.layouts, before.titles[0].layouts);
    EXPECT_EQ(design.graphics[0].variants->value(QStringLiteral("Facebook Reels")).layouts, before.graphics[0].layouts);
}

TEST(EnablingDestinations, JoiningAnotherOutputThanTheReferenceMakesTheDestinationSeparate)
{
    VideoDesign design = project({D::tikTok, D::youtube});
    design.clips = {clipWith(1)};
    VideoTitle title = titleWith(1);
    title.layouts.insert(landscapeID, VideoTextLayout{0.9, 0.9, 0.2, 0});
    design.titles = {title};

    // Instagram Reels would otherwise share the portrait output with TikTok, but the reference is
    // landscape. Sharing would give it TikTok's framing, zoom 2; making it separate gives it an
    // output id of its own that can hold the landscape zoom 3.
    design.setDestination(D::instagramReels, true, landscapeID);

    const QString ownID = portraitID + QStringLiteral("-1");
    EXPECT_EQ(design.separateDestinations, QSet<D>{D::instagramReels});
    ASSERT_EQ(design.destination(ownID), D::instagramReels);
    EXPECT_EQ(design.clips[0].frames.value(ownID), zoomed(3));
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("Instagram Reels")).layouts.value(ownID),
              (VideoTextLayout{0.9, 0.9, 0.2, 0}));
}

TEST(EnablingDestinations, FallsBackToTheFirstOutputServingALinkedDestination)
{
    // YouTube is separate and unlinked; TikTok is unlinked but shares the portrait output.
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube});
    design.separateDestinations = {D::youtube};
    design.unlinkedDestinations = {D::tikTok, D::youtube};
    design.clips = {clipWith(1)};
    // Gives YouTube's separate output its own zoom 4, so a result of 2 proves the portrait framing
    // was used rather than this one or the zoom 3 stored under the plain landscape id.
    design.clips[0].frames.insert(landscapeID + QStringLiteral("-3"), zoomed(4));
    VideoTitle title = titleWith(1);
    VideoTitle reelsVariant = title;
    reelsVariant.text = QStringLiteral("Reels");
    title.variants = QMap<QString, VideoTitle>{{QStringLiteral("Instagram Reels"), reelsVariant}};
    design.titles = {title};
    design.projectStyles.insert(QStringLiteral("Instagram Reels"), VideoProjectStyle{});
    // TikTok comes first in the list and has a style of its own, which would be copied if an
    // unlinked destination could serve as the reference.
    design.projectStyles.insert(QStringLiteral("TikTok"), VideoProjectStyle{QStringLiteral("other")});

    // No reference, an unknown id, and an output serving only the unlinked YouTube must all end at
    // the portrait output, where Instagram Reels is linked.
    for (const std::optional<QString>& reference :
         {std::optional<QString>(), std::optional(QStringLiteral("nowhere")), std::optional(landscapeID + QStringLiteral("-3"))}) {
        VideoDesign changed = design;
        changed.setDestination(D::facebookFeed, true, reference);
        EXPECT_EQ(changed.clips[0].frames.value(squareID), zoomed(2));
        // The reference destination is the output's first linked one, Instagram Reels.
        EXPECT_EQ(changed.titles[0].variants->value(QStringLiteral("Facebook Feed")).text, QStringLiteral("Reels"));
        EXPECT_EQ(changed.projectStyles.value(QStringLiteral("Facebook Feed")), VideoProjectStyle{});
    }
}

TEST(EnablingDestinations, WithNoLinkedDestinationOnlyAppends)
{
    VideoDesign design = portraitProject();
    design.unlinkedDestinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    const VideoDesign before = design;
    // The portrait id names a real output, yet with all three destinations unlinked there is
    // nothing to copy from, so neither variants nor framings change.
    design.setDestination(D::youtube, true, portraitID);
    EXPECT_EQ(design, appended(before, D::youtube));

    VideoDesign empty = project({});
    empty.clips = {clipWith(1)};
    const VideoDesign emptyBefore = empty;
    empty.setDestination(D::tikTok, true, std::nullopt);
    EXPECT_EQ(empty, appended(emptyBefore, D::tikTok));
}

TEST(EnablingDestinations, ADestinationWithStateOfItsOwnIsOnlyAppended)
{
    const QString key = QStringLiteral("YouTube");
    // Each case leaves one trace of YouTube before it is enabled, and a single trace is enough to
    // suppress seeding. The override case stores the settings the project already reports, so
    // presence counts, not a differing value; one scope case also lists Snapchat, so YouTube need
    // not stand alone.
    const std::function<void(VideoDesign&)> cases[] = {
        [&](VideoDesign& d) { d.overrides.insert(key, d.settings(D::youtube)); },
        [](VideoDesign& d) { d.separateDestinations.insert(D::youtube); },
        [](VideoDesign& d) { d.unlinkedDestinations.insert(D::youtube); },
        [&](VideoDesign& d) { d.titles[0].variants = QMap<QString, VideoTitle>{{key, VideoTitle{}}}; },
        [](VideoDesign& d) { d.titles[0].destinationScope = QSet<D>{D::youtube}; },
        [&](VideoDesign& d) { d.graphics[0].variants = QMap<QString, VideoGraphic>{{key, VideoGraphic{}}}; },
        [](VideoDesign& d) { d.graphics[0].destinationScope = QSet<D>{D::youtube, D::snapchat}; },
        [](VideoDesign& d) { d.clips[0].destinationScope = QSet<D>{D::youtube}; },
        [](VideoDesign& d) {
            d.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Titles"), QSet<D>{D::youtube})};
        },
    };
    int index = 0;
    for (const auto& prepare : cases) {
        VideoDesign design = portraitProject();
        prepare(design);
        // Taken after prepare, so the trace itself is part of the expected design and just the
        // appended destination may differ.
        const VideoDesign before = design;
        design.setDestination(D::youtube, true, portraitID);
        EXPECT_EQ(design, appended(before, D::youtube)) << "case " << index;
        ++index;
    }
}

TEST(EnablingDestinations, PlacesByTheReferenceThenSharedThenDefault)
{
    VideoDesign design = project({D::tikTok});
    VideoClip aspectOnly = clipWith(1);
    // 1080x1920 is a 9:16 shape, so a framing stored under the aspect key serves the portrait
    // reference when that output has no entry of its own.
    aspectOnly.frames = {{QStringLiteral("9:16"), zoomed(1.5)}};
    VideoClip bare = clipWith(2);
    bare.frames.clear();
    design.clips = {aspectOnly, bare};

    VideoTitle sharedTitle = titleWith(1);
    sharedTitle.layouts = {{QStringLiteral("shared"), VideoTextLayout{0.1, 0.1, 0.1, 1}}};
    VideoTitle unplaced = titleWith(2);
    // There is neither a portrait nor a shared entry here. The existing landscape one belongs to
    // the new output, not the reference, so it must not be taken as the source.
    unplaced.layouts = {{landscapeID, VideoTextLayout{0.9, 0.9, 0.9, 9}}};
    design.titles = {sharedTitle, unplaced};
    VideoGraphic unplacedGraphic = graphicWith(1);
    unplacedGraphic.layouts.clear();
    design.graphics = {unplacedGraphic};

    design.setDestination(D::youtube, true, portraitID);

    EXPECT_EQ(design.clips[0].frames.value(landscapeID), zoomed(1.5));
    EXPECT_EQ(design.clips[1].frames, (QMap<QString, VideoFraming>{{landscapeID, VideoFraming{}}}));
    EXPECT_EQ(design.titles[0].variants->value(QStringLiteral("YouTube")).layouts.value(landscapeID),
              (VideoTextLayout{0.1, 0.1, 0.1, 1}));
    // The entry under the new output's id is replaced by the default placement.
    EXPECT_EQ(design.titles[1].variants->value(QStringLiteral("YouTube")).layouts.value(landscapeID),
              (VideoTextLayout{0.5, 0.2, 0.86, 0}));
    EXPECT_EQ(design.titles[1].layouts.value(landscapeID), (VideoTextLayout{0.9, 0.9, 0.9, 9}));
    EXPECT_EQ(design.graphics[0].variants->value(QStringLiteral("YouTube")).layouts.value(landscapeID),
              (VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}));
}

TEST(EnablingDestinations, CopiesTheReferenceProjectStyleAndItsBypass)
{
    VideoDesign design = project({D::tikTok});
    // TikTok has no style, so enabling YouTube must drop this leftover entry; keeping it would
    // give YouTube a style its reference lacks.
    design.projectStyles.insert(QStringLiteral("YouTube"), VideoProjectStyle{});
    VideoDesign styleless = design;
    styleless.setDestination(D::youtube, true, std::nullopt);
    EXPECT_FALSE(styleless.projectStyles.contains(QStringLiteral("YouTube")));
    EXPECT_TRUE(styleless.bypassedProjectStyles.isEmpty());

    // An entry under YouTube counts as nothing of its own, so Instagram Reels is used here.
    design.projectStyles = {{QStringLiteral("TikTok"), VideoProjectStyle{QStringLiteral("Loud")}}};
    // The bypass has to travel with the style, or Instagram Reels would apply a style that its
    // reference TikTok bypasses.
    design.bypassedProjectStyles = {D::tikTok};
    design.setDestination(D::instagramReels, true, std::nullopt);
    EXPECT_EQ(design.projectStyles.value(QStringLiteral("Instagram Reels")), VideoProjectStyle{QStringLiteral("Loud")});
    EXPECT_EQ(design.bypassedProjectStyles, (QSet<D>{D::tikTok, D::instagramReels}));
}
