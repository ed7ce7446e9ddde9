/*
 * Checks how destinations are gathered into preview panes and when two of them show the same
 * picture. previewGroups sorts by format alone, while workspaceGroups gives each destination a
 * pane unless it is combined with others that are linked and that matchingPreview finds equal.
 * movePreview writes previewOrder, which workspaceGroups then follows. canReuseExport applies a
 * comparison of the same kind to finished outputs, where quality and frame rate count as well.
 */
#include "model/VideoDesign.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using D = VideoDestination;

// Serves both as the settings part of every portrait group id and as the id of the output that the
// three default destinations share.
const QString portraitKey = QStringLiteral("1080x1920-30-High-h264");
const VideoProfileSettings portrait{VideoAspect::portrait, 1080, 30, VideoQuality::high};

VideoDesign project(QList<D> destinations = {D::tikTok, D::instagramReels, D::youtubeShorts})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

QStringList groupIDs(const QList<VideoPreviewGroup>& groups)
{
    QStringList ids;
    for (const VideoPreviewGroup& group : groups)
        ids.append(group.id());
    return ids;
}

// The id of the output serving the destination.
QString outputOf(const VideoDesign& design, D destination)
{
    // Lets tests address an output whose id has a suffix without spelling it out. A destination
    // that is not enabled gives an empty string.
    for (const VideoOutputProfile& output : design.profiles()) {
        if (output.destinations.contains(destination))
            return output.id();
    }
    return {};
}

} // namespace

TEST(VideoPreviewGroup, IDNamesSettingsSharedPaneAndCombination)
{
    // The third argument names a pane for a single destination and the fourth a combination. Each
    // adds its own part to the id, and with neither the id is just the settings key.
    EXPECT_EQ(VideoPreviewGroup(portrait, {D::tikTok}, D::tikTok, std::nullopt).id(), portraitKey + "-pane-TikTok");
    EXPECT_EQ(VideoPreviewGroup(portrait, {D::tikTok, D::instagramReels}, std::nullopt, "TikTok-Instagram Reels").id(),
              portraitKey + "-combined-TikTok-Instagram Reels");
    EXPECT_EQ(VideoPreviewGroup(portrait, {D::sharedVertical}, D::sharedVertical, std::nullopt).id(),
              portraitKey + "-shared-pane-Shared vertical video");
    EXPECT_EQ(VideoPreviewGroup(portrait, {D::tikTok}, std::nullopt, std::nullopt).id(), portraitKey);
}

TEST(PreviewGroups, ANewProjectHasOneFormatGroupAndThreeWorkspacePanes)
{
    const VideoDesign design = project();
    EXPECT_EQ(design.previewGroups(),
              QList<VideoPreviewGroup>{VideoPreviewGroup(portrait, {D::tikTok, D::instagramReels, D::youtubeShorts},
                                                         std::nullopt, std::nullopt)});
    // The three destinations share one output but still get a pane each, because none of them is
    // combined.
    const QList<VideoPreviewGroup> panes = design.workspaceGroups();
    EXPECT_EQ(groupIDs(panes), (QStringList{portraitKey + "-pane-TikTok", portraitKey + "-pane-Instagram Reels",
                                            portraitKey + "-pane-YouTube Shorts"}));
    EXPECT_EQ(panes[1], VideoPreviewGroup(portrait, {D::instagramReels}, D::instagramReels, std::nullopt));
}

TEST(PreviewGroups, FormatGroupsFollowDestinationOrderAndKeepTheSharedVerticalApart)
{
    // The destinations are listed out of order on purpose; the groups must still come out with the
    // shared vertical one first and YouTube last.
    VideoDesign design = project({D::youtube, D::snapchat, D::tikTok, D::sharedVertical});
    design.separateDestinations = {D::snapchat}; // ignored here: equal settings share a pane
    const QList<VideoPreviewGroup> groups = design.previewGroups();
    EXPECT_EQ(groupIDs(groups), (QStringList{portraitKey + "-shared", portraitKey, "1920x1080-30-High-h264"}));
    EXPECT_EQ(groups[1].destinations, (QList<D>{D::tikTok, D::snapchat}));
}

TEST(PreviewGroups, CombinedLinkedDestinationsShareAPaneWhileTheyRenderTheSamePicture)
{
    VideoDesign design = project();
    // Combining goes by link and picture, not by output id, so a separate output does not keep
    // Reels out of TikTok's pane.
    design.separateDestinations = {D::instagramReels}; // an output of its own, still linked
    design.combinedPreviewPlatforms = {D::tikTok, D::instagramReels};
    VideoTitle title;
    design.titles = {title};

    QList<VideoPreviewGroup> panes = design.workspaceGroups();
    EXPECT_EQ(groupIDs(panes), (QStringList{portraitKey + "-combined-TikTok-Instagram Reels", portraitKey + "-pane-YouTube Shorts"}));
    // A combined pane belongs to no single destination, so this field stays empty.
    EXPECT_EQ(panes[0].paneDestination, std::nullopt);
    EXPECT_EQ(panes[0].destinations, (QList<D>{D::tikTok, D::instagramReels}));

    // A text of its own parts them again; the combination setting stays.
    VideoTitle own = title;
    // The variant differs from the title in its text alone, which is enough for matchingPreview to
    // say no and for all three panes to return.
    own.text = QStringLiteral("Reels only");
    design.titles[0].variants = QMap<QString, VideoTitle>{{QStringLiteral("Instagram Reels"), own}};
    EXPECT_EQ(design.workspaceGroups().size(), 3);
    EXPECT_FALSE(design.matchingPreview(D::tikTok, D::instagramReels));
    EXPECT_EQ(design.combinedPreviewPlatforms, (QSet<D>{D::tikTok, D::instagramReels}));
}

TEST(PreviewGroups, AnUnlinkedDestinationNeverSharesAPane)
{
    VideoDesign design = project();
    design.combinedPreviewPlatforms = {D::tikTok, D::instagramReels, D::youtubeShorts};
    // Reels stays in the combined set but is no longer linked, so TikTok and Shorts pair up around
    // it.
    design.setFormatLinked(false, D::instagramReels);
    EXPECT_EQ(groupIDs(design.workspaceGroups()),
              (QStringList{portraitKey + "-combined-TikTok-YouTube Shorts", portraitKey + "-pane-Instagram Reels"}));
}

TEST(PreviewGroups, MatchingWithinOneOutputDependsOnlyOnClipScopes)
{
    // TikTok and Shorts read the same output id here, so placements cannot differ between them and
    // only clip scopes can.
    VideoDesign design = project();
    EXPECT_TRUE(design.matchingPreview(D::tikTok, D::youtubeShorts));
    EXPECT_FALSE(design.matchingPreview(D::tikTok, D::youtube)); // not enabled: no output

    VideoClip clip;
    // An empty set means the clip is shown nowhere, which is equal for both; it is not the same as
    // having no scope.
    clip.destinationScope = QSet<D>{};
    design.clips = {clip};
    EXPECT_TRUE(design.matchingPreview(D::tikTok, D::youtubeShorts));
    design.clips[0].destinationScope = QSet<D>{D::tikTok, D::youtubeShorts};
    EXPECT_TRUE(design.matchingPreview(D::tikTok, D::youtubeShorts));
    design.clips[0].destinationScope = QSet<D>{D::tikTok};
    EXPECT_FALSE(design.matchingPreview(D::tikTok, D::youtubeShorts));
    // Asked the other way round as well, because the clip is missing on the first side this time.
    EXPECT_FALSE(design.matchingPreview(D::youtubeShorts, D::tikTok));
}

TEST(PreviewGroups, MatchingAcrossOutputsComparesFramingsTextPlacementsAndGraphics)
{
    VideoDesign design = project();
    design.separateDestinations = {D::youtubeShorts};
    const QString shortsOutput = outputOf(design, D::youtubeShorts);
    // Were the ids equal, the checks below would compare an output with itself.
    ASSERT_NE(shortsOutput, portraitKey);
    VideoClip clip;
    design.clips = {clip};
    VideoTitle title;
    design.titles = {title};
    VideoGraphic graphic;
    design.graphics = {graphic};
    // With nothing stored under either id both sides use the same defaults. Each variation below
    // starts from a copy of this matching design.
    EXPECT_TRUE(design.matchingPreview(D::tikTok, D::youtubeShorts));

    VideoDesign framed = design;
    // Stored under the Shorts output only, so TikTok still shows the clip with its default
    // framing.
    framed.clips[0].frames.insert(shortsOutput, VideoFraming(false, 0.5, 0.5, 1, 0, 0, 0));
    EXPECT_FALSE(framed.matchingPreview(D::tikTok, D::youtubeShorts));
    // A clip shown in neither of them, or nowhere, does not count.
    framed.clips[0].destinationScope = QSet<D>{D::instagramReels};
    EXPECT_TRUE(framed.matchingPreview(D::tikTok, D::youtubeShorts));
    framed.clips[0].destinationScope = QSet<D>{};
    EXPECT_TRUE(framed.matchingPreview(D::tikTok, D::youtubeShorts));

    VideoDesign placed = design;
    placed.titles[0].layouts.insert(shortsOutput, VideoTextLayout{0.5, 0.8, 0.86, 0});
    EXPECT_FALSE(placed.matchingPreview(D::tikTok, D::youtubeShorts));
    // The same placement written under both ids is the same picture.
    placed.titles[0].layouts.insert(portraitKey, VideoTextLayout{0.5, 0.8, 0.86, 0});
    EXPECT_TRUE(placed.matchingPreview(D::tikTok, D::youtubeShorts));

    VideoDesign moved = design;
    moved.graphics[0].layouts.insert(shortsOutput, VideoGraphicLayout{0.1, 0.1, 0.5, 0.5, 0});
    EXPECT_FALSE(moved.matchingPreview(D::tikTok, D::youtubeShorts));
}

TEST(PreviewGroups, ThePaneOrderPutsTheArtistsOrderFirst)
{
    VideoDesign design = project();
    // Snapchat is not enabled and Shorts is listed twice; neither adds a pane. Destinations
    // missing from the list follow in destination order.
    design.previewOrder = {D::youtubeShorts, D::snapchat, D::youtubeShorts};
    EXPECT_EQ(groupIDs(design.workspaceGroups()), (QStringList{portraitKey + "-pane-YouTube Shorts", portraitKey + "-pane-TikTok",
                                                               portraitKey + "-pane-Instagram Reels"}));
}

TEST(PreviewGroups, MovingAPaneLandsBesideTheTarget)
{
    VideoDesign design = project();
    // Moving towards the end lands after the target: TikTok, Reels, Shorts becomes Reels, Shorts,
    // TikTok. The second call moves back towards the start and lands before the target, Reels.
    EXPECT_TRUE(design.movePreview({D::tikTok}, D::youtubeShorts));
    EXPECT_EQ(design.previewOrder, (QList<D>{D::instagramReels, D::youtubeShorts, D::tikTok}));
    EXPECT_TRUE(design.movePreview({D::tikTok}, D::instagramReels));
    EXPECT_EQ(design.previewOrder, (QList<D>{D::tikTok, D::instagramReels, D::youtubeShorts}));

    const VideoDesign before = design;
    // Refused in turn are a pane dropped on itself, a set of destinations that forms no pane, and
    // a target that is not enabled. A refusal must leave the design untouched.
    EXPECT_FALSE(design.movePreview({D::tikTok}, D::tikTok));
    EXPECT_FALSE(design.movePreview({D::tikTok, D::youtubeShorts}, D::instagramReels));
    EXPECT_FALSE(design.movePreview({D::instagramReels}, D::youtube));
    EXPECT_EQ(design, before);

    // A combined pane moves whole, named by its destinations in any order.
    design.combinedPreviewPlatforms = {D::tikTok, D::instagramReels};
    // The pair passes Shorts together and keeps its inner order, TikTok before Reels, whatever
    // order the caller used.
    EXPECT_TRUE(design.movePreview({D::instagramReels, D::tikTok}, D::youtubeShorts));
    EXPECT_EQ(design.previewOrder, (QList<D>{D::youtubeShorts, D::tikTok, D::instagramReels}));
}

TEST(PreviewGroups, LinkingPreviewsAndTheLocalEditDestination)
{
    VideoDesign design = project();
    EXPECT_EQ(design.localEditDestination(std::nullopt), std::nullopt);
    EXPECT_EQ(design.localEditDestination(portraitKey), std::nullopt);

    design.combinedPreviewPlatforms = {D::youtubeShorts};
    // One call updates two sets: Shorts joins the unlinked destinations and leaves the combined
    // ones. Linking it again below reverses both.
    design.setPreviewLinked(false, D::youtubeShorts);
    EXPECT_EQ(design.unlinkedDestinations, QSet<D>{D::youtubeShorts});
    EXPECT_TRUE(design.combinedPreviewPlatforms.isEmpty());
    // This id must differ from portraitKey, since the two lookups give different answers, so
    // unlinking also gave Shorts an output of its own.
    EXPECT_EQ(design.localEditDestination(outputOf(design, D::youtubeShorts)), D::youtubeShorts);
    EXPECT_EQ(design.localEditDestination(portraitKey), std::nullopt);
    EXPECT_EQ(design.localEditDestination(QStringLiteral("shared")), std::nullopt);

    design.setPreviewLinked(true, D::youtubeShorts);
    EXPECT_TRUE(design.unlinkedDestinations.isEmpty());
    EXPECT_EQ(design.combinedPreviewPlatforms, QSet<D>{D::youtubeShorts});
}

namespace {

// Two separate short-form outputs of equal settings, each profile of its own.
VideoDesign separatePair()
{
    // Without the separate flags the equal settings would merge into one output and leave nothing
    // to compare.
    VideoDesign design = project({D::tikTok, D::instagramReels});
    design.separateDestinations = {D::tikTok, D::instagramReels};
    return design;
}

} // namespace

TEST(CanReuseExport, EqualOutputsShareAFileAndAnyDifferenceInTheRenderedPictureKeepsThemApart)
{
    struct Case {
        const char* name;
        // A std::function lets lambdas with and without captures sit in the same list.
        std::function<void(VideoDesign&)> change;
        bool reusable;
    };
    // The lambdas below capture this by reference, so it has to outlive the loop that runs them.
    VideoProjectStyle bold;
    bold.font = QStringLiteral("DejaVuSans-Bold");
    const QList<Case> cases{
        {"equal outputs", [](VideoDesign&) {}, true},
        {"equal project styles", [&](VideoDesign& d) { d.projectStyles = {{"TikTok", bold}, {"Instagram Reels", bold}}; }, true},
        {"one output with a project style", [&](VideoDesign& d) { d.projectStyles = {{"TikTok", bold}}; }, false},
        {"a stored style bypassed on one side only",
         [&](VideoDesign& d) {
             // Both sides store the same style, so the difference is only visible when the
             // comparison takes the bypass into account.
             d.projectStyles = {{"TikTok", bold}, {"Instagram Reels", bold}};
             d.bypassedProjectStyles = {D::instagramReels};
         },
         false},
        {"another quality", [](VideoDesign& d) { d.overrides["Instagram Reels"] = {VideoAspect::portrait, 1080, 30, VideoQuality::standard}; }, false},
        {"another frame rate", [](VideoDesign& d) { d.overrides["Instagram Reels"] = {VideoAspect::portrait, 1080, 60, VideoQuality::high}; }, false},
        {"a clip scoped to one of them",
         [](VideoDesign& d) {
             VideoClip clip;
             // The clip appears in TikTok's video and not in that of Reels, although all settings
             // are equal.
             clip.destinationScope = QSet<D>{D::tikTok};
             d.clips.append(clip);
         },
         false},
    };
    for (const Case& test : cases) {
        // Each case starts from a fresh pair, so changes do not add up.
        VideoDesign design = separatePair();
        test.change(design);
        // Read after the change, since overrides alter the profiles themselves.
        const QList<VideoOutputProfile> outputs = design.profiles();
        // Protects the two index accesses below; a failure here ends the test and skips the
        // remaining cases.
        ASSERT_EQ(outputs.size(), 2) << test.name;
        EXPECT_EQ(design.canReuseExport(outputs[0], outputs[1]), test.reusable) << test.name;
    }
}

TEST(CanReuseExport, AnOutputWithoutDestinationsNeverSharesAFile)
{
    const VideoDesign design = separatePair();
    const VideoOutputProfile rendered = design.profiles().first();
    VideoOutputProfile bare = rendered;
    bare.destinations.clear();
    // An output may reuse its own file. This shows that the two refusals below come from the empty
    // destination list, tried in either position.
    EXPECT_TRUE(design.canReuseExport(rendered, rendered));
    EXPECT_FALSE(design.canReuseExport(rendered, bare));
    EXPECT_FALSE(design.canReuseExport(bare, rendered));
}
