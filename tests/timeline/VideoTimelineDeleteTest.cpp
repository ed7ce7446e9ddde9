/*
 * Checks what a deletion takes along and what it leaves behind. A clip or sound takes its linked
 * partner with it, or clears the partner's reference when the two are not linked; with the magnet
 * on, the lane then closes its gaps and moves linked sounds and captions along. Titles and
 * graphics are deleted per output: they lose destinations and disappear once none is left.
 * deleteItem removes a single item, deleteGroup several clips and sounds with one packing, and
 * deleteSelection also takes overlays and the id of the preferred output.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineDelete.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using namespace TimelineEditChecks;
using Selection = VideoTimelineSelection;
using D = VideoDestination;
namespace Editing = VideoTimelineEditing;

namespace {

const QUuid secondVideo = uid(500);

// Lane clips 1, 2, 3 of 2 s at 0, 2, 4; clip 1 linked to audio clip 11, clip 3 linked to 13;
// clip 4 on a second video track; caption 30 tied to audio clip 13.
VideoDesign laneProject(bool magnetic)
{
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(secondVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.magneticEnabled = magnetic;
    // Clip 4 runs from 1 to 3 s, across clips 1 and 2, but on the second track, so it is not part
    // of the lane that gets packed.
    VideoClip first = clip(1, 0, 2), last = clip(3, 4, 2), other = clip(4, 1, 2);
    other.trackID = secondVideo;
    VideoAudioClip firstSound = sound(11, 0, 0, 2), lastSound = sound(13, 4, 0, 2);
    // Pairing has to come before the lists are filled, because the lists hold copies of these
    // local clips.
    pair(first, firstSound);
    pair(last, lastSound);
    design.clips = {first, clip(2, 2, 2), last, other};
    design.audio = {firstSound, lastSound};
    design.titles = {caption(uid(30), uid(13), 4.5, 5)};
    return design;
}

// Uses range as a test for presence, since it gives nothing for an id that no clip has.
bool hasClip(const VideoDesign& design, int n)
{
    return Editing::range(Selection::video(uid(n)), design).has_value();
}

bool hasAudio(const VideoDesign& design, int n)
{
    return Editing::range(Selection::audio(uid(n)), design).has_value();
}

// Reads the range without testing it, so the item must still be in the design.
double at(const VideoDesign& design, const Selection& item)
{
    return Editing::range(item, design)->position;
}

// Gives the id of the first output that contains the destination, or an empty string when none
// does.
QString profileServing(const VideoDesign& design, D destination)
{
    for (const VideoOutputProfile& profile : design.profiles())
        if (profile.destinations.contains(destination))
            return profile.id();
    return {};
}

// TikTok, Instagram Reels and YouTube Shorts enabled, TikTok edited on its own.
VideoDesign tikTokApart()
{
    VideoDesign design;
    design.destinations = {D::tikTok, D::instagramReels, D::youtubeShorts};
    // Together with the next line this gives TikTok an output of its own, while Reels and Shorts
    // share the other one. It also keeps TikTok out of edits that apply to the linked
    // destinations.
    design.separateDestinations = {D::tikTok};
    design.unlinkedDestinations = {D::tikTok};
    return design;
}

} // namespace

TEST(VideoTimelineDelete, ALinkedClipGoesWithItsSoundAnUnlinkedOneAlone)
{
    VideoDesign design = laneProject(false);
    const VideoDesign before = design;
    Editing::deleteItem(Selection::video(uid(1)), design);
    EXPECT_FALSE(hasClip(design, 1));
    EXPECT_FALSE(hasAudio(design, 11));
    EXPECT_TRUE(hasAudio(design, 13));
    expectNoDanglingCompanions(design);
    expectCaptionsFollow(before, design);

    // Unlinked: the clip goes, its sound stays without a partner or link.
    design = laneProject(false);
    // Clearing one flag is enough to unlink the pair, although the sound's flag is still set. The
    // sound that stays must then lose both its flag and its companion id, or it would name a clip
    // that is gone.
    design.clips[0].linkedAV = false;
    Editing::deleteItem(Selection::video(uid(1)), design);
    ASSERT_TRUE(hasAudio(design, 11));
    EXPECT_EQ(design.audio[0].companionVideoID, std::nullopt);
    EXPECT_FALSE(design.audio[0].linkedAV);
    expectNoDanglingCompanions(design);

    // And the other way round.
    design = laneProject(false);
    design.audio[1].linkedAV = false;
    Editing::deleteItem(Selection::audio(uid(13)), design);
    ASSERT_TRUE(hasClip(design, 3));
    EXPECT_EQ(design.clips[2].companionAudioID, std::nullopt);
    EXPECT_FALSE(design.clips[2].linkedAV);
    EXPECT_EQ(design.clips[0].companionAudioID, uid(11)); // other pairs keep theirs
    EXPECT_TRUE(design.clips[0].linkedAV);
    expectNoDanglingCompanions(design);
}

TEST(VideoTimelineDelete, TheMagneticLaneClosesTheGap)
{
    VideoDesign design = laneProject(true);
    VideoDesign before = design;
    // Clip 2 filled 2 to 4 s. Clip 3 moves from 4 to 2, its linked sound does the same, and the
    // caption tied to that sound goes from 4.5 to 2.5.
    Editing::deleteItem(Selection::video(uid(2)), design);
    EXPECT_EQ(at(design, Selection::video(uid(1))), 0);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 2);
    EXPECT_EQ(at(design, Selection::audio(uid(13))), 2); // linked sound keeps its offset
    EXPECT_EQ(design.titles[0].start, 2.5);
    expectPacked(design);
    expectCaptionsFollow(before, design);

    design = laneProject(false);
    // With the magnet off the hole at 2 s stays and clip 3 keeps its place.
    Editing::deleteItem(Selection::video(uid(2)), design);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 4);

    // Deleting the sound of a lane clip takes the clip too and closes the lane.
    design = laneProject(true);
    Editing::deleteSelection({Selection::audio(uid(11))}, std::nullopt, design);
    EXPECT_FALSE(hasClip(design, 1));
    EXPECT_EQ(at(design, Selection::video(uid(2))), 0);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 2);
    expectPacked(design);
    expectNoDanglingCompanions(design);
}

TEST(VideoTimelineDelete, OnlyTheGroupStepPacksForClipsOffTheLane)
{
    VideoDesign gappy = laneProject(true);
    // Clip 2 ends at 4, so this leaves a gap of 2 s that only a packing step would close. Sound
    // and caption are shifted by the same 2 s to keep their offsets.
    gappy.clips[2].position = 6; // clip 3 leaves a gap; its sound moves with it
    gappy.audio[1].position = 6;
    gappy.titles[0].start = 6.5;
    gappy.titles[0].end = 7;

    VideoDesign design = gappy;
    // Clip 4 is not on the lane, so deleting it as a single item does not touch the gap.
    Editing::deleteItem(Selection::video(uid(4)), design);
    EXPECT_FALSE(hasClip(design, 4));
    EXPECT_EQ(at(design, Selection::video(uid(3))), 6);

    design = gappy;
    // The same deletion as a selection ends with a packing step whatever track the clip was on,
    // and clip 3 goes from 6 to 4.
    Editing::deleteSelection({Selection::video(uid(4))}, std::nullopt, design);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 4);
    expectPacked(design);
    expectCaptionsFollow(gappy, design);

    // A selection that names nothing removes nothing but still packs the lane.
    design = gappy;
    Editing::deleteSelection({Selection::video(uid(77)), Selection::audio(uid(78))}, std::nullopt, design);
    EXPECT_EQ(design.clips.size(), 4);
    EXPECT_EQ(design.audio.size(), 2);
    expectPacked(design);

    // Without the magnet nothing else moves.
    design = gappy;
    design.magneticEnabled = false;
    const VideoDesign unchanged = design;
    Editing::deleteSelection({Selection::video(uid(77))}, std::nullopt, design);
    EXPECT_EQ(design, unchanged);
}

TEST(VideoTimelineDelete, AGroupIsDeletedWithTheLanePackedOnceAtTheEnd)
{
    VideoDesign design = laneProject(true);
    design.clips.append(clip(5, 6, 3));
    const VideoDesign before = design;
    // Clips 1 and 2 take 4 s off the front of the lane: clip 3 goes from 4 to 0, clip 5 from 6 to
    // 2 and the caption from 4.5 to 0.5. Clips 3, 4 and 5 remain.
    Editing::deleteGroup({Selection::video(uid(1)), Selection::video(uid(2))}, design);
    EXPECT_EQ(design.clips.size(), 3);
    EXPECT_FALSE(hasAudio(design, 11));
    // The magnet setting must come out of a group deletion as it went in.
    EXPECT_TRUE(design.magneticEnabled);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 0);
    EXPECT_EQ(at(design, Selection::audio(uid(13))), 0);
    EXPECT_EQ(at(design, Selection::video(uid(5))), 2);
    EXPECT_EQ(design.titles[0].start, 0.5);
    expectPacked(design);
    expectNoDanglingCompanions(design);
    expectCaptionsFollow(before, design);

    // The two halves of an unlinked pair in one group: both go, nothing dangles.
    design = laneProject(false);
    design.clips[2].linkedAV = false;
    // Sound 13 goes because it is named itself, sound 11 because clip 1 is still linked to it.
    // Clips 2 and 4 are left.
    Editing::deleteGroup({Selection::video(uid(3)), Selection::audio(uid(13)), Selection::video(uid(1))}, design);
    EXPECT_EQ(design.clips.size(), 2);
    EXPECT_TRUE(design.audio.isEmpty());
    expectNoDanglingCompanions(design);
}

TEST(VideoTimelineDelete, OverlaysLeaveTheDestinationsOfTheOutput)
{
    VideoDesign design = tikTokApart();
    design.titles = {title(1, 0, 2)};
    design.graphics = {graphic(2, 0, 2)};
    const QString tikTok = profileServing(design, D::tikTok);
    const QString reels = profileServing(design, D::instagramReels);
    ASSERT_NE(tikTok, reels);

    // An overlay without a scope counts as shown in each enabled destination. Deleting it in the
    // TikTok output therefore writes a scope with the other two instead of removing it.
    Editing::deleteSelection({Selection::title(uid(1)), Selection::graphic(uid(2))}, tikTok, design);
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].destinationScope, (QSet<D>{D::instagramReels, D::youtubeShorts}));
    ASSERT_EQ(design.graphics.size(), 1);
    EXPECT_EQ(design.graphics[0].destinationScope, (QSet<D>{D::instagramReels, D::youtubeShorts}));

    // This output serves both Reels and Shorts, the two destinations the title had left, so the
    // scope runs empty and the title itself is removed.
    Editing::deleteSelection({Selection::title(uid(1))}, reels, design);
    EXPECT_TRUE(design.titles.isEmpty());
    // The overlay tracks stay behind.
    EXPECT_FALSE(design.titleTracks.isEmpty());
    EXPECT_TRUE(design.graphicsTrackEffects.has_value());

    // A scope of disabled destinations only: removed outright, whatever the output.
    design = tikTokApart();
    VideoTitle elsewhere = title(3, 0, 1);
    elsewhere.destinationScope = QSet<D>{D::youtube, D::snapchat};
    design.titles = {elsewhere};
    Editing::deleteSelection({Selection::title(uid(3))}, tikTok, design);
    EXPECT_TRUE(design.titles.isEmpty());

    // A scope that holds the shown output's destination loses that destination.
    design = tikTokApart();
    VideoTitle reelsAndTikTok = title(4, 0, 1);
    reelsAndTikTok.destinationScope = QSet<D>{D::instagramReels, D::tikTok};
    design.titles = {reelsAndTikTok};
    Editing::deleteSelection({Selection::title(uid(4))}, tikTok, design);
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].destinationScope, QSet<D>{D::instagramReels});

    // One that does not is deleted in the first output serving it (Reels with Shorts), here entirely.
    design = tikTokApart();
    VideoTitle reelsOnly = title(6, 0, 1);
    reelsOnly.destinationScope = QSet<D>{D::instagramReels};
    design.titles = {reelsOnly, title(7, 0, 1)};
    // The title is not shown in the TikTok output, so that preference cannot apply. Its only
    // destination goes, and the title with it; title 7 was not selected and stays.
    Editing::deleteSelection({Selection::title(uid(6))}, tikTok, design);
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].id, uid(7));

    // Without a preferred output an unscoped overlay leaves every linked destination.
    design = tikTokApart();
    design.graphics = {graphic(5, 0, 1)};
    // Reels and Shorts are linked and drop out together. TikTok is unlinked, so the graphic
    // survives there.
    Editing::deleteSelection({Selection::graphic(uid(5))}, std::nullopt, design);
    ASSERT_EQ(design.graphics.size(), 1);
    EXPECT_EQ(design.graphics[0].destinationScope, QSet<D>{D::tikTok});
}

TEST(VideoTimelineDelete, LinkedTitlePiecesAndClipsGoTogether)
{
    VideoDesign design;
    VideoTitle first = title(1, 0, 1), second = title(2, 1, 2), single = title(3, 5, 6);
    first.pieceLinkID = second.pieceLinkID = uid(99);
    design.titles = {first, second, single};
    design.clips = {clip(4, 0, 3)};
    // Only the second piece is selected; the first goes too because both carry the link id 99.
    // Title 3 has no link id and stays.
    Editing::deleteSelection({Selection::title(uid(2)), Selection::video(uid(4))}, std::nullopt, design);
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].id, uid(3));
    EXPECT_TRUE(design.clips.isEmpty());
}

TEST(VideoTimelineDelete, TitleLanesBecomeTracksThatOutliveTheirTitles)
{
    VideoDesign design; // TikTok, Instagram Reels and YouTube Shorts
    VideoTitle overlapping = title(2, 1, 3);
    VideoTitle scoped = title(3, 0, 1);
    scoped.destinationScope = QSet<D>{D::tikTok};
    design.titles = {title(1, 0, 2), overlapping, scoped};

    // Deleting one title also turns the implied lanes into stored tracks. The id ends in the
    // destination of the scope, or in nothing for titles without one, and the remaining titles are
    // given the id of their track.
    Editing::deleteItem(Selection::title(uid(1)), design);
    ASSERT_EQ(design.titleTracks.size(), 2);
    EXPECT_EQ(design.titleTracks[0], VideoTitleTrack(std::nullopt, QStringLiteral("compact-"), QStringLiteral("Titles 1")));
    EXPECT_EQ(design.titleTracks[1], VideoTitleTrack(std::nullopt, QStringLiteral("compact-TikTok"),
                                                     QStringLiteral("Titles 2"), QSet<D>{D::tikTok}));
    ASSERT_EQ(design.titles.size(), 2);
    EXPECT_EQ(design.titles[0].titleTrackID, QStringLiteral("compact-"));
    EXPECT_EQ(design.titles[1].titleTrackID, QStringLiteral("compact-TikTok"));

    // Removing the last titles must not remove their tracks, or an emptied lane would vanish from
    // the timeline.
    Editing::deleteItem(Selection::title(uid(2)), design);
    Editing::deleteItem(Selection::title(uid(3)), design);
    EXPECT_TRUE(design.titles.isEmpty());
    EXPECT_EQ(design.titleTracks.size(), 2);

    // Explicit tracks keep their id, name, effects and scope; a missing title still keeps the tracks.
    design = VideoDesign();
    VideoVisualEffects effects;
    effects.brightness = 0.25;
    design.titleTracks = {VideoTitleTrack(effects, QStringLiteral("T"), QStringLiteral("Lyrics"))};
    VideoTitle tracked = title(5, 0, 1);
    tracked.titleTrackID = QStringLiteral("T");
    design.titles = {tracked, title(6, 0, 1)};
    design.graphics = {graphic(7, 0, 1)};
    // No graphic has id 42, so nothing is deleted, yet the lanes are still written out as tracks.
    Editing::deleteItem(Selection::graphic(uid(42)), design);
    EXPECT_EQ(design.titles.size(), 2);
    EXPECT_EQ(design.graphics.size(), 1);
    ASSERT_EQ(design.titleTracks.size(), 2);
    EXPECT_EQ(design.titleTracks[0], VideoTitleTrack(effects, QStringLiteral("T"), QStringLiteral("Lyrics")));
    EXPECT_EQ(design.titleTracks[1].id, QStringLiteral("compact-"));
    // The number follows the place in the list: the named track comes first, so the added one is
    // number 2 even though it is the first of its sort.
    EXPECT_EQ(design.titleTracks[1].name, QStringLiteral("Titles 2"));
    EXPECT_EQ(design.titles[1].titleTrackID, QStringLiteral("compact-"));
    // The graphics lane gets default effects in the same step, which marks it as a track that
    // exists.
    EXPECT_EQ(design.graphicsTrackEffects, VideoVisualEffects());
}
