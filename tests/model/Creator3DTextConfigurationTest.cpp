/*
 * Checks that 3D title settings are read from JSON with defaults, validated and written back, and
 * that an orientation of yaw, pitch and roll is wrapped, clamped and projected. The range tests
 * send small JSON objects through readFailure(), which turns a refusal into its message, while
 * values that JSON can't express go straight to validated(). The orientation tests use a
 * configuration as the target: applying() writes the three angles into a copy and keeps them
 * within the ranges that reading accepts.
 */
#include "model/Creator3DOrientation.h"
#include "model/Creator3DTextConfiguration.h"
#include "model/Creator3DTextError.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The same message covers every field, so a test can tell that a value was refused but not which
// rule refused it.
const QString threeDMessage = QStringLiteral("Check the 3D title depth, rotation, colors and lighting.");

// An empty result means the text was accepted. Only UserFacingError is caught; an exception not
// derived from it leaves the function and fails the calling test.
QString readFailure(const char* json)
{
    try {
        StoredJson::decode<Creator3DTextConfiguration>(json);
    } catch (const UserFacingError& error) {
        return error.message();
    }
    return {};
}

} // namespace

// The defaults are spelled out because stored JSON may leave fields out: changing one would change
// how such titles look when read again.
TEST(Creator3DTextConfiguration, EmptyObjectIsTheDefault)
{
    const Creator3DTextConfiguration c = StoredJson::decode<Creator3DTextConfiguration>("{}");
    EXPECT_EQ(c.depth, 0.2);
    EXPECT_EQ(c.bevel, 0.012);
    EXPECT_EQ(c.yaw, -18);
    EXPECT_EQ(c.pitch, 8);
    EXPECT_EQ(c.roll, 0);
    EXPECT_EQ(c.frontColor, QStringLiteral("F4EEE2"));
    EXPECT_EQ(c.sideColor, QStringLiteral("6C7FA9"));
    EXPECT_EQ(c.material, Creator3DTextConfiguration::Material::satin);
    EXPECT_EQ(c.lightAzimuth, -35);
    EXPECT_EQ(c.lightElevation, 40);
    EXPECT_EQ(c.lightIntensity, 1);
    EXPECT_EQ(c.ambientIntensity, 0.45);
    EXPECT_EQ(c, Creator3DTextConfiguration());

    Creator3DTextConfiguration deeper;
    deeper.depth = 0.5;
    EXPECT_EQ(StoredJson::decode<Creator3DTextConfiguration>(R"({"depth": 0.5})"), deeper);
    // An explicit null counts like a missing field and gives the default.
    EXPECT_EQ(StoredJson::decode<Creator3DTextConfiguration>(R"({"material": null})").material,
              Creator3DTextConfiguration::Material::satin);

    const Json written = StoredJson::toJson(Creator3DTextConfiguration());
    // All twelve fields are written, including those that hold their default.
    EXPECT_EQ(written.size(), 12u);
    EXPECT_EQ(written["material"], "satin");
    EXPECT_EQ(written["frontColor"], "F4EEE2");
    EXPECT_EQ(StoredJson::fromJson<Creator3DTextConfiguration>(written), Creator3DTextConfiguration());

    // Lower-case colour digits must come back as written, not turned into upper case, and -180 is
    // the lowest roll allowed.
    Creator3DTextConfiguration custom;
    custom.material = Creator3DTextConfiguration::Material::metal;
    custom.frontColor = QStringLiteral("a0b1c2");
    custom.roll = -180;
    EXPECT_EQ(StoredJson::decode<Creator3DTextConfiguration>(StoredJson::encode(custom)), custom);
}

TEST(Creator3DTextConfiguration, ReadingValidatesRangesAndColours)
{
    // The limits themselves are valid: 85 either way for yaw and pitch, 180 for roll, 0.8 for
    // depth. Negative zero passes because it compares equal to zero. Colour digits may be in
    // either case.
    const char* accepted[] = {R"({"yaw": 85})",          R"({"yaw": -85})",           R"({"pitch": 85})",
                              R"({"roll": 180})",        R"({"depth": 0.8})",         R"({"depth": -0.0})",
                              R"({"bevel": 0.08})",      R"({"lightElevation": -80})", R"({"lightAzimuth": -180})",
                              R"({"lightIntensity": 3})", R"({"ambientIntensity": 0})", R"({"frontColor": "f4eee2"})",
                              R"({"sideColor": "0099aF"})"};
    for (const char* json : accepted)
        EXPECT_EQ(readFailure(json), QString()) << json;
    // A colour is exactly six ASCII hex digits without a leading #. The last two entries also have
    // six characters, but include an accented letter or full-width forms, which a general Unicode
    // digit or letter test could let through. The raw strings leave those escapes for the JSON
    // parser to decode.
    const char* refused[] = {R"({"yaw": 86})",           R"({"pitch": -85.5})",        R"({"roll": 180.5})",
                             R"({"depth": 0.9})",        R"({"bevel": -0.01})",        R"({"lightElevation": 81})",
                             R"({"lightAzimuth": 181})", R"({"lightIntensity": 3.5})", R"({"ambientIntensity": 2.1})",
                             R"({"frontColor": "#F4EEE2"})", R"({"frontColor": "F4EEG2"})", R"({"sideColor": "6C7FA"})",
                             R"({"sideColor": "6C7FA9A"})", R"({"frontColor": ""})", R"({"frontColor": "F4EEE\u00c9"})",
                             R"({"frontColor": "\uff26\uff14EEE2"})"};
    for (const char* json : refused)
        EXPECT_EQ(readFailure(json), threeDMessage) << json;

    // A wrong type or an unknown material is a JSON error, not a range failure. Material names are
    // case-sensitive, and a number in quotes isn't converted.
    for (const char* bad : {R"({"material": "gloss"})", R"({"material": "Satin"})", R"({"depth": "0.2"})",
                            R"({"frontColor": 123456})"})
        EXPECT_THROW(StoredJson::decode<Creator3DTextConfiguration>(bad), JsonError) << bad;

    // JSON has no notation for these values. NaN needs a check of its own kind: every ordering
    // comparison with it is false, so testing for "below the minimum or above the maximum" would
    // accept it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Change = std::function<void(Creator3DTextConfiguration&)>;
    const Change nonFinite[] = {[=](auto& c) { c.depth = nan; }, [=](auto& c) { c.yaw = inf; },
                                [=](auto& c) { c.roll = -inf; }, [=](auto& c) { c.ambientIntensity = nan; }};
    for (const Change& change : nonFinite) {
        Creator3DTextConfiguration c;
        change(c);
        EXPECT_THROW(c.validated(), Creator3DTextError);
    }
}

TEST(Creator3DTextConfiguration, EqualityAndHashing)
{
    Creator3DTextConfiguration upper;
    Creator3DTextConfiguration lower;
    // Both spellings name the same colour, yet equality compares the text, so they count as
    // different settings.
    lower.frontColor = QStringLiteral("f4eee2");
    EXPECT_NE(upper, lower);

    Creator3DTextConfiguration zero;
    zero.roll = 0;
    Creator3DTextConfiguration negativeZero;
    // The two zeros are equal but differ in their sign bit. Hashing the raw bits would give equal
    // values different hashes and break lookups in QHash and QSet.
    negativeZero.roll = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));

    EXPECT_EQ(Creator3DTextConfiguration::title(Creator3DTextConfiguration::Material::matte), QStringLiteral("Matte"));
    EXPECT_EQ(Creator3DTextConfiguration::title(Creator3DTextConfiguration::Material::metal), QStringLiteral("Metal"));
    EXPECT_EQ(allCases<Creator3DTextConfiguration::Material>().size(), 3);
}

TEST(Creator3DOrientation, WrapsClampsAndApplies)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Wrapping maps into the range from -180 up to but not including 180: 540 loses two turns and
    // becomes -180, -190 gains one and becomes 170, and 180 itself becomes -180. NaN becomes 0.
    const std::pair<double, double> wraps[] = {{540, -180}, {-190, 170}, {359, -1}, {180, -180}, {-180, -180},
                                               {190, -170}, {0, 0},      {nan, 0}};
    for (const auto& [in, out] : wraps)
        EXPECT_EQ(Creator3DOrientation::wrapped(in), out) << in;

    const Creator3DTextConfiguration base;
    // Yaw and pitch are clamped, so 100 becomes 85 and -120 becomes -85, whereas roll wraps: 190 -
    // 360 = -170.
    const Creator3DTextConfiguration turned = Creator3DOrientation(100, -120, 190).applying(base);
    EXPECT_EQ(turned.yaw, 85);
    EXPECT_EQ(turned.pitch, -85);
    EXPECT_EQ(turned.roll, -170);
    EXPECT_EQ(turned.depth, base.depth);
    EXPECT_EQ(turned.frontColor, base.frontColor);
    EXPECT_EQ(Creator3DOrientation(nan, 0, 180).applying(base).yaw, 0);
    // Both ends of the half turn become -180, so the same pose has one value, although reading
    // also accepts a roll of 180.
    EXPECT_EQ(Creator3DOrientation(0, 0, 180).applying(base).roll, -180);
    EXPECT_EQ(Creator3DOrientation(0, 0, -180).applying(base).roll, -180);

    // Built from a configuration, an orientation takes over its three angles, here the defaults.
    EXPECT_EQ(Creator3DOrientation(base), Creator3DOrientation(-18, 8, 0));
}

TEST(Creator3DOrientation, PresetsAndRotation)
{
    // Numbers outside the four presets give no value instead of the nearest preset.
    EXPECT_EQ(Creator3DOrientation::preset(4), std::nullopt);
    EXPECT_EQ(Creator3DOrientation::preset(-1), std::nullopt);
    EXPECT_EQ(Creator3DOrientation::preset(1), Creator3DOrientation::Preset::left);
    EXPECT_EQ(Creator3DOrientation::orientation(Creator3DOrientation::Preset::left), Creator3DOrientation(-30, 0, 0));
    EXPECT_EQ(Creator3DOrientation::orientation(Creator3DOrientation::Preset::above), Creator3DOrientation(0, 25, 0));
    EXPECT_EQ(Creator3DOrientation::title(Creator3DOrientation::Preset::right), QStringLiteral("Right"));
    // The order matters because a preset is also looked up by number: 1 must be Left.
    const QList<Creator3DOrientation::Preset> order = {Creator3DOrientation::Preset::front, Creator3DOrientation::Preset::left,
                                                       Creator3DOrientation::Preset::right, Creator3DOrientation::Preset::above};
    EXPECT_EQ(Creator3DOrientation::presets(), order);

    // Each case turns one axis by 90 degrees to fix the direction of rotation: yaw takes x to -z,
    // roll takes x to y and pitch takes y to z. The tolerance is needed because the cosine of 90
    // degrees doesn't come out as exactly zero in floating point.
    const auto yawed = Creator3DOrientation(90, 0, 0).projected(1, 0, 0);
    EXPECT_NEAR(yawed.x, 0, 1e-12);
    EXPECT_NEAR(yawed.y, 0, 1e-12);
    EXPECT_NEAR(yawed.z, -1, 1e-12);
    const auto rolled = Creator3DOrientation(0, 0, 90).projected(1, 0, 0);
    EXPECT_NEAR(rolled.x, 0, 1e-12);
    EXPECT_NEAR(rolled.y, 1, 1e-12);
    EXPECT_NEAR(rolled.z, 0, 1e-12);
    const auto pitched = Creator3DOrientation(0, 90, 0).projected(0, 1, 0);
    EXPECT_NEAR(pitched.y, 0, 1e-12);
    EXPECT_NEAR(pitched.z, 1, 1e-12);
}
