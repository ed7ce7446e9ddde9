/*
 * Covers the lookups that the timeline edits build on: the time range of an item, its companion,
 * whether the two are linked, and which items a selection grows to. None of these calls changes
 * the design, so the tests set up small projects and compare answers. Two clips are companions
 * when their ids name each other, and linked when both of their flags are set as well; members and
 * expandedSelection follow the link, not the mere pairing. The last test holds the project model's
 * own link check against the same rule.
 */
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineEditing.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
namespace Editing = VideoTimelineEditing;

namespace {

// The largest finite double and not infinity, because the range test requires a finite source
// duration for each kind of item.
constexpr double unbounded = std::numeric_limits<double>::max();

// Clip 1 with audio clip 2, mutually named; clip 3 alone.
VideoDesign pairedProject(bool clipFlag, bool soundFlag)
{
    VideoDesign design;
    VideoClip video = clip(1, 5, 10, 20);
    VideoAudioClip audio = sound(2, 5, 10, 20);
    pair(video, audio);
    // The flags are set after pair has run, so the two parameters have the last word on them.
    video.linkedAV = clipFlag;
    audio.linkedAV = soundFlag;
    design.clips = {video, clip(3, 20, 4)};
    design.audio = {audio};
    return design;
}

} // namespace

// Clips, sounds, titles and graphics are told apart by kind as well as id. Equality and hashing
// must both respect that, or the set below would merge the video and audio items that share id 1.
TEST(VideoTimelineSelection, CaseAndIdMakeTheItem)
{
    const QUuid id = uid(1);
    EXPECT_NE(Selection::video(id), Selection::audio(id));
    EXPECT_EQ(Selection::title(id), Selection::title(QUuid(id.toString())));
    const QSet<Selection> set{Selection::video(id), Selection::audio(id), Selection::video(id)};
    EXPECT_EQ(set.size(), 2);

    EXPECT_FALSE(Selection::video(id).isOverlay());
    EXPECT_FALSE(Selection::audio(id).isOverlay());
    EXPECT_TRUE(Selection::title(id).isOverlay());
    EXPECT_TRUE(Selection::graphic(id).isOverlay());
}

// Ten seconds of source at double speed last (20 - 10) / 2 = 5 s, so an item at 5 ends at 10.
TEST(VideoTimelineRange, DurationAndEndFollowTheSourceSpanAndSpeed)
{
    const VideoTimelineRange range{5, 10, 20, 60, 2};
    EXPECT_DOUBLE_EQ(range.duration(), 5);
    EXPECT_DOUBLE_EQ(range.end(), 10);
    // An out point before the in point gives a length of 0, not -6, and the end falls back to the
    // position. Leaving out the speed means 1.
    const VideoTimelineRange reversed{3, 8, 2, 60};
    EXPECT_EQ(reversed.speed, 1);
    EXPECT_EQ(reversed.duration(), 0);
    EXPECT_EQ(reversed.end(), 3);
    EXPECT_DOUBLE_EQ(Editing::minimumDuration, 1.0 / 30.0);
}

TEST(VideoTimelineEditingRange, EachKindOfItem)
{
    VideoDesign design;
    VideoClip running = clip(1, 5, 10, 20);
    running.speed = 2;
    VideoClip freeze = clip(2, 4, 7, 9);
    freeze.speed = 3;
    // The freeze duration replaces the source span: the range starts at the clip's position 4 and
    // runs 2 s at speed 1, ignoring speed 3 and the points 7 and 9.
    freeze.freezeDuration = 2;
    VideoAudioClip audio = sound(3, 2, 1, 4);
    // At half speed the 3 s of source between 1 and 4 last 6 s, so the sound placed at 2 ends at
    // 8.
    audio.speed = 0.5;
    design.clips = {running, freeze};
    design.audio = {audio};
    design.titles = {title(4, 3, 1)};
    // Titles and graphics have no source media, so their start and end double as in and out points
    // and their source duration is unbounded.
    design.graphics = {graphic(5, 1, 4)};

    const struct {
        Selection item;
        VideoTimelineRange range;
        double duration;
        double end;
    } cases[] = {
        {Selection::video(uid(1)), {5, 10, 20, 60, 2}, 5, 10},
        // A freeze frame: its in and out points play no part.
        {Selection::video(uid(2)), {4, 4, 6, unbounded, 1}, 2, 6},
        {Selection::audio(uid(3)), {2, 1, 4, 60, 0.5}, 6, 8},
        // A title that ends before it starts.
        {Selection::title(uid(4)), {3, 3, 1, unbounded, 1}, 0, 3},
        {Selection::graphic(uid(5)), {1, 1, 4, unbounded, 1}, 3, 4},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.item.id.toString().toStdString());
        const std::optional<VideoTimelineRange> range = Editing::range(expected.item, design);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(*range, expected.range);
        EXPECT_DOUBLE_EQ(range->duration(), expected.duration);
        EXPECT_DOUBLE_EQ(range->end(), expected.end);
        EXPECT_TRUE(std::isfinite(range->sourceDuration));
    }
    // The model's own lengths agree.
    EXPECT_DOUBLE_EQ(Editing::range(Selection::video(uid(1)), design)->duration(), running.duration());
    EXPECT_DOUBLE_EQ(Editing::range(Selection::video(uid(2)), design)->duration(), freeze.duration());
    EXPECT_DOUBLE_EQ(Editing::range(Selection::audio(uid(3)), design)->duration(), audio.duration());
}

TEST(VideoTimelineEditingRange, NothingForAnIdOfAnotherKindOrOfNoElement)
{
    VideoDesign design;
    design.clips = {clip(1, 0, 3)};
    design.audio = {sound(2, 0, 0, 3)};
    design.titles = {title(3, 0, 3)};
    // Ids 1, 2 and 3 do exist here, but under another kind. The kind picks the list that is
    // searched, so they must not be found; id 9 is in no list at all.
    for (const Selection& item : {Selection::video(uid(9)), Selection::video(uid(2)), Selection::audio(uid(1)),
                                  Selection::title(uid(1)), Selection::graphic(uid(3))})
        EXPECT_EQ(Editing::range(item, design), std::nullopt);
}

// Both directions are asked for each case, since a lookup that starts at the sound must apply the
// same two-way test as one that starts at the clip.
TEST(VideoTimelineEditingCompanion, NeedsIdsThatPointAtEachOther)
{
    const struct {
        const char* name;
        std::optional<QUuid> clipNames;  // the clip's companionAudioID
        std::optional<QUuid> soundNames; // the audio clip's companionVideoID
        bool companions;
    } cases[] = {
        {"mutual", uid(2), uid(1), true},
        {"sound names nothing", uid(2), std::nullopt, false},
        {"sound names another clip", uid(2), uid(4), false},
        {"clip names nothing", std::nullopt, uid(1), false},
        {"clip names a missing audio clip", uid(9), uid(1), false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        VideoDesign design = pairedProject(true, true);
        design.clips[0].companionAudioID = example.clipNames;
        design.audio[0].companionVideoID = example.soundNames;
        // Clip 3 names the audio clip too, one-sided; clip 4 names nothing.
        design.clips[1].companionAudioID = uid(2);
        // Clip 4 has to exist so that the case where the sound names another clip points at a real
        // clip, one that simply does not name the sound back.
        design.clips.append(clip(4, 30, 2));

        const auto fromVideo = Editing::companion(Selection::video(uid(1)), design);
        const auto fromAudio = Editing::companion(Selection::audio(uid(2)), design);
        if (example.companions) {
            EXPECT_EQ(fromVideo, Selection::audio(uid(2)));
            EXPECT_EQ(fromAudio, Selection::video(uid(1)));
        } else {
            EXPECT_EQ(fromVideo, std::nullopt);
            EXPECT_EQ(fromAudio, std::nullopt);
        }
        // Clip 3 names sound 2, but the sound does not name clip 3. Its claim must not win, even
        // in the cases where the sound has no valid companion.
        EXPECT_EQ(Editing::companion(Selection::video(uid(3)), design), std::nullopt);
        EXPECT_FALSE(Editing::isLinked(Selection::video(uid(3)), design));
    }
}

TEST(VideoTimelineEditingCompanion, TitlesGraphicsAndMissingItemsHaveNone)
{
    VideoDesign design = pairedProject(true, true);
    design.titles = {title(4, 0, 2)};
    design.graphics = {graphic(5, 0, 2)};
    for (const Selection& item : {Selection::title(uid(4)), Selection::graphic(uid(5)), Selection::video(uid(2)),
                                  Selection::audio(uid(1)), Selection::video(uid(9))}) {
        EXPECT_EQ(Editing::companion(item, design), std::nullopt);
        EXPECT_FALSE(Editing::isLinked(item, design));
        // An item without a partner is its own sole member, even when no element has its id, so
        // callers can loop over the members without a special case.
        EXPECT_EQ(Editing::members(item, design), QList<Selection>{item});
    }
}

TEST(VideoTimelineEditingLinks, BothFlagsDecideLinkMembersAndExpansion)
{
    const Selection video = Selection::video(uid(1));
    const Selection audio = Selection::audio(uid(2));
    const struct {
        bool clipFlag;
        bool soundFlag;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& flags : cases) {
        SCOPED_TRACE(testing::Message() << flags.clipFlag << flags.soundFlag);
        const VideoDesign design = pairedProject(flags.clipFlag, flags.soundFlag);
        // One cleared flag on either side breaks the link.
        const bool linked = flags.clipFlag && flags.soundFlag;
        // The pairing stands whatever the flags.
        EXPECT_EQ(Editing::companion(video, design), audio);
        EXPECT_EQ(Editing::isLinked(video, design), linked);
        EXPECT_EQ(Editing::isLinked(audio, design), linked);
        // The item asked about comes first and its partner second, so the order depends on which
        // half was given.
        const QList<Selection> fromVideo = linked ? QList<Selection>{video, audio} : QList<Selection>{video};
        const QList<Selection> fromAudio = linked ? QList<Selection>{audio, video} : QList<Selection>{audio};
        const QSet<Selection> expanded = linked ? QSet<Selection>{video, audio} : QSet<Selection>{video};
        EXPECT_EQ(Editing::members(video, design), fromVideo);
        EXPECT_EQ(Editing::members(audio, design), fromAudio);
        EXPECT_EQ(Editing::expandedSelection({video}, design), expanded);
    }
}

TEST(VideoTimelineEditingLinks, ExpandedSelectionAddsPartnersAndTitlePieces)
{
    VideoDesign design = pairedProject(true, true);
    VideoTitle first = title(4, 0, 2);
    VideoTitle second = title(5, 2, 4);
    // The two titles count as pieces of one title because they share this id; title 6 has none.
    first.pieceLinkID = second.pieceLinkID = uid(40);
    design.titles = {first, second, title(6, 4, 6)};
    const Selection video = Selection::video(uid(1));
    const Selection audio = Selection::audio(uid(2));

    EXPECT_EQ(Editing::expandedSelection({video, audio}, design), (QSet<Selection>{video, audio}));
    // The sound brings in its linked clip and piece 5 brings in piece 4, so a selection of two
    // grows to four.
    EXPECT_EQ(Editing::expandedSelection({audio, Selection::title(uid(5))}, design),
              (QSet<Selection>{video, audio, Selection::title(uid(4)), Selection::title(uid(5))}));
    // Unlinked items and items that name nothing stay as they are.
    const QSet<Selection> plain{Selection::video(uid(3)), Selection::title(uid(6)), Selection::graphic(uid(99))};
    EXPECT_EQ(Editing::expandedSelection(plain, design), plain);
    EXPECT_TRUE(Editing::expandedSelection({}, design).isEmpty());
}

// The project model decides which id captions of a clip are tied to with its own check of the
// link; it must agree with the engine's.
TEST(VideoTimelineEditingLinks, ModelCaptionSourceAgreesWithIsLinked)
{
    const Selection video = Selection::video(uid(1));
    const struct {
        const char* name;
        // The lambdas below capture nothing, which lets them convert to this plain function
        // pointer.
        void (*change)(VideoDesign&);
    } cases[] = {
        {"linked", [](VideoDesign&) {}},
        {"clip flag off", [](VideoDesign& d) { d.clips[0].linkedAV = false; }},
        {"sound flag off", [](VideoDesign& d) { d.audio[0].linkedAV = false; }},
        {"sound names nothing", [](VideoDesign& d) { d.audio[0].companionVideoID.reset(); }},
        {"sound names another clip", [](VideoDesign& d) { d.audio[0].companionVideoID = uid(3); }},
        {"sound names a clip that names it back", [](VideoDesign& d) {
             d.audio[0].companionVideoID = uid(3);
             d.clips[1].companionAudioID = uid(2);
             d.clips[1].linkedAV = true;
         }},
        {"clip names a missing audio clip", [](VideoDesign& d) { d.clips[0].companionAudioID = uid(9); }},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        VideoDesign design;
        VideoClip picture = clip(1, 5, 10, 20);
        VideoAudioClip audio = sound(2, 5, 10, 20);
        audio.source = picture.source; // the sound mirrors the clip exactly
        pair(picture, audio);
        design.clips = {picture, clip(3, 20, 4)};
        design.audio = {audio};
        example.change(design);

        const bool linked = Editing::isLinked(video, design);
        // Captions of a linked clip are tied to the sound, id 2, otherwise to the clip, id 1. The
        // expected id comes from isLinked, so this fails as soon as one of the two checks changes
        // without the other.
        EXPECT_EQ(design.captionSourceID(video), linked ? uid(2) : uid(1));
    }
}
