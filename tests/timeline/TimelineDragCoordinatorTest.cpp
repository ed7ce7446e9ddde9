#include "timeline/TimelineDragCoordinator.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <limits>

using Selection = VideoTimelineSelection;
using Presentation = TimelineClipMotion::Presentation;

namespace {

QUuid uid(int n)
{
    return QUuid(quint32(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

const Selection picture = Selection::video(uid(1));
const Selection audio = Selection::audio(uid(2));
const Selection pieceA = Selection::title(uid(3));
const Selection pieceB = Selection::title(uid(4));
const Selection logo = Selection::graphic(uid(5));

// A clip at 10 showing 0...4 of its source and its sound starting a second earlier.
const VideoTimelineRange pictureRange{10, 0, 4, 60, 1};
const VideoTimelineRange audioRange{9, 0, 6, 60, 1};

VideoTimelineRange overlayRange(double start, double end)
{
    return {start, start, end, std::numeric_limits<double>::max(), 1};
}

// Counts the change notifications of one motion object.
struct Notifications {
    explicit Notifications(TimelineClipMotion& motion)
    {
        QObject::connect(&motion, &TimelineClipMotion::presentationChanged, [this] { ++count; });
    }
    int count = 0;
};

std::optional<Presentation> shown(TimelineDragCoordinator& drag, const Selection& item)
{
    return drag.signal(item)->presentation();
}

double positionShown(TimelineDragCoordinator& drag, const Selection& item)
{
    const std::optional<Presentation> presentation = shown(drag, item);
    return presentation ? presentation->range.position : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TEST(TimelineClipMotion, NotifiesOnlyWhenThePresentationChanges)
{
    TimelineClipMotion motion;
    Notifications notifications(motion);
    const Presentation moved{pictureRange, 0, false};

    motion.setPresentation(std::nullopt);
    EXPECT_EQ(notifications.count, 0);
    motion.setPresentation(moved);
    motion.setPresentation(moved);
    EXPECT_EQ(notifications.count, 1);
    motion.setPresentation(Presentation{pictureRange, 0, true});
    motion.setPresentation(Presentation{pictureRange, 1, true});
    EXPECT_EQ(notifications.count, 3);
    motion.setPresentation(std::nullopt);
    EXPECT_EQ(notifications.count, 4);
    EXPECT_FALSE(motion.presentation());
}

TEST(TimelineDragCoordinator, BeginRefusesARepeatAndANewItemEndsTheRunningGesture)
{
    TimelineDragCoordinator drag;
    EXPECT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {20}, 0.5, true));
    EXPECT_FALSE(drag.begin(picture, overlayRange(0, 1), std::nullopt, std::nullopt, {}, 0));
    EXPECT_EQ(drag.owner(), picture);
    EXPECT_EQ(drag.originals(), (QHash<Selection, VideoTimelineRange>{{picture, pictureRange}, {audio, audioRange}}));
    EXPECT_EQ(drag.targets(), QList<double>{20});
    EXPECT_EQ(drag.tolerance(), 0.5);
    EXPECT_TRUE(drag.copying());

    drag.move(1, 0);
    ASSERT_TRUE(shown(drag, audio));
    EXPECT_TRUE(shown(drag, audio)->copying);

    // A partner without its range is left out.
    EXPECT_TRUE(drag.begin(logo, overlayRange(2, 3), audio, std::nullopt, {}, 0.25));
    EXPECT_EQ(drag.originals(), (QHash<Selection, VideoTimelineRange>{{logo, overlayRange(2, 3)}}));
    EXPECT_FALSE(shown(drag, picture));
    EXPECT_FALSE(shown(drag, audio));
    EXPECT_FALSE(drag.copying());

    // The same rules for a group.
    EXPECT_FALSE(drag.beginGroup(logo, {{logo, overlayRange(2, 3)}}, false));
    EXPECT_FALSE(drag.beginGroup(pieceA, {}, false));
    EXPECT_FALSE(drag.beginGroup(pieceA, {{pieceB, overlayRange(0, 1)}}, false));
    EXPECT_EQ(drag.owner(), logo);
    EXPECT_TRUE(drag.beginGroup(pieceA, {{pieceA, overlayRange(0, 1)}, {logo, overlayRange(2, 3)}}, false));
    EXPECT_TRUE(drag.targets().isEmpty());
    EXPECT_EQ(drag.tolerance(), 0);
}

TEST(TimelineDragCoordinator, MoveSnapsTheOwnerAndMovesEveryItemByOneOffsetStoppingAtZero)
{
    TimelineDragCoordinator drag;
    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {20}, 0.5));

    // Proposed 15.7: the end (19.7) snaps to 20, so the offset is 6 for both.
    drag.move(5.7, 0);
    EXPECT_EQ(shown(drag, picture), (Presentation{{16, 0, 4, 60, 1}, 0, false}));
    EXPECT_EQ(shown(drag, audio), (Presentation{{15, 0, 6, 60, 1}, 0, false}));

    // Far to the left: the sound stops at 0 and the clip keeps its second's lead.
    drag.move(-30, 0);
    EXPECT_DOUBLE_EQ(positionShown(drag, picture), 1);
    EXPECT_DOUBLE_EQ(positionShown(drag, audio), 0);

    // Not a number: nothing changes.
    drag.move(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_DOUBLE_EQ(positionShown(drag, picture), 1);

    // A group does not snap, whatever the previous gesture used.
    ASSERT_TRUE(drag.beginGroup(logo, {{logo, overlayRange(2, 3)}, {pieceA, overlayRange(6, 7)}}, true));
    drag.move(17.9, 0);
    EXPECT_DOUBLE_EQ(positionShown(drag, logo), 19.9);
    EXPECT_DOUBLE_EQ(positionShown(drag, pieceA), 23.9);
    EXPECT_TRUE(shown(drag, pieceA)->copying);
}

TEST(TimelineDragCoordinator, VerticalOffsetIsSharedOnlyWhenEveryItemIsATitle)
{
    TimelineDragCoordinator drag;
    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {}, 0));
    drag.move(0, 40);
    EXPECT_EQ(shown(drag, picture)->vertical, 40);
    EXPECT_EQ(shown(drag, audio)->vertical, 0);

    ASSERT_TRUE(drag.begin(pieceA, overlayRange(1, 2), pieceB, overlayRange(1, 2), {}, 0));
    drag.move(0, 40);
    EXPECT_EQ(shown(drag, pieceA)->vertical, 40);
    EXPECT_EQ(shown(drag, pieceB)->vertical, 40);

    ASSERT_TRUE(drag.beginGroup(pieceB, {{pieceA, overlayRange(1, 2)}, {pieceB, overlayRange(1, 2)}, {logo, overlayRange(1, 2)}},
                                false));
    drag.move(0, -25);
    EXPECT_EQ(shown(drag, pieceB)->vertical, -25);
    EXPECT_EQ(shown(drag, pieceA)->vertical, 0);
    EXPECT_EQ(shown(drag, logo)->vertical, 0);
}

TEST(TimelineDragCoordinator, StretchRetimesTheOwnerAndItsPartnerAboutTheOwnersStart)
{
    TimelineDragCoordinator drag;
    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {}, 0));

    // Twice the length: half the speed for both; the clip stays at 10, the sound moves to 8.
    drag.stretch(4, false);
    EXPECT_EQ(shown(drag, picture), (Presentation{{10, 0, 4, 60, 0.5}, 0, false}));
    EXPECT_EQ(shown(drag, audio), (Presentation{{8, 0, 6, 60, 0.5}, 0, false}));

    // Down to nothing: the minimum duration would need speed 120, limited to 8.
    drag.stretch(-4, false);
    EXPECT_DOUBLE_EQ(shown(drag, picture)->range.speed, 8);
    EXPECT_DOUBLE_EQ(shown(drag, audio)->range.speed, 8);
    EXPECT_DOUBLE_EQ(positionShown(drag, audio), 9.875);

    // Unlimited: only the owner, at the speed the minimum gives.
    ASSERT_TRUE(drag.begin(pieceA, overlayRange(2, 4), std::nullopt, std::nullopt, {}, 0));
    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {}, 0));
    drag.stretch(-4, true);
    EXPECT_NEAR(shown(drag, picture)->range.speed, 120, 1e-9);
    EXPECT_FALSE(shown(drag, audio));
    drag.stretch(-4, true, 0.5);
    EXPECT_DOUBLE_EQ(shown(drag, picture)->range.speed, 8);

    // An item with no source span has no speed to give: nothing is shown, not NaN.
    ASSERT_TRUE(drag.begin(logo, overlayRange(3, 3), std::nullopt, std::nullopt, {}, 0));
    drag.stretch(2, true);
    EXPECT_FALSE(shown(drag, logo));
}

TEST(TimelineDragCoordinator, TrimTakesOneClampedDeltaFromTheStartingRanges)
{
    TimelineDragCoordinator drag;
    drag.trim(VideoTimelineTrimEdge::end, 1);
    EXPECT_TRUE(drag.motionSignals().isEmpty()) << "nothing begun, nothing published";

    // The clip has 56 s of source left, its sound 54: both grow by the smaller amount.
    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {}, 0, true));
    drag.trim(VideoTimelineTrimEdge::end, 100);
    EXPECT_EQ(shown(drag, picture), (Presentation{{10, 0, 58, 60, 1}, 0, true}));
    EXPECT_EQ(shown(drag, audio), (Presentation{{9, 0, 60, 60, 1}, 0, true}));

    // Only the total counts: 1 then 3 is the same as 3 at once.
    drag.trim(VideoTimelineTrimEdge::start, 1);
    drag.trim(VideoTimelineTrimEdge::start, 3);
    EXPECT_EQ(shown(drag, picture)->range, (VideoTimelineRange{13, 3, 4, 60, 1}));
    EXPECT_EQ(shown(drag, audio)->range, (VideoTimelineRange{12, 3, 6, 60, 1}));

    // A range the trim cannot use leaves the previews as they were.
    ASSERT_TRUE(drag.begin(logo, overlayRange(2, 3), audio, VideoTimelineRange{-1, 0, 6, 60, 1}, {}, 0));
    drag.trim(VideoTimelineTrimEdge::end, 1);
    EXPECT_FALSE(shown(drag, logo));
}

TEST(TimelineDragCoordinator, PublishesOnlyChangesAndClearNotifiesOnlyPreviewedItems)
{
    TimelineDragCoordinator drag;
    const std::shared_ptr<TimelineClipMotion> pictureMotion = drag.signal(picture);
    const std::shared_ptr<TimelineClipMotion> bystanderMotion = drag.signal(logo);
    EXPECT_EQ(drag.signal(picture), pictureMotion) << "one object per item";
    Notifications pictureChanges(*pictureMotion);
    Notifications bystanderChanges(*bystanderMotion);

    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {}, 0));
    drag.move(2, 0);
    drag.move(2, 0);
    EXPECT_EQ(pictureChanges.count, 1);
    drag.move(3, 0);
    EXPECT_EQ(pictureChanges.count, 2);
    // A move that lands where the last one did, after snapping and the stop at 0.
    drag.move(-30, 0);
    drag.move(-40, 0);
    EXPECT_EQ(pictureChanges.count, 3);

    const std::shared_ptr<TimelineClipMotion> audioMotion = drag.signal(audio);
    Notifications audioChanges(*audioMotion);
    drag.clear();
    EXPECT_FALSE(pictureMotion->presentation());
    EXPECT_FALSE(audioMotion->presentation());
    EXPECT_EQ(pictureChanges.count, 4);
    EXPECT_EQ(audioChanges.count, 1);
    EXPECT_EQ(bystanderChanges.count, 0);
    EXPECT_FALSE(drag.owner());
    EXPECT_TRUE(drag.originals().isEmpty());

    // Clearing again notifies nobody; tolerance and motion objects stay.
    ASSERT_TRUE(drag.begin(picture, pictureRange, std::nullopt, std::nullopt, {3}, 0.25));
    drag.clear();
    drag.clear();
    EXPECT_EQ(pictureChanges.count, 4);
    EXPECT_EQ(drag.tolerance(), 0.25);
    EXPECT_TRUE(drag.targets().isEmpty());
    EXPECT_EQ(drag.signal(picture), pictureMotion);
}

TEST(TimelineDragCoordinator, RetainEndsTheGestureOfAVanishedOwnerAndDropsVanishedItems)
{
    TimelineDragCoordinator drag;
    const std::shared_ptr<TimelineClipMotion> pictureMotion = drag.signal(picture);
    ASSERT_TRUE(drag.begin(picture, pictureRange, audio, audioRange, {}, 0));
    drag.move(1, 0);

    // The owner stays: the gesture runs on.
    drag.retain({picture, audio, logo});
    EXPECT_EQ(drag.owner(), picture);
    EXPECT_TRUE(pictureMotion->presentation());

    drag.retain({audio, logo});
    EXPECT_FALSE(drag.owner());
    EXPECT_FALSE(pictureMotion->presentation()) << "the block still holding it sees the gesture end";
    EXPECT_FALSE(drag.signal(audio)->presentation());
    EXPECT_FALSE(drag.motionSignals().contains(picture));
    EXPECT_TRUE(drag.motionSignals().contains(audio));
    EXPECT_NE(drag.signal(picture), pictureMotion) << "a new object once the item is back";
}
