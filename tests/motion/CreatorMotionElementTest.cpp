/*
 * Checks how a clip, title or graphic is presented as motion over fractions from 0 to 1 of its
 * time, and how an edited path goes back into the design. The usual order is to make an element
 * from an item and a design, resolve it for one destination, read its pose or path, then write.
 * Clips keep their keys in source seconds inside a framing per output, while titles and graphics
 * keep a path in a variant per destination, so writing takes a different route for each. The last
 * tests cover which destinations an edit reaches and when it is refused.
 */
#include "MotionDesigns.h"

#include "motion/CreatorMotionElement.h"

#include "model/VideoEditorError.h"

#include "support/FailureMessage.h"

#include <cmath>
#include <limits>

using namespace motiontest;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
const QString limitsMessage = QStringLiteral("This take exceeds a video format's pan, zoom or rotation limits.");

// Throws when no element can be made, so a test fails with a clear error instead of dereferencing
// an empty optional.
CreatorMotionElement element(const Item& item, const VideoDesign& design)
{
    const std::optional<CreatorMotionElement> made = CreatorMotionElement::make(item, design);
    if (!made)
        throw std::runtime_error("no element");
    return *made;
}

QList<double> fractions(const Keys& keys)
{
    QList<double> result;
    for (const TitleMotionKeyframe& each : keys)
        result.append(each.fraction);
    return result;
}

// The key must exist, since find would otherwise give the end iterator, which has no value to
// read. The reference points into the design and should not be kept across a change to its clips.
const VideoFraming& storedFraming(const VideoDesign& design, const QString& key)
{
    return design.clips.first().frames.find(key).value();
}

// A clip used from 1 s to 5 s of its source with a held key at 2 s and a moving key at 3 s.
VideoDesign heldClipProject()
{
    VideoDesign design = project();
    VideoClip made = clip(1, 0, 1, 5);
    // The used range is 4 s long and starts at 1 s, so the keys at 2 s and 3 s lie at fractions
    // 0.25 and 0.5. The tests below rely on these numbers.
    made.frames.insert(portraitID, following({frameKey(1, 2.0, 0.2, 1, true), frameKey(2, 3.0, 0.6)}));
    design.clips = {made};
    return design;
}

} // namespace

TEST(CreatorMotionElement, ClipsThatCannotMoveGiveNoElement)
{
    VideoDesign design = project();
    VideoClip frozen = clip(1, 0, 0, 4);
    frozen.freezeDuration = 2;
    VideoClip stopped = clip(2, 0, 0, 4);
    stopped.speed = 0;
    VideoClip unreadable = clip(3, 0, 0, 4);
    unreadable.speed = notANumber;
    // Four seconds of source at double speed take two seconds on the timeline, so the element runs
    // from 2 to 4.
    VideoClip moving = clip(4, 2, 1, 5);
    moving.speed = 2;
    design.clips = {frozen, stopped, unreadable, moving};
    design.titles = {title(5, 1, 3)};

    // The first three are the frozen, the stopped and the NaN-speed clip; no item has id 9.
    for (quint32 n : {1u, 2u, 3u, 9u})
        EXPECT_FALSE(CreatorMotionElement::make(Item::video(idNumber(n)), design)) << n;
    // Id 5 belongs to a title. Asking for it as a graphic finds nothing, so the kind of item
    // counts as well as the id.
    EXPECT_FALSE(CreatorMotionElement::make(Item::graphic(idNumber(5)), design));

    const CreatorMotionElement video = element(Item::video(idNumber(4)), design);
    EXPECT_EQ(video.start(), 2);
    EXPECT_EQ(video.end(), 4);
    const CreatorMotionElement shown = element(Item::title(idNumber(5)), design);
    EXPECT_EQ(shown.start(), 1);
    EXPECT_EQ(shown.end(), 3);
}

TEST(CreatorMotionElement, SwitchesDefaultOnForTitlesAndOffForFramings)
{
    VideoDesign design = heldClipProject();
    // Leaves the flag unset instead of false, to show that a framing without a choice counts as
    // off.
    design.clips[0].frames[portraitID].reframeEnabled.reset();
    design.titles = {title(2, 0, 4, still(0.5))};
    design.graphics = {graphic(3)};
    design.graphics[0].motionEnabled = false;

    EXPECT_TRUE(element(Item::title(idNumber(2)), design).enabled());
    EXPECT_FALSE(element(Item::graphic(idNumber(3)), design).enabled());
    EXPECT_FALSE(element(Item::video(idNumber(1)), design).enabled());

    design.titles[0].motionEnabled = false;
    const CreatorMotionElement off = element(Item::title(idNumber(2)), design);
    // With motion off, a title shows the rest pose and its path is ignored.
    EXPECT_EQ(off.pose(0.5), CreatorMotionPose(0, 0, 1, 0));
}

TEST(CreatorMotionElement, VideoPoseClampsTheFraction)
{
    VideoDesign design = project();
    VideoClip made = clip(1, 0, 1, 5);
    // The pan runs from -0.5 at the start of the used range to 0.5 at its end, so the middle, 3 s
    // in the source, gives 0.
    made.frames.insert(portraitID, following({frameKey(1, 1.0, -0.5), frameKey(2, 5.0, 0.5)}));
    design.clips = {made};
    const CreatorMotionElement video = element(Item::video(idNumber(1)), design);

    // Fractions outside 0 to 1 take the nearest end. NaN gives the end pose, the same as fraction
    // 1.
    const struct {
        double fraction;
        double panX;
    } cases[] = {{-1, -0.5}, {0, -0.5}, {0.5, 0}, {1, 0.5}, {3, 0.5}, {notANumber, 0.5}};
    for (const auto& each : cases)
        expectPose(video.pose(each.fraction), {each.panX, 0, 1, 0});

    // The clip's on/off flag does not matter: switched off it shows its fixed values.
    design.clips[0].frames[portraitID].reframeEnabled = false;
    // Differs from the 0 the keys would give at the middle, so the result shows which source was
    // used.
    design.clips[0].frames[portraitID].panX = 0.25;
    expectPose(element(Item::video(idNumber(1)), design).pose(0.5), {0.25, 0, 1, 0});
}

TEST(CreatorMotionElement, FramingIsFoundUnderProfileSettingsOrAspectKey)
{
    // TikTok gets an output of its own, so its id differs from its settings key.
    VideoDesign design = project({D::tikTok, D::instagramReels});
    design.separateDestinations = {D::tikTok};
    const QString ownID = design.profiles().first().id();
    // Guards the rest of the test: if both ids were equal, the three lookup cases would no longer
    // be distinct.
    ASSERT_TRUE(ownID.startsWith(portraitID + QStringLiteral("-")));

    const struct {
        QString storedUnder;
    } cases[] = {{ownID}, {portraitID}, {QStringLiteral("9:16")}};
    for (const auto& each : cases) {
        VideoClip made = clip(1, 0, 0, 4);
        made.frames.insert(each.storedUnder, following({frameKey(1, 1.0, 0.4)}));
        design.clips = {made};
        const CreatorMotionElement tikTok = element(Item::video(idNumber(1)), design).resolved(D::tikTok);
        ASSERT_TRUE(tikTok.videoFrame()) << each.storedUnder.toStdString();
        EXPECT_EQ(tikTok.videoFrame()->reframeKeys->size(), 1) << each.storedUnder.toStdString();
        ASSERT_TRUE(tikTok.path());
        // A single key holds for the whole clip, and the one at 1 s of 4 s is also exactly at
        // fraction 0.25.
        EXPECT_DOUBLE_EQ(tikTok.pose(0.25).x, 0.4);

        // Written back under the output's own id, whatever key the framing was found under.
        VideoDesign written = design;
        tikTok.write({key(0.5, 0.1)}, true, D::tikTok, Item::video(idNumber(1)), written);
        EXPECT_TRUE(written.clips[0].frames.contains(ownID)) << each.storedUnder.toStdString();
        EXPECT_EQ(storedFraming(written, ownID).reframeKeys->size(), 1);
        // The framing found under another key is left alone, since other outputs may still read
        // it; the edit makes a separate entry.
        if (each.storedUnder != ownID) {
            EXPECT_EQ(written.clips[0].frames.value(each.storedUnder), design.clips[0].frames.value(each.storedUnder));
        }
    }

    // The profile id wins over the settings key, which wins over the aspect.
    VideoClip all = clip(1, 0, 0, 4);
    // Each framing has its own fixed horizontal pan, 0.3, 0.2 or 0.1, so the pose tells which one
    // was picked.
    all.frames.insert(QStringLiteral("9:16"), VideoFraming(true, 0.5, 0.5, 1, 0.3, 0, 0));
    all.frames.insert(portraitID, VideoFraming(true, 0.5, 0.5, 1, 0.2, 0, 0));
    design.clips = {all};
    EXPECT_EQ(element(Item::video(idNumber(1)), design).resolved(D::tikTok).pose(0).x, 0.2);
    all.frames.insert(ownID, VideoFraming(true, 0.5, 0.5, 1, 0.1, 0, 0));
    design.clips = {all};
    EXPECT_EQ(element(Item::video(idNumber(1)), design).resolved(D::tikTok).pose(0).x, 0.1);
    // Reels has no output of its own here, so it still uses the framing under the settings key and
    // does not see TikTok's.
    EXPECT_EQ(element(Item::video(idNumber(1)), design).resolved(D::instagramReels).pose(0).x, 0.2);
}

TEST(CreatorMotionElement, ClipPathHoldsUntilJustBeforeTheNextKey)
{
    VideoDesign design = heldClipProject();
    const std::optional<Keys> path = element(Item::video(idNumber(1)), design).path();
    ASSERT_TRUE(path);
    // The five points are the start, the held key, the end of the hold, the moving key and the
    // end. Start and end are added because the stored keys do not reach the edges of the used
    // range.
    ASSERT_EQ(path->size(), 5);
    EXPECT_EQ(path->at(0).fraction, 0);
    EXPECT_EQ(path->at(1).fraction, 0.25);
    EXPECT_NEAR(path->at(2).fraction, 0.5, 1e-9);
    // The hold end must come strictly before the next key. At the same fraction there would be two
    // values for one moment; much earlier, the pan would start to drift before the jump.
    EXPECT_LT(path->at(2).fraction, 0.5);
    EXPECT_EQ(path->at(3).fraction, 0.5);
    EXPECT_EQ(path->at(4).fraction, 1);
    EXPECT_DOUBLE_EQ(path->at(2).x, 0.2); // still held
    EXPECT_DOUBLE_EQ(path->at(3).x, 0.6);

    // A held key followed by a key with the same values needs no hold end.
    design.clips[0].frames[portraitID].reframeKeys = QList<ReframeKeyframe>{frameKey(1, 2.0, 0.2, 1, true),
                                                                            frameKey(2, 3.0, 0.2)};
    EXPECT_EQ(fractions(*element(Item::video(idNumber(1)), design).path()), (QList<double>{0, 0.25, 0.5, 1}));

    // No used source range, no path.
    design.clips[0].outPoint = design.clips[0].inPoint;
    // The element itself is still made when the used range is empty. Only the path is missing, so
    // callers must check it.
    EXPECT_FALSE(element(Item::video(idNumber(1)), design).path());
}

TEST(CreatorMotionElement, WritingAClipPathBackKeepsItsKeyCount)
{
    VideoDesign design = heldClipProject();
    const Item item = Item::video(idNumber(1));
    QList<qsizetype> counts;
    // Each round reads the path from the design that the previous round wrote. An extra hold point
    // added on every pass would make the count grow.
    for (int round = 0; round < 4; ++round) {
        const CreatorMotionElement shown = element(item, design).resolved(D::tikTok);
        shown.write(*shown.path(), true, D::tikTok, item, design);
        counts.append(storedFraming(design, portraitID).reframeKeys->size());
    }
    // The first write turns the two stored keys into the five points of the path; later rounds
    // must not add more.
    EXPECT_EQ(counts, (QList<qsizetype>{5, 5, 5, 5}));
    // The held stretch still holds and the move still lands at 3 s.
    const CreatorMotionElement shown = element(item, design).resolved(D::tikTok);
    // Fraction 0.4999 is 2.9996 s in the source, just before the jump at 3 s.
    EXPECT_DOUBLE_EQ(shown.pose(0.4999).x, 0.2);
    EXPECT_DOUBLE_EQ(shown.pose(0.5).x, 0.6);
}

TEST(CreatorMotionElement, VideoWriteRefusesKeysBeyondTheFramingLimits)
{
    VideoDesign design = project();
    VideoClip made = clip(1, 0, 0, 4);
    made.frames.insert(portraitID, VideoFraming(true, 0.5, 0.5, 2, 0, 0, 0));
    design.clips = {made};
    const Item item = Item::video(idNumber(1));
    const CreatorMotionElement shown = element(item, design).resolved(D::tikTok);

    // The zoom limits are relative to the framing's zoom 2: 0.2 ... 10.
    const TitleMotionKeyframe refused[] = {key(0.5, 1.0001), key(0.5, 0, -1.0001), key(0.5, 0, 0, 0.19),
                                           key(0.5, 0, 0, 10.01), key(0.5, 0, 0, 1, 180.01),
                                           key(0.5, notANumber)};
    for (const TitleMotionKeyframe& each : refused) {
        const VideoDesign before = design;
        // The valid key comes first on purpose. If keys were stored one by one as they were
        // checked, it would already be in the design when the second one fails.
        EXPECT_EQ(failureMessage([&] { shown.write({key(0, 0), each}, true, D::tikTok, item, design); }),
                  limitsMessage);
        EXPECT_TRUE(design == before);
    }
    const TitleMotionKeyframe accepted[] = {key(0.5, 1, -1, 0.2, 180), key(0.5, -1, 1, 10, -180)};
    for (const TitleMotionKeyframe& each : accepted) {
        VideoDesign written = design;
        shown.write({each}, true, D::tikTok, item, written);
        const ReframeKeyframe stored = storedFraming(written, portraitID).reframeKeys->first();
        // The pose scale includes the framing's zoom of 2, so it is divided out for storage: scale
        // 0.2 becomes 0.1 and scale 10 becomes 5.
        EXPECT_DOUBLE_EQ(stored.zoom, each.scale / 2);
        EXPECT_EQ(stored.panX, each.x);
        // Fractions turn back into source seconds: 0.5 of the range from 0 to 4 is 2.
        EXPECT_EQ(stored.time, 2);
    }
}

TEST(CreatorMotionElement, VideoWriteKeepsTheIdAndHoldOfAnUnchangedKey)
{
    VideoDesign design = project();
    VideoClip made = clip(1, 0, 0, 4);
    made.frames.insert(portraitID, following({frameKey(1, 1.0, 0.3, 1, true), frameKey(2, 2.0, 0.1),
                                              frameKey(3, 9.0, 0.7)}));
    design.clips = {made};
    const Item item = Item::video(idNumber(1));
    const CreatorMotionElement shown = element(item, design).resolved(D::tikTok);

    VideoDesign same = design;
    // The fractions 0.25 and 0.5 fall on the existing keys at 1 s and 2 s. The first repeats the
    // stored pose, while the second changes the pan from 0.1 to 0.2.
    shown.write({key(0.25, 0.3), key(0.5, 0.2)}, true, D::tikTok, item, same);
    QList<ReframeKeyframe> keys = *storedFraming(same, portraitID).reframeKeys;
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].id, frameKey(1, 0).id);
    EXPECT_TRUE(keys[0].hold);
    EXPECT_EQ(keys[1].id, frameKey(2, 0).id); // changed pose: same id, no hold
    EXPECT_FALSE(keys[1].hold);
    EXPECT_EQ(keys[2], frameKey(3, 9.0, 0.7)); // outside 0...4: kept
    EXPECT_EQ(storedFraming(same, portraitID).reframeEnabled, true);

    VideoDesign zoomed = design;
    // Even a difference of 0.00000001 in scale counts as a changed pose, so the key keeps its id
    // but loses its hold. The key at 2 s has no counterpart in the new path and is dropped, which
    // leaves this one and the key at 9 s.
    shown.write({key(0.25, 0.3, 0, 1 + 1e-8)}, false, D::tikTok, item, zoomed);
    keys = *storedFraming(zoomed, portraitID).reframeKeys;
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].id, frameKey(1, 0).id);
    EXPECT_FALSE(keys[0].hold);
    EXPECT_EQ(storedFraming(zoomed, portraitID).reframeEnabled, false);
}

TEST(CreatorMotionElement, EmptyClipPathClearsOrKeepsTheKeysOutsideTheUsedRange)
{
    VideoDesign design = project();
    VideoClip made = clip(1, 0, 2, 4);
    // Only the key at 3 s lies in the used range from 2 to 4; one key lies before it and one
    // after.
    made.frames.insert(portraitID, following({frameKey(1, 1.0, 0.3), frameKey(2, 3.0, 0.1), frameKey(3, 9.0, 0.7)}));
    design.clips = {made};
    const Item item = Item::video(idNumber(1));
    const CreatorMotionElement shown = element(item, design).resolved(D::tikTok);

    VideoDesign cleared = design;
    // By default an empty path removes all keys, including those outside the used range. The
    // switch ends up off although true is passed.
    shown.write({}, true, D::tikTok, item, cleared);
    EXPECT_FALSE(storedFraming(cleared, portraitID).reframeKeys);
    EXPECT_EQ(storedFraming(cleared, portraitID).reframeEnabled, false);

    VideoDesign kept = design;
    // With keep, only the key inside the range goes. The framing is still switched off, even
    // though keys remain.
    shown.write({}, true, D::tikTok, item, kept, CreatorMotionElement::OutsideKeys::keep);
    EXPECT_EQ(*storedFraming(kept, portraitID).reframeKeys,
              (QList<ReframeKeyframe>{frameKey(1, 1.0, 0.3), frameKey(3, 9.0, 0.7)}));
    EXPECT_EQ(storedFraming(kept, portraitID).reframeEnabled, false);
}

TEST(CreatorMotionElement, TitleWriteLandsInTheDestinationVariant)
{
    VideoDesign design = project();
    VideoTitle base = title(1, 0, 4, still(0.1));
    VideoTitle variant = base;
    variant.text = QStringLiteral("for YouTube");
    // Variants are stored under the raw name of their destination.
    base.variants = QMap<QString, VideoTitle>{{rawValue(D::youtube), variant}};
    design.titles = {base};
    const Item item = Item::title(idNumber(1));

    // No variant yet: made from the base title as shown.
    element(item, design).resolved(D::tikTok).write({key(0.5, 0.4)}, true, D::tikTok, item, design);
    const VideoTitle& written = design.titles[0];
    // The edit belongs to one destination, so the path of the base title must stay as it was.
    EXPECT_EQ(written.motionPath, base.motionPath);
    const VideoTitle tikTok = written.variants->value(rawValue(D::tikTok));
    EXPECT_EQ(tikTok.text, base.text);
    EXPECT_EQ(tikTok.motionPath, (Keys{key(0.5, 0.4)}));
    EXPECT_EQ(tikTok.motionEnabled, true);
    // A new variant is copied from the base but must not carry the base's own variants along, or
    // they would nest.
    EXPECT_FALSE(tikTok.variants);

    // An existing variant is the form written from; an empty path leaves the path missing.
    element(item, design).resolved(D::youtube).write({}, false, D::youtube, item, design);
    const VideoTitle youtube = design.titles[0].variants->value(rawValue(D::youtube));
    EXPECT_EQ(youtube.text, QStringLiteral("for YouTube"));
    EXPECT_FALSE(youtube.motionPath);
    EXPECT_EQ(youtube.motionEnabled, false);
    EXPECT_EQ(design.titles[0].motionPath, base.motionPath);

    // A graphic alike; a mismatched item or a missing one changes nothing.
    design.graphics = {graphic(2)};
    const VideoDesign before = design;
    // The element was made from a graphic but the item names a title, so nothing is written. The
    // next line uses a graphic id that does not exist. Both are ignored without an error.
    element(Item::graphic(idNumber(2)), design).write({key(0, 1)}, true, D::tikTok, Item::title(idNumber(2)), design);
    element(Item::graphic(idNumber(2)), design).write({key(0, 1)}, true, D::tikTok, Item::graphic(idNumber(8)), design);
    EXPECT_TRUE(design == before);
    element(Item::graphic(idNumber(2)), design).write({key(0, 1)}, true, D::tikTok, Item::graphic(idNumber(2)), design);
    EXPECT_EQ(design.graphics[0].variants->value(rawValue(D::tikTok)).motionPath, (Keys{key(0, 1)}));
}

TEST(CreatorMotionElement, TargetsAreTheVisibleDestinationsAnEditReaches)
{
    VideoDesign design = project({D::tikTok, D::instagramReels, D::youtube});
    design.titles = {title(1)};
    design.graphics = {graphic(2)};
    design.clips = {clip(3, 0, 0, 4)};
    const Item items[] = {Item::title(idNumber(1)), Item::graphic(idNumber(2)), Item::video(idNumber(3))};
    for (const Item& item : items) {
        const CreatorMotionElement made = element(item, design);
        // The edit is made in the portrait output but also reaches YouTube, because linked
        // destinations share changes across formats.
        EXPECT_EQ(made.targets(item, portraitID, design), (QSet<D>{D::tikTok, D::instagramReels, D::youtube}));
        EXPECT_EQ(failureMessage([&] { made.targets(item, QStringLiteral("nothing"), design); }),
                  QStringLiteral("Choose a visible format first."));

        // An unlinked destination is reached only from its own output.
        VideoDesign unlinked = design;
        unlinked.unlinkedDestinations = {D::youtube};
        EXPECT_EQ(made.targets(item, portraitID, unlinked), (QSet<D>{D::tikTok, D::instagramReels}));
        // Seen from the landscape output, the unlinked destination is the only one reached; the
        // edit does not spread back to the others.
        EXPECT_EQ(made.targets(item, landscapeID, unlinked), (QSet<D>{D::youtube}));
    }
}

// Goes through six ways of being out of sight: a title's own scope, its track's scope, a clip at
// zero opacity, a hidden track, a track at zero opacity and a hidden overlay track.
TEST(CreatorMotionElement, TargetsFailWhenTheItemIsNotVisibleInTheOutput)
{
    const QString notVisible = QStringLiteral("This item is not visible in the selected format.");
    VideoDesign design = project();
    VideoTitle scoped = title(1);
    scoped.destinationScope = QSet<D>{D::youtube};
    VideoTitle tracked = title(2);
    tracked.titleTrackID = QStringLiteral("T");
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("T"), QStringLiteral("Titles"), QSet<D>{D::youtube})};
    VideoClip faded = clip(3, 0, 0, 4);
    faded.opacity = 0;
    VideoClip onHiddenTrack = clip(4, 0, 0, 4);
    VideoClip onClearTrack = clip(5, 0, 0, 4);
    VideoTimelineTrack hidden(idNumber(40), QStringLiteral("Video 2"), VideoTrackKind::video);
    hidden.hidden = true;
    VideoTimelineTrack clear(idNumber(50), QStringLiteral("Video 3"), VideoTrackKind::video);
    clear.opacity = 0;
    design.tracks << hidden << clear;
    onHiddenTrack.trackID = hidden.id;
    onClearTrack.trackID = clear.id;
    design.titles = {scoped, tracked};
    design.clips = {faded, onHiddenTrack, onClearTrack};
    design.graphics = {graphic(6)};
    // Copied only after the design is complete, so the two differ in nothing but the hidden
    // graphics track.
    VideoDesign hiddenGraphics = design;
    hiddenGraphics.hiddenOverlayTracks = {QStringLiteral("graphics")};

    const struct {
        Item item;
        const VideoDesign* design;
    } cases[] = {{Item::title(idNumber(1)), &design},         {Item::title(idNumber(2)), &design},
                 {Item::video(idNumber(3)), &design},         {Item::video(idNumber(4)), &design},
                 {Item::video(idNumber(5)), &design},         {Item::graphic(idNumber(6)), &hiddenGraphics}};
    for (const auto& each : cases) {
        // An element can be made for an item that is not visible. The refusal comes only when its
        // targets are asked for.
        const CreatorMotionElement made = element(each.item, *each.design);
        EXPECT_EQ(failureMessage([&] { made.targets(each.item, portraitID, *each.design); }), notVisible)
            << each.item.id.toString().toStdString();
    }
    // Seen from the output the scopes allow, the scoped titles reach it.
    EXPECT_EQ(element(Item::title(idNumber(1)), design).targets(Item::title(idNumber(1)), landscapeID, design),
              QSet<D>{D::youtube});
    EXPECT_EQ(element(Item::title(idNumber(2)), design).targets(Item::title(idNumber(2)), landscapeID, design),
              QSet<D>{D::youtube});
}
