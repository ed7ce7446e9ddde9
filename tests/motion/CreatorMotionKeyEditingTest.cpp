/*
 * Exercises the editing of movement keys on titles and clips by building small designs, calling
 * the Editing functions on them and reading the result back from the design. Titles are read
 * through their resolved state for a destination, clips through the framing stored for a profile,
 * because the two keep movement in different places. Times passed in are timeline seconds, while
 * title keys hold fractions of the item and clip keys hold source seconds. Refusals go through one
 * helper, which checks the sentence and also that the design did not change.
 */
#include "MotionDesigns.h"

#include "motion/CreatorMotionKeyEditing.h"

#include "support/FailureMessage.h"

#include <algorithm>
#include <functional>
#include <limits>

using namespace motiontest;
namespace Editing = CreatorMotionKeyEditing;

namespace {

using Range = CreatorMotionLimits::Range;

// NaN compares false with each bound, so a range check has to be written to reject it explicitly;
// the tests pass it as a time for that reason.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// The refusal sentences are compared whole, so rewording one in the editing code means changing it
// here too.
const QString outsideItem = QStringLiteral("Place the playhead inside this item before editing a movement key.");
const QString checkValues = QStringLiteral("Check the movement values and selected format.");
const QString tooManyKeys = QStringLiteral("Use at most 2,000 valid movement keys. Simplify the path before adding more.");
const QString beyondMembers = QStringLiteral("This change exceeds a linked format or group member's movement limits.");
const QString notVisible = QStringLiteral("This item is not visible in the selected format.");

// These ids have to match the numbers given to title, piece and clip below: 1 and 2 are titles, 3
// is the clip.
const Item chosen = Item::title(idNumber(1));
const Item partner = Item::title(idNumber(2));
const Item footage = Item::video(idNumber(3));

// The shared pieceLinkID is what makes two pieces members of one group, so an edit to one reaches
// the other. The span of 0 to 4 s makes 1 s the fraction 0.25 and 2 s the fraction 0.5.
VideoTitle piece(quint32 n, Keys path)
{
    VideoTitle made = title(n, 0, 4, std::move(path));
    made.pieceLinkID = idNumber(99);
    return made;
}

// Two linked pieces of one title over 0...4 s, each standing still at its own pose.
VideoDesign linkedPieces(const Keys& chosenPath, const Keys& partnerPath)
{
    VideoDesign design = project();
    design.titles = {piece(1, chosenPath), piece(2, partnerPath)};
    return design;
}

// The path the title shows in the destination.
Keys shownPath(const VideoDesign& design, quint32 n, D destination = D::tikTok)
{
    // The number must belong to a title in the design, because the search result is dereferenced
    // without a test for the end.
    const auto found = std::find_if(design.titles.cbegin(), design.titles.cend(),
                                    [n](const VideoTitle& t) { return t.id == idNumber(n); });
    // A title without a path and one with an empty path both come back as an empty list; tests
    // that care about the difference read motionPath itself.
    return found->resolved(destination).motionPath.value_or(Keys{});
}

// Puts clip 3 on the timeline from 0 s with source 0 to 4 s, so timeline and source seconds agree.
// Without a landscape framing the map gets no entry for that profile.
VideoDesign clipProject(const VideoFraming& portrait, std::optional<VideoFraming> landscape = std::nullopt)
{
    VideoDesign design = project();
    VideoClip made = clip(3, 0, 0, 4);
    made.frames.insert(portraitID, portrait);
    if (landscape)
        made.frames.insert(landscapeID, *landscape);
    design.clips = {made};
    return design;
}

// The action refuses with the sentence and leaves the design as it was.
void expectRefused(VideoDesign design, const std::function<void(VideoDesign&)>& action, const QString& message)
{
    // The design arrives by value, so the caller can hand the same one to several refusals. This
    // second copy is the reference for detecting a partial change.
    const VideoDesign before = design;
    EXPECT_EQ(failureMessage([&] { action(design); }), message);
    EXPECT_TRUE(design == before);
}

} // namespace

TEST(CreatorMotionKeyEditing, FrameTimeRoundsToTheTimelineGrid)
{
    VideoDesign design = project();
    design.titles = {title(1, 0, 4), title(2, 0, 1.02)};
    // Expected times are compared exactly, so the result has to equal the frame number divided by
    // the rate, as in 31.0 / 30, and not merely lie close to it. The partner ends at 1.02 s, where
    // frame 31 at about 1.033 s is out of reach and the end itself is returned.
    const struct {
        Item item;
        double time;
        double expected;
    } cases[] = {
        {chosen, 1.016, 1.0},          // 30.48 frames
        {chosen, 1.02, 31.0 / 30},     // 30.6 frames
        {chosen, 30.5 / 30, 31.0 / 30}, // a half frame goes away from zero
        {chosen, 0, 0},
        {partner, 1.02, 1.02}, // the nearest frame lies past the end
    };
    for (const auto& each : cases)
        EXPECT_EQ(Editing::frameTime(each.time, each.item, design), each.expected) << each.time;

    // The raw time is what counts, not the rounded one: -0.01 s is -0.3 frames and would round to
    // a valid frame 0, yet it is refused. The end at 1.02 s is accepted above, while 1.03 s is
    // not.
    for (double time : {1.03, -0.01, notANumber})
        EXPECT_EQ(failureMessage([&] { Editing::frameTime(time, partner, design); }), outsideItem) << time;
    // Title 1 exists, but a graphic with the same id does not, so the kind is part of an item's
    // identity.
    EXPECT_EQ(failureMessage([&] { Editing::frameTime(1, Item::graphic(idNumber(1)), design); }), outsideItem);

    design.timelineFPS = 0; // a one-second grid
    EXPECT_EQ(Editing::frameTime(1.6, chosen, design), 2.0);
    EXPECT_EQ(Editing::frameTime(1.4, chosen, design), 1.0);
}

TEST(CreatorMotionKeyEditing, AddReplacesAKeyWithinHalfAFrame)
{
    // A new key goes in at 1 s, fraction 0.25. At 30 fps half a frame is about 0.0167 s, so a key
    // at 1.01 s is replaced and one at 1.02 s stays. With a rate of 0 the reach is 0.5 s, which
    // takes 1.45 s and leaves 1.55 s.
    const struct {
        int fps;
        double existing;
        Keys expected;
    } cases[] = {
        {30, 1.01, {key(0.25, 0.3)}},
        {30, 1.02, {key(0.25, 0.3), key(1.02 / 4, 0.5)}},
        {0, 1.45, {key(0.25, 0.3)}}, // half a second with a one-second grid
        {0, 1.55, {key(0.25, 0.3), key(1.55 / 4, 0.5)}},
    };
    for (const auto& each : cases) {
        VideoDesign design = project();
        design.timelineFPS = each.fps;
        design.titles = {title(1, 0, 4, Keys{key(each.existing / 4, 0.5)})};
        // The frame rate is also the portrait output's.
        const QString portrait = design.profiles().first().id();
        // The profile id is read from the design after its rate is set, rather than taken from
        // portraitID.
        EXPECT_EQ(Editing::add(1.0, {0.3, 0, 1, 0}, chosen, portrait, design), 1.0);
        // Names the case when expectKeys fails, since that helper cannot know which entry it was
        // called for.
        SCOPED_TRACE(each.existing);
        expectKeys(shownPath(design, 1), each.expected);
        // The edit was made in the portrait output, yet the other destination shows the same path.
        expectKeys(shownPath(design, 1, D::youtube), each.expected);
        // Edits are stored apart from the title's own path and only show once the title is
        // resolved for a destination.
        EXPECT_EQ(design.titles[0].motionPath, (Keys{key(each.existing / 4, 0.5)})); // the base path stays
    }
}

// A group changes as a whole or not at all. In the refusal at the end the chosen piece would reach
// a valid 0.2, but the same step of +0.1 takes its partner from 1.95 to 2.05.
TEST(CreatorMotionKeyEditing, AddCarriesTheOffsetToLinkedPieces)
{
    // The edit moves the chosen piece by +0.1 in x, -0.1 in y and +5 degrees, and multiplies its
    // scale by 1.5. The partner therefore goes from (0.3, -0.2, 2, 20) to (0.4, -0.3, 3, 25):
    // position and rotation are added, scale is a factor.
    VideoDesign design = linkedPieces(still(0.1, 0.1, 1, 10), still(0.3, -0.2, 2, 20));
    EXPECT_EQ(Editing::updateKey(2.0, {0.2, 0, 1.5, 15}, chosen, portraitID, design), 2.0);

    const Keys moved = shownPath(design, 2);
    // Two keys come from the still path at fractions 0 and 1, the third from the edit between
    // them. The assertion stops the test before the index below could run past a shorter list.
    ASSERT_EQ(moved.size(), 3);
    EXPECT_EQ(moved[1].fraction, 0.5);
    expectPose(CreatorMotionPose(moved[1]), {0.4, -0.3, 3, 25});
    expectKeys(shownPath(design, 1), {key(0, 0.1, 0.1, 1, 10), key(0.5, 0.2, 0, 1.5, 15), key(1, 0.1, 0.1, 1, 10)});
    EXPECT_EQ(shownPath(design, 2, D::youtube), moved);

    // A piece pushed beyond -2...2 refuses the whole change.
    expectRefused(linkedPieces(still(0.1), still(1.95)),
                  [](VideoDesign& d) { Editing::add(2.0, {0.2, 0, 1, 0}, chosen, portraitID, d); }, beyondMembers);
}

// The old path is dropped rather than merged: had the keys of still(0.5) survived, they would
// appear at fractions 0 and 1 beside the new one. Adding a key also switches the movement back on.
TEST(CreatorMotionKeyEditing, AddToASwitchedOffTitleStartsAFreshPath)
{
    VideoDesign design = project();
    design.titles = {title(1, 0, 4, still(0.5))};
    design.titles[0].motionEnabled = false;
    Editing::add(1.0, {0.1, 0, 1, 0}, chosen, portraitID, design);
    const VideoTitle shown = design.titles[0].resolved(D::tikTok);
    EXPECT_EQ(shown.motionPath, (Keys{key(0.25, 0.1)}));
    EXPECT_EQ(shown.motionEnabled, true);
}

TEST(CreatorMotionKeyEditing, AddRefusesWithoutChangingTheDesign)
{
    VideoDesign design = project();
    Keys crowded;
    // The loop includes 2000 and so makes 2,001 keys, one over the limit before anything is added.
    for (int i = 0; i <= 2000; ++i)
        crowded.append(key(i / 2000.0, 0));
    VideoTitle scoped = title(4);
    // Scoped to one destination that the portrait output does not serve, so the title exists in
    // the design but cannot be edited there.
    scoped.destinationScope = QSet<D>{D::youtube};
    Keys spread; // 2,000 keys about 2 s apart
    for (int i = 0; i < 2000; ++i)
        spread.append(key(i / 1999.0, 0));
    // Over 4000 s the first two keys lie at 0 and about 2.001 s. An edit at 1 s is within half a
    // frame of neither, so it has to be an addition and not a replacement.
    const VideoTitle full = title(5, 0, 4000, spread);
    design.titles = {title(1, 0, 4, crowded), scoped, full};

    // The first three cases use the crowded title as well and still get their own sentences, so
    // pose, format and time are reported ahead of the key count. A scale of 5.01 is just above the
    // upper limit of 5.
    const struct {
        Item item;
        double time;
        CreatorMotionPose pose;
        QString profileID;
        QString message;
    } cases[] = {
        {chosen, 1, {0, 0, 5.01, 0}, portraitID, checkValues},
        {chosen, 1, {0, 0, 1, 0}, QStringLiteral("nothing"), checkValues},
        {chosen, 5, {0, 0, 1, 0}, portraitID, outsideItem},
        {chosen, 1, {0, 0, 1, 0}, portraitID, tooManyKeys}, // 2,001 keys already
        {Item::title(idNumber(5)), 1, {0, 0, 1, 0}, portraitID, tooManyKeys}, // the 2,001st key
        {Item::title(idNumber(4)), 1, {0, 0, 1, 0}, portraitID, notVisible},
    };
    for (const auto& each : cases) {
        expectRefused(
            design, [&](VideoDesign& d) { Editing::add(each.time, each.pose, each.item, each.profileID, d); },
            each.message);
    }
}

TEST(CreatorMotionKeyEditing, LimitsKeepEveryMemberWithinItsOwnRanges)
{
    // Each member's range is translated into the chosen piece's values and the results are
    // intersected. The partner is 0.5 further right, so x may reach 2 - 0.5 = 1.5.
    VideoDesign design = linkedPieces(still(0, 0, 1, 0), still(0.5, 0, 2, 0));
    // This member sets the other bounds: x from -2 + 0.25 = -1.75, y up to 2 - 1 = 1, scale from
    // 0.1 / 0.5 = 0.2 and rotation up to 360 - 100 = 260. The upper scale 5 / 2 = 2.5 comes from
    // the partner.
    design.titles.append(piece(6, still(-0.25, 1, 0.5, 100)));
    const CreatorMotionLimits expected{.x = {-1.75, 1.5}, .y = {-2, 1}, .scale = {0.2, 2.5}, .rotation = {-360, 260}};
    EXPECT_EQ(Editing::limits(1, chosen, portraitID, design), expected);

    // The visiting order does not matter.
    VideoDesign reversed = design;
    std::reverse(reversed.titles.begin(), reversed.titles.end());
    EXPECT_EQ(Editing::limits(1, chosen, portraitID, reversed), expected);
    // The partner at scale 2 would allow 0.05, but the chosen piece's own minimum of 0.1 is the
    // tighter bound.
    EXPECT_EQ(Editing::limits(1, chosen, portraitID, linkedPieces(still(0), still(0, 0, 2))).scale, (Range{0.1, 2.5}));

    // Times and outputs where nothing can move give the wide defaults.
    for (double time : {-1.0, 4.5, notANumber})
        EXPECT_EQ(Editing::limits(time, chosen, portraitID, design), CreatorMotionLimits()) << time;
    // Queries do not throw where an edit would: an unknown format or an item that is not in the
    // design gets the defaults.
    EXPECT_EQ(Editing::limits(1, chosen, QStringLiteral("nothing"), design), CreatorMotionLimits());
    EXPECT_EQ(Editing::limits(1, Item::title(idNumber(8)), portraitID, design), CreatorMotionLimits());
}

TEST(CreatorMotionKeyEditing, LimitsOfAClipFollowItsFramingZoom)
{
    // At zoom 1 the scale range is 0.1 to 5. Zoom 2 raises only the lower bound to 0.2, zoom 0.5
    // lowers only the upper bound to 2.5, and zoom 7, above the largest scale, yields the
    // defaults.
    const struct {
        double zoom;
        CreatorMotionLimits expected;
    } cases[] = {
        {2, {.x = {-1, 1}, .y = {-1, 1}, .scale = {0.2, 5}, .rotation = {-180, 180}}},
        {0.5, {.x = {-1, 1}, .y = {-1, 1}, .scale = {0.1, 2.5}, .rotation = {-180, 180}}},
        {7, CreatorMotionLimits()},
    };
    for (const auto& each : cases) {
        const VideoFraming framing(true, 0.5, 0.5, each.zoom, 0, 0, 0);
        // Both outputs get the same framing, so no offset between them narrows the pan ranges.
        EXPECT_EQ(Editing::limits(1, footage, portraitID, clipProject(framing, framing)), each.expected) << each.zoom;
    }

    // Poses come from the first design, the member's own ranges from the second.
    const VideoDesign shown = clipProject(VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
    const VideoDesign recorded = clipProject(VideoFraming(true, 0.5, 0.5, 2, 0, 0, 0));
    // If the range were taken from the first design, whose zoom is 1, the lower bound would be 0.1
    // instead of 0.2.
    EXPECT_EQ(Editing::limits(1, footage, portraitID, shown, recorded).scale, (Range{0.2, 5}));
}

TEST(CreatorMotionKeyEditing, AnEmptyIntersectionFixesTheValueAtTheBasePose)
{
    // Edited in the portrait output at pan x 0.5; the landscape framing sits at -1.8, so no pan x
    // keeps both within -1...1.
    const VideoDesign design =
        clipProject(VideoFraming(true, 0.5, 0.5, 1, 0.5, 0, 0), VideoFraming(true, 0.5, 0.5, 1, -1.8, 0, 0));
    // The landscape pan is 2.3 less than the portrait pan, so it would need x between 1.3 and 3.3,
    // which does not meet -1 to 1. The range collapses to the present 0.5 instead of turning
    // inside out. Each value is handled separately, so y and scale stay free.
    const CreatorMotionLimits limits = Editing::limits(1, footage, portraitID, design);
    EXPECT_EQ(limits.x, (Range{0.5, 0.5}));
    EXPECT_EQ(limits.y, (Range{-1, 1}));
    EXPECT_EQ(limits.scale, (Range{0.1, 5}));
}

TEST(CreatorMotionKeyEditing, PreviewStandsEveryMemberStillInACopy)
{
    VideoDesign design = linkedPieces(still(0.1), Keys{key(0, 0.3), key(1, 0.7)});
    const VideoDesign before = design;
    // Returns a changed design and leaves the one passed in alone, so a preview can be thrown away
    // without undoing anything.
    const VideoDesign shown = Editing::preview(1.0, {0.2, 0, 1, 0}, chosen, portraitID, design);
    EXPECT_TRUE(design == before);
    expectKeys(shownPath(shown, 1), still(0.2));
    // The partner sits at 0.4 at 1 s; carried by +0.1.
    const Keys partnerKeys = shownPath(shown, 2);
    // Two equal keys make a path that stands still, so the partner's own travel from 0.3 to 0.7 is
    // suspended in the preview.
    ASSERT_EQ(partnerKeys.size(), 2);
    EXPECT_EQ(CreatorMotionPose(partnerKeys[0]), CreatorMotionPose(partnerKeys[1]));
    EXPECT_DOUBLE_EQ(partnerKeys[0].x, 0.5);

    // The result is assigned to the design so that the refusal helper can check it; a throw
    // happens before the assignment and leaves the design untouched.
    expectRefused(design, [](VideoDesign& d) { d = Editing::preview(5, {0, 0, 1, 0}, chosen, portraitID, d); },
                  QStringLiteral("Place the playhead inside this item to preview a movement key."));
    expectRefused(design, [](VideoDesign& d) { d = Editing::preview(1, {0, 0, 9, 0}, chosen, portraitID, d); },
                  QStringLiteral("Place the playhead inside this item to preview a movement key."));
    // The chosen piece would be valid at 1.9, but its step of +1.8 takes the partner from 0.4 to
    // 2.2, past the limit of 2.
    expectRefused(design, [](VideoDesign& d) { d = Editing::preview(1, {1.9, 0, 1, 0}, chosen, portraitID, d); },
                  QStringLiteral("Check the movement preview values."));
}

TEST(CreatorMotionKeyEditing, PreviewOfAClipFreezesItsFraming)
{
    const VideoDesign design = clipProject(following({frameKey(1, 0, -0.5), frameKey(2, 4, 0.5)}));
    const VideoDesign shown = Editing::preview(2, {0.3, 0.1, 1.5, 20}, footage, portraitID, design);
    const VideoFraming framing = shown.clips[0].frames.value(portraitID);
    // The pose shows only if the keys stop driving the framing, so they are switched off. They
    // stay stored, as the next check confirms.
    EXPECT_EQ(framing.reframeEnabled, false);
    EXPECT_EQ(framing.reframeKeys, design.clips[0].frames.value(portraitID).reframeKeys);
    expectPose({framing.panX, framing.panY, framing.zoom, framing.rotation}, {0.3, 0.1, 1.5, 20});
    // The pose is written to the pan values and leaves the separate x of the framing alone.
    EXPECT_EQ(framing.x, 0.5);
    // The landscape output had no framing of its own and still receives the previewed pose.
    EXPECT_EQ(shown.clips[0].frames.value(landscapeID).panX, 0.3);
}

TEST(CreatorMotionKeyEditing, RepeatedClipEditsKeepTheOutPointKeyInsideTheUsedRange)
{
    // 13.331 + (46.9 - 13.331) lands just past 46.9.
    VideoDesign design = project();
    // Source times that are not exact in binary are the point here. Each edit turns the path into
    // fractions of the clip and back into source seconds, so a rounding error at the out point
    // could move its key outside the clip.
    VideoClip made = clip(3, 0, 13.331, 46.9);
    made.frames.insert(portraitID, following({frameKey(1, 20, 0.1)}));
    design.clips = {made};

    // Several edits are needed, because the later ones read back the out-point key that an earlier
    // one wrote.
    for (double time : {2.0, 4.0, 6.0})
        Editing::add(time, {0.2, 0, 1, 0}, footage, portraitID, design);
    const QList<ReframeKeyframe> keys = *design.clips[0].frames.value(portraitID).reframeKeys;
    // The exact count shows that the edits share a single in-point key and a single out-point key.
    // The key at 20 s of source is 6.669 s into the clip and so comes after the edit at 6 s.
    ASSERT_EQ(keys.size(), 6); // in point, 2, 4, 6, the key at 20 s of source and the out point
    EXPECT_EQ(keys.first().time, 13.331);
    EXPECT_EQ(keys.last().time, 46.9);
}

TEST(CreatorMotionKeyEditing, DeleteRemovesOnlyAKeyWithinHalfAFrame)
{
    VideoDesign design = project();
    design.titles = {title(1, 0, 4, Keys{key(0.25, 0.1), key(0.5, 0.2)})};
    design.titles[0].motionEnabled = false;
    const VideoDesign before = design;
    // The keys lie at 1 s and 2 s, both half a second away. Finding nothing to delete is reported
    // as false and is not a refusal.
    EXPECT_FALSE(Editing::deleteKey(1.5, chosen, portraitID, design));
    EXPECT_TRUE(design == before);

    EXPECT_TRUE(Editing::deleteKey(1.01, chosen, portraitID, design));
    const VideoTitle shown = design.titles[0].resolved(D::tikTok);
    EXPECT_EQ(shown.motionPath, (Keys{key(0.5, 0.2)}));
    EXPECT_EQ(shown.motionEnabled, false); // the flag is kept

    // A time outside the item throws instead of returning false, unlike a time inside it with no
    // key nearby.
    expectRefused(design, [](VideoDesign& d) { Editing::deleteKey(4.5, chosen, portraitID, d); }, outsideItem);
}

TEST(CreatorMotionKeyEditing, DeletingTheLastKeysOfAClipKeepsItsKeysOutsideTheUsedRange)
{
    // A clip shown for 0.01 s: every key of its path lies within half a frame of its start.
    VideoDesign design = project();
    // At 30 fps half a frame is about 0.0167 s, longer than the whole clip. Of the stored keys
    // only the one at 2.005 s lies in the used source range of 2.0 to 2.01 s.
    VideoClip brief = clip(3, 0, 2.0, 2.01);
    brief.frames.insert(portraitID, following({frameKey(1, 0.5, 0.3), frameKey(2, 2.005, 0.1), frameKey(3, 9.0, 0.7)}));
    design.clips = {brief};

    EXPECT_TRUE(Editing::deleteKey(0.005, footage, portraitID, design));
    const VideoFraming framing = design.clips[0].frames.value(portraitID);
    // The keys at 0.5 s and 9 s of source survive with their ids, because deleting works on the
    // used range only. With no key left inside it, the framing stops following.
    EXPECT_EQ(framing.reframeKeys, (QList<ReframeKeyframe>{frameKey(1, 0.5, 0.3), frameKey(3, 9.0, 0.7)}));
    EXPECT_EQ(framing.reframeEnabled, false);

    // Reset clears them.
    EXPECT_TRUE(Editing::reset(footage, portraitID, design));
    // Tests the optional itself: after a reset there is no key list at all, not an empty one.
    EXPECT_FALSE(design.clips[0].frames.value(portraitID).reframeKeys);
}

TEST(CreatorMotionKeyEditing, ResetRemovesAllMovementOfTheTargets)
{
    VideoDesign design = project();
    design.titles = {title(1)};
    const VideoDesign before = design;
    // With no movement to remove, the result is false and nothing is written, not even a
    // switched-off flag.
    EXPECT_FALSE(Editing::reset(chosen, portraitID, design));
    EXPECT_TRUE(design == before);

    design = linkedPieces(still(0.1), still(0.3));
    EXPECT_TRUE(Editing::reset(chosen, portraitID, design));
    for (quint32 n : {1u, 2u}) {
        for (D destination : {D::tikTok, D::youtube}) {
            const VideoTitle shown = design.titles[int(n) - 1].resolved(destination);
            EXPECT_FALSE(shown.motionPath);
            // The flag is an explicit false here, not an absent value, for both pieces and both
            // destinations.
            EXPECT_EQ(shown.motionEnabled, false);
        }
    }

    // A clip loses every key of the output, also those beyond its used range.
    design = clipProject(following({frameKey(1, 2, 0.1), frameKey(2, 9, 0.7)}));
    // The clip uses source 0 to 4 s, so the key at 9 s is one that deleteKey would have left in
    // place.
    EXPECT_TRUE(Editing::reset(footage, portraitID, design));
    EXPECT_FALSE(design.clips[0].frames.value(portraitID).reframeKeys);
    EXPECT_EQ(design.clips[0].frames.value(portraitID).reframeEnabled, false);

    expectRefused(design, [](VideoDesign& d) { Editing::reset(footage, QStringLiteral("nothing"), d); },
                  QStringLiteral("Choose a visible format first."));
}

TEST(CreatorMotionKeyEditing, QueriesFallBackQuietly)
{
    VideoDesign design = linkedPieces(still(0.1), still(0.3));
    design.titles[0].motionEnabled = false;
    design.clips = {clip(3, 0, 0, 4)};

    // The group includes the chosen piece itself; an unlinked clip forms a group of one.
    EXPECT_EQ(Editing::members(chosen, design), (QSet<Item>{chosen, partner}));
    EXPECT_EQ(Editing::members(footage, design), QSet<Item>{footage});
    EXPECT_EQ(Editing::range(chosen, design), (Range{0, 4}));
    design.titles.append(title(7, 2, 2));
    // A title that starts and ends at 2 s has no length and therefore no range, the same answer as
    // for an item the design lacks.
    EXPECT_FALSE(Editing::range(Item::title(idNumber(7)), design));
    EXPECT_FALSE(Editing::range(Item::graphic(idNumber(1)), design));

    // Keys show also while the movement is off; the pose does not.
    EXPECT_EQ(Editing::keys(chosen, portraitID, design), still(0.1));
    EXPECT_TRUE(Editing::keys(chosen, QStringLiteral("nothing"), design).isEmpty());
    // With the movement off, the neutral pose is returned although the stored path stands at 0.1.
    // The partner's movement is still on, so it reports its own 0.3.
    EXPECT_EQ(Editing::pose(1, chosen, portraitID, design), CreatorMotionPose());
    EXPECT_EQ(Editing::pose(1, partner, portraitID, design), CreatorMotionPose(0.3, 0, 1, 0));
    EXPECT_EQ(Editing::pose(1, partner, QStringLiteral("nothing"), design), CreatorMotionPose());
}
