/*
 * Checks how the scale and rotation rows get their ranges, how a shown pose is read into a slider
 * and a text, and how a new value becomes a pose. Rows are built first, from optional limits, and
 * the slider reading depends on them: it clamps to the row's range, while the text shows the real
 * value.
 */
#include "motion/CreatorMotionControlsModel.h"

#include <gtest/gtest.h>

namespace {

using namespace CreatorMotionControlsModel;
using Range = CreatorMotionLimits::Range;

TEST(CreatorMotionControlsModel, RowsTakeTheLimitsRangesOrTheirOwnDefaults)
{
    const QList<Row> unlimited = rows(std::nullopt);
    ASSERT_EQ(unlimited.size(), 2);
    EXPECT_EQ(unlimited[0], (Row{QStringLiteral("Scale"), Component::scale, Range{0.1, 5}}));
    EXPECT_EQ(unlimited[1], (Row{QStringLiteral("Rotation"), Component::rotation, Range{-180, 180}}))
        << "narrower than the ±360 a pose allows";
    EXPECT_FALSE(unlimited[0].fixed());

    // With limits given, their ranges replace the built-in ones completely; rotation is no longer
    // bound to -180 to 180.
    const QList<Row> limited = rows(CreatorMotionLimits{.scale = {2, 2}, .rotation = {-30, 90}});
    EXPECT_EQ(limited[0].range, (Range{2, 2}));
    EXPECT_TRUE(limited[0].fixed()) << "a collapsed range";
    EXPECT_EQ(limited[1].range, (Range{-30, 90}));
    EXPECT_FALSE(limited[1].fixed());
    EXPECT_TRUE((Row{{}, Component::scale, Range{3, 1}}.fixed())) << "an inverted range has no slider either";
}

TEST(CreatorMotionControlsModel, SliderReadsTheShownValueWithinTheRowAndTheTextDoesNot)
{
    struct Case {
        const char* name;
        CreatorMotionPose shown;
        std::optional<CreatorMotionLimits> limits;
        double scale;
        double rotation;
        QString scaleText;
        QString rotationText;
    };
    // In the limited case, scale 3 moves the slider to 2 and rotation 45 moves it to 30, but the
    // texts still say 3.00 and 45.00. Texts have two decimals, and -361.255 is expected as
    // -361.25.
    const QList<Case> cases{
        {"rest pose", CreatorMotionPose(), std::nullopt, 1, 0, "1.00", "0.00"},
        {"rotation past the slider", CreatorMotionPose(0, 0, 1, 200), std::nullopt, 1, 180, "1.00", "200.00"},
        {"below both", CreatorMotionPose(0, 0, 0.05, -361.255), std::nullopt, 0.1, -180, "0.05", "-361.25"},
        {"limited", CreatorMotionPose(0, 0, 3, 45), CreatorMotionLimits{.scale = {0.5, 2}, .rotation = {0, 30}}, 2,
         30, "3.00", "45.00"},
    };
    for (const Case& c : cases) {
        // Rows come in a fixed order, scale first and rotation second.
        const QList<Row> made = rows(c.limits);
        EXPECT_DOUBLE_EQ(sliderValue(c.shown, made[0]), c.scale) << c.name;
        EXPECT_DOUBLE_EQ(sliderValue(c.shown, made[1]), c.rotation) << c.name;
        EXPECT_EQ(valueText(c.shown, Component::scale), c.scaleText) << c.name;
        EXPECT_EQ(valueText(c.shown, Component::rotation), c.rotationText) << c.name;
    }
}

TEST(CreatorMotionControlsModel, WritingSetsOneComponentOfTheShownPoseThroughTheInputMap)
{
    const CreatorMotionPose shown(0.25, -0.5, 1.5, 10);
    EXPECT_EQ(written(shown, Component::rotation, 45), CreatorMotionPose(0.25, -0.5, 1.5, 45));
    EXPECT_EQ(written(shown, Component::scale, 2), CreatorMotionPose(0.25, -0.5, 2, 10));
    // Stands in for a caller's conversion and changes only the position, so its effect can be told
    // apart from the component being written.
    const auto doubled = [](const CreatorMotionPose& pose) {
        return CreatorMotionPose(pose.x * 2, pose.y * 2, pose.scale, pose.rotation);
    };
    // The map reaches the whole pose: x goes from 0.25 to 0.5 and y from -0.5 to -1, although only
    // the scale was set.
    EXPECT_EQ(written(shown, Component::scale, 3, doubled), CreatorMotionPose(0.5, -1, 3, 10));
}

} // namespace
