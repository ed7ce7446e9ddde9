#include "effects/Creator3DOrientationDrag.h"
#include "effects/Creator3DOrientationRateGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Part = Creator3DOrientationDrag::Part;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

Creator3DTextConfiguration at(double yaw, double pitch, double roll)
{
    Creator3DTextConfiguration configuration;
    configuration.yaw = yaw;
    configuration.pitch = pitch;
    configuration.roll = roll;
    return configuration;
}

} // namespace

TEST(Creator3DOrientationDrag, ThePressPicksTheSphereOrTheRing)
{
    // 0.36 × 104 = 37.44 points from the centre (52, 52) is the sphere's edge.
    struct Case {
        Geometry::Point press;
        double diameter;
        Part part;
    };
    const Case cases[] = {
        {{52, 52}, 104, Part::orbit},
        {{52 + 37.43, 52}, 104, Part::orbit},
        {{52, 52 - 37.45}, 104, Part::roll},
        {{100, 52}, 104, Part::roll},
        {{25, 25}, 50, Part::orbit},
        {{25 + 18.1, 25}, 50, Part::roll},
        // A control of no size still makes a drag, at the smallest diameter.
        {{0, 0}, 0, Part::orbit},
    };
    for (const Case& c : cases) {
        const Creator3DOrientationDrag drag(Creator3DTextConfiguration(), c.press, c.diameter);
        EXPECT_EQ(drag.part, c.part) << c.press.x << ", " << c.press.y << " on " << c.diameter;
        EXPECT_EQ(drag.diameter, std::max(c.diameter, 1.0));
        EXPECT_EQ(drag.origin, Creator3DOrientation(-18, 8, 0));
        EXPECT_EQ(drag.start, c.press);
    }
}

TEST(Creator3DOrientationDrag, OrbitTurnsAndTiltsByTheControlsSize)
{
    // 170 degrees across twice the diameter, but never faster than across 120 points.
    const Creator3DOrientationDrag large(at(0, 0, 30), {52, 52}, 104);
    Creator3DOrientation turned = large.orientation({62, 52});
    EXPECT_NEAR(turned.yaw, 10 * 170.0 / 208, 1e-9);
    EXPECT_NEAR(turned.yaw, 8.17, 0.005);
    EXPECT_EQ(turned.pitch, 0);
    EXPECT_EQ(turned.roll, 30);

    const Creator3DOrientationDrag small(at(0, 0, 0), {25, 25}, 50);
    turned = small.orientation({35, 25});
    EXPECT_NEAR(turned.yaw, 10 * 170.0 / 120, 1e-9);

    // Up on screen tilts positively.
    const Creator3DOrientation tilted = large.orientation({52, 42});
    EXPECT_NEAR(tilted.pitch, 10 * 170.0 / 208, 1e-9);
    EXPECT_EQ(tilted.yaw, 0);

    // However far the pointer goes, yaw and pitch stop at ±85.
    const Creator3DOrientationDrag fromDefault(Creator3DTextConfiguration(), {52, 52}, 104);
    EXPECT_EQ(fromDefault.orientation({2000, -2000}), Creator3DOrientation(85, 85, 0));
    EXPECT_EQ(fromDefault.orientation({-2000, 2000}), Creator3DOrientation(-85, -85, 0));
}

TEST(Creator3DOrientationDrag, TheRingRollsCounterClockwiseUpAndWraps)
{
    // From the handle at the right, a quarter turn counter-clockwise on screen (up) is +90.
    const Creator3DOrientationDrag drag(at(-18, 8, 0), {100, 52}, 104);
    ASSERT_EQ(drag.part, Part::roll);
    Creator3DOrientation rolled = drag.orientation({52, 4});
    EXPECT_NEAR(rolled.roll, 90, 1e-9);
    EXPECT_EQ(rolled.yaw, -18);
    EXPECT_EQ(rolled.pitch, 8);
    EXPECT_NEAR(drag.orientation({52, 100}).roll, -90, 1e-9);
    // Only the angle counts, not the distance from the centre.
    EXPECT_NEAR(drag.orientation({60, 44}).roll, 45, 1e-9);

    // From 179 a further 2 degrees counter-clockwise is -179.
    const Creator3DOrientationDrag nearHalf(at(0, 0, 179), {100, 52}, 104);
    const double c = 52, r = 48, a = -2 * M_PI / 180;
    rolled = nearHalf.orientation({c + r * std::cos(a), c + r * std::sin(a)});
    EXPECT_NEAR(rolled.roll, -179, 1e-9);

    // Crossing the left side keeps turning the same way.
    const Creator3DOrientationDrag left(at(0, 0, 0), {4, 51}, 104);
    EXPECT_NEAR(left.orientation({4, 53}).roll, 2 * std::atan2(1, 48) * 180 / M_PI, 1e-9);

    // A position that is not a number rolls to 0.
    EXPECT_EQ(drag.orientation({notANumber, 10}).roll, 0);
}

TEST(Creator3DOrientationRateGate, PassesOneUpdatePerThirtiethOfASecondAndEveryFinalOne)
{
    struct Step {
        double time;
        bool final;
        bool allowed;
        std::optional<double> last;
    };
    const Step steps[] = {
        {10.0, false, true, 10.0},
        {10.02, false, false, 10.0},
        {10.034, false, true, 10.034},
        {10.05, true, true, 10.05},
        {notANumber, false, false, 10.05},
        {notANumber, true, true, 10.05},
        {std::numeric_limits<double>::infinity(), false, false, 10.05},
        {10.06, false, false, 10.05},
        {10.1, false, true, 10.1},
        // An earlier time than the last one waits too.
        {9.0, false, false, 10.1},
        {9.0, true, true, 9.0},
    };
    Creator3DOrientationRateGate gate;
    EXPECT_FALSE(gate.last.has_value());
    for (const Step& step : steps) {
        EXPECT_EQ(gate.allows(step.time, step.final), step.allowed) << step.time << (step.final ? " final" : "");
        EXPECT_EQ(gate.last, step.last) << step.time;
    }
}
