/*
 * Checks the arithmetic and texts behind two colour grading controls: vertical bars that set
 * exposure or saturation for a tonal range, and round wheels that set a tint. Stored fields are
 * turned into levels, positions or text, and drags and typed numbers are turned back into fields.
 * Edits take a grade or wheel and return a changed one, so the tests compare the result with a
 * copy in which just the intended field differs. Limits, non-finite input and very small controls
 * are covered along the way.
 */
#include "inspector/ColorControlSection.h"
#include "inspector/TonalBoardMath.h"
#include "inspector/WheelControlMath.h"

#include "ColorGradeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Section = ColorControlSection;
using Range = VideoTonalRange;

// NaN compares false with everything, so a plain range check can let it through; the cases below
// fix where it ends up.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A grade with a different value in every wheel field, so a write to the wrong one shows.
VideoColorWheels marked()
{
    // Arguments are tint x, tint y, exposure and saturation, in that order.
    VideoColorWheels grade;
    grade.master = wheel(0.1, 0.2, 0.3, 1.4);
    grade.shadows = wheel(-0.2, 0.1, 1.0, 0.8);
    grade.midtones = wheel(0.3, -0.3, -0.5, 1.2);
    grade.highlights = wheel(0, 0.4, 0.25, 0.6);
    grade.contrast = 1.2;
    grade.mix = 0.5;
    return grade;
}

} // namespace

TEST(ColorControlSectionTest, RawValuesReadBackExactly)
{
    EXPECT_EQ(allCases<Section>(), (QList<Section>{Section::color, Section::saturation, Section::exposure}));
    // Guards the round trip for each section, so a case whose raw text cannot be read back is
    // noticed.
    for (Section section : allCases<Section>())
        EXPECT_EQ(fromRaw<Section>(rawValue(section)), section);
    EXPECT_EQ(rawValue(Section::color), QStringLiteral("Color"));
    EXPECT_EQ(rawValue(Section::saturation), QStringLiteral("Saturation"));
    EXPECT_EQ(rawValue(Section::exposure), QStringLiteral("Exposure"));
    // Parsing is strict: wrong case, a trailing space and an empty string all give no section
    // instead of a default.
    for (const char* other : {"color", "EXPOSURE", "Exposure ", ""})
        EXPECT_EQ(fromRaw<Section>(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(TonalBoardMathTest, LevelsAreReadFromTheEditedFieldWithoutClamping)
{
    const VideoColorWheels grade = marked();
    // An exposure level is the field divided by 2, so 1.0 stop reads 0.5. A saturation level is
    // the field minus 1, so 1.4 reads 0.4 and an unchanged saturation of 1 sits at zero.
    EXPECT_DOUBLE_EQ(TonalBoardMath::level(grade, Section::exposure, Range::shadows), 0.5);
    EXPECT_DOUBLE_EQ(TonalBoardMath::level(grade, Section::exposure, Range::midtones), -0.25);
    EXPECT_DOUBLE_EQ(TonalBoardMath::level(grade, Section::saturation, Range::master), 0.4);
    EXPECT_DOUBLE_EQ(TonalBoardMath::level(grade, Section::saturation, Range::highlights), -0.4);
    // Any section but exposure reads saturation.
    EXPECT_DOUBLE_EQ(TonalBoardMath::level(grade, Section::color, Range::master), 0.4);
    VideoColorWheels wide;
    // Exposure 3 lies beyond the 2 stops a bar can set, yet it reads 1.5: reading reports the
    // stored value, and only writing limits it.
    wide.shadows.exposure = 3;
    EXPECT_DOUBLE_EQ(TonalBoardMath::level(wide, Section::exposure, Range::shadows), 1.5);
}

TEST(TonalBoardMathTest, SettingALevelHoldsItToTheEndsAndChangesOneField)
{
    struct Case {
        Section section;
        double level;
        double field;
    };
    // The level is first held to -1 through 1, then mapped to the field: exposure is level times
    // 2, saturation is level plus 1. So 1.7 becomes 1 and stores 2.0 stops, while saturation at
    // -1.5 becomes -1 and stores 0. NaN lands on the low end.
    const QList<Case> cases{
        {Section::exposure, 0.5, 1.0},      {Section::exposure, 1.7, 2.0},
        {Section::exposure, -4, -2.0},      {Section::exposure, notANumber, -2.0},
        {Section::exposure, infinity, 2.0}, {Section::exposure, -infinity, -2.0},
        {Section::saturation, 0.25, 1.25},  {Section::saturation, 3, 2.0},
        {Section::saturation, -1.5, 0.0},   {Section::saturation, notANumber, 0.0},
        {Section::saturation, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.section).toStdString() << " level " << c.level);
        const VideoColorWheels before = marked();
        const VideoColorWheels after = TonalBoardMath::withLevel(before, c.section, Range::midtones, c.level);
        VideoColorWheels expected = before;
        if (c.section == Section::exposure)
            expected.midtones.exposure = c.field;
        else
            expected.midtones.saturation = c.field;
        // Comparing whole grades also catches a write to another range, to the tint, or to the
        // contrast and mix.
        EXPECT_EQ(after, expected);
    }
}

TEST(TonalBoardMathTest, TheThumbFollowsTheLevelAndADragPointGivesItBack)
{
    const QSizeF bar(40, 180);
    struct Case {
        double level;
        double y;
    };
    // mid 90, travel 78: +1 is 12 below the top, −1 12 above the bottom.
    for (const Case& c : QList<Case>{{0, 90}, {1, 12}, {-1, 168}, {0.5, 51}, {-0.25, 109.5}}) {
        // The thumb's y is 90 minus 78 times the level, so 0.5 gives 51 and -0.25 gives 109.5. Its
        // x is half the bar's width.
        EXPECT_EQ(TonalBoardMath::thumbCenter(bar, c.level), QPointF(20, c.y)) << c.level;
        EXPECT_DOUBLE_EQ(TonalBoardMath::levelAt(180, c.y), c.level) << c.level;
    }
    // Travel is half the height less an inset of 12: 90 - 12 = 78.
    EXPECT_DOUBLE_EQ(TonalBoardMath::travel(180), 78);
    // A bar too short for its insets keeps a travel of 1.
    EXPECT_DOUBLE_EQ(TonalBoardMath::travel(10), 1);
    // Half of 10 less the inset would be negative, hence the floor of 1, which also keeps the
    // division valid. Here (5 - 3) / 1 = 2, so levelAt does not limit its result.
    EXPECT_DOUBLE_EQ(TonalBoardMath::levelAt(10, 3), 2);

    // Exposure 1.0 on Shadows: half way between the zero line and the top end.
    const double shadows = TonalBoardMath::level(marked(), Section::exposure, Range::shadows);
    EXPECT_DOUBLE_EQ(TonalBoardMath::thumbCenter(bar, shadows).y(), (90 + 12) / 2.0);

    // Dragging past either end stops there.
    const VideoColorWheels grade = marked();
    // These points give about 1.67 and -3.97, outside the level range. withLevel does the
    // limiting, so a caller that uses levelAt directly must expect such values.
    const double above = TonalBoardMath::levelAt(180, -40);
    const double below = TonalBoardMath::levelAt(180, 400);
    EXPECT_DOUBLE_EQ(TonalBoardMath::withLevel(grade, Section::exposure, Range::master, above).master.exposure, 2);
    EXPECT_DOUBLE_EQ(TonalBoardMath::withLevel(grade, Section::exposure, Range::master, below).master.exposure, -2);
    const VideoColorWheels saturated = TonalBoardMath::withLevel(grade, Section::saturation, Range::master, above);
    EXPECT_DOUBLE_EQ(saturated.master.saturation, 2);
    // The typed field shows percent, so the stored factor 2 reads 200.
    EXPECT_DOUBLE_EQ(TonalBoardMath::numericValue(saturated, Section::saturation, Range::master), 200);
    EXPECT_DOUBLE_EQ(TonalBoardMath::withLevel(grade, Section::saturation, Range::master, below).master.saturation, 0);
}

TEST(TonalBoardMathTest, TypedNumbersAreClampedAndNonFiniteOnesWriteNothing)
{
    struct Case {
        Section section;
        double typed;
        // Empty means the edit is refused and no grade is returned.
        std::optional<double> field;
    };
    // Typed saturation is a percentage, divided by 100 and held to 0 through 2; typed exposure is
    // in stops, held to -2 through 2. So 250 stores 2.0 and 85 stores 0.85. Unlike withLevel,
    // which sends infinities and NaN to an end, this path rejects them.
    const QList<Case> cases{
        {Section::saturation, 250, 2.0},
        {Section::saturation, -5, 0.0},
        {Section::saturation, 85, 0.85},
        {Section::saturation, 200, 2.0},
        {Section::exposure, 3, 2.0},
        {Section::exposure, -2.5, -2.0},
        {Section::exposure, 1.25, 1.25},
        {Section::exposure, notANumber, std::nullopt},
        {Section::saturation, infinity, std::nullopt},
        {Section::exposure, -infinity, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.section).toStdString() << " typed " << c.typed);
        const VideoColorWheels before = marked();
        const auto after = TonalBoardMath::withNumericValue(before, c.section, Range::highlights, c.typed);
        // Must stop on a mismatch: after it, both optionals are known to be full or empty
        // together, which the dereferences below depend on.
        ASSERT_EQ(after.has_value(), c.field.has_value());
        if (!after)
            continue;
        VideoColorWheels expected = before;
        (c.section == Section::exposure ? expected.highlights.exposure : expected.highlights.saturation) = *c.field;
        EXPECT_EQ(*after, expected);
    }
    VideoColorWheels grade;
    grade.midtones.saturation = 0.999;
    // The number is not rounded for the field, in contrast to the spoken value, which gives 99
    // percent for the same 0.999.
    EXPECT_DOUBLE_EQ(TonalBoardMath::numericValue(grade, Section::saturation, Range::midtones), 99.9);
    EXPECT_DOUBLE_EQ(TonalBoardMath::numericValue(marked(), Section::exposure, Range::midtones), -0.5);
}

TEST(TonalBoardMathTest, TextsNameTheRangeAndTheSection)
{
    EXPECT_EQ(TonalBoardMath::fieldTitle(Section::exposure), QStringLiteral("exposure stops"));
    EXPECT_EQ(TonalBoardMath::fieldTitle(Section::saturation), QStringLiteral("saturation percent"));
    EXPECT_EQ(TonalBoardMath::fieldAccessibleName(Section::exposure), QStringLiteral("exposure in stops"));
    EXPECT_EQ(TonalBoardMath::fieldAccessibleName(Section::saturation), QStringLiteral("saturation in percent"));
    EXPECT_EQ(TonalBoardMath::fieldIdentifier(Section::exposure, Range::midtones),
              QStringLiteral("color.midtones.exposure.value"));
    // Identifiers use the raw range name "master", while the name read to users is "Global"; the
    // two must not be mixed up.
    EXPECT_EQ(TonalBoardMath::fieldIdentifier(Section::saturation, Range::master),
              QStringLiteral("color.master.saturation.value"));
    EXPECT_EQ(TonalBoardMath::barAccessibleName(Section::exposure, Range::shadows), QStringLiteral("Shadows exposure"));
    EXPECT_EQ(TonalBoardMath::barAccessibleName(Section::saturation, Range::master),
              QStringLiteral("Global saturation"));
    EXPECT_EQ(TonalBoardMath::unit(Section::exposure), QStringLiteral("stops"));
    EXPECT_EQ(TonalBoardMath::unit(Section::saturation), QStringLiteral("%"));
    EXPECT_EQ(TonalBoardMath::resetTitle(Section::exposure), QStringLiteral("Reset exposure"));
    EXPECT_EQ(TonalBoardMath::resetTitle(Section::saturation), QStringLiteral("Reset saturation"));
    EXPECT_EQ(TonalBoardMath::help(Section::exposure),
              QStringLiteral("Drag up to brighten or down to darken. Values are exposure stops."));
    EXPECT_EQ(TonalBoardMath::help(Section::saturation),
              QStringLiteral("Drag up for more color or down for less. 100% is unchanged."));

    struct Case {
        Section section;
        double field;
        QString value;
    };
    // Exposure is signed, zero included, with two decimals; -1.255 gives -1.25 because its nearest
    // double lies slightly closer to zero. Saturation drops the fraction of a percent instead of
    // rounding, so 0.999 reads 99 and 0.004 reads 0.
    const QList<Case> cases{
        {Section::exposure, 0.5, QStringLiteral("+0.50 stops")},
        {Section::exposure, -1.255, QStringLiteral("-1.25 stops")},
        {Section::exposure, 0, QStringLiteral("+0.00 stops")},
        {Section::saturation, 0.85, QStringLiteral("85 percent")},
        {Section::saturation, 0.999, QStringLiteral("99 percent")},
        {Section::saturation, 2, QStringLiteral("200 percent")},
        {Section::saturation, 0.004, QStringLiteral("0 percent")},
    };
    for (const Case& c : cases) {
        VideoColorWheels grade;
        (c.section == Section::exposure ? grade.shadows.exposure : grade.shadows.saturation) = c.field;
        EXPECT_EQ(TonalBoardMath::barAccessibleValue(grade, c.section, Range::shadows), c.value) << c.field;
    }
}

TEST(WheelControlMathTest, TheWheelSitsInASquareOfTheSmallerSide)
{
    struct Case {
        QSizeF area;
        double side;
    };
    // Both orders of width and height are tried, and zero width must give an empty wheel with no
    // negative radius.
    for (const Case& c : QList<Case>{{{200, 88}, 88}, {{88, 88}, 88}, {{60, 88}, 60}, {{0, 88}, 0}}) {
        EXPECT_DOUBLE_EQ(WheelControlMath::side(c.area), c.side) << c.area.width();
        EXPECT_DOUBLE_EQ(WheelControlMath::radius(c.area), c.side / 2) << c.area.width();
    }
}

TEST(WheelControlMathTest, ThePuckAndTheDragMapBetweenTintAndSquare)
{
    struct Case {
        double x, y;
        QPointF puck; // r = 44, reach 39
    };
    // The reach is the radius less 5, and screen y grows downward, so the puck sits at (44 + 39x,
    // 44 - 39y). For (-0.6, -0.8) that is (20.6, 75.2).
    const QList<Case> cases{
        {0, 0, {44, 44}}, {1, 0, {83, 44}}, {0, 1, {44, 5}}, {-1, 0, {5, 44}}, {-0.6, -0.8, {44 - 23.4, 44 + 31.2}},
    };
    for (const Case& c : cases) {
        const QPointF puck = WheelControlMath::puckCenter(44, wheel(c.x, c.y));
        EXPECT_NEAR(puck.x(), c.puck.x(), 1e-9) << c.x << ", " << c.y;
        EXPECT_NEAR(puck.y(), c.puck.y(), 1e-9) << c.x << ", " << c.y;
        // The drag maps the puck's centre back to the same tint.
        const VideoColorWheel back = WheelControlMath::tintAt(wheel(0.5, 0.5, 0.7, 1.3), 44, puck);
        EXPECT_NEAR(back.x, c.x, 1e-9);
        EXPECT_NEAR(back.y, c.y, 1e-9);
        // The wheel passed in had another tint but these same two values: a drag replaces x and y
        // and must carry the rest over untouched.
        EXPECT_EQ(back.exposure, 0.7);
        EXPECT_EQ(back.saturation, 1.3);
    }

    // Far outside, the tint stays on the rim toward the pointer.
    const VideoColorWheel far = WheelControlMath::tintAt({}, 44, QPointF(44 - 500, 44 + 500));
    // The offset of (-500, 500) divided by 39 is far longer than 1, so it is scaled to length 1
    // with its direction kept. The pointer is below the centre, which makes y negative.
    EXPECT_NEAR(far.x, -std::numbers::sqrt2 / 2, 1e-9);
    EXPECT_NEAR(far.y, -std::numbers::sqrt2 / 2, 1e-9);
    EXPECT_NEAR(std::hypot(far.x, far.y), 1, 1e-12);

    // A narrow area: d = w = 60, r = 30, k = 25.
    const double narrow = WheelControlMath::radius(QSizeF(60, 88));
    // 12.5 to the right of the centre, divided by 25, is half strength.
    const VideoColorWheel half = WheelControlMath::tintAt({}, narrow, QPointF(42.5, 30));
    EXPECT_DOUBLE_EQ(half.x, 0.5);
    EXPECT_DOUBLE_EQ(half.y, 0);
    // A tiny wheel keeps k at 1.
    const VideoColorWheel tiny = WheelControlMath::tintAt({}, 2, QPointF(2.5, 2));
    // A radius of 2 less 5 would give a negative reach; with 1 in its place, an offset of 0.5
    // reads 0.5.
    EXPECT_DOUBLE_EQ(tiny.x, 0.5);

    // The rim itself counts as on the wheel.
    EXPECT_TRUE(WheelControlMath::onWheel(44, QPointF(44, 0)));
    EXPECT_TRUE(WheelControlMath::onWheel(44, QPointF(44, 44)));
    // This point is inside the surrounding square but about 59 from the centre, so the square's
    // corners must not count as the wheel.
    EXPECT_FALSE(WheelControlMath::onWheel(44, QPointF(2, 2)));
    EXPECT_FALSE(WheelControlMath::onWheel(44, QPointF(100, 44)));
}

TEST(WheelControlMathTest, FineStepsChangeStrengthAndAngle)
{
    struct Case {
        const char* name;
        VideoColorWheel start;
        std::function<VideoColorWheel(VideoColorWheel)> edit;
        double x, y;
    };
    // 15 degrees, so 24 steps make a full turn.
    const double step = std::numbers::pi / 12;
    // Strength is the tint's length and is held to 0 through 1: 0.05 less 0.1 gives 0, and 0.95
    // plus 0.1 gives 1. A centred tint has no direction, so it uses angle 0. Rotating one first
    // lifts its strength to 0.1, otherwise nothing would move: 0.1 times the cosine and sine of 15
    // degrees is 0.0966 and 0.0259. A NaN step ends at no tint.
    const QList<Case> cases{
        {"more tint, centred", wheel(0, 0), [](VideoColorWheel w) { return WheelControlMath::adjustStrength(w, 0.1); },
         0.1, 0},
        {"less tint, centred", wheel(0, 0), [](VideoColorWheel w) { return WheelControlMath::adjustStrength(w, -0.1); },
         0, 0},
        {"less tint at 0.05", wheel(0.03, 0.04),
         [](VideoColorWheel w) { return WheelControlMath::adjustStrength(w, -0.1); }, 0, 0},
        {"more tint at 0.95", wheel(0, -0.95),
         [](VideoColorWheel w) { return WheelControlMath::adjustStrength(w, 0.1); }, 0, -1},
        {"NaN step", wheel(0.3, 0.4), [](VideoColorWheel w) { return WheelControlMath::adjustStrength(w, notANumber); },
         0, 0},
        {"rotate right, centred", wheel(0, 0), [step](VideoColorWheel w) { return WheelControlMath::rotate(w, step); },
         0.0966, 0.0259},
        {"rotate left, centred", wheel(0, 0), [step](VideoColorWheel w) { return WheelControlMath::rotate(w, -step); },
         0.0966, -0.0259},
        {"rotate right at 0.5", wheel(0.5, 0), [step](VideoColorWheel w) { return WheelControlMath::rotate(w, step); },
         0.4830, 0.1294},
        {"rotate a full turn", wheel(0, 0.6),
         [step](VideoColorWheel w) {
             // Repeated single steps show that rotation neither drifts nor loses strength over a
             // full turn.
             for (int i = 0; i < 24; ++i)
                 w = WheelControlMath::rotate(w, step);
             return w;
         },
         0, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoColorWheel start = c.start;
        // Values away from the defaults reveal an edit that rebuilds the wheel and forgets these
        // two fields.
        start.exposure = -0.4;
        start.saturation = 1.7;
        const VideoColorWheel after = c.edit(start);
        // The tolerance is half a unit in the fourth decimal, matching the rounded expectations
        // above.
        EXPECT_NEAR(after.x, c.x, 5e-5);
        EXPECT_NEAR(after.y, c.y, 5e-5);
        EXPECT_EQ(after.exposure, -0.4);
        EXPECT_EQ(after.saturation, 1.7);
    }
}

TEST(WheelControlMathTest, ReadoutsAndAccessibilityTexts)
{
    struct Case {
        double value;
        QString text;
    };
    // The sign is written even for zero, and 0.26 rounds to one decimal as +0.3.
    for (const Case& c : QList<Case>{{0.26, "+0.3"}, {0, "+0.0"}, {-1, "-1.0"}, {2, "+2.0"}, {-0.44, "-0.4"}})
        EXPECT_EQ(WheelControlMath::exposureReadout(c.value), c.text) << c.value;
    // The visible percentage rounds, so 1.006 reads 101% and 12.5 goes up to 13%. The spoken tint
    // value below cuts the fraction instead: 0.257 reads 25 percent.
    for (const Case& c : QList<Case>{{1.006, "101%"}, {1, "100%"}, {0.125, "13%"}, {0, "0%"}, {2, "200%"}})
        EXPECT_EQ(WheelControlMath::saturationReadout(c.value), c.text) << c.value;
    for (const Case& c : QList<Case>{
             {0.5, "50 percent tint"}, {0.257, "25 percent tint"}, {0, "0 percent tint"}, {1, "100 percent tint"}})
        EXPECT_EQ(WheelControlMath::tintAccessibleValue(wheel(c.value, 0)), c.text) << c.value;
    EXPECT_EQ(WheelControlMath::tintAccessibleName(QStringLiteral("Shadows")), QStringLiteral("Shadows color tint"));
    EXPECT_EQ(WheelControlMath::tintAccessibleHint(),
              QStringLiteral("Use the tint strength and hue controls from the context menu for keyboard editing."));
    // The range name is lower-cased to fit inside the sentence.
    EXPECT_EQ(WheelControlMath::resetHelp(QStringLiteral("Shadows")), QStringLiteral("Reset shadows"));
    EXPECT_EQ(WheelControlMath::resetHelp(QStringLiteral("Global")), QStringLiteral("Reset global"));
}
