/*
 * Tests color grading values from the inside out: a single wheel, the white-balance gains, and the
 * full grade that holds four wheels, the gains and six adjustments. Setting a tint repairs the
 * input by scaling it, while validated() refuses bad values with an error. Reading JSON runs the
 * same validation, so range failures come out as VideoEffectError and wrong types as JsonError.
 * The full grade checks wheels, then gains, then adjustments, and tests with several faults at
 * once depend on that order.
 */
#include "model/VideoColorWheels.h"
#include "model/VideoEffectError.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The three messages stand for the three stages of validation, so comparing text shows which stage
// refused the value.
const QString wheelMessage = QStringLiteral("Check the color wheel settings.");
const QString gainMessage = QStringLiteral("The saved white-balance correction is outside the supported range.");
const QString adjustmentMessage = QStringLiteral("Check the color adjustment settings.");

VideoColorWheels readWheels(const char* json)
{
    return StoredJson::fromJson<VideoColorWheels>(Json::parse(json));
}

} // namespace

TEST(VideoColorWheel, SetTintScalesIntoTheUnitDisc)
{
    struct Case {
        double x, y;
        double expectedX, expectedY;
    };
    // The input 3, 4 has length 5 and becomes 0.6, 0.8; a point inside the disc or on its rim
    // stays put. Squaring 1e200 overflows a double, so the length must be found without plain
    // squaring or the result would collapse to zero. If either coordinate is not finite the call
    // changes nothing, and the finite one is not taken over either.
    const Case cases[] = {
        {3, 4, 0.6, 0.8},
        {0.3, 0.4, 0.3, 0.4},
        {-0.6, 0.8, -0.6, 0.8},
        {0, -2, 0, -1},
        {1e200, 1e200, std::sqrt(0.5), std::sqrt(0.5)},
        {kNaN, 0.5, 0.1, 0.2},
        {0.5, kInfinity, 0.1, 0.2},
    };
    for (const Case& c : cases) {
        // The wheel starts from a non-zero tint so that an ignored call can be told from one that
        // resets to the centre. Exposure and saturation must come through untouched.
        VideoColorWheel wheel{0.1, 0.2, 0.5, 1.5};
        wheel.setTint(c.x, c.y);
        EXPECT_DOUBLE_EQ(wheel.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(wheel.y, c.expectedY) << c.x << "," << c.y;
        EXPECT_EQ(wheel.exposure, 0.5);
        EXPECT_EQ(wheel.saturation, 1.5);
        EXPECT_NO_THROW(wheel.validated());
    }
    // EXPECT_DOUBLE_EQ above allows a few units of rounding. This stricter check asks for exactly
    // the literals 0.6 and 0.8, which the JSON comparison in the last test relies on.
    VideoColorWheel exact;
    exact.setTint(3, 4);
    EXPECT_EQ(exact.x, 0.6);
    EXPECT_EQ(exact.y, 0.8);
}

TEST(VideoColorWheel, WheelRuleAndJson)
{
    struct Case {
        VideoColorWheel wheel;
        bool valid;
    };
    // The fields are x, y, exposure and saturation. The rim has a small tolerance for rounding:
    // length 1.000001 passes, while 0.6, 0.8001 has length of about 1.00008 and fails. Exposure
    // runs from -2 to 2 and saturation from 0 to 2, ends included.
    const Case cases[] = {
        {{0.6, 0.8, 0, 1}, true},    {{0.6, 0.8001, 0, 1}, false}, {{0.6, 0.81, 0, 1}, false},
        {{0, 1.000001, 0, 1}, true}, {{0, 0, 2, 1}, true},        {{0, 0, -2, 1}, true},
        {{0, 0, 2.0001, 1}, false},  {{0, 0, 0, 0}, true},        {{0, 0, 0, 2}, true},
        {{0, 0, 0, -0.001}, false},  {{0, 0, 0, 2.001}, false},   {{kNaN, 0, 0, 1}, false},
        {{0, 0, kInfinity, 1}, false},     {{0, 0, 0, kNaN}, false},
    };
    for (const Case& c : cases) {
        const QString outcome = failureMessage<VideoEffectError>([&] { c.wheel.validated(); });
        EXPECT_EQ(outcome, c.valid ? QStringLiteral("<no failure>") : wheelMessage)
            << c.wheel.x << " " << c.wheel.y << " " << c.wheel.exposure << " " << c.wheel.saturation;
    }

    // An empty object gives the neutral wheel, which is inactive.
    EXPECT_EQ(StoredJson::fromJson<VideoColorWheel>(Json::object()), VideoColorWheel());
    EXPECT_FALSE(VideoColorWheel().isActive());
    const VideoColorWheel wheel{-0.25, 0.5, 1.5, 0.75};
    EXPECT_TRUE(wheel.isActive());
    EXPECT_EQ(wheel.toJson(), Json::parse(R"({"x": -0.25, "y": 0.5, "exposure": 1.5, "saturation": 0.75})"));
    EXPECT_EQ(StoredJson::fromJson<VideoColorWheel>(wheel.toJson()), wheel);
    // Reading validates too: 0.36 + 0.6561 = 1.0161 puts the point outside the disc. Stored tints
    // are refused, not scaled as setTint would do.
    EXPECT_EQ(failureMessage<VideoEffectError>([] { StoredJson::fromJson<VideoColorWheel>(Json::parse(R"({"x": 0.6, "y": 0.81})")); }), wheelMessage);
    EXPECT_THROW(StoredJson::fromJson<VideoColorWheel>(Json::parse(R"({"x": "0"})")), JsonError);
}

TEST(VideoWhiteBalanceCorrection, GainsFromHalfToTwo)
{
    struct Case {
        VideoWhiteBalanceCorrection gains;
        bool valid;
    };
    // Both 0.5 and 2 are accepted as gains. NaN and infinity are refused along with values outside
    // the range.
    const Case cases[] = {
        {{1, 1, 1}, true},   {{0.5, 2, 1}, true},  {{0.4, 1, 1}, false},
        {{1, 2.01, 1}, false}, {{1, 1, kNaN}, false}, {{1, 1, kInfinity}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { c.gains.validated(); }), c.valid ? QStringLiteral("<no failure>") : gainMessage)
            << c.gains.red << " " << c.gains.green << " " << c.gains.blue;
    EXPECT_FALSE(VideoWhiteBalanceCorrection().isActive());
    EXPECT_TRUE((VideoWhiteBalanceCorrection{1, 1, 1.2}).isActive());
    EXPECT_EQ(StoredJson::fromJson<VideoWhiteBalanceCorrection>(Json::object()), VideoWhiteBalanceCorrection());
    EXPECT_EQ(StoredJson::toJson(VideoWhiteBalanceCorrection{0.5, 1, 2}), Json::parse(R"({"red": 0.5, "green": 1, "blue": 2})"));
    // The missing red and blue take their neutral 1, so green at 0.4 is the one cause of the
    // failure.
    EXPECT_EQ(failureMessage<VideoEffectError>([] { StoredJson::fromJson<VideoWhiteBalanceCorrection>(Json::parse(R"({"green": 0.4})")); }),
              gainMessage);
}

TEST(VideoColorWheels, ReadingChecksWheelsThenGainsThenAdjustments)
{
    EXPECT_EQ(readWheels("{}"), VideoColorWheels());
    struct Case {
        const char* json;
        QString message; // empty when accepted
    };
    // The first case puts all six adjustments at extreme values that are still allowed. The cases
    // with several faults settle the order: gains win over contrast, and a wheel wins over both. A
    // wheel given in part, such as midtones with just x and y, takes defaults for the rest.
    const Case cases[] = {
        {R"({"contrast": 0.5, "temperature": -1, "tint": 1, "brightness": -1, "blackPoint": 1, "mix": 0})", {}},
        {R"({"contrast": 1.6})", adjustmentMessage},
        {R"({"contrast": 0.49})", adjustmentMessage},
        {R"({"temperature": 1.01})", adjustmentMessage},
        {R"({"tint": -1.01})", adjustmentMessage},
        {R"({"brightness": 2})", adjustmentMessage},
        {R"({"blackPoint": -2})", adjustmentMessage},
        {R"({"mix": 1.01})", adjustmentMessage},
        {R"({"mix": -0.01})", adjustmentMessage},
        {R"({"whiteBalance": {"red": 0.4}})", gainMessage},
        {R"({"whiteBalance": {"red": 0.4}, "contrast": 3})", gainMessage},
        {R"({"highlights": {"exposure": 3}, "whiteBalance": {"red": 0.4}, "contrast": 3})", wheelMessage},
        {R"({"midtones": {"x": 0.6, "y": 0.8}})", {}},
        {R"({"shadows": {"saturation": -1}})", wheelMessage},
    };
    for (const Case& c : cases) {
        const QString outcome = failureMessage<VideoEffectError>([&] { readWheels(c.json); });
        EXPECT_EQ(outcome, c.message.isEmpty() ? QStringLiteral("<no failure>") : c.message) << c.json;
    }

    // The same order when the value is checked directly.
    VideoColorWheels grade;
    // Mix and the blue gain are both out of range, and the gain is reported. Adding a NaN exposure
    // to a wheel moves the report to the wheel.
    grade.mix = 2;
    grade.whiteBalance.blue = 3;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { grade.validated(); }), gainMessage);
    grade[VideoTonalRange::midtones].exposure = kNaN;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { grade.validated(); }), wheelMessage);

    EXPECT_THROW(readWheels(R"({"master": 1})"), JsonError);
}

TEST(VideoColorWheels, ActivitySubscriptAndRoundTrip)
{
    VideoColorWheels grade;
    EXPECT_FALSE(grade.isActive());
    grade.blackPoint = 0.5;
    EXPECT_TRUE(grade.isActive());
    // A mix of 0 makes the grade inactive although the black point is still 0.5.
    grade.mix = 0;
    EXPECT_FALSE(grade.isActive());
    grade.mix = 0.5;
    grade.blackPoint = 0;
    grade.whiteBalance.green = 1.1;
    EXPECT_TRUE(grade.isActive());
    // Resets the last change but leaves mix at 0.5. The copies made in the loop below need a
    // non-zero mix to count as active.
    grade.whiteBalance = {};

    // The member pointer names the field that each range should reach, so the subscript operator
    // is checked against something other than itself. The stored name "master" is shown to users
    // as "Global".
    const struct {
        VideoTonalRange range;
        const char* raw;
        const char* title;
        VideoColorWheel VideoColorWheels::*field;
    } ranges[] = {
        {VideoTonalRange::master, "master", "Global", &VideoColorWheels::master},
        {VideoTonalRange::shadows, "shadows", "Shadows", &VideoColorWheels::shadows},
        {VideoTonalRange::midtones, "midtones", "Midtones", &VideoColorWheels::midtones},
        {VideoTonalRange::highlights, "highlights", "Highlights", &VideoColorWheels::highlights},
    };
    // A range added to the enum stops the test here until the table above gets a row for it.
    ASSERT_EQ(allCases<VideoTonalRange>().size(), 4);
    for (const auto& r : ranges) {
        EXPECT_EQ(rawValue(r.range), QString::fromUtf8(r.raw));
        EXPECT_EQ(title(r.range), QString::fromUtf8(r.title));
        VideoColorWheels changed = grade;
        // Writes through the subscript and reads through the named field. The const overload is a
        // separate function, so it is compared as well.
        changed[r.range].saturation = 1.25;
        EXPECT_EQ((changed.*r.field).saturation, 1.25) << r.raw;
        EXPECT_TRUE(changed.isActive());
        EXPECT_EQ(std::as_const(changed)[r.range], changed.*r.field);
    }

    VideoColorWheels full;
    full.master = {0.1, 0.2, 0.3, 0.4};
    full.shadows = {-0.5, 0, -1, 2};
    full.midtones.setTint(3, 4);
    full.highlights.exposure = -2;
    full.whiteBalance = {0.5, 1.5, 2};
    full.contrast = 1.25;
    full.temperature = -0.5;
    full.tint = 0.25;
    full.brightness = 0.75;
    full.blackPoint = -0.125;
    full.mix = 0.875;
    const Json written = full.toJson();
    // Four wheels, the white balance and six adjustments make eleven keys.
    EXPECT_EQ(written.size(), 11u);
    EXPECT_EQ(written["midtones"], Json::parse(R"({"x": 0.6, "y": 0.8, "exposure": 0, "saturation": 1})"));
    // Equality is exact, so the text form must carry enough digits to restore values such as 0.1
    // without drift.
    EXPECT_EQ(StoredJson::decode<VideoColorWheels>(StoredJson::encode(full)), full);
    EXPECT_EQ(VideoColorWheels().toJson()["whiteBalance"], Json::parse(R"({"red": 1, "green": 1, "blue": 1})"));
}
