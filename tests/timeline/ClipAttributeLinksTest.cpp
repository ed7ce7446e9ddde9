/*
 * Pins how ClipAttributeLinks groups clips that share a file and spreads an edit of one clip to
 * the others. Each test builds a small design, changes it through setLinked() or by hand, and
 * compares the result, often as a whole design so that a stray change anywhere shows. cascade() is
 * given the design before and after an edit: the difference between the two tells what changed,
 * and the copies are written into the second. Membership takes both a group ID and a flag that is
 * not false, and video and audio clips keep separate groups.
 */
#include "TimelineTestProject.h"

#include "timeline/ClipAttributeLinks.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
namespace Links = ClipAttributeLinks;

namespace {

const QString takePath = QStringLiteral("/media/take.mov");

// Clips 1, 2 and 3 use one file; clip 4 another. Clip 1 has the sound 11 of the same file, clip 2 the sound 12.
VideoDesign sameFileProject()
{
    // The opacities come out as 0.9, 0.8 and 0.7, so any copying between these clips would be
    // visible. Clip 3 stays without a paired sound.
    VideoDesign design;
    for (int n : {1, 2, 3}) {
        VideoClip take = clip(n, (n - 1) * 5, 4);
        take.source.path = takePath;
        take.opacity = 1 - 0.1 * n;
        design.clips.append(take);
    }
    design.clips.append(clip(4, 20, 3));
    for (int n : {11, 12}) {
        VideoAudioClip take = sound(n, (n - 11) * 5, 0, 4);
        take.source.path = takePath;
        design.audio.append(take);
    }
    pair(design.clips[0], design.audio[0]);
    pair(design.clips[1], design.audio[1]);
    return design;
}

TEST(ClipAttributeLinks, LinkedNeedsAGroupAndAnAbsentOrTrueFlag)
{
    // Covers the combinations in turn: group with no flag, group with true, group with false, and
    // flag without a group. Only the first two count as linked; an ID that is not in the design
    // and a title do not.
    VideoDesign design = sameFileProject();
    design.clips[0].attributeGroupID = uid(900);
    design.clips[1].attributeGroupID = uid(900);
    design.clips[1].attributesLinked = true;
    design.clips[2].attributeGroupID = uid(900);
    design.clips[2].attributesLinked = false;
    design.clips[3].attributesLinked = true; // a flag without a group
    EXPECT_TRUE(Links::linked(Selection::video(uid(1)), design));
    EXPECT_TRUE(Links::linked(Selection::video(uid(2)), design));
    EXPECT_FALSE(Links::linked(Selection::video(uid(3)), design));
    EXPECT_FALSE(Links::linked(Selection::video(uid(4)), design));
    EXPECT_FALSE(Links::linked(Selection::video(uid(99)), design));
    design.titles = {title(5, 0, 1)};
    EXPECT_FALSE(Links::linked(Selection::title(uid(5)), design));
    design.audio[0].attributeGroupID = uid(901);
    EXPECT_TRUE(Links::linked(Selection::audio(uid(11)), design));
}

TEST(ClipAttributeLinks, LinkingPutsEveryClipOfTheFileIntoOneNewGroup)
{
    VideoDesign design = sameFileProject();
    const VideoDesign before = design;
    SequentialUuidSource uuids;
    Links::setLinked(true, Selection::video(uid(3)), design, uuids);

    // The ID expected from the first draw on the sequential source, which makes the new group
    // predictable.
    const QUuid group = QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    for (int index : {0, 1, 2}) {
        EXPECT_EQ(design.clips[index].attributeGroupID, group) << index;
        EXPECT_EQ(design.clips[index].attributesLinked, true) << index;
        EXPECT_EQ(design.clips[index].opacity, before.clips[index].opacity) << "linking copies nothing";
    }
    EXPECT_EQ(design.clips[3], before.clips[3]);
    // Clip 3 has no companion: audio clips stay out of it.
    EXPECT_EQ(design.audio, before.audio);
}

TEST(ClipAttributeLinks, LinkingJoinsTheFilesExistingGroup)
{
    // Clip 1, the selected one, has no group itself. The group 900 of clip 2 is taken although
    // that clip is unlinked, and it wins over 901, which stands later in the array.
    VideoDesign design = sameFileProject();
    design.clips[1].attributeGroupID = uid(900);
    design.clips[1].attributesLinked = false;
    design.clips[2].attributeGroupID = uid(901); // a later clip in another group is moved over
    SequentialUuidSource uuids;
    Links::setLinked(true, Selection::video(uid(1)), design, uuids);
    for (int index : {0, 1, 2}) {
        EXPECT_EQ(design.clips[index].attributeGroupID, uid(900)) << index;
        EXPECT_EQ(design.clips[index].attributesLinked, true) << index;
    }
    EXPECT_FALSE(design.clips[3].attributeGroupID.has_value());
}

TEST(ClipAttributeLinks, UnlinkingKeepsGroupsAndRelinkingRestoresThem)
{
    VideoDesign design = sameFileProject();
    SequentialUuidSource uuids;
    Links::setLinked(true, Selection::video(uid(1)), design, uuids);
    const std::optional<QUuid> videoGroup = design.clips[0].attributeGroupID;
    const std::optional<QUuid> audioGroup = design.audio[0].attributeGroupID;
    // Fatal, because both optionals are dereferenced next.
    ASSERT_TRUE(videoGroup && audioGroup);
    EXPECT_NE(*videoGroup, *audioGroup);
    // Only clip 1 was selected; its paired sound 11 was linked with it, and that brought in sound
    // 12, which uses the same file.
    EXPECT_EQ(design.audio[1].attributeGroupID, audioGroup); // the other sound of the file joined too

    // Unlinking turns off the flag of the clip and its paired sound but leaves both group IDs,
    // which is what lets the next call return them to the same groups. Clip 2 stays linked.
    Links::setLinked(false, Selection::video(uid(1)), design, uuids);
    EXPECT_EQ(design.clips[0].attributesLinked, false);
    EXPECT_EQ(design.audio[0].attributesLinked, false);
    EXPECT_EQ(design.clips[0].attributeGroupID, videoGroup);
    EXPECT_EQ(design.audio[0].attributeGroupID, audioGroup);
    EXPECT_TRUE(Links::linked(Selection::video(uid(2)), design));

    Links::setLinked(true, Selection::video(uid(1)), design, uuids);
    EXPECT_EQ(design.clips[0].attributesLinked, true);
    EXPECT_EQ(design.audio[0].attributesLinked, true);
    EXPECT_EQ(design.clips[0].attributeGroupID, videoGroup);
    EXPECT_EQ(design.audio[0].attributeGroupID, audioGroup);
}

TEST(ClipAttributeLinks, SetLinkedIgnoresItemsThatAreNoClips)
{
    // Titles, graphics and IDs that match no clip must leave the design exactly as it was.
    VideoDesign design = sameFileProject();
    design.titles = {title(5, 0, 1)};
    design.graphics = {graphic(6, 0, 1)};
    const VideoDesign before = design;
    for (const Selection& item : {Selection::title(uid(5)), Selection::graphic(uid(6)), Selection::video(uid(99)),
                                  Selection::audio(uid(98))})
        Links::setLinked(true, item, design);
    EXPECT_EQ(design, before);
}

// Clips 1-3 linked in group 900; clip 3 unlinked from it later; clip 4 linked alone in group 901.
VideoDesign linkedProject()
{
    // Equal opacities give the cascade tests a common start. Clips 1, 2 and 4 have no flag set and
    // so count as linked, and both sounds share group 902.
    VideoDesign design = sameFileProject();
    for (VideoClip& take : design.clips) {
        take.attributeGroupID = uid(900);
        take.opacity = 1;
    }
    design.clips[2].attributesLinked = false;
    design.clips[3].attributeGroupID = uid(901);
    for (VideoAudioClip& take : design.audio)
        take.attributeGroupID = uid(902);
    return design;
}

TEST(ClipAttributeLinks, CascadeCopiesOnlyTheChangedFields)
{
    VideoDesign before = linkedProject();
    // These settings differ between the clips before the edit. They are not part of the change, so
    // the cascade must neither copy clip 1's framing nor reset clip 2's scale and brightness.
    before.clips[0].frames.insert("9:16", VideoFraming(false, 0.5, 0.5, 2, 0, 0, 0));
    before.clips[1].scale = 1.5;
    before.clips[1].videoEffects.brightness = 0.2;
    VideoDesign after = before;
    after.clips[0].opacity = 0.5;
    after.clips[0].rotation = 0; // unchanged: stays as it is on the others
    Links::cascade(before, after);

    EXPECT_EQ(after.clips[1].opacity, 0.5);
    EXPECT_EQ(after.clips[1].scale, 1.5);
    EXPECT_EQ(after.clips[1].videoEffects.brightness, 0.2);
    EXPECT_TRUE(after.clips[1].frames.isEmpty());
    EXPECT_EQ(after.clips[2].opacity, 1) << "unlinked member";
    EXPECT_EQ(after.clips[3].opacity, 1) << "other group";

    // Comparing whole designs also catches a change to a field that is not named above.
    VideoDesign expected = before;
    expected.clips[0].opacity = 0.5;
    expected.clips[1].opacity = 0.5;
    EXPECT_EQ(after, expected);
}

TEST(ClipAttributeLinks, CascadeCopiesTheWholeEffectChain)
{
    // Effects travel as one value: changing the amount of one slot replaces all of clip 2's
    // effects, so its brightness of 0.7 becomes the 0 of clip 1.
    VideoDesign before = linkedProject();
    before.clips[0].videoEffects.effectSlots.append(VideoEffectSlot(VideoEffectKind::vignette));
    before.clips[1].videoEffects.brightness = 0.7;
    VideoDesign after = before;
    after.clips[0].videoEffects.effectSlots[0].amount += 0.25;
    Links::cascade(before, after);
    EXPECT_EQ(after.clips[1].videoEffects, after.clips[0].videoEffects);
    EXPECT_EQ(after.clips[1].videoEffects.brightness, 0);
}

TEST(ClipAttributeLinks, CascadeCarriesAudioFieldsBetweenAudioClipsOnly)
{
    // Gain and source channels reach the other sound in group 902, while its in point stays at 0
    // and the video clips are untouched.
    VideoDesign before = linkedProject();
    VideoDesign after = before;
    after.audio[0].gain = 0.25;
    after.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{{0, 1}};
    after.audio[0].inPoint = 1; // timing never travels
    Links::cascade(before, after);
    EXPECT_EQ(after.audio[1].gain, 0.25);
    EXPECT_EQ(after.audio[1].sourceChannels, after.audio[0].sourceChannels);
    EXPECT_EQ(after.audio[1].inPoint, 0);
    EXPECT_EQ(after.audio[1].fadeIn, before.audio[1].fadeIn);
    EXPECT_EQ(after.clips, before.clips);
}

TEST(ClipAttributeLinks, ClipsThatJoinLeaveOrAreNewPassNothingOn)
{
    // To pass a change on, a clip must have been a linked member of the group before the edit as
    // well as after it. Otherwise joining would overwrite the others with the newcomer's settings.
    VideoDesign before = sameFileProject();
    before.clips[1].attributeGroupID = uid(900);
    before.clips[2].attributeGroupID = uid(900);
    VideoDesign after = before;
    // Clip 1 joins the group in this very change, with a changed opacity.
    after.clips[0].attributeGroupID = uid(900);
    after.clips[0].opacity = 0.1;
    // A new linked clip of the group arrives with its own settings.
    VideoClip added = clip(7, 40, 2);
    added.source.path = takePath;
    added.attributeGroupID = uid(900);
    added.scale = 3;
    after.clips.append(added);
    // Taken after all the edits, so equality below means that the cascade itself wrote nothing.
    const VideoDesign edited = after;
    Links::cascade(before, after);
    EXPECT_EQ(after, edited);

    // A clip linked again in this change (false before) passes nothing on either.
    VideoDesign relinkBefore = linkedProject();
    VideoDesign relinkAfter = relinkBefore;
    // Clip 3 kept its group 900 throughout; only the flag goes from false to true.
    relinkAfter.clips[2].attributesLinked = true;
    relinkAfter.clips[2].opacity = 0.3;
    const VideoDesign relinked = relinkAfter;
    Links::cascade(relinkBefore, relinkAfter);
    EXPECT_EQ(relinkAfter, relinked);
}

TEST(ClipAttributeLinks, LaterSourcesWinOnTheSameField)
{
    VideoDesign before = linkedProject();
    // Clears the false flag, so clip 3 is a linked member that changes nothing and only receives.
    before.clips[2].attributesLinked = std::nullopt;
    VideoDesign after = before;
    after.clips[0].opacity = 0.2;
    after.clips[1].opacity = 0.8;
    after.clips[1].scale = 2;
    Links::cascade(before, after);
    // Each source passes on its values as they were on entry, in array order.
    EXPECT_EQ(after.clips[2].opacity, 0.8);
    EXPECT_EQ(after.clips[0].opacity, 0.8);
    // The two edited clips trade values: clip 1 first gives 0.2 to clips 2 and 3, then clip 2
    // gives the 0.8 it had on entry to clips 1 and 3. Using the live value would have spread 0.2
    // everywhere.
    EXPECT_EQ(after.clips[1].opacity, 0.2);
    // Only clip 2 changed its scale, so there is no competing value and all three end at 2.
    EXPECT_EQ(after.clips[0].scale, 2);
    EXPECT_EQ(after.clips[2].scale, 2);
}

} // namespace
