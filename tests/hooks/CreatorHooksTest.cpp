/*
 * Checks how a project's hook is found, recorded and compared. Layers count as the hook's either
 * through the name of the track they sit on or through the ids in hookSession, and existingItems
 * returns both kinds as one selection set. Each test builds its design in memory with numbered
 * ids, so an expected set can be read against the layers that were added.
 */
#include "hooks/CreatorHooks.h"

#include "model/VideoDesign.h"
#include "timeline/TimelineTestProject.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;

namespace {

// Mixes hook layers with decoys: clip 1 and title 3 sit on hook tracks, while clip 2 is on a
// lookalike track and clip 4 and title 5 are never assigned to a hook track.
VideoDesign projectWithHookTracks()
{
    VideoDesign design;
    VideoTimelineTrack background(uid(90), QStringLiteral("Hook \u00B7 Background"), VideoTrackKind::video);
    // Lacks the middle dot, so a looser match on the word "Hook" alone would wrongly pull in clip
    // 2.
    VideoTimelineTrack other(uid(91), QStringLiteral("Hook background"), VideoTrackKind::video);
    design.tracks << background << other;
    design.titleTracks << VideoTitleTrack(std::nullopt, QStringLiteral("hook-titles"), QStringLiteral("Hook \u00B7 Headline"));

    VideoClip onHookTrack = clip(1, 0, 2);
    onHookTrack.trackID = background.id;
    VideoClip onLookalike = clip(2, 0, 2);
    onLookalike.trackID = other.id;
    VideoTitle headline = title(3, 0, 2);
    headline.titleTrackID = QStringLiteral("hook-titles");
    design.clips << onHookTrack << onLookalike << clip(4, 2, 2);
    design.titles << headline << title(5, 0, 1);
    // The qualifier is required: the new variable already hides the function of the same name
    // inside its own initializer.
    VideoAudioClip sound = TimelineTestProject::sound(6, 0, 0, 2);
    // Audio on a hook track is still left out of the expected items.
    sound.trackID = background.id;
    design.audio << sound;
    return design;
}

} // namespace

TEST(CreatorHooks, TracksNamedAsHookLayersHoldTheHookWithoutARecord)
{
    const VideoDesign design = projectWithHookTracks();
    EXPECT_EQ(CreatorHooks::existingItems(design),
              (QSet{VideoTimelineSelection::video(uid(1)), VideoTimelineSelection::title(uid(3))}));
    EXPECT_TRUE(CreatorHooks::hasHook(design));
}

TEST(CreatorHooks, RecordNamesLayersAndSkipsDeletedOnes)
{
    VideoDesign design;
    design.clips << clip(1, 0, 2) << clip(2, 2, 2);
    design.titles << title(3, 0, 1);
    // Ids 77 and 78 match no layer, so only 1 and 3 may come back.
    design.hookSession = CreatorHookSession{CreatorHook::freeze, {uid(1), uid(77)}, {uid(3), uid(78)}};
    EXPECT_EQ(CreatorHooks::existingItems(design),
              (QSet{VideoTimelineSelection::video(uid(1)), VideoTimelineSelection::title(uid(3))}));

    // Once every recorded layer is gone the stale record no longer counts as a hook.
    design.clips.removeFirst();
    design.titles.clear();
    EXPECT_TRUE(CreatorHooks::existingItems(design).isEmpty());
    EXPECT_FALSE(CreatorHooks::hasHook(design));
    EXPECT_FALSE(CreatorHooks::hasHook(VideoDesign()));
}

TEST(CreatorHooks, ExistingMessage)
{
    EXPECT_EQ(CreatorHooks::existingMessage(),
              "This project already has a hook. Edit its layers, or delete all of its layers before adding another.");
}

TEST(CreatorHooks, RegisterReplacesTheRecordWithVideoAndTitleItemsOnly)
{
    VideoDesign design;
    design.hookSession = CreatorHookSession{CreatorHook::freeze, {uid(70)}, {uid(71)}};
    // The old ids 70 and 71 must vanish rather than merge, and audio 3 and graphic 4 are dropped.
    CreatorHooks::registerHook(CreatorHook::bigWords,
                               {VideoTimelineSelection::title(uid(2)), VideoTimelineSelection::video(uid(1)),
                                VideoTimelineSelection::audio(uid(3)), VideoTimelineSelection::graphic(uid(4)),
                                VideoTimelineSelection::title(uid(5))},
                               design);
    EXPECT_EQ(design.hookSession, (CreatorHookSession{CreatorHook::bigWords, {uid(1)}, {uid(5), uid(2)}}));
}

TEST(CreatorHooks, RecordsCompareBySetsWhateverTheInsertionOrder)
{
    const CreatorHookSession record{CreatorHook::freeze, {uid(1), uid(2)}, {uid(3)}};
    EXPECT_EQ(record, (CreatorHookSession{CreatorHook::freeze, {uid(2), uid(1)}, {uid(3)}}));
    // Each unequal record changes one field, first the kind, then the title id.
    EXPECT_NE(record, (CreatorHookSession{CreatorHook::replaceBackground, {uid(1), uid(2)}, {uid(3)}}));
    EXPECT_NE(record, (CreatorHookSession{CreatorHook::freeze, {uid(1), uid(2)}, {uid(4)}}));
}
