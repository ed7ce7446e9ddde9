/*
 * Checks a movement take on its own, from its start to the project it returns. record and
 * setManipulating add samples on a fixed time grid, previewPose, previewDesign and limits answer
 * while the take runs, and committed works the samples into the item, its destinations and its
 * linked pieces. The helpers build small projects with easy numbers and read the result back
 * through CreatorMotionElement, so expected values can be worked out by hand. Times are seconds on
 * the timeline, while key fractions run from 0 to 1 over the item's span.
 */
#include "MotionDesigns.h"

#include "motion/CreatorMotionElement.h"
#include "motion/CreatorMotionRecording.h"

#include "support/FailureMessage.h"

#include <cmath>
#include <functional>

using namespace motiontest;

namespace {

using Mode = CreatorMotionRecordingMode;
using Pose = CreatorMotionPose;
using Take = CreatorMotionRecording;

// The refusal texts are compared whole, and the text is what tells the checks apart, so a change
// of wording has to be made here as well.
const QString outsideTitle = QStringLiteral("Place the playhead inside a visible title or graphic before recording movement.");
const QString noFrame = QStringLiteral("Leave at least one frame to record movement.");
const QString tooManyKeys = QStringLiteral("Use at most 2,000 valid movement keys. Simplify the path before adding more.");
const QString crowded = QStringLiteral("This item already has too many movement keys. Simplify its path before recording.");
const QString backwards = QStringLiteral("Movement recording needs forward playback and finite position, scale and rotation values.");
const QString changed = QStringLiteral("The item or its linked formats changed during this take. Cancel and record again.");
const QString tooShort = QStringLiteral("Record at least one frame before keeping the take.");
const QString previewValues = QStringLiteral("Check the movement preview values.");

const Item chosen = Item::title(idNumber(1));
const Item partner = Item::title(idNumber(2));
const Item shape = Item::graphic(idNumber(4));
const Item footage = Item::video(idNumber(3));
// The distance between sample slots for a project at 30 fps. Slot n of a take lies at its start
// time plus n steps.
constexpr double step = 1.0 / 30;

// A path of n valid keys spread over the fractions from..to.
Keys manyKeys(qsizetype n, double from = 0, double to = 1)
{
    Keys keys;
    for (qsizetype i = 0; i < n; ++i)
        keys.append(key(from + (to - from) * double(i) / double(n - 1), 0.1));
    return keys;
}

// Pieces built here share one link id, which is what makes a take on one of them move the other.
VideoTitle piece(quint32 n, double start, double end, Keys path)
{
    VideoTitle made = title(n, start, end, std::move(path));
    made.pieceLinkID = idNumber(99);
    return made;
}

// The chosen title over 0...4 s with a linked piece over `partnerStart`...`partnerEnd`; YouTube
// shows the chosen title from its own start pose.
VideoDesign linkedTitles(const Keys& chosenPath, const Keys& partnerPath, double partnerStart = 0,
                         double partnerEnd = 4, std::optional<Keys> youtubePath = std::nullopt)
{
    VideoDesign design = project();
    VideoTitle first = piece(1, 0, 4, chosenPath);
    if (youtubePath) {
        // The variant copies the whole title, link id included, and differs in its path alone.
        VideoTitle variant = first;
        variant.motionPath = youtubePath;
        first.variants = QMap<QString, VideoTitle>{{rawValue(D::youtube), variant}};
    }
    design.titles = {first, piece(2, partnerStart, partnerEnd, partnerPath)};
    return design;
}

VideoDesign oneTitle(Keys path, double start = 0, double end = 4)
{
    VideoDesign design = project();
    design.titles = {title(1, start, end, std::move(path))};
    return design;
}

Take begin(const VideoDesign& design, double time, Mode mode = Mode::overwrite, const Item& item = chosen)
{
    // The output's id follows the timeline's frame rate.
    return Take(design, item, design.servingProfileIDs().value(D::tikTok), time, mode);
}

// The committed element's pose in the destination at the timeline time.
Pose poseAt(const VideoDesign& design, const Item& item, D destination, double time)
{
    const std::optional<CreatorMotionElement> element = CreatorMotionElement::make(item, design);
    if (!element)
        return {};
    return element->resolved(destination).pose((time - element->start()) / (element->end() - element->start()));
}

// The item has to exist in the design, because the element is used unchecked. An element without a
// path gives an empty list.
Keys pathIn(const VideoDesign& design, const Item& item, D destination = D::tikTok)
{
    return CreatorMotionElement::make(item, design)->resolved(destination).path().value_or(Keys{});
}

// Feeds the pose at every slot from `from` to `to` seconds.
void sweep(Take& take, double from, double to, const std::function<Pose(double)>& pose)
{
    // Adding the step again and again gathers rounding error; the 1e-9 keeps the slot at `to` from
    // being lost to it. From 3 s to 5 s at 30 fps this feeds 61 poses.
    for (double t = from; t <= to + 1e-9; t += take.step())
        take.record(t, pose(t));
}

} // namespace

TEST(CreatorMotionRecording, StartRefusesInOrder)
{
    // Two keys at the same fraction make the path invalid, which is refused with the same text as
    // too many keys.
    VideoDesign invalidPath = oneTitle({key(0.5, 0), key(0.5, 0)});
    const struct {
        const char* name;
        VideoDesign design;
        QString profile;
        double time;
        QString message;
    } cases[] = {
        {"at the end", oneTitle({}), portraitID, 4, outsideTitle},
        {"before the start", oneTitle({}, 1, 4), portraitID, 0.5, outsideTitle},
        {"no such output", oneTitle({}), QStringLiteral("nothing"), 1, outsideTitle},
        {"not a finite time", oneTitle({}), portraitID, std::nan(""), outsideTitle},
        {"less than a frame left", oneTitle({}), portraitID, 3.98, noFrame},
        {"an unreadable path", invalidPath, portraitID, 1, tooManyKeys},
        {"1,995 keys", oneTitle(manyKeys(1995)), portraitID, 1, crowded},
        {"1,994 keys", oneTitle(manyKeys(1994)), portraitID, 1, crowded},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureMessage([&] { Take(c.design, chosen, c.profile, c.time, Mode::add); }), c.message) << c.name;
    }
    // Five of the 2,000 keys are held back, so 1,993 old keys leave 2000 - 1993 - 5 = 2 samples.
    // With 1,994 there would be room for just one, and the start is refused.
    EXPECT_EQ(begin(oneTitle(manyKeys(1993)), 1).capacity(), 2);
}

TEST(CreatorMotionRecording, StartFixesStepEndAndCapacity)
{
    const auto at = [](int fps, double end = 4, Keys path = {}) {
        VideoDesign design = oneTitle(std::move(path), 0, end);
        design.timelineFPS = fps;
        return design;
    };
    // The step is one frame but not shorter than 1/30 s, and 0 fps counts as 1. A take from 0 s in
    // a three minute title ends at 60 s. The capacity of 1,802 does not shrink with the time left;
    // old keys lower it once they leave less room, as 2000 - 1000 - 5 = 995 shows.
    const struct {
        const char* name;
        VideoDesign design;
        double time;
        double step;
        double end;
        int capacity;
    } cases[] = {
        {"24 fps", at(24), 1, 1.0 / 24, 4, 1802},
        {"60 fps", at(60), 1, 1.0 / 30, 4, 1802},
        {"0 fps", at(0), 1, 1, 4, 1802},
        {"half a second left", at(30), 3.5, 1.0 / 30, 4, 1802},
        {"three minutes", at(30, 180), 0, 1.0 / 30, 60, 1802},
        {"1,000 keys", at(30, 4, manyKeys(1000)), 1, 1.0 / 30, 4, 995},
    };
    for (const auto& c : cases) {
        const Take take = begin(c.design, c.time);
        EXPECT_EQ(take.step(), c.step) << c.name;
        EXPECT_EQ(take.endTime(), c.end) << c.name;
        EXPECT_EQ(take.capacity(), c.capacity) << c.name;
    }
    const Take take = begin(oneTitle(still(0.2, 0.1, 2, 10)), 1);
    expectPose(take.initialPose(), {0.2, 0.1, 2, 10});
    // The start pose is stored at once, at 1 s of 4 s, so a new take already has one sample at
    // fraction 0.25.
    EXPECT_EQ(take.samples(), Keys{key(0.25, 0.2, 0.1, 2, 10)});
    EXPECT_EQ(take.targets(), (QSet<D>{D::tikTok, D::youtube}));
}

TEST(CreatorMotionRecording, TimeOnlyMovesForward)
{
    Take take = begin(oneTitle({}), 1);
    take.record(1.5, {0.1, 0, 1, 0});
    EXPECT_NO_THROW(take.record(1.5, {0.2, 0, 1, 0}));
    // A feed a hair behind the last one is taken as the same moment and replaces its sample; one a
    // full millisecond behind is refused below.
    EXPECT_NO_THROW(take.record(1.5 - 1e-7, {0.3, 0, 1, 0}));
    const Keys samples = take.samples();
    ASSERT_EQ(samples.size(), 2);
    expectKeys({samples.last()}, {key(0.375, 0.3)});

    const struct {
        double time;
        Pose pose;
    } refused[] = {
        {1.5 - 0.001, {0.4, 0, 1, 0}},
        {0.9, {0.4, 0, 1, 0}},
        {1.6, {2.5, 0, 1, 0}},
        {1.6, {0, 0, std::nan(""), 0}},
        {INFINITY, {}},
    };
    for (const auto& c : refused)
        EXPECT_EQ(failureMessage([&] { take.record(c.time, c.pose); }), backwards) << c.time;
    // A refusal must leave no trace: samples, pose and last observed time stay as the last
    // accepted feed set them.
    EXPECT_EQ(take.samples(), samples);
    EXPECT_EQ(take.pose(), (Pose{0.3, 0, 1, 0}));
    EXPECT_EQ(take.lastObservedTime(), 1.5 - 1e-7);
}

TEST(CreatorMotionRecording, AFeedJustBeforeASlotKeepsTheSamplesIncreasing)
{
    Take take = begin(oneTitle({}), 0);
    const double slot = take.startTime() + 3 * step;
    take.record(slot, {0.1, 0, 1, 0});
    // Half a microsecond before slot 3 would round down to slot 2, and a key there would come
    // before the one already stored. The feed replaces slot 3's sample instead.
    take.record(slot - 5e-7, {0.2, 0, 1, 0});
    EXPECT_EQ(take.lastTime(), slot);
    ASSERT_EQ(take.samples().size(), 2);
    EXPECT_EQ(take.samples().last().x, 0.2);
}

TEST(CreatorMotionRecording, OneSamplePerSlotAndHeldPosesThinned)
{
    Take take = begin(oneTitle({}), 0);
    // The feeds from 0.501 s to 0.51 s all fall between slot 15 at 0.5 s and slot 16 at 0.533 s,
    // so they share one sample and the last pose wins.
    for (int i = 1; i <= 10; ++i)
        take.record(0.5 + i * 0.001, {i * 0.01, 0, 1, 0});
    EXPECT_EQ(take.samples().size(), 2);
    EXPECT_EQ(take.samples().last().x, 0.1);
    EXPECT_EQ(take.lastTime(), 15 * step);

    const Pose a{0.5, 0, 1, 0}, b{0.6, 0, 1, 0};
    Take held = begin(oneTitle({}), 1);
    const Pose poses[] = {a, b, b, b};
    for (int slot = 0; slot < 4; ++slot)
        held.record(1 + slot * step, poses[slot]);
    // Of three equal poses the middle one is dropped. The first has to stay, or the path would
    // glide from a to b over three slots instead of one.
    ASSERT_EQ(held.samples().size(), 3);
    const auto fraction = [](int slot) { return (1 + slot * step) / 4; };
    EXPECT_EQ(held.samples()[0], a.key(fraction(0)));
    EXPECT_EQ(held.samples()[1], b.key(fraction(1)));
    EXPECT_NEAR(held.samples()[2].fraction, fraction(3), 1e-12);
}

TEST(CreatorMotionRecording, AFullTakeKeepsOnlyItsLastSlot)
{
    // 1,992 old keys leave 2000 - 1992 - 5 = 3 samples: the start and two slots.
    Take take = begin(oneTitle(manyKeys(1992)), 1);
    ASSERT_EQ(take.capacity(), 3);
    EXPECT_FALSE(take.record(1 + step, {0.1, 0, 1, 0}));
    EXPECT_TRUE(take.record(1 + 2 * step, {0.2, 0, 1, 0}));
    // A full take still accepts a new pose for the slot it ended on; later slots are ignored.
    EXPECT_TRUE(take.record(1 + 2 * step, {0.3, 0, 1, 0}));
    EXPECT_EQ(take.samples().last().x, 0.3);
    EXPECT_TRUE(take.record(1 + 3 * step, {0.4, 0, 1, 0}));
    EXPECT_EQ(take.samples().size(), 3);
    EXPECT_EQ(take.samples().last().x, 0.3);

    Take ending = begin(oneTitle({}), 3.9);
    EXPECT_FALSE(ending.record(3.95, {}));
    // Time past the title's end is pulled back to 4 s and finishes the take.
    EXPECT_TRUE(ending.record(4.2, {}));
    EXPECT_DOUBLE_EQ(ending.lastTime(), 4);
}

TEST(CreatorMotionRecording, TouchStoresOnlyWhileHeld)
{
    // The old path runs from x 0 at 0 s to x 0.4 at 4 s.
    const VideoDesign design = oneTitle({key(0, 0), key(1, 0.4)});
    Take take = begin(design, 0, Mode::touch);
    // Nothing is held yet, so x 1 is not stored and the preview keeps following the old path, at x
    // 0.1 after 1 s.
    take.record(1, {1, 0, 1, 0});
    EXPECT_EQ(take.samples().size(), 1);
    expectPose(take.previewPose(take.pose(), D::tikTok), {0.1, 0, 1, 0});

    // The press stores the start pose, x 0, whatever was fed before it. Shown from the old path's
    // place at 2 s that gives x 0.2, so taking hold causes no jump.
    EXPECT_FALSE(take.setManipulating(true, 2));
    EXPECT_DOUBLE_EQ(take.touchStart().value_or(0), 2);
    ASSERT_EQ(take.samples().size(), 2);
    expectKeys({take.samples().last()}, {key(0.5, 0)});
    expectPose(take.previewPose(take.pose(), D::tikTok), {0.2, 0, 1, 0});

    take.record(2.5, {0.3, 0, 1, 0});
    // The release stores a closing sample at 3 s and ends the range, which makes four: the start,
    // 2 s, 2.5 s and 3 s.
    EXPECT_FALSE(take.setManipulating(false, 3));
    ASSERT_EQ(take.touchRanges().size(), 1);
    EXPECT_DOUBLE_EQ(take.touchRanges()[0].lower, 2);
    EXPECT_DOUBLE_EQ(take.touchRanges()[0].upper, 3);
    EXPECT_FALSE(take.touchStart());
    EXPECT_EQ(take.samples().size(), 4);
    take.record(3.5, {0.9, 0, 1, 0});
    EXPECT_EQ(take.samples().size(), 4);
}

TEST(CreatorMotionRecording, APreviewShowsEachDestinationAndPieceFromItsOwnPose)
{
    // YouTube starts at x 0.2 and scale 2; the piece stands at x 0.5 over 1...2 s.
    const VideoDesign design = linkedTitles(still(0), still(0.5), 1, 2, still(0.2, 0, 2, 0));
    Take take = begin(design, 0.5);
    take.record(1.5, {0.1, 0.1, 1.5, 5});
    expectPose(take.previewPose(take.pose(), D::tikTok), {0.1, 0.1, 1.5, 5});
    // Position and rotation changes are added and scale changes multiplied: YouTube shows x 0.2 +
    // 0.1 = 0.3 and scale 2 * 1.5 = 3.
    expectPose(take.previewPose(take.pose(), D::youtube), {0.3, 0.1, 3, 5});
    expectPose(take.previewPose(take.pose(), D::tikTok, partner), {0.6, 0.1, 1.5, 5});
    // activePose is the way back from previewPose, turning a pose seen on a piece or in another
    // destination into the chosen item's own.
    expectPose(take.activePose({0.6, 0.1, 1.5, 5}, D::tikTok, partner), {0.1, 0.1, 1.5, 5});
    expectPose(take.activePose({0.3, 0.1, 3, 5}, D::youtube), {0.1, 0.1, 1.5, 5});

    // The preview project gives the elements a standing path at the asked pose and leaves the
    // take's samples and pose alone.
    const VideoDesign shown = take.previewDesign(Pose{0.2, 0, 1, 0}, 1.5, design);
    EXPECT_EQ(pathIn(shown, chosen), still(0.2));
    EXPECT_EQ(pathIn(shown, chosen, D::youtube), still(0.4, 0, 2, 0));
    EXPECT_EQ(pathIn(shown, partner), still(0.7));
    EXPECT_EQ(take.samples().size(), 2);
    EXPECT_EQ(take.pose(), (Pose{0.1, 0.1, 1.5, 5}));

    // Outside its span the piece keeps its own path.
    take.record(2.5, take.pose());
    expectPose(take.previewPose(take.pose(), D::tikTok, partner), {0.5, 0, 1, 0});
}

TEST(CreatorMotionRecording, PreviewProjectRefusesAPoseBeyondTheLimits)
{
    const VideoDesign design = linkedTitles(still(0), still(1.5));
    const Take take = begin(design, 1);
    // The title itself would be fine at x 1, but its piece would go to 1.5 + 1 = 2.5, beyond the
    // limit of 2. At x 0.4 the piece reaches 1.9 and passes.
    EXPECT_EQ(failureMessage([&] { take.previewDesign(Pose{1, 0, 1, 0}, 1.5, design); }), previewValues);
    EXPECT_NO_THROW(take.previewDesign(Pose{0.4, 0, 1, 0}, 1.5, design));
}

TEST(CreatorMotionRecording, LimitsKeepLinkedPiecesInRangeAndFollowThePreview)
{
    const VideoDesign design = linkedTitles(still(0), still(0.5), 0, 4, still(0.2, 0, 2, 0));
    const Take take = begin(design, 1);
    const CreatorMotionLimits own = take.limits(1.5, std::nullopt, std::nullopt, design);
    // The tightest element sets each bound: the piece at x 0.5 allows 2 - 0.5 = 1.5 more, and
    // YouTube at scale 2 reaches its largest scale of 5 at 2.5.
    EXPECT_EQ(own.x, (CreatorMotionLimits::Range{-2, 1.5}));
    EXPECT_EQ(own.scale, (CreatorMotionLimits::Range{0.1, 2.5}));
    const CreatorMotionLimits youtube = take.limits(1.5, D::youtube, std::nullopt, design);
    // The same bounds seen from YouTube's pose: 1.5 + 0.2 = 1.7 and 2.5 * 2 = 5.
    EXPECT_NEAR(youtube.x.upperBound, 1.7, 1e-12);
    EXPECT_NEAR(youtube.scale.upperBound, 5, 1e-12);
}

TEST(CreatorMotionRecording, LimitsThatCannotMeetFixTheValueAtThePreview)
{
    // The old path climbs to x 1 at 1 s and falls to -1.5 by 2 s; the piece stands at x 1.9.
    const VideoDesign design = linkedTitles({key(0, -1), key(0.25, 1), key(0.5, -1.5), key(1, -1.5)}, still(1.9));
    Take take = begin(design, 0, Mode::touch);
    take.record(1, take.pose());
    // The touch takes hold at x 1 and keeps that pose while the old path falls. By 2 s this is a
    // change of 1 - (-1.5) = 2.5, which would carry the piece from 1.9 to 4.4.
    take.setManipulating(true, 1);
    take.record(2, take.pose());
    EXPECT_EQ(failureMessage([&] { take.previewDesign(std::nullopt, 2, design); }), previewValues);
    const CreatorMotionLimits limits = take.limits(2, std::nullopt, std::nullopt, design);
    EXPECT_NEAR(limits.x.lowerBound, 1, 1e-9);
    // With no x that suits both, the range closes on the previewed x 1 instead of turning inside
    // out. The other axes keep their range.
    EXPECT_EQ(limits.x.lowerBound, limits.x.upperBound);
    EXPECT_EQ(limits.y, (CreatorMotionLimits::Range{-2, 2}));
}

TEST(CreatorMotionRecording, CommitRefusesWhenTheProjectChanged)
{
    const VideoDesign design = linkedTitles(still(0), still(0.5));
    Take take = begin(design, 1);
    take.record(1.5, {0.3, 0, 1, 0});
    // Besides the chosen title, the commit compares what decides where the movement goes or shows:
    // destinations, their links, the linked piece, tracks and hidden tracks.
    const std::function<void(VideoDesign&)> changes[] = {
        [](VideoDesign& d) { d.destinations.append(D::instagramReels); },
        [](VideoDesign& d) { d.unlinkedDestinations.insert(D::youtube); },
        [](VideoDesign& d) { d.titles[0].text = QStringLiteral("changed"); },
        [](VideoDesign& d) { d.titles[1].motionPath = still(0.6); },
        [](VideoDesign& d) { d.titles[1].pieceLinkID.reset(); },
        [](VideoDesign& d) { d.titleTracks.append(VideoTitleTrack()); },
        [](VideoDesign& d) { d.hiddenOverlayTracks.insert(QStringLiteral("graphics")); },
    };
    for (const auto& change : changes) {
        VideoDesign edited = design;
        change(edited);
        EXPECT_EQ(failureMessage([&] { take.committed(edited); }), changed);
    }
    // The refusals above did not use up the take, so it still commits to the project it began on.
    EXPECT_NO_THROW(take.committed(design));
}

TEST(CreatorMotionRecording, CommitNeedsHalfAStepRecorded)
{
    const VideoDesign design = oneTitle({});
    Take take = begin(design, 1);
    // 0.03 s is more than half a step of 0.0167 s, but it still falls in slot 0, and the recorded
    // length is counted in slots. 1.034 s reaches slot 1.
    take.record(1.03, {0.1, 0, 1, 0});
    EXPECT_EQ(failureMessage([&] { take.committed(design); }), tooShort);
    take.record(1.034, {0.1, 0, 1, 0});
    EXPECT_NE(take.committed(design), design);

    Take untouched = begin(design, 1, Mode::touch);
    untouched.record(2, {0.5, 0, 1, 0});
    // A touch take in which nothing was held is no error: it returns the project as it was, and so
    // does one whose touch lasted under half a step.
    EXPECT_EQ(untouched.committed(design), design);
    untouched.setManipulating(true, 2.5);
    untouched.setManipulating(false, 2.51);
    EXPECT_EQ(untouched.committed(design), design);
}

TEST(CreatorMotionRecording, OverwritePinsTheOldPathAroundTheTake)
{
    // A title over 0...10 s keyed at 0.1 and 0.9, recorded from 3 s to 5 s.
    const VideoDesign design = oneTitle({key(0.1, 0), key(0.9, 1)}, 0, 10);
    Take take = begin(design, 3);
    sweep(take, 3, 5, [](double t) { return Pose{0.1 * t, 0, 1, 0}; });
    const Keys keys = pathIn(take.committed(design), chosen);
    // The two old keys, a pin on either side of the take, and 61 samples.
    ASSERT_EQ(keys.size(), 2 + 2 + 61);
    const auto old = [](double f) { return (f - 0.1) / 0.8; };
    EXPECT_EQ(keys[0], key(0.1, 0));
    // The pin holds the old path's value just before the take. Without it the stretch from 0.1
    // would head for the first recorded x 0.3 instead of the old 0.25.
    expectKeys({keys[1]}, {key(0.3 - 1e-9, old(0.3 - 1e-9))});
    // The recording moves by 0.1 per second from the old pose at 3 s, 0.25.
    for (int i = 0; i <= 60; ++i) {
        const double t = 3 + i * step;
        expectKeys({keys[2 + i]}, {key(t / 10, 0.1 * t)});
    }
    expectKeys({keys[63]}, {key(0.5 + 1e-9, old(0.5 + 1e-9))});
    EXPECT_EQ(keys[64], key(0.9, 1));
}

TEST(CreatorMotionRecording, ATakeOverTheWholeSpanAddsNoPins)
{
    // Sixteen frames a second put every slot exactly on the grid.
    VideoDesign design = oneTitle({key(0, 0.2), key(1, 0.2)}, 0, 1);
    design.timelineFPS = 16;
    Take take = begin(design, 0);
    sweep(take, 0, 1, [](double t) { return Pose{t, 0, 1, 0}; });
    const Keys keys = pathIn(take.committed(design), chosen);
    // Slots 0 to 16 replace both old keys. The take reaches both ends of the span, so there is no
    // old path left to pin.
    ASSERT_EQ(keys.size(), 17);
    EXPECT_EQ(keys.first(), key(0, 0));
    EXPECT_EQ(keys.last(), key(1, 1));
}

TEST(CreatorMotionRecording, AddModeKeysTheOldKeysInsideTheRange)
{
    const VideoDesign design = oneTitle({key(0, 0), key(0.4, 0.5), key(1, 0)}, 0, 10);
    Take take = begin(design, 3, Mode::add);
    const Pose start = take.initialPose();
    sweep(take, 3, 5, [&](double) { return Pose{start.x + 0.1, 0, 1.5, 0}; });
    const Keys keys = pathIn(take.committed(design), chosen);
    // The sweep holds one pose, so thinning leaves no sample near 4 s. The old corner at 0.4
    // survives only because add mode keys it again, at 0.5 + 0.1 = 0.6.
    const auto at = std::find_if(keys.cbegin(), keys.cend(), [](const TitleMotionKeyframe& k) { return k.fraction == 0.4; });
    ASSERT_NE(at, keys.cend());
    expectKeys({*at}, {key(0.4, 0.6, 0, 1.5)});
}

TEST(CreatorMotionRecording, EveryModeMovesTheElementTheDestinationsAndTheLinkedPiece)
{
    // The chosen title climbs from x 0 to 0.4 over 0...4 s in TikTok and stands at x 0.2, scale 2
    // in YouTube; its piece stands at x 0.5 over 1...3 s.
    const Keys climbing{key(0, 0), key(1, 0.4)};
    const VideoDesign design = linkedTitles(climbing, still(0.5), 1, 3, still(0.2, 0, 2, 0));
    const Pose moved{0.1, 0.05, 1.5, 10};
    // The old path stands at x 0.1 at 1 s and 0.2 at 2 s. Overwrite counts the movement from the
    // pose at the start, add from the old path at each moment, and touch from the old path where
    // the hold began.
    const struct {
        Mode mode;
        Pose tikTok;  // at 2 s
        Pose youtube; // at 2 s
    } cases[] = {
        {Mode::overwrite, {0.1 + 0.1, 0.05, 1.5, 10}, {0.2 + 0.1, 0.05, 3, 10}},
        {Mode::add, {0.2 + 0.1, 0.05, 1.5, 10}, {0.2 + 0.1, 0.05, 3, 10}},
        // The touch starts at 1.5 s, where the old path stands at x 0.15.
        {Mode::touch, {0.15 + 0.1, 0.05, 1.5, 10}, {0.2 + 0.1, 0.05, 3, 10}},
    };
    for (const auto& c : cases) {
        Take take = begin(design, 1, c.mode);
        const Pose start = take.initialPose();
        const Pose held{start.x + moved.x, moved.y, moved.scale, moved.rotation};
        if (c.mode == Mode::touch) {
            // Feeding the start pose first brings the take to 1.5 s, where the touch then begins.
            take.record(1.5, start);
            take.setManipulating(true, 1.5);
        }
        take.record(1.6, held);
        take.record(2.5, held);
        const VideoDesign result = take.committed(design);
        SCOPED_TRACE(rawValue(c.mode).toStdString());
        expectPose(poseAt(result, chosen, D::tikTok, 2), c.tikTok);
        expectPose(poseAt(result, chosen, D::youtube, 2), c.youtube);
        // The piece makes the same change from its own path, pinned to it around the take.
        const Pose tikTokBefore = poseAt(design, chosen, D::tikTok, 2);
        // The piece gets the difference between the new and old title pose: nothing in x for
        // overwrite (0.2 - 0.2), 0.1 for add and 0.05 for touch.
        const Pose expectedPiece{0.5 + c.tikTok.x - tikTokBefore.x, 0.05, 1.5, 10};
        expectPose(poseAt(result, partner, D::tikTok, 2), expectedPiece);
        expectPose(poseAt(result, partner, D::tikTok, 2.9), {0.5, 0, 1, 0});
        expectPose(poseAt(result, chosen, D::tikTok, 3), {0.3, 0, 1, 0});
    }
}

TEST(CreatorMotionRecording, ALinkedPieceIsKeyedOnlyOverItsOverlap)
{
    // The take covers 1 s to 3 s, but the piece starts at 2 s, so only fractions 0 to 0.5 of the
    // piece are recorded.
    const VideoDesign design = linkedTitles(still(0), still(0.5), 2, 4);
    Take take = begin(design, 1);
    sweep(take, 1, 3, [](double) { return Pose{0.1, 0, 1, 0}; });
    const Keys keys = pathIn(take.committed(design), partner);
    ASSERT_GE(keys.size(), 3);
    // The recording already runs when the piece begins, so its first key carries the change and no
    // pin comes before it.
    EXPECT_EQ(keys.first().fraction, 0);
    expectPose(CreatorMotionPose(keys.first()), {0.6, 0, 1, 0});
    const TitleMotionKeyframe resume = keys[keys.size() - 2];
    EXPECT_NEAR(resume.fraction, 0.5 + 1e-9, 1e-12);
    expectPose(CreatorMotionPose(resume), {0.5, 0, 1, 0});
    EXPECT_EQ(keys.last(), key(1, 0.5));
}

TEST(CreatorMotionRecording, GraphicsAndClipFramingsTakeTheRecordedMovement)
{
    for (const Mode mode : {Mode::overwrite, Mode::add, Mode::touch}) {
        VideoDesign design = project();
        design.graphics = {graphic(4, 0, 4, still(0.1))};
        Take take = begin(design, 1, mode, shape);
        // The press matters to touch mode alone. The graphic's old path stands still, so all three
        // modes arrive at the same pose.
        take.setManipulating(true, 1);
        take.record(2, {0.3, 0, 1, 0});
        take.record(2.5, {0.3, 0, 1, 0});
        expectPose(poseAt(take.committed(design), shape, D::tikTok, 2.2), {0.3, 0, 1, 0});
    }

    // A clip panning from 0 to 0.4 over its 4 s, recorded 1...3 s.
    VideoDesign footageDesign = project();
    VideoClip made = clip(3, 0, 0, 4);
    // Framings are kept per output: TikTok reads the portrait one and YouTube the landscape one,
    // each moved by 0.2 from its own pan.
    made.frames.insert(portraitID, following({frameKey(1, 0, 0), frameKey(2, 4, 0.4)}));
    made.frames.insert(landscapeID, following({frameKey(3, 0, 0.5), frameKey(4, 4, 0.5)}));
    footageDesign.clips = {made};
    const struct {
        Mode mode;
        double portraitAt2;
        double landscapeAt2;
    } cases[] = {
        {Mode::overwrite, 0.1 + 0.2, 0.5 + 0.2},
        {Mode::add, 0.2 + 0.2, 0.5 + 0.2},
        {Mode::touch, 0.1 + 0.2, 0.5 + 0.2},
    };
    for (const auto& c : cases) {
        Take take = begin(footageDesign, 1, c.mode, footage);
        take.setManipulating(true, 1);
        const Pose start = take.initialPose();
        take.record(1.5, {start.x + 0.2, 0, 1, 0});
        take.record(3, {start.x + 0.2, 0, 1, 0});
        const VideoDesign result = take.committed(footageDesign);
        EXPECT_NEAR(poseAt(result, footage, D::tikTok, 2).x, c.portraitAt2, 1e-9);
        EXPECT_NEAR(poseAt(result, footage, D::youtube, 2).x, c.landscapeAt2, 1e-9);
        // After the take the clip is back on its old pan, 0.4 * 3.5 / 4 = 0.35.
        EXPECT_NEAR(poseAt(result, footage, D::tikTok, 3.5).x, 0.35, 1e-9);
    }
}

TEST(CreatorMotionRecording, AFullTouchTakeAlwaysCommits)
{
    // The old keys sit after the take, so no touch frees room by replacing them.
    const VideoDesign design = oneTitle(manyKeys(1980, 0.8, 1), 0, 10);
    Take take = begin(design, 0, Mode::touch);
    const int room = take.capacity();
    double t = 0;
    bool finished = false;
    int touches = 0;
    // Each round presses, feeds two slots, releases and leaves a one-slot gap. Once the take is
    // full the release is skipped, so it may be committed with a touch still open.
    while (!finished) {
        finished = take.setManipulating(true, t);
        touches += finished ? 0 : 1;
        for (int i = 1; i <= 2 && !finished; ++i)
            finished = take.record(t + i * step, {0.01 * i, 0, 1, 0});
        t += 2 * step;
        if (!finished)
            finished = take.setManipulating(false, t);
        t += step;
    }
    EXPECT_GE(touches, 3);
    // Each touch after the first needs two more pins in the path, and the room for samples shrinks
    // by as much. With 2000 - 1980 - 5 = 15 to start with, three touches leave 11.
    EXPECT_LE(take.samples().size(), room - 2 * (touches - 1));
    const Keys keys = pathIn(take.committed(design), chosen);
    EXPECT_LE(keys.size(), 2000);

    Take overwrite = begin(design, 0);
    // Every pose differs from the one before, so nothing is thinned and the take fills to its
    // capacity.
    for (int i = 1; !overwrite.record(i * step, {0.001 * i, 0, 1, 0}); ++i) {
    }
    EXPECT_EQ(overwrite.samples().size(), overwrite.capacity());
    EXPECT_NO_THROW(overwrite.committed(design));
}

TEST(CreatorMotionRecording, ACopyIsAnIndependentTake)
{
    Take take = begin(oneTitle({}), 1);
    const Take copy = take;
    take.record(2, {0.5, 0, 1, 0});
    // Recording into the original must not reach the copy, which keeps its single start sample and
    // its own clock.
    EXPECT_EQ(copy.samples().size(), 1);
    EXPECT_EQ(copy.lastTime(), 1);
    EXPECT_EQ(take.samples().size(), 2);
}
