/*
 * Covers the small value types behind motion editing: poses and their limits, items that can move,
 * the enumerations with their stored names, and the outcome of a gesture. Poses convert to and
 * from keyframes without a range test, so range is a separate step: valid() reports it and
 * CreatorMotionLimits::clamped enforces it. Items map to timeline selections and back.
 */
#include "model/CreatorEditingWorkspace.h"
#include "model/CreatorMotionCapture.h"
#include "model/CreatorMotionGestureCompletion.h"
#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "model/CreatorMotionRecordingMode.h"

#include <QSet>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::nan("");

} // namespace

TEST(CreatorMotionPose, RestPoseAndKeys)
{
    EXPECT_EQ(CreatorMotionPose(), (CreatorMotionPose{0, 0, 1, 0}));
    // With no keyframe to start from, the pose is the default one, with scale 1 and not 0.
    EXPECT_EQ(CreatorMotionPose(std::optional<TitleMotionKeyframe>()), CreatorMotionPose());
    // The key's fraction, 0.75 here, has no place in a pose and is dropped. Going the other way,
    // key() takes the fraction as its argument.
    EXPECT_EQ(CreatorMotionPose(TitleMotionKeyframe{0.75, 0.1, -0.2, 1.5, 30}), (CreatorMotionPose{0.1, -0.2, 1.5, 30}));
    // No range test when making a key.
    EXPECT_EQ((CreatorMotionPose{9, 0, 0, 720}).key(0.4), (TitleMotionKeyframe{0.4, 9, 0, 0, 720}));
}

TEST(CreatorMotionPose, ValidWithinInclusiveBounds)
{
    // Bounds are inclusive: -2 to 2 for x and y, 0.1 to 5 for scale, -360 to 360 for rotation. The
    // second and third pose together touch both ends of each range.
    for (const CreatorMotionPose& pose : {CreatorMotionPose{}, CreatorMotionPose{2, -2, 0.1, 360},
                                          CreatorMotionPose{-2, 2, 5, -360}})
        EXPECT_TRUE(pose.valid()) << pose.x << " " << pose.scale;
    // Each pose has exactly one bad field, so a failure points to the check that let it through.
    // NaN and the infinities are as invalid as a finite value just past a bound.
    for (const CreatorMotionPose& pose :
         {CreatorMotionPose{2.0001, 0, 1, 0}, CreatorMotionPose{0, -2.0001, 1, 0}, CreatorMotionPose{0, 0, 0.0999, 0},
          CreatorMotionPose{0, 0, 5.0001, 0}, CreatorMotionPose{0, 0, 1, 360.5}, CreatorMotionPose{0, 0, 1, -361},
          CreatorMotionPose{notANumber, 0, 1, 0}, CreatorMotionPose{0, inf, 1, 0}, CreatorMotionPose{0, 0, notANumber, 0},
          CreatorMotionPose{0, 0, 1, -inf}})
        EXPECT_FALSE(pose.valid()) << pose.x << " " << pose.y << " " << pose.scale << " " << pose.rotation;
}

TEST(CreatorMotionLimits, DefaultsAndClamping)
{
    const CreatorMotionLimits limits;
    EXPECT_EQ(limits.x, (CreatorMotionLimits::Range{-2, 2}));
    EXPECT_EQ(limits.y, (CreatorMotionLimits::Range{-2, 2}));
    EXPECT_EQ(limits.scale, (CreatorMotionLimits::Range{0.1, 5}));
    EXPECT_EQ(limits.rotation, (CreatorMotionLimits::Range{-360, 360}));
    // Fields given on their own keep the other defaults.
    const CreatorMotionLimits fixedScale{.scale = {1, 1}};
    EXPECT_EQ(fixedScale.x, limits.x);
    EXPECT_EQ(fixedScale.rotation, limits.rotation);
    EXPECT_NE(fixedScale, limits);

    // A value that is not finite goes to the lower bound, even positive infinity: scale inf
    // becomes 0.1, not 5. Finite values go to the nearer bound, so y 3 becomes 2 and rotation -400
    // becomes -360.
    EXPECT_EQ(limits.clamped({notANumber, 3, inf, -400}), (CreatorMotionPose{-2, 2, 0.1, -360}));
    EXPECT_EQ(limits.clamped({0.5, -inf, 0.01, notANumber}), (CreatorMotionPose{0.5, -2, 0.1, -360}));
    EXPECT_EQ(limits.clamped({-0.25, 0.25, 2, 90}), (CreatorMotionPose{-0.25, 0.25, 2, 90}));

    // A range whose ends meet pins its field: x comes out as 0.3 and rotation as 0 for any input
    // in the loop, NaN included. The ranges for y and scale keep their defaults, so 0 and 1 pass
    // through unchanged.
    const CreatorMotionLimits collapsed{.x = {0.3, 0.3}, .rotation = {0, 0}};
    for (double value : {-5.0, 0.0, 0.3, 7.0, notANumber})
        EXPECT_EQ(collapsed.clamped({value, 0, 1, value}), (CreatorMotionPose{0.3, 0, 1, 0})) << value;
}

TEST(CreatorMotionItem, IdentityByCaseAndId)
{
    // The two ids differ in the last digit only, so telling them apart takes the whole id.
    const QUuid a = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"));
    const QUuid b = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000b"));
    EXPECT_EQ(CreatorMotionItem::graphic(a).id, a);
    EXPECT_EQ(CreatorMotionItem::title(a), CreatorMotionItem::title(a));
    EXPECT_NE(CreatorMotionItem::title(a), CreatorMotionItem::graphic(a));
    EXPECT_NE(CreatorMotionItem::video(a), CreatorMotionItem::video(b));
    // Four entries leave 3, because only the second title(a) is a duplicate. The same id under
    // another kind is another item, so equality has to compare the kind as well as the id.
    const QSet<CreatorMotionItem> items{CreatorMotionItem::title(a), CreatorMotionItem::graphic(a),
                                        CreatorMotionItem::video(a), CreatorMotionItem::title(a)};
    EXPECT_EQ(items.size(), 3);
    EXPECT_TRUE(items.contains(CreatorMotionItem::video(a)));
    EXPECT_FALSE(items.contains(CreatorMotionItem::video(b)));
}

TEST(CreatorMotionItem, SelectionAndBack)
{
    using Selection = VideoTimelineSelection;
    const QUuid a = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a"));
    const struct {
        CreatorMotionItem item;
        Selection selection;
    } cases[] = {
        {CreatorMotionItem::title(a), Selection::title(a)},
        {CreatorMotionItem::graphic(a), Selection::graphic(a)},
        {CreatorMotionItem::video(a), Selection::video(a)},
    };
    // Each row is checked in both directions, so a kind that mapped to the wrong selection could
    // not hide behind a matching mistake on the way back.
    for (const auto& each : cases) {
        EXPECT_EQ(each.item.selection(), each.selection);
        EXPECT_EQ(CreatorMotionItem::from(each.selection), each.item);
    }
    // The way back is partial: an audio selection has no motion item, and a caller has to handle
    // the empty result.
    EXPECT_EQ(CreatorMotionItem::from(Selection::audio(a)), std::nullopt);
}

// The raw names are also the stored form, as the JSON checks show, so renaming one would stop
// existing documents from reading that value. The order of allCases is pinned too.
TEST(CreatorMotionEnumerations, RawValuesAreExact)
{
    EXPECT_EQ(allCases<CreatorMotionRecordingMode>(),
              (QList<CreatorMotionRecordingMode>{CreatorMotionRecordingMode::overwrite, CreatorMotionRecordingMode::add,
                                                 CreatorMotionRecordingMode::touch}));
    EXPECT_EQ(fromRaw<CreatorMotionRecordingMode>(QStringLiteral("Touch")), CreatorMotionRecordingMode::touch);
    // The stored name is "Overwrite". The enumerator's own lower-case spelling is not accepted.
    EXPECT_EQ(fromRaw<CreatorMotionRecordingMode>(QStringLiteral("overwrite")), std::nullopt);
    EXPECT_EQ(StoredJson::toJson(CreatorMotionRecordingMode::add), Json("Add"));
    // The inner quotes belong to the JSON text: the document is a bare string, not an object.
    EXPECT_EQ(StoredJson::decode<CreatorMotionRecordingMode>(R"("Overwrite")"), CreatorMotionRecordingMode::overwrite);
    EXPECT_EQ(detail(CreatorMotionRecordingMode::overwrite),
              QStringLiteral("Replace movement during this take; preserve movement before and after it."));
    EXPECT_EQ(detail(CreatorMotionRecordingMode::add),
              QStringLiteral("Layer position and rotation offsets and scale changes onto existing movement."));
    EXPECT_EQ(detail(CreatorMotionRecordingMode::touch),
              QStringLiteral("Write movement only while dragging or adjusting a control."));

    EXPECT_EQ(allCases<CreatorEditingWorkspace>(),
              (QList<CreatorEditingWorkspace>{CreatorEditingWorkspace::edit, CreatorEditingWorkspace::animation,
                                              CreatorEditingWorkspace::mask}));
    EXPECT_EQ(rawValue(CreatorEditingWorkspace::animation), QStringLiteral("Animation"));
    EXPECT_EQ(fromRaw<CreatorEditingWorkspace>(QStringLiteral("mask")), std::nullopt);
    EXPECT_EQ(symbol(CreatorEditingWorkspace::edit), QStringLiteral("timeline.selection"));
    EXPECT_EQ(symbol(CreatorEditingWorkspace::animation),
              QStringLiteral("point.topleft.down.curvedto.point.bottomright.up"));
    EXPECT_EQ(symbol(CreatorEditingWorkspace::mask), QStringLiteral("person.crop.rectangle"));

    EXPECT_EQ(allCases<CreatorMotionCapture>(),
              (QList<CreatorMotionCapture>{CreatorMotionCapture::live, CreatorMotionCapture::frames}));
    EXPECT_EQ(fromRaw<CreatorMotionCapture>(QStringLiteral("Frame by frame")), CreatorMotionCapture::frames);
    EXPECT_EQ(fromRaw<CreatorMotionCapture>(QStringLiteral("Live Recording")), std::nullopt);
}

// The outcome depends on whether there is a pose and on the flag. Neither gives ordinary, both
// give recorded, and one without the other gives discarded.
TEST(CreatorMotionGestureCompletion, ResolveTable)
{
    using Kind = CreatorMotionGestureCompletion::Kind;
    const CreatorMotionPose origin{0.1, 0.2, 1.5, 10};
    EXPECT_EQ(CreatorMotionGestureCompletion::resolve(std::nullopt, false).kind, Kind::ordinary);
    EXPECT_EQ(CreatorMotionGestureCompletion::resolve(std::nullopt, true),
              (CreatorMotionGestureCompletion{Kind::discarded, std::nullopt}));
    // Only this combination hands the pose on. When the flag is false the pose is dropped from the
    // result, so a discarded completion never carries one here.
    EXPECT_EQ(CreatorMotionGestureCompletion::resolve(origin, true), (CreatorMotionGestureCompletion{Kind::recorded, origin}));
    EXPECT_EQ(CreatorMotionGestureCompletion::resolve(origin, false),
              (CreatorMotionGestureCompletion{Kind::discarded, std::nullopt}));
}
