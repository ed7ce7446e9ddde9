/*
 * Pins the stored names, display texts and order of the look presets, blend modes and chroma key
 * colours, along with the JSON form of the look settings. Tables list the expected values in enum
 * order, and each loop walks a table and allCases together. Stored names and display texts are
 * checked separately because they differ for some values, and only the stored name may be read
 * back.
 */
#include "model/VideoBlendMode.h"
#include "model/VideoChromaKeyColor.h"
#include "model/VideoLookSettings.h"

#include <gtest/gtest.h>

TEST(VideoLookSettings, PresetsAndStoredForm)
{
    const struct {
        VideoLook look;
        const char* raw;
        const char* detail;
    } presets[] = {
        {VideoLook::original, "Original", "Your existing color, unchanged"},
        {VideoLook::warm, "Warm Film", "Warm mids, restrained color"},
        {VideoLook::cool, "Cool Contrast", "Cooler color and deeper contrast"},
        {VideoLook::faded, "Faded", "Lifted blacks and soft color"},
        {VideoLook::mono, "Black & White", "Clean, contrasty monochrome"},
        {VideoLook::golden, "Golden Hour", "Amber light with soft highlights"},
        {VideoLook::teal, "Teal & Amber", "Cool shadows and warm highlights"},
        {VideoLook::rose, "Soft Rose", "Soft pink highlights and gentle contrast"},
        {VideoLook::punch, "Clean Pop", "Clear contrast and lively color"},
        {VideoLook::silver, "Silver Screen", "Rich monochrome with a film curve"},
    };
    // The loop indexes both lists up to 10, so a wrong size must stop the test here before it
    // reads past an end.
    ASSERT_EQ(allCases<VideoLook>().size(), 10);
    for (qsizetype i = 0; i < 10; ++i) {
        const auto& p = presets[i];
        EXPECT_EQ(allCases<VideoLook>()[i], p.look);
        EXPECT_EQ(rawValue(p.look), QString::fromUtf8(p.raw));
        EXPECT_EQ(detail(p.look), QString::fromUtf8(p.detail));
        // An amount of 0.5 and a false flag both differ from the defaults, so a field lost in the
        // round trip would be noticed.
        const VideoLookSettings settings{p.look, 0.5, false};
        EXPECT_EQ(StoredJson::decode<VideoLookSettings>(StoredJson::encode(settings)), settings);
    }

    const VideoLookSettings defaults;
    EXPECT_EQ(defaults.preset, VideoLook::original);
    EXPECT_EQ(defaults.amount, 1);
    EXPECT_TRUE(defaults.enabled);
    EXPECT_EQ(defaults.toJson(), Json::parse(R"({"preset": "Original", "amount": 1, "enabled": true})"));

    // No range check on read.
    const auto faded = StoredJson::decode<VideoLookSettings>(R"({"preset": "Faded", "amount": 3, "enabled": false})");
    // An amount of 3 is kept as stored, so code using the value cannot assume it lies between 0
    // and 1.
    EXPECT_EQ(faded, (VideoLookSettings{VideoLook::faded, 3, false}));
    EXPECT_EQ(StoredJson::decode<VideoLookSettings>(R"({"preset": "Warm Film", "amount": 1, "enabled": true})").preset,
              VideoLook::warm);
    // All three keys are required, unlike those of a layout. "warm" fails because the stored name
    // is "Warm Film", and "Black and White" fails because the stored name has an ampersand.
    for (const char* bad : {R"({"preset": "Faded"})", R"({"preset": "Faded", "amount": 1})",
                            R"({"amount": 1, "enabled": true})", R"({"preset": "warm", "amount": 1, "enabled": true})",
                            R"({"preset": "Black and White", "amount": 1, "enabled": true})",
                            R"({"preset": "Faded", "amount": "1", "enabled": true})"})
        EXPECT_THROW(StoredJson::decode<VideoLookSettings>(bad), JsonError) << bad;
}

TEST(VideoBlendMode, RawValuesAndTitles)
{
    const struct {
        VideoBlendMode mode;
        const char* raw;
        const char* title;
    } modes[] = {
        {VideoBlendMode::normal, "normal", "Normal"},
        {VideoBlendMode::screen, "screen", "Screen"},
        {VideoBlendMode::multiply, "multiply", "Multiply"},
        {VideoBlendMode::softLight, "softLight", "Soft light"},
    };
    ASSERT_EQ(allCases<VideoBlendMode>().size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(allCases<VideoBlendMode>()[i], modes[i].mode);
        // The stored form is a bare string, not an object, so renaming a raw value would make
        // existing data unreadable.
        EXPECT_EQ(StoredJson::toJson(modes[i].mode), Json(modes[i].raw));
        EXPECT_EQ(StoredJson::fromJson<VideoBlendMode>(Json(modes[i].raw)), modes[i].mode);
        EXPECT_EQ(title(modes[i].mode), QString::fromUtf8(modes[i].title));
    }
    // One letter's case is enough to refuse a value, and the display title "Normal" is no
    // substitute for the stored "normal".
    EXPECT_THROW(StoredJson::fromJson<VideoBlendMode>(Json("softlight")), JsonError);
    EXPECT_THROW(StoredJson::fromJson<VideoBlendMode>(Json("Normal")), JsonError);

    EXPECT_EQ(allCases<VideoChromaKeyColor>(), (QList<VideoChromaKeyColor>{VideoChromaKeyColor::green, VideoChromaKeyColor::blue}));
    EXPECT_EQ(StoredJson::fromJson<VideoChromaKeyColor>(Json("blue")), VideoChromaKeyColor::blue);
    EXPECT_EQ(title(VideoChromaKeyColor::green), QStringLiteral("Green"));
    EXPECT_EQ(title(VideoChromaKeyColor::blue), QStringLiteral("Blue"));
    // "Blue" is the title checked just above, yet as stored data it must be refused.
    EXPECT_THROW(StoredJson::fromJson<VideoChromaKeyColor>(Json("Blue")), JsonError);
}
