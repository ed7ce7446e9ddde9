/*
 * Checks the audio effect stage of a clip or track from four sides: its neutral defaults, its JSON
 * form, the rules that make it active, and its validation. Reading and validating are separate
 * steps, so a stage with out-of-range numbers still loads and is refused when validated() runs.
 * Validation goes through cutoffs, then the slot count, then the slots, and the first failure
 * decides the message. The last test covers the small track and channel pair, which has no
 * defaults to fall back on.
 */
#include "model/EmbeddedAudioChannel.h"
#include "model/VideoAudioEffects.h"
#include "model/VideoPanError.h"

#include "pluginrecords/AudioPluginError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets the effect component type so that the slot passes validation; sixteen of these are accepted
// below. Tests that need a bad slot spoil one field afterwards.
AudioPluginSlot slotNamed(const QString& name, bool enabled = true)
{
    AudioPluginSlot slot;
    slot.name = name;
    slot.componentType = AudioPluginSlot::effectComponentType;
    slot.enabled = enabled;
    return slot;
}

// The message of the first failure, or empty when the stage is valid.
QString validationMessage(const VideoAudioEffects& stage)
{
    // Catching the base type by reference lets one helper report both cutoff and slot failures,
    // which are thrown as different classes. An error outside UserFacingError would escape and
    // fail the calling test.
    try {
        stage.validated();
    } catch (const UserFacingError& error) {
        return error.message();
    }
    return {};
}

const QString cutoffMessage =
    QStringLiteral("Audio filter cutoffs must be finite: high-pass 0\u201320,000 Hz and low-pass 20\u201320,000 Hz.");
const QString countMessage = QStringLiteral("Use at most 16 audio plug-in slots in one rack.");

} // namespace

TEST(VideoAudioEffects, EmptyObjectIsTheNeutralStage)
{
    const VideoAudioEffects neutral;
    EXPECT_TRUE(neutral.enabled);
    EXPECT_TRUE(neutral.filtersEnabled);
    EXPECT_EQ(neutral.highPassHz, 0.0);
    EXPECT_EQ(neutral.lowPassHz, 20000.0);
    EXPECT_TRUE(neutral.plugins.isEmpty());
    EXPECT_EQ(StoredJson::decode<VideoAudioEffects>("{}"), neutral);
    // A null value counts as a missing key, so the default stays in place.
    EXPECT_EQ(StoredJson::decode<VideoAudioEffects>(R"({"highPassHz": null, "plugins": null, "enabled": null})"), neutral);
    EXPECT_EQ(StoredJson::decode<VideoAudioEffects>(R"({"plugins": []})"), neutral);
    EXPECT_FALSE(neutral.isActive());
    EXPECT_FALSE(neutral.hasActivePlugins());
    EXPECT_EQ(validationMessage(neutral), QString());

    EXPECT_EQ(StoredJson::toJson(neutral),
              Json::parse(R"({"enabled": true, "filtersEnabled": true, "highPassHz": 0.0, "lowPassHz": 20000.0, "plugins": []})"));
}

TEST(VideoAudioEffects, JsonReadsWithoutRangeChecksAndRejectsWrongTypes)
{
    // Twenty slots and a 5 Hz low-pass both break the validation limits of 16 slots and 20 Hz, yet
    // the stage must survive encoding and decoding unchanged.
    VideoAudioEffects stage;
    stage.enabled = false;
    stage.filtersEnabled = false;
    stage.lowPassHz = 5;
    for (int i = 0; i < 20; ++i)
        stage.plugins.append(slotNamed(QStringLiteral("Slot %1").arg(i)));
    stage.plugins[3].factoryPreset = 2;
    EXPECT_EQ(StoredJson::decode<VideoAudioEffects>(StoredJson::encode(stage)), stage);

    // Types are strict: 1 and "true" are not booleans, "20" is not a number, an object is not a
    // list, and a slot needs more than a name.
    for (const char* bad : {R"({"enabled": 1})", R"({"enabled": "true"})", R"({"highPassHz": "20"})",
                            R"({"plugins": {}})", R"({"plugins": [{"name": "Lost"}]})"})
        EXPECT_THROW(StoredJson::decode<VideoAudioEffects>(bad), JsonError) << bad;
}

TEST(VideoAudioEffects, ActivityFollowsSwitchesFiltersAndSlots)
{
    VideoAudioEffects stage;
    stage.highPassHz = 20;
    EXPECT_TRUE(stage.isActive());
    stage.highPassHz = 0;
    // Half a hertz below the neutral 20,000 is enough to count as a filter, so the comparison must
    // not round.
    stage.lowPassHz = 19999.5;
    EXPECT_TRUE(stage.isActive());
    // The low-pass is still at 19,999.5 here, so the filter switch alone makes the stage inactive.
    stage.filtersEnabled = false;
    EXPECT_FALSE(stage.isActive());

    VideoAudioEffects rack;
    // A rack that holds nothing but disabled slots counts as inactive.
    rack.plugins = {slotNamed(QStringLiteral("Comp"), false)};
    EXPECT_FALSE(rack.isActive());
    EXPECT_FALSE(rack.hasActivePlugins());
    rack.plugins[0].enabled = true;
    EXPECT_TRUE(rack.isActive());
    EXPECT_TRUE(rack.hasActivePlugins());
    rack.filtersEnabled = false; // slots do not depend on the filter switch
    EXPECT_TRUE(rack.hasActivePlugins());
    rack.enabled = false;
    EXPECT_FALSE(rack.isActive());
    EXPECT_FALSE(rack.hasActivePlugins());
}

TEST(VideoAudioEffects, ValidatesCutoffsThenCountThenSlots)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Pairs are high-pass, then low-pass. Both ends of each range are allowed, and the two cutoffs
    // may meet, as in 20 and 20.
    const std::pair<double, double> accepted[] = {{0, 20000}, {-0.0, 20}, {20000, 20000}, {20, 20}};
    for (const auto& [high, low] : accepted)
        EXPECT_EQ(validationMessage(VideoAudioEffects{true, true, high, low, {}}), QString()) << high << " " << low;
    const std::pair<double, double> refused[] = {{-1, 20000}, {20000.5, 20000}, {0, 19.9}, {0, 20000.5},
                                                 {nan, 20000},  {0, nan},         {inf, 20000}, {0, -inf}};
    for (const auto& [high, low] : refused)
        EXPECT_EQ(validationMessage(VideoAudioEffects{true, true, high, low, {}}), cutoffMessage) << high << " " << low;

    // The switches play no part.
    EXPECT_EQ(validationMessage(VideoAudioEffects{false, false, 0, 10, {}}), cutoffMessage);

    VideoAudioEffects rack;
    for (int i = 0; i < 16; ++i)
        rack.plugins.append(slotNamed(QStringLiteral("Slot %1").arg(i)));
    EXPECT_EQ(validationMessage(rack), QString());
    rack.plugins.append(slotNamed(QStringLiteral("Slot 16")));
    EXPECT_EQ(validationMessage(rack), countMessage);
    // Now 17 slots and a 10 Hz low-pass are both wrong. Getting the cutoff message proves that
    // cutoffs are checked before the count.
    rack.lowPassHz = 10;
    EXPECT_EQ(validationMessage(rack), cutoffMessage);

    VideoAudioEffects broken;
    broken.plugins = {slotNamed(QStringLiteral("Good")), slotNamed(QStringLiteral("First bad")),
                      slotNamed(QStringLiteral("Second bad"))};
    // The slots at index 1 and index 2 are both altered, and the message must name the one at
    // index 1.
    broken.plugins[1].componentType = 0;
    broken.plugins[2].parameterValues.insert(QStringLiteral("x"), 1);
    // The typed catch matters here: slot failures are AudioPluginError, while cutoff failures
    // below are VideoPanError. ADD_FAILURE covers the case where nothing is thrown.
    try {
        broken.validated();
        ADD_FAILURE() << "an invalid slot passed";
    } catch (const AudioPluginError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The saved settings for First bad are invalid. Remove or reset this audio plug-in."));
    }
    try {
        VideoAudioEffects{true, true, -5, 20000, {}}.validated();
        ADD_FAILURE() << "a bad cut-off passed";
    } catch (const VideoPanError& error) {
        EXPECT_EQ(error.message(), cutoffMessage);
    }
}

TEST(EmbeddedAudioChannel, BothKeysRequired)
{
    const EmbeddedAudioChannel channel{1, 3};
    EXPECT_EQ(StoredJson::toJson(channel), Json::parse(R"({"track": 1, "channel": 3})"));
    EXPECT_EQ(StoredJson::decode<EmbeddedAudioChannel>(R"({"track": 1, "channel": 3})"), channel);
    // A missing key fails even when the other is valid, and 1.5 is not cut down to track 1.
    for (const char* bad : {R"({"track": 1})", R"({"channel": 0})", R"({"track": 1.5, "channel": 0})"})
        EXPECT_THROW(StoredJson::decode<EmbeddedAudioChannel>(bad), JsonError) << bad;
}
