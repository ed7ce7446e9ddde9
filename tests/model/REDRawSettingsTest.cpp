/*
 * Checks how RED RAW settings are written to and read from JSON, which values validate() lets
 * through, and which labels belong to the tone map and roll-off codes. Reading and validating are
 * separate: reading insists on each key and on exact types and texts but accepts out-of-range
 * numbers, which validate() then refuses with one message for all fields.
 */
#include "model/REDMediaError.h"
#include "model/REDRawSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Turns the outcome of validate() into text: empty when it returns normally, the error's message
// when it throws. An exception of an unrelated type passes through and fails the test.
QString validationMessage(const REDRawSettings& settings)
{
    try {
        settings.validate();
    } catch (const REDMediaError& error) {
        return error.message();
    }
    return {};
}

const QString rangeMessage =
    QStringLiteral("The RED RAW settings are outside the installed decoder\u2019s supported ranges.");

} // namespace

TEST(REDRawSettings, DefaultsAndTheirJson)
{
    const REDRawSettings defaults;
    const Json written = StoredJson::toJson(defaults);
    EXPECT_EQ(written, Json::parse(R"({"useCameraWhiteBalance": true, "iso": 800, "kelvin": 5600, "tint": 0.0,
        "exposure": 0.0, "output": "rec709", "toneMap": 1, "rollOff": 3})"));
    EXPECT_EQ(StoredJson::fromJson<REDRawSettings>(written), defaults);
    EXPECT_EQ(validationMessage(defaults), QString());

    // Each field differs from its default, so one that was not written or not read back would make
    // the comparison fail.
    REDRawSettings manual{false, 1600, 3200, -12.5, 1.25, REDOutputSpace::wideGamutLog, 3, 0};
    EXPECT_EQ(StoredJson::decode<REDRawSettings>(StoredJson::encode(manual)), manual);
}

TEST(REDRawSettings, EveryKeyRequiredAndOutputExact)
{
    const Json written = StoredJson::toJson(REDRawSettings());
    for (const auto& [key, value] : written.items()) {
        Json missing = written;
        missing.erase(key);
        EXPECT_THROW(StoredJson::fromJson<REDRawSettings>(missing), JsonError) << key;
    }
    // Texts close to a real one are refused too: srgb can be read, sRGB cannot.
    for (const char* output : {"sRGB", "Rec709", "REC709", "rec 709", ""}) {
        Json changed = written;
        changed["output"] = output;
        EXPECT_THROW(StoredJson::fromJson<REDRawSettings>(changed), JsonError) << output;
    }
    Json srgb = written;
    srgb["output"] = "srgb";
    EXPECT_EQ(StoredJson::fromJson<REDRawSettings>(srgb).output, REDOutputSpace::srgb);
    Json fractional = written;
    fractional["iso"] = 800.5;
    EXPECT_THROW(StoredJson::fromJson<REDRawSettings>(fractional), JsonError);

    // Out-of-range values read as stored.
    Json outOfRange = written;
    outOfRange["iso"] = 0;
    outOfRange["rollOff"] = 9;
    const REDRawSettings read = StoredJson::fromJson<REDRawSettings>(outOfRange);
    EXPECT_EQ(read.iso, 0);
    EXPECT_EQ(read.rollOff, 9);
}

TEST(REDRawSettings, ValidationRanges)
{
    using Change = std::function<void(REDRawSettings&)>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both ends belong to each range: ISO 100 to 2000, kelvin 1700 to 50000, tint -100 to 100,
    // exposure -8 to 8, tone map 0 to 3, roll-off 0 to 4.
    const Change accepted[] = {
        [](REDRawSettings& s) { s.iso = 100; },        [](REDRawSettings& s) { s.iso = 2000; },
        [](REDRawSettings& s) { s.kelvin = 1700; },    [](REDRawSettings& s) { s.kelvin = 50000; },
        [](REDRawSettings& s) { s.tint = -100; },      [](REDRawSettings& s) { s.tint = 100; },
        [](REDRawSettings& s) { s.exposure = -8; },    [](REDRawSettings& s) { s.exposure = 8; },
        [](REDRawSettings& s) { s.toneMap = 0; },      [](REDRawSettings& s) { s.toneMap = 3; },
        [](REDRawSettings& s) { s.rollOff = 0; },      [](REDRawSettings& s) { s.rollOff = 4; },
        [](REDRawSettings& s) { s.output = REDOutputSpace::wideGamutLog; },
    };
    for (const Change& change : accepted) {
        REDRawSettings settings;
        change(settings);
        EXPECT_EQ(validationMessage(settings), QString());
    }
    // NaN needs cases of its own because ordered comparisons with it are false: a check such as
    // tint < -100 || tint > 100 would let it pass.
    const Change refused[] = {
        [](REDRawSettings& s) { s.iso = 99; },        [](REDRawSettings& s) { s.iso = 2001; },
        [](REDRawSettings& s) { s.kelvin = 1699; },   [](REDRawSettings& s) { s.kelvin = 50001; },
        [](REDRawSettings& s) { s.tint = 100.5; },    [=](REDRawSettings& s) { s.tint = nan; },
        [=](REDRawSettings& s) { s.tint = -inf; },    [](REDRawSettings& s) { s.exposure = -8.01; },
        [=](REDRawSettings& s) { s.exposure = nan; }, [=](REDRawSettings& s) { s.exposure = inf; },
        [](REDRawSettings& s) { s.toneMap = 4; },     [](REDRawSettings& s) { s.toneMap = -1; },
        [](REDRawSettings& s) { s.rollOff = 5; },     [](REDRawSettings& s) { s.rollOff = -1; },
        // Camera white balance still checks the manual values.
        [](REDRawSettings& s) { s.useCameraWhiteBalance = true; s.iso = 0; },
    };
    // The message is the same for all fields, so this zero-based index tells which change failed;
    // 5 is the NaN tint.
    int index = 0;
    for (const Change& change : refused) {
        REDRawSettings settings;
        change(settings);
        EXPECT_EQ(validationMessage(settings), rangeMessage) << "case " << index;
        ++index;
    }
}

TEST(REDRawSettings, CodeLabels)
{
    // Code 4 lies outside the tone map range but inside the roll-off range, so it gives empty text
    // for one and a label for the other.
    EXPECT_EQ(REDRawSettings::toneMapLabel(0), QStringLiteral("Low"));
    EXPECT_EQ(REDRawSettings::toneMapLabel(3), QStringLiteral("None"));
    EXPECT_EQ(REDRawSettings::toneMapLabel(4), QString());
    EXPECT_EQ(REDRawSettings::rollOffLabel(4), QStringLiteral("Very soft"));
    EXPECT_EQ(REDRawSettings::rollOffLabel(-1), QString());
}
