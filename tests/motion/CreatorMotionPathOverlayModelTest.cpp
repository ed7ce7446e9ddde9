/*
 * Tests the model behind a motion path drawn over a preview: which keys get a handle, where the
 * handles lie, and how pointer input becomes a selection or a drag. Keys hold positions as
 * fractions of the preview size, measured from the origin. A press picks a handle, moves turn the
 * distance from the press into a draft pose, and a release or a cancel ends the gesture. The model
 * reports poses through signals and leaves its stored keys alone, so the receiver has to put a new
 * key back with setKeys.
 */
#include "motion/CreatorMotionPathOverlayModel.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Model = CreatorMotionPathOverlayModel;

// n keys spread evenly over the span, at fractions i ÷ 1024 so that distances compare exactly.
QList<TitleMotionKeyframe> evenKeys(int n)
{
    QList<TitleMotionKeyframe> keys;
    for (int i = 0; i < n; ++i)
        keys.append({i / 1024.0, 0, 0, 1, 0});
    return keys;
}

// The upper bound is exclusive, so range(0, 161, 2) still ends with 160.
QList<int> range(int from, int below, int step)
{
    QList<int> made;
    for (int i = from; i < below; i += step)
        made.append(i);
    return made;
}

struct ShownCase {
    const char* name;
    int keys;
    double activeFraction;
    QList<int> expected;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// raw bytes.
void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShownIndicesTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownIndicesTest, SamplesLongPathsKeepingTheNearestAndTheLastKey)
{
    const ShownCase& c = GetParam();
    const QList<int> shown = Model::shownIndices(evenKeys(c.keys), c.activeFraction);
    EXPECT_EQ(shown, c.expected);
    // Checked apart from the expected list because the nearest and last keys come on top of the
    // sample. For 1000 keys a step of 7 gives 143 indices, and these two make 145.
    EXPECT_LE(shown.size(), 160);
}

// Sorting puts the extra indices where the model returns them, in path order. An extra that the
// list already holds would appear twice, so cases pass only indices missing from the sample.
QList<int> with(QList<int> list, std::initializer_list<int> extra)
{
    list.append(extra);
    std::sort(list.begin(), list.end());
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownIndicesTest,
    ::testing::Values(ShownCase{"none", 0, 0.5, {}}, ShownCase{"one", 1, 0.5, {0}},
                      ShownCase{"all of 160", 160, 0.1, range(0, 160, 1)},
                      // s = 2: the even keys (160 is the last) and the one nearest the playhead.
                      ShownCase{"161 with an odd nearest key", 161, 81 / 1024.0, with(range(0, 161, 2), {81})},
                      ShownCase{"161 with a sampled nearest key", 161, 80 / 1024.0, range(0, 161, 2)},
                      // s = 7: 0, 7 ... 994, then 999; 499 and 500 lie equally near, the lower wins.
                      ShownCase{"1000 on a tie", 1000, 499.5 / 1024.0, with(range(0, 1000, 7), {499, 999})},
                      ShownCase{"1000 past the end", 1000, 2.0, with(range(0, 1000, 7), {999})}));

struct ActiveCase {
    // An offset from the active fraction 0.25, not a position on the path.
    double fraction;
    bool active;
};

void PrintTo(const ActiveCase& c, std::ostream* os)
{
    *os << "key at " << c.fraction;
}

class ActiveHandleTest : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveHandleTest, IsTheKeyWithinHalfAThousandthOfThePlayhead)
{
    Model model;
    // Set before the keys, so the active handle has to be worked out from the current keys and not
    // from those present when the fraction was set.
    model.setActiveFraction(0.25);
    model.setKeys({{0.25 + GetParam().fraction, 0, 0, 1, 0}});
    EXPECT_EQ(model.isActive(0), GetParam().active);
    // The active handle is drawn larger, 11 points across instead of 8, which also enlarges the
    // area that takes the pointer.
    EXPECT_EQ(model.handleDiameter(0), GetParam().active ? 11 : 8);
}

// Offsets from 0.25 that are exact in binary: 2^-12 ≈ 0.000244, 2^-11 ≈ 0.000488, 2^-10 ≈ 0.000977.
INSTANTIATE_TEST_SUITE_P(Cases, ActiveHandleTest,
                         ::testing::Values(ActiveCase{0, true}, ActiveCase{1 / 4096.0, true},
                                           ActiveCase{-1 / 2048.0, true}, ActiveCase{1 / 1024.0, false},
                                           ActiveCase{-1 / 1024.0, false}));

TEST(CreatorMotionPathOverlayModelTest, KeysAtTheBoundaryOfTheTolerance)
{
    Model model;
    // The active fraction is left at its initial value. The tolerance is exclusive: a key at
    // 0.0004 counts as active, one at exactly 0.0005 does not.
    model.setKeys({{0.0004, 0, 0, 1, 0}, {0.0005, 0, 0, 1, 0}});
    EXPECT_TRUE(model.isActive(0));
    EXPECT_FALSE(model.isActive(1));
    EXPECT_EQ(model.handleDiameter(1), 8);
}

TEST(CreatorMotionPathOverlayModelTest, PlacesKeysFromTheOriginInPreviewPoints)
{
    Model model;
    model.setSize({200, 100});
    model.setOrigin({0.25, 0.5});
    model.setActiveFraction(0.5);
    model.setKeys({{0, 0.1, -0.2, 1, 0}, {0.5, 0, 0, 1, 0}});
    // The origin lies at (50, 50) in a preview of 200 by 100, and the key adds 0.1 * 200 = 20 and
    // -0.2 * 100 = -20.
    EXPECT_EQ(model.point(0), QPointF(70, 30));
    EXPECT_EQ(model.handleRect(0), QRectF(60, 20, 20, 20));   // 8 across, 6 around
    EXPECT_EQ(model.handleRect(1), QRectF(38.5, 38.5, 23, 23)); // 11 across, 6 around
}

TEST(CreatorMotionPathOverlayModelTest, WithoutKeysNothingIsShownOrTakesThePointer)
{
    Model model;
    model.setSize({200, 100});
    EXPECT_TRUE(model.indices().isEmpty());
    EXPECT_FALSE(model.handleAt({0, 0}));
    // A refused press returns false, which tells the caller that the model has no use for the
    // pointer.
    EXPECT_FALSE(model.press({0, 0}));
}

struct Report {
    int index;
    CreatorMotionPose pose;
    bool finished;
    bool operator==(const Report&) const = default;
};

void PrintTo(const Report& r, std::ostream* os)
{
    *os << "#" << r.index << " (" << r.pose.x << ", " << r.pose.y << ", " << r.pose.scale << ", "
        << r.pose.rotation << ")" << (r.finished ? " finished" : "");
}

// A model over a 200 × 100 preview with its origin at the top-left, recording what it reports.
class PathOverlayPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setSize({200, 100});
        // The draft is captured inside the handler, because by the time a test looks at the model
        // a finished drag has cleared it. Entry i of drafts belongs to entry i of reports.
        QObject::connect(&model, &Model::changed, [this](int i, const CreatorMotionPose& p, bool finished) {
            reports.append({i, p, finished});
            drafts.append(model.draft());
        });
        QObject::connect(&model, &Model::select, [this](int i) { selected.append(i); });
    }

    Model model;
    QList<Report> reports;
    QList<std::optional<TitleMotionKeyframe>> drafts;
    QList<int> selected;
};

struct DragCase {
    const char* name;
    QSizeF size;
    QPointF translation;
    CreatorMotionPose pose;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the recording fixture and adds parameters to it, so the drag cases can examine the
// reports.
class DragUpdateTest : public PathOverlayPointerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragUpdateTest, MovesTheStoredKeyByTheTranslationKeepingScaleAndRotation)
{
    const DragCase& c = GetParam();
    model.setSize(c.size);
    // Neither 0 nor 1 for scale and rotation, so a drag that reset them to defaults would be
    // noticed.
    const TitleMotionKeyframe key{0.3, 0.5, 0.25, 1.5, 30};
    model.setKeys({{0, 0, 0, 1, 0}, key});

    model.update(1, c.translation, false);
    ASSERT_EQ(model.dragging(), 1);
    EXPECT_EQ(model.draft(), c.pose.key(0.3));
    // The draft is what the handle shows; the next change is again from the stored key.
    EXPECT_EQ(model.key(1), c.pose.key(0.3));
    // A key counts as active while it is dragged, even though its fraction of 0.3 is not where the
    // playhead stands.
    EXPECT_TRUE(model.isActive(1));
    model.update(1, c.translation, true);

    // Both updates pass the same translation and give the same pose, so translations are totals
    // from the stored key and do not add up.
    EXPECT_EQ(reports, (QList<Report>{{1, c.pose, false}, {1, c.pose, true}}));
    EXPECT_FALSE(model.dragging());
    EXPECT_FALSE(model.draft());
    // Even a finished drag leaves the stored key as it was, and the handle returns to it until new
    // keys are set.
    EXPECT_EQ(model.keys()[1], key);
}

// A translation is divided by the size: 20 / 200 moves x from 0.5 to 0.6 and -10 / 100 moves y
// from 0.25 to 0.15. With 1000 / 200 x would be 5.5 and is held at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragUpdateTest,
    ::testing::Values(DragCase{"within the limits", {200, 100}, {20, -10}, {0.6, 0.15, 1.5, 30}},
                      DragCase{"far right clamps at 2", {200, 100}, {1000, 0}, {2, 0.25, 1.5, 30}},
                      DragCase{"far up left clamps at -2", {200, 100}, {-1000, -1000}, {-2, -2, 1.5, 30}},
                      DragCase{"no size divides by 1", {0, 0}, {0.25, 0.5}, {0.75, 0.75, 1.5, 30}}));

TEST_F(PathOverlayPointerTest, AClickUnderTheDragMinimumSelects)
{
    model.setKeys({{0, 0.5, 0.5, 1, 0}});
    EXPECT_FALSE(model.press({80, 50})); // off the handle and its padding
    ASSERT_TRUE(model.press({100, 50}));
    // The pointer moves 1.5 points, too little to start a drag, so the release selects the key and
    // reports no pose.
    model.move({101.5, 50});
    model.release({101.5, 50});
    EXPECT_EQ(selected, QList<int>{0});
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(PathOverlayPointerTest, ADragReportsTheWholeTranslationFromItsStart)
{
    model.setKeys({{0, 0.5, 0.5, 2, -45}});
    // Pressing 5 points off the centre does not make the key jump there, because only the distance
    // from the press counts: the first move is 10 points, or 0.05 in x.
    ASSERT_TRUE(model.press({105, 55})); // in the padding
    model.move({115, 55});
    model.move({125, 45});
    model.move({126, 45.5}); // under 2 points from the last, still part of the drag
    model.release({126, 45.5});

    EXPECT_TRUE(selected.isEmpty());
    // The release repeats the last pose with finished set, so a receiver can show the unfinished
    // ones and store only this one.
    EXPECT_EQ(reports, (QList<Report>{{0, {0.55, 0.5, 2, -45}, false},
                                      {0, {0.6, 0.4, 2, -45}, false},
                                      {0, {0.605, 0.405, 2, -45}, false},
                                      {0, {0.605, 0.405, 2, -45}, true}}));
    EXPECT_EQ(drafts[1], (TitleMotionKeyframe{0, 0.6, 0.4, 2, -45}));
    EXPECT_FALSE(model.dragging());
}

TEST_F(PathOverlayPointerTest, AReleaseFarFromThePressIsADragEvenWithoutMoves)
{
    model.setKeys({{0, 0.5, 0.5, 1, 0}});
    ASSERT_TRUE(model.press({100, 50}));
    // An unfinished report still comes before the finished one, so receivers see the same sequence
    // as in a drag with moves.
    model.release({120, 50});
    EXPECT_EQ(reports, (QList<Report>{{0, {0.6, 0.5, 1, 0}, false}, {0, {0.6, 0.5, 1, 0}, true}}));
}

TEST_F(PathOverlayPointerTest, TheLaterOfOverlappingHandlesTakesThePointer)
{
    model.setKeys({{0, 0.5, 0.5, 1, 0}, {0.5, 0.52, 0.5, 1, 0}, {1, 0.9, 0.5, 1, 0}});
    // The handles are centred at x 100 and 104 and both cover this point. At x 92 only the first
    // one reaches, since the second starts at 94.
    EXPECT_EQ(model.handleAt({100, 50}), 1);
    EXPECT_EQ(model.handleAt({92, 50}), 0);
    EXPECT_EQ(model.handleAt({150, 50}), std::nullopt);
}

TEST_F(PathOverlayPointerTest, KeysReplacedUnderADragEndItWithoutAReport)
{
    model.setKeys({{0, 0, 0, 1, 0}, {0.5, 0.5, 0.5, 1, 0}});
    ASSERT_TRUE(model.press({100, 50}));
    model.move({110, 50});
    // The dragged index 1 no longer exists in the new list, so carrying on would address a missing
    // key. The single report below is the one from the move.
    model.setKeys({{0, 0, 0, 1, 0}});
    model.release({120, 50});
    EXPECT_EQ(reports.size(), 1);
    EXPECT_FALSE(model.dragging());
    EXPECT_FALSE(model.draft());
}

TEST_F(PathOverlayPointerTest, ALostPointerEndsTheDragWhereItWas)
{
    model.setKeys({{0, 0.5, 0.5, 1, 0}});
    ASSERT_TRUE(model.press({100, 50}));
    model.move({120, 50});
    // Cancelling has no position of its own, so the finished report repeats the pose of the last
    // move.
    model.cancel();
    EXPECT_EQ(reports, (QList<Report>{{0, {0.6, 0.5, 1, 0}, false}, {0, {0.6, 0.5, 1, 0}, true}}));
    EXPECT_FALSE(model.pressed());
    EXPECT_FALSE(model.dragging());

    // A press that is lost before it moves is no click.
    ASSERT_TRUE(model.press({100, 50}));
    model.cancel();
    EXPECT_TRUE(selected.isEmpty());
    // Still the two reports of the first drag: the lost press added neither a pose nor a
    // selection.
    EXPECT_EQ(reports.size(), 2);
}

} // namespace
