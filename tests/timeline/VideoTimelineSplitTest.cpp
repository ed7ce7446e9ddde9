/*
 * Checks that clips, audio, titles and graphics can be cut at a timeline time and merged back. The
 * tests build a small VideoDesign in memory, edit it in place through split, splitClip or heal,
 * and compare the result field by field or as a whole. A cut leaves the original id on the left
 * piece and returns the new right piece, and a merge returns the left piece's id, so a returned
 * selection can be fed to the next call. A refused edit returns nothing and must leave the design
 * equal to a copy taken beforehand. Linked picture and sound are cut and merged as one.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineSplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace TimelineTestProject;
using namespace TimelineEditChecks;
using Selection = VideoTimelineSelection;
namespace Editing = VideoTimelineEditing;

namespace {

// This is not one of the tracks a new design starts with, so a right audio piece that fell back to
// a default track would be noticed.
const QUuid secondAudio = uid(600);

// Ids from a counter far from the numbers the test projects use.
class TestUuids final : public UuidSource {
public:
    // The count is raised before use, so a fresh source gives uid(9001), then uid(9002). Each test
    // that needs known ids makes its own source, which lets it name the ids in advance and see how
    // many were drawn.
    QUuid make() override { return uid(9000 + ++m_count); }

private:
    int m_count = 0;
};

// Looks a clip up by id, so a test need not rely on list order. The reference points into the
// design's list and must not be used after an edit that adds or removes clips.
const VideoClip& clipOf(const VideoDesign& design, const QUuid& id)
{
    for (const VideoClip& clip : design.clips)
        if (clip.id == id)
            return clip;
    // A missing id is recorded as a failure, but the test goes on with an empty static clip,
    // because a reference has to name something.
    ADD_FAILURE() << "no clip " << text(id);
    static const VideoClip none;
    return none;
}

const VideoAudioClip& audioOf(const VideoDesign& design, const QUuid& id)
{
    for (const VideoAudioClip& sound : design.audio)
        if (sound.id == id)
            return sound;
    ADD_FAILURE() << "no audio clip " << text(id);
    static const VideoAudioClip none;
    return none;
}

// Unlike the two lookups above, this one gives a null pointer for a missing title and records no
// failure.
const VideoTitle* titleOf(const VideoDesign& design, const QUuid& id)
{
    for (const VideoTitle& title : design.titles)
        if (title.id == id)
            return &title;
    return nullptr;
}

// Clip 1 (4 s at 2, source 10...14) linked to audio clip 11 (at 1.5, source 0...5) on a second audio track.
VideoDesign linkedProject()
{
    // The picture covers 2 to 6 and the speech 1.5 to 6.5, so the two start at different times and
    // one cut falls at different depths in each. A cut at 4 is 2 s into the picture, source 12,
    // but 2.5 s into the speech, source 2.5.
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(secondAudio, QStringLiteral("Audio 2"), VideoTrackKind::audio));
    VideoClip picture = clip(1, 2, 10, 14);
    VideoAudioClip speech = sound(11, 1.5, 0, 5);
    speech.trackID = secondAudio;
    // Pairing changes both local objects, so it has to come before they are copied into the
    // design's lists.
    pair(picture, speech);
    design.clips = {picture};
    design.audio = {speech};
    return design;
}

} // namespace

// Cuts one clip per row and expects canSplit and split to agree. The limit counts as allowed on
// both sides: in a 2 s clip 1/30 passes, while 0.033 leaves too short a left piece and 1.967 too
// short a right one. Cuts on the edges, outside the clip or at a value that is not finite are
// refused.
TEST(VideoTimelineSplit, BothPiecesKeepAtLeastAThirtiethOfASecondInclusive)
{
    struct Case {
        double position, length, cut;
        bool allowed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, 2, 1.0 / 30, true},
        {0, 2, 2 - 1.0 / 30, true},
        {0, 1, 29.0 / 30, true}, // one frame from the end; the difference rounds below 1/30
        {1, 2, 3 - 1.0 / 30, true},
        {0, 2, 1, true},
        {0, 2, 0.033, false},
        {0, 2, 1.967, false},
        {0, 2, 0, false},
        {0, 2, 2, false},
        {0, 2, -1, false},
        {0, 2, 5, false},
        {0, 2, nan, false},
        {0, 2, inf, false},
        {0, 2, -inf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        VideoDesign design;
        design.clips = {clip(1, c.position, c.length)};
        const VideoDesign before = design;
        EXPECT_EQ(Editing::canSplit(Selection::video(uid(1)), c.cut, design), c.allowed);
        const std::optional<Selection> piece = Editing::split(Selection::video(uid(1)), c.cut, design);
        EXPECT_EQ(piece.has_value(), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(design, before);
            continue;
        }
        ASSERT_EQ(design.clips.size(), 2);
        // The lengths are compared with a tolerance because subtracting and adding fractions such
        // as 1/30 can round. The right piece's position must be the cut time itself, so that is
        // compared exactly.
        EXPECT_NEAR(design.clips[0].duration() + design.clips[1].duration(), c.length, 1e-12);
        EXPECT_EQ(design.clips[1].position, c.cut);
    }
}

// At speed 2 the 10 s of source fill 5 s of timeline, from 5 to 10. The cut at 7 is 2 s in, which
// is 2 * 2 = 4 s of source, so the pieces meet at source 10 + 4 = 14.
TEST(VideoTimelineSplit, AClipIsCutInSourceTimeThroughItsSpeed)
{
    VideoDesign design;
    VideoClip fast = clip(1, 5, 10, 20);
    fast.speed = 2;
    fast.opacity = 0.5;
    // The second clip shows where the new piece goes: between the two, not at the end of the list.
    design.clips = {fast, clip(2, 30, 3)};
    TestUuids uuids;

    const std::optional<Selection> piece = Editing::split(Selection::video(uid(1)), 7, design, uuids);
    // The group id is made first, then the piece's id.
    ASSERT_EQ(piece, Selection::video(uid(9002)));
    ASSERT_EQ(design.clips.size(), 3);
    const VideoClip& left = design.clips[0];
    const VideoClip& right = design.clips[1]; // right after the left piece
    EXPECT_EQ(right.id, uid(9002));
    EXPECT_EQ(design.clips[2].id, uid(2));

    EXPECT_EQ(left.position, 5);
    EXPECT_EQ(left.inPoint, 10);
    EXPECT_EQ(left.outPoint, 14);
    EXPECT_EQ(right.position, 7);
    EXPECT_EQ(right.inPoint, 14);
    EXPECT_EQ(right.outPoint, 20);
    EXPECT_EQ(left.speed, 2);
    EXPECT_EQ(right.speed, 2);
    EXPECT_EQ(right.opacity, 0.5);
    EXPECT_EQ(left.attributeGroupID, uid(9001));
    EXPECT_EQ(right.attributeGroupID, uid(9001));

    // An existing group is kept by both pieces.
    const std::optional<QUuid> again = Editing::splitClip(uid(9002), 8, design, uuids);
    // Only one id was drawn this time, for the piece itself. Had a new group been made, the piece
    // would have been uid(9004). The clips are looked up afresh below because the second cut may
    // have moved the list's elements.
    ASSERT_EQ(again, uid(9003));
    EXPECT_EQ(clipOf(design, uid(9003)).attributeGroupID, uid(9001));
    EXPECT_EQ(clipOf(design, uid(9002)).attributeGroupID, uid(9001));
}

// A freeze frame's length comes from freezeDuration, not from its source range. The 2 s still
// starting at 4 is cut at 5 into 1 s and 1 s, and both pieces keep source 3 to 3.5; dividing that
// range would change the picture shown.
TEST(VideoTimelineSplit, AFreezeFrameKeepsItsFrameInBothPieces)
{
    VideoDesign design;
    VideoClip still = clip(1, 4, 3, 3.5);
    still.freezeDuration = 2;
    design.clips = {still};

    const std::optional<Selection> piece = Editing::split(Selection::video(uid(1)), 5, design);
    ASSERT_TRUE(piece.has_value());
    const VideoClip& left = clipOf(design, uid(1));
    const VideoClip& right = clipOf(design, piece->id);
    EXPECT_EQ(left.freezeDuration, 1);
    EXPECT_EQ(right.freezeDuration, 1);
    EXPECT_EQ(left.position, 4);
    EXPECT_EQ(right.position, 5);
    for (const VideoClip* part : {&left, &right}) {
        EXPECT_EQ(part->inPoint, 3);
        EXPECT_EQ(part->outPoint, 3.5);
    }
}

TEST(VideoTimelineSplit, ALinkedPairIsCutOnlyWhenBothHalvesCanBe)
{
    // The audio starts later than the cut minus 1/30 s.
    VideoDesign design = linkedProject();
    // The cut at 3 would suit the picture, which starts at 2, but leaves the sound only 3 - 2.98 =
    // 0.02 s on the left, less than 1/30 s. One half that cannot be cut stops the whole edit, so
    // the pair never ends up half divided.
    design.audio[0].position = 2.98;
    const VideoDesign before = design;
    EXPECT_FALSE(Editing::canSplit(Selection::video(uid(1)), 3, design));
    EXPECT_FALSE(Editing::split(Selection::video(uid(1)), 3, design).has_value());
    EXPECT_EQ(design, before);

    // Unlinked, the clip is cut alone.
    design.clips[0].linkedAV = false;
    // Clearing the flag on the clip alone is enough for the cut to treat it as unlinked, and the
    // audio then stays in one piece.
    EXPECT_TRUE(Editing::split(Selection::video(uid(1)), 3, design).has_value());
    EXPECT_EQ(design.clips.size(), 2);
    EXPECT_EQ(design.audio.size(), 1);
    expectNoDanglingCompanions(design);
}

// Either half may be the one chosen: both are cut, and the returned selection is the right piece
// of the chosen kind. The left pieces must go on naming each other and the right pieces must do
// the same, with no reference crossing the cut.
TEST(VideoTimelineSplit, TheRightHalvesOfALinkedPairFormANewPair)
{
    for (const Selection& item : {Selection::video(uid(1)), Selection::audio(uid(11))}) {
        SCOPED_TRACE(item.kind == Selection::Kind::video ? "clip chosen" : "audio chosen");
        VideoDesign design = linkedProject();
        // Only the sound starts with a group, so one run covers both a group that is kept and one
        // that has to be made.
        design.audio[0].attributeGroupID = uid(77);
        TestUuids uuids;

        const std::optional<Selection> piece = Editing::split(item, 4, design, uuids);
        ASSERT_TRUE(piece.has_value());
        EXPECT_EQ(piece->kind, item.kind);
        ASSERT_EQ(design.clips.size(), 2);
        ASSERT_EQ(design.audio.size(), 2);
        const VideoClip& leftClip = design.clips[0];
        const VideoClip& rightClip = design.clips[1];
        const VideoAudioClip& leftSound = design.audio[0];
        const VideoAudioClip& rightSound = design.audio[1];

        EXPECT_EQ(leftClip.companionAudioID, uid(11));
        EXPECT_EQ(leftSound.companionVideoID, uid(1));
        EXPECT_TRUE(Editing::isLinked(Selection::video(uid(1)), design));
        EXPECT_EQ(rightClip.companionAudioID, rightSound.id);
        EXPECT_EQ(rightSound.companionVideoID, rightClip.id);
        EXPECT_TRUE(Editing::isLinked(Selection::video(rightClip.id), design));
        EXPECT_EQ(*piece, item.kind == Selection::Kind::video ? Selection::video(rightClip.id)
                                                               : Selection::audio(rightSound.id));

        // Each right piece shares its left piece's attribute group; a missing one is made.
        EXPECT_EQ(leftSound.attributeGroupID, uid(77));
        EXPECT_EQ(rightSound.attributeGroupID, uid(77));
        ASSERT_TRUE(leftClip.attributeGroupID.has_value());
        EXPECT_EQ(rightClip.attributeGroupID, leftClip.attributeGroupID);

        EXPECT_EQ(leftClip.outPoint, 12);
        EXPECT_EQ(rightClip.inPoint, 12);
        EXPECT_EQ(leftSound.outPoint, 2.5);
        EXPECT_EQ(rightSound.inPoint, 2.5);
        EXPECT_EQ(rightSound.position, 4);
        EXPECT_EQ(rightSound.trackID, secondAudio);
        expectNoDanglingCompanions(design);
    }
}

// A fade belongs to an outer end of the sound. The left piece keeps the fade-in of 1 and the right
// piece the fade-out of 2, while both fades at the new seam become 0 so that the sound does not
// dip there.
TEST(VideoTimelineSplit, FadesAreZeroedAtTheCutAndComeBackWhenHealed)
{
    VideoDesign design;
    VideoAudioClip song = sound(1, 0, 0, 10);
    song.fadeIn = 1;
    song.fadeOut = 2;
    design.audio = {song};

    const std::optional<Selection> piece = Editing::split(Selection::audio(uid(1)), 5, design);
    ASSERT_TRUE(piece.has_value());
    EXPECT_EQ(audioOf(design, uid(1)).fadeIn, 1);
    EXPECT_EQ(audioOf(design, uid(1)).fadeOut, 0);
    EXPECT_EQ(audioOf(design, piece->id).fadeIn, 0);
    EXPECT_EQ(audioOf(design, piece->id).fadeOut, 2);

    EXPECT_EQ(Editing::heal(*piece, design), Selection::audio(uid(1)));
    ASSERT_EQ(design.audio.size(), 1);
    // The cut gave the song an attribute group and the merge leaves it in place, so it is copied
    // over before the whole objects are compared.
    song.attributeGroupID = design.audio[0].attributeGroupID;
    EXPECT_EQ(design.audio[0], song);
}

// Only start and end change. The title from 2 to 6 becomes 2 to 3 and 3 to 6, and each piece
// carries the same link id and the full list of caption words.
TEST(VideoTimelineSplit, TitlesAndGraphicsKeepEverythingButTheirSpan)
{
    VideoDesign design;
    VideoTitle words = title(1, 2, 6);
    words.pieceLinkID = uid(50);
    words.captionWords = QList<CaptionWord>{{QStringLiteral("la"), 0, 0.5}, {QStringLiteral("la"), 0.5, 1}};
    VideoGraphic sticker = graphic(2, 0, 4);
    sticker.opacity = 0.4;
    design.titles = {words};
    design.graphics = {sticker};

    const std::optional<Selection> titlePiece = Editing::split(Selection::title(uid(1)), 3, design);
    const std::optional<Selection> graphicPiece = Editing::split(Selection::graphic(uid(2)), 1, design);
    ASSERT_TRUE(titlePiece && graphicPiece);
    ASSERT_EQ(design.titles.size(), 2);
    EXPECT_EQ(design.titles[0].end, 3);
    EXPECT_EQ(design.titles[1].id, titlePiece->id);
    EXPECT_EQ(design.titles[1].start, 3);
    EXPECT_EQ(design.titles[1].end, 6);
    for (const VideoTitle& part : design.titles) {
        EXPECT_EQ(part.pieceLinkID, uid(50));
        EXPECT_EQ(part.captionWords, words.captionWords);
    }
    EXPECT_EQ(design.graphics[0].end, 1);
    EXPECT_EQ(design.graphics[1].start, 1);
    EXPECT_EQ(design.graphics[1].opacity, 0.4);

    // The title is healed from its right piece and the graphic from its left one. Both then equal
    // the originals with nothing copied over first, so cutting these kinds leaves no lasting mark
    // on them.
    EXPECT_EQ(Editing::heal(*titlePiece, design), Selection::title(uid(1)));
    EXPECT_EQ(Editing::heal(Selection::graphic(uid(2)), design), Selection::graphic(uid(2)));
    EXPECT_EQ(design.titles, QList<VideoTitle>{words});
    EXPECT_EQ(design.graphics, QList<VideoGraphic>{sticker});
}

TEST(VideoTimelineSplit, CaptionsAreDividedBetweenThePieces)
{
    // Captions tied to the linked audio clip (clip 1's speech) and one to an unrelated clip.
    VideoDesign design = linkedProject();
    design.clips.append(clip(2, 20, 4));
    VideoTitle across = caption(uid(30), uid(11), 3, 5);
    across.text = QStringLiteral("one two");
    design.titles = {caption(uid(31), uid(11), 2, 3), across, caption(uid(32), uid(11), 4.5, 5.5),
                     caption(uid(33), uid(2), 20, 21)};
    TestUuids uuids;

    const std::optional<Selection> piece = Editing::split(Selection::video(uid(1)), 4, design, uuids);
    ASSERT_TRUE(piece.has_value());
    // The captions name the sound, while the returned piece is the picture, so the new sound's id
    // has to be read from the design.
    const QUuid rightSound = design.audio[1].id;

    EXPECT_EQ(titleOf(design, uid(31))->captionSourceID, uid(11));
    EXPECT_EQ(titleOf(design, uid(32))->captionSourceID, rightSound);
    EXPECT_EQ(titleOf(design, uid(33))->captionSourceID, uid(2));
    const VideoTitle* first = titleOf(design, uid(30));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, QStringLiteral("one"));
    EXPECT_EQ(first->end, 4);
    EXPECT_EQ(first->captionSourceID, uid(11));
    // The test does not fix which id the added caption gets, so it is found by its text.
    const auto second = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                     [](const VideoTitle& t) { return t.text == QStringLiteral("two"); });
    ASSERT_NE(second, design.titles.cend());
    EXPECT_EQ(second->start, 4);
    EXPECT_EQ(second->end, 5);
    EXPECT_EQ(second->captionSourceID, rightSound);
    EXPECT_EQ(titleOf(design, uid(32))->start, 4.5);
    EXPECT_EQ(titleOf(design, uid(32))->end, 5.5);
    EXPECT_EQ(design.titles.size(), 5);
    expectNoDanglingCompanions(design);

    // Healed, the captions of the right piece are tied to the merged element.
    const VideoDesign split = design;
    EXPECT_EQ(Editing::heal(*piece, design), Selection::video(uid(1)));
    expectCaptionsFollow(split, design);
    for (const VideoTitle& t : design.titles)
        EXPECT_EQ(t.captionSourceID, t.id == uid(33) ? uid(2) : uid(11)) << text(t.id);
}

// Cuts and heals each kind of element, once starting from the right piece and once from the left.
// Either way the result must carry the original id and the design must equal the original, apart
// from attribute groups.
TEST(VideoTimelineHeal, SplittingThenHealingGivesTheElementBack)
{
    struct Case {
        const char* name;
        Selection item;
        double cut;
    };
    VideoDesign design = linkedProject();
    design.clips[0].attributeGroupID = uid(40);
    VideoClip still = clip(2, 10, 1, 1.5);
    still.freezeDuration = 3;
    design.clips.append(still);
    design.audio.append(sound(12, 20, 5, 15));
    design.titles = {title(3, 0, 4)};
    design.graphics = {graphic(4, 1, 5)};
    const Case cases[] = {
        {"linked clip", Selection::video(uid(1)), 3},
        {"linked audio", Selection::audio(uid(11)), 5},
        {"freeze frame", Selection::video(uid(2)), 11},
        {"audio clip", Selection::audio(uid(12)), 27},
        {"title", Selection::title(uid(3)), 1},
        {"graphic", Selection::graphic(uid(4)), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool healRight : {true, false}) {
            // Each round works on its own copy, so one cut cannot affect the next and the shared
            // design stays usable as the expected value.
            VideoDesign edited = design;
            const std::optional<Selection> piece = Editing::split(c.item, c.cut, edited);
            ASSERT_TRUE(piece.has_value());
            const VideoDesign afterSplit = edited;
            // The attribute groups made by the split stay; nothing else differs from the original.
            VideoDesign expected = design;
            // The lookup by id works because the left piece keeps the original id. Elements that
            // were not cut simply get their own group back.
            for (VideoClip& clip : expected.clips)
                clip.attributeGroupID = clipOf(afterSplit, clip.id).attributeGroupID;
            for (VideoAudioClip& sound : expected.audio)
                sound.attributeGroupID = audioOf(afterSplit, sound.id).attributeGroupID;

            EXPECT_TRUE(Editing::canHeal(healRight ? *piece : c.item, edited));
            EXPECT_EQ(Editing::heal(healRight ? *piece : c.item, edited), c.item);
            EXPECT_EQ(edited, expected);
            expectNoDanglingCompanions(edited);
        }
    }
    EXPECT_EQ(design.clips[0].attributeGroupID, uid(40));
}

// Each row changes one thing after a cut at 4 and states whether the pieces may still merge.
// Timing may be off by less than 1e-6 s: 5e-7 passes and 2e-6 does not. A linked pair merges only
// if both of its halves can, so a changed gain on the right sound also keeps the pictures apart.
TEST(VideoTimelineHeal, PiecesThatDifferInMoreThanTheirTimingStayApart)
{
    struct Case {
        const char* name;
        std::function<void(VideoDesign&)> change;
        bool heals;
    };
    const Case cases[] = {
        {"unchanged", [](VideoDesign&) {}, true},
        {"right pair moved by less than 1e-6 s",
         [](VideoDesign& d) {
             d.clips[1].position += 5e-7;
             d.audio[1].position += 5e-7;
         },
         true},
        {"right clip moved by 2e-6 s", [](VideoDesign& d) { d.clips[1].position += 2e-6; },
         false},
        {"right clip's source moved on", [](VideoDesign& d) { d.clips[1].inPoint += 2e-6; },
         false},
        {"right clip's opacity", [](VideoDesign& d) { d.clips[1].opacity = 0.9; }, false},
        {"right clip's speed", [](VideoDesign& d) { d.clips[1].speed = 1.5; }, false},
        {"only the video pair would merge: right audio's gain",
         [](VideoDesign& d) { d.audio[1].gain = 0.5; }, false},
        {"fade at the audio seam", [](VideoDesign& d) { d.audio[0].fadeOut = 0.1; }, false},
        {"right pair unlinked",
         [](VideoDesign& d) {
             // The left pair is still linked here, so the pieces disagree about being linked and
             // must not merge.
             d.clips[1].linkedAV = false;
             d.audio[1].linkedAV = false;
         },
         false},
        {"nothing linked: the clips heal alone",
         [](VideoDesign& d) {
             // Only the flags are cleared, so the right sound still names the right clip. That
             // clip disappears in the merge, and the check for dangling companions at the end of
             // the loop covers the leftover reference.
             d.clips[0].linkedAV = false;
             d.audio[0].linkedAV = false;
             d.clips[1].linkedAV = false;
             d.audio[1].linkedAV = false;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDesign design = linkedProject();
        const std::optional<Selection> piece = Editing::split(Selection::video(uid(1)), 4, design);
        ASSERT_TRUE(piece.has_value());
        c.change(design);
        const VideoDesign before = design;

        EXPECT_EQ(Editing::canHeal(*piece, design), c.heals);
        const std::optional<Selection> merged = Editing::heal(*piece, design);
        EXPECT_EQ(merged.has_value(), c.heals);
        if (!c.heals) {
            EXPECT_EQ(design, before);
            continue;
        }
        EXPECT_EQ(*merged, Selection::video(uid(1)));
        EXPECT_EQ(design.clips.size(), 1);
        EXPECT_EQ(design.clips[0].outPoint, 14);
        expectNoDanglingCompanions(design);
    }
}

TEST(VideoTimelineHeal, TheItemIsTriedAsTheRightPieceFirst)
{
    VideoDesign design;
    // The clips are listed out of time order, so neighbours have to be found by their times. Clip
    // 2 covers 2 to 4 and could merge either way; it joins clip 1 on its left. Clip 1 then covers
    // 0 to 4 with nothing before it, so the second call joins clip 3 on its right.
    design.clips = {clip(3, 4, 4, 6), clip(1, 0, 0, 2), clip(2, 2, 2, 4)};
    // All three get the same source path, because pieces of different media would not merge.
    for (VideoClip& clip : design.clips)
        clip.source.path = QStringLiteral("/media/take.mov");

    EXPECT_EQ(Editing::heal(Selection::video(uid(2)), design), Selection::video(uid(1)));
    ASSERT_EQ(design.clips.size(), 2);
    EXPECT_EQ(clipOf(design, uid(1)).outPoint, 4);
    EXPECT_EQ(clipOf(design, uid(3)).inPoint, 4);

    // Then the item as the left piece.
    EXPECT_EQ(Editing::heal(Selection::video(uid(1)), design), Selection::video(uid(1)));
    ASSERT_EQ(design.clips.size(), 1);
    EXPECT_EQ(design.clips[0].inPoint, 0);
    EXPECT_EQ(design.clips[0].outPoint, 6);
    EXPECT_EQ(design.clips[0].position, 0);
}

TEST(VideoTimelineHeal, SeparatelyMadeTitlesAndFreezeFramesHealWhenTheyMatch)
{
    VideoDesign design;
    // No cut made these titles and they share no group. Touching at 2 and matching otherwise is
    // enough, and the result covers 0 to 5.
    design.titles = {title(1, 0, 2), title(2, 2, 5)};
    EXPECT_EQ(Editing::heal(Selection::title(uid(2)), design), Selection::title(uid(1)));
    ASSERT_EQ(design.titles.size(), 1);
    EXPECT_EQ(design.titles[0].end, 5);

    // Freeze frames must hold exactly the same frame.
    VideoClip a = clip(5, 0, 3, 3.5), b = clip(6, 2, 3, 3.5);
    a.source.path = b.source.path;
    a.freezeDuration = 2;
    b.freezeDuration = 1.5;
    design.clips = {a, b};
    VideoDesign other = design;
    // A shift of 1e-9 is far below the tolerance allowed for running clips, yet it is refused,
    // since the held frame is compared exactly.
    other.clips[1].inPoint = 3 + 1e-9;
    const VideoDesign unchanged = other;
    EXPECT_FALSE(Editing::heal(Selection::video(uid(6)), other).has_value());
    EXPECT_EQ(other, unchanged);

    EXPECT_EQ(Editing::heal(Selection::video(uid(6)), design), Selection::video(uid(5)));
    ASSERT_EQ(design.clips.size(), 1);
    // The lengths add up, 2 + 1.5 = 3.5, while the source range stays that of the single frame.
    EXPECT_EQ(design.clips[0].freezeDuration, 3.5);
    EXPECT_EQ(design.clips[0].inPoint, 3);

    // A freeze frame and a running clip never heal.
    VideoClip running = clip(7, 3.5, 3.5, 5);
    running.source.path = a.source.path;
    design.clips.append(running);
    EXPECT_FALSE(Editing::canHeal(Selection::video(uid(7)), design));
}

TEST(VideoTimelineHeal, APairingIntoTheRemovedPieceIsCut)
{
    // Two unlinked pieces; the right one still names an audio clip that names it back.
    VideoDesign design;
    VideoClip left = clip(1, 0, 0, 2), right = clip(2, 2, 2, 4);
    right.source.path = left.source.path;
    VideoAudioClip speech = sound(11, 2, 2, 4);
    // The pair is made unlinked, so it does not bar the merge the way a linked right half would.
    pair(right, speech, false);
    design.clips = {left, right};
    design.audio = {speech};

    EXPECT_EQ(Editing::heal(Selection::video(uid(1)), design), Selection::video(uid(1)));
    EXPECT_EQ(design.clips.size(), 1);
    // The merged clip keeps the left piece's companion, here none, and does not take over the
    // right one's. The sound itself stays, but must stop naming a clip that no longer exists.
    EXPECT_EQ(design.clips[0].companionAudioID, std::nullopt);
    EXPECT_EQ(design.audio[0].companionVideoID, std::nullopt);
    EXPECT_FALSE(design.audio[0].linkedAV);
    expectNoDanglingCompanions(design);
}

TEST(VideoTimelineHeal, NothingToHealLeavesTheProjectAlone)
{
    VideoDesign design;
    design.clips = {clip(1, 0, 2), clip(2, 5, 2)};
    const VideoDesign before = design;
    // Three ways to find no partner: clip 1 ends at 2 while the next starts at 5, id 9 does not
    // exist, and id 1 exists as a clip but not as a title, so the kind counts as well as the id.
    for (const Selection& item : {Selection::video(uid(1)), Selection::video(uid(9)), Selection::title(uid(1))}) {
        EXPECT_FALSE(Editing::canHeal(item, design));
        EXPECT_FALSE(Editing::heal(item, design).has_value());
        EXPECT_EQ(design, before);
    }
}
