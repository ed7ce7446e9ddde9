/*
 * Checks which groups of settings a copied timeline item offers and what happens when they are
 * pasted onto other items. Most cases take a snapshot from one selection in a project, paste
 * chosen groups into a second project value, and keep the first as the reference to compare with.
 * The count that paste returns is read together with the resulting project, because a skipped
 * target has to add nothing to the count and also leave the data equal.
 */
#include "TimelineTestProject.h"

#include "timeline/ClipAttributeSnapshot.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
using A = ClipAttribute;

namespace {

TEST(ClipAttribute, RawValuesAreTheLabelsInOrder)
{
    // Written out by hand so that a reordered, added or removed case fails here; the label list
    // below depends on the same order.
    const QList<A> expected{A::visualEffects, A::raw, A::transform, A::audioEffects, A::channels, A::levels};
    EXPECT_EQ(allCases<A>(), expected);
    QStringList labels;
    for (A attribute : allCases<A>())
        labels << rawValue(attribute);
    EXPECT_EQ(labels, (QStringList{"Color & video effects", "RED RAW", "Framing & opacity", "Audio effects",
                                   "Source audio channels", "Audio level & fades"}));
    // Lookup by text is exact: "red raw" differs from the label only in case and gives no value,
    // and "Opacity" is only part of a label.
    EXPECT_EQ(fromRaw<A>("RED RAW"), A::raw);
    EXPECT_FALSE(fromRaw<A>("red raw").has_value());
    EXPECT_FALSE(fromRaw<A>("Opacity").has_value());
}

// A RED clip (1) with its sound (2), a movie clip (3) without sound, a title (4) and a graphic (5).
VideoDesign attributeProject()
{
    VideoDesign design;
    VideoClip red = clip(1, 0, 4);
    red.source.path = "/media/A001.R3D";
    VideoAudioClip redSound = sound(2, 0, 0, 4);
    redSound.source.path = red.source.path;
    // The two must be paired before the lists below are filled, since the lists take copies and
    // later changes to these locals would not reach the project.
    pair(red, redSound);
    design.clips = {red, clip(3, 4, 2)};
    design.audio = {redSound};
    design.titles = {title(4, 0, 2)};
    design.graphics = {graphic(5, 0, 2)};
    return design;
}

TEST(ClipAttributeSnapshot, AvailableGroupsFollowTheCopiedItem)
{
    const VideoDesign design = attributeProject();
    const QList<A> all = allCases<A>();
    // The clip itself gives visual effects and transform, its .R3D path adds raw, and its
    // companion sound adds the three audio groups, which makes all six.
    EXPECT_EQ(ClipAttributeSnapshot(Selection::video(uid(1)), design).available(), QSet<A>(all.cbegin(), all.cend()));
    EXPECT_EQ(ClipAttributeSnapshot(Selection::video(uid(3)), design).available(), (QSet<A>{A::visualEffects, A::transform}));
    // The sound has the same .R3D path as its clip, yet raw is not offered: a selected sound gives
    // audio groups only.
    EXPECT_EQ(ClipAttributeSnapshot(Selection::audio(uid(2)), design).available(),
              (QSet<A>{A::audioEffects, A::channels, A::levels}));
    // Titles and graphics exist in the project but offer no group, and an id that is not in the
    // project (99) gives the same empty set instead of an error.
    EXPECT_TRUE(ClipAttributeSnapshot(Selection::title(uid(4)), design).available().isEmpty());
    EXPECT_TRUE(ClipAttributeSnapshot(Selection::graphic(uid(5)), design).available().isEmpty());
    EXPECT_TRUE(ClipAttributeSnapshot(Selection::video(uid(99)), design).available().isEmpty());

    // Lower-case extension counts as RED as well.
    VideoDesign lower = design;
    // Index 1 is the movie clip, which offered no raw group above, so the new path alone makes the
    // difference.
    lower.clips[1].source.path = "/media/b002.r3d";
    EXPECT_TRUE(ClipAttributeSnapshot(Selection::video(uid(3)), lower).available().contains(A::raw));
}

TEST(ClipAttributeSnapshot, TakesTheCompanionByTheClipsIdOnly)
{
    VideoDesign design = attributeProject();
    // The sound no longer names the clip back and the pair is unlinked: still the companion.
    design.audio[0].companionVideoID = std::nullopt;
    design.audio[0].linkedAV = false;
    design.clips[0].linkedAV = false;
    const ClipAttributeSnapshot snapshot(Selection::video(uid(1)), design);
    ASSERT_TRUE(snapshot.audio.has_value());
    EXPECT_EQ(snapshot.audio->id, uid(2));

    // No sound has id 77, so the snapshot keeps the picture without a sound, and of the six groups
    // only the three that need no sound remain.
    design.clips[0].companionAudioID = uid(77);
    const ClipAttributeSnapshot missing(Selection::video(uid(1)), design);
    EXPECT_TRUE(missing.video.has_value());
    EXPECT_FALSE(missing.audio.has_value());
    EXPECT_EQ(missing.available(), (QSet<A>{A::visualEffects, A::transform, A::raw}));
}

TEST(ClipAttributeSnapshot, IsACopyThatLaterEditsDoNotChange)
{
    VideoDesign design = attributeProject();
    const ClipAttributeSnapshot snapshot(Selection::video(uid(3)), design);
    // The project's clip goes to 0.25 while the snapshot still reads 1, so a later paste uses the
    // values from the moment of copying.
    design.clips[1].opacity = 0.25;
    EXPECT_EQ(snapshot.video->opacity, 1);
}

TEST(ClipAttributeSnapshot, RawPastesOnlyOntoRedClips)
{
    VideoDesign design = attributeProject();
    VideoClip secondRed = clip(6, 10, 2);
    secondRed.source.path = "/media/C003.r3d";
    // The new clip lands at index 2, behind the RED source (0) and the movie clip (1); the checks
    // below rely on these places.
    design.clips.append(secondRed);
    design.clips[0].raw.iso = 1600;
    design.clips[0].raw.kelvin = 3200;
    const ClipAttributeSnapshot snapshot(Selection::video(uid(1)), design);

    VideoDesign edited = design;
    // Both targets are video clips, but only clip 6 has a RED path, so the count is 1 and not 2.
    const int count = snapshot.paste({A::raw}, {Selection::video(uid(3)), Selection::video(uid(6))}, edited);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(edited.clips[2].raw, design.clips[0].raw);
    EXPECT_EQ(edited.clips[1], design.clips[1]); // the movie clip is untouched
}

TEST(ClipAttributeSnapshot, ChannelsPasteOnlyWithinOneMediaPath)
{
    VideoDesign design = attributeProject();
    design.audio[0].sourceChannels = QList<EmbeddedAudioChannel>{{0, 1}};
    VideoAudioClip otherFile = sound(7, 10, 0, 3);
    otherFile.sourceChannels = QList<EmbeddedAudioChannel>{{1, 0}};
    VideoAudioClip sameFile = sound(8, 20, 0, 3);
    sameFile.source.path = design.audio[0].source.path;
    sameFile.sourceChannels = QList<EmbeddedAudioChannel>{{2, 2}};
    // From here the sounds are 0 the source, 1 the one with another path and 2 the one that shares
    // the source's path.
    design.audio << otherFile << sameFile;

    const ClipAttributeSnapshot snapshot(Selection::audio(uid(2)), design);
    VideoDesign edited = design;
    EXPECT_EQ(snapshot.paste({A::channels}, {Selection::audio(uid(7))}, edited), 0);
    // Comparing the whole project shows that the refused paste also left the target's own channel
    // choice in place.
    EXPECT_EQ(edited, design);
    EXPECT_EQ(snapshot.paste({A::channels}, {Selection::audio(uid(8))}, edited), 1);
    EXPECT_EQ(edited.audio[2].sourceChannels, design.audio[0].sourceChannels);

    // An absent channel choice travels as well.
    VideoDesign cleared = design;
    cleared.audio[0].sourceChannels = std::nullopt;
    const ClipAttributeSnapshot none(Selection::audio(uid(2)), cleared);
    // The target still holds its {2, 2} choice here, so the paste has to overwrite a value with no
    // value; leaving it alone would not count as a copy. The project being edited is also the one
    // the snapshot came from, which works because the snapshot keeps its own values.
    EXPECT_EQ(none.paste({A::channels}, {Selection::audio(uid(8))}, cleared), 1);
    EXPECT_FALSE(cleared.audio[2].sourceChannels.has_value());
}

TEST(ClipAttributeSnapshot, PastesVideoAndAudioGroupsThroughCompanionsOnce)
{
    VideoDesign design;
    VideoClip source = clip(1, 0, 4);
    VideoAudioClip sourceSound = sound(2, 0, 0, 4);
    pair(source, sourceSound);
    source.videoEffects.brightness = 0.4;
    source.opacity = 0.3;
    sourceSound.gain = 0.5;
    sourceSound.fadeIn = 1;
    sourceSound.fadeOut = 2;
    // Set so that the source differs from the targets in a group that is not pasted; the loop
    // below then checks that it stays behind.
    sourceSound.audioEffects.highPassHz = 200;
    VideoClip first = clip(3, 10, 4);
    VideoAudioClip firstSound = sound(4, 10, 0, 4);
    pair(first, firstSound);
    VideoClip second = clip(5, 20, 4);
    VideoAudioClip secondSound = sound(6, 20, 0, 4);
    // This pair is made with a different last argument than the first one, and its sound is still
    // expected to receive the levels.
    pair(second, secondSound, false);
    design.clips = {source, first, second};
    design.audio = {sourceSound, firstSound, secondSound};
    const ClipAttributeSnapshot snapshot(Selection::video(uid(1)), design);

    VideoDesign edited = design;
    // The companion 4 is selected as well: it still receives each group once.
    const int count = snapshot.paste({A::visualEffects, A::levels},
                                     {Selection::video(uid(3)), Selection::video(uid(5)), Selection::audio(uid(4))}, edited);
    // Two clips receive visual effects and two sounds receive levels, 2 + 2 = 4. Counting the
    // directly selected sound 4 a second time would give 5.
    EXPECT_EQ(count, 4);
    // A clip and its sound share the same index in their lists, so one index covers both; index 0
    // is the source and is left out.
    for (int index : {1, 2}) {
        EXPECT_EQ(edited.clips[index].videoEffects, source.videoEffects);
        EXPECT_EQ(edited.clips[index].opacity, 1); // transform was not chosen
        EXPECT_EQ(edited.audio[index].gain, 0.5);
        EXPECT_EQ(edited.audio[index].fadeIn, 1);
        EXPECT_EQ(edited.audio[index].fadeOut, 2);
        EXPECT_EQ(edited.audio[index].audioEffects, design.audio[index].audioEffects);
    }

    // Only the settings change: timing, sources, ids and links stay.
    VideoDesign expected = design;
    for (int index : {1, 2}) {
        expected.clips[index].videoEffects = source.videoEffects;
        expected.audio[index].gain = 0.5;
        expected.audio[index].fadeIn = 1;
        expected.audio[index].fadeOut = 2;
    }
    // The comparison covers whole projects, so a changed field that no line above names is caught
    // too.
    EXPECT_EQ(edited, expected);
}

TEST(ClipAttributeSnapshot, TransformCopiesFramingsAndPlacement)
{
    VideoDesign design = attributeProject();
    // A reference into the project, so the values set through it are already in place when the
    // snapshot is taken below.
    VideoClip& source = design.clips[1];
    source.frames.insert("9:16", VideoFraming(false, 0.2, 0.3, 1.5, 0.1, 0, 10));
    source.opacity = 0.5;
    source.scale = 2;
    source.offsetX = 0.1;
    source.offsetY = -0.2;
    source.rotation = 45;
    const ClipAttributeSnapshot snapshot(Selection::video(uid(3)), design);

    VideoDesign edited = design;
    // The count goes by group and target, not by field: one group on one clip gives 1, although
    // six fields are copied.
    EXPECT_EQ(snapshot.paste({A::transform}, {Selection::video(uid(1))}, edited), 1);
    const VideoClip& target = edited.clips[0];
    EXPECT_EQ(target.frames, source.frames);
    EXPECT_EQ(target.opacity, 0.5);
    EXPECT_EQ(target.scale, 2);
    EXPECT_EQ(target.offsetX, 0.1);
    EXPECT_EQ(target.offsetY, -0.2);
    EXPECT_EQ(target.rotation, 45);
    // Place in time and source file are not part of the group; copying them would turn the target
    // into a second copy of the source clip.
    EXPECT_EQ(target.position, design.clips[0].position);
    EXPECT_EQ(target.source, design.clips[0].source);
}

TEST(ClipAttributeSnapshot, TargetsThatAreNoClipsCountNothing)
{
    const VideoDesign design = attributeProject();
    // Taken from the RED clip with its sound, so every group is on offer and the zero below can
    // only come from the targets.
    const ClipAttributeSnapshot snapshot(Selection::video(uid(1)), design);
    const QList<A> cases = allCases<A>();
    const QSet<A> all(cases.cbegin(), cases.cend());
    VideoDesign edited = design;
    EXPECT_EQ(snapshot.paste(all, {Selection::title(uid(4)), Selection::graphic(uid(5)), Selection::video(uid(99)),
                                   Selection::audio(uid(98))},
                             edited),
              0);
    EXPECT_EQ(edited, design);

    // A snapshot of a title pastes nothing anywhere.
    const ClipAttributeSnapshot empty(Selection::title(uid(4)), design);
    // Now the targets are a real clip and a real sound, and the zero comes from the snapshot,
    // which holds neither.
    EXPECT_EQ(empty.paste(all, {Selection::video(uid(1)), Selection::audio(uid(2))}, edited), 0);
    EXPECT_EQ(edited, design);
}

} // namespace
