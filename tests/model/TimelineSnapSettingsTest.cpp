/*
 * Tests the snap settings at two levels: the stored record, which keeps whatever was entered, and
 * the derived values, which bring tempo, offset and subdivision into a usable range. Code that
 * needs a grid step should go through the derived methods, since the raw fields may hold anything.
 */
#include "model/TimelineSnapSettings.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TimelineSnapSettings, DefaultsAndJson)
{
    const TimelineSnapSettings defaults;
    EXPECT_EQ(defaults.mode, TimelineSnapMode::edges);
    // 60 seconds at 120 beats per minute with one step per beat: 60 / 120 / 1 = 0.5.
    EXPECT_DOUBLE_EQ(defaults.interval(), 0.5);
    EXPECT_EQ(StoredJson::toJson(defaults), Json::parse(R"({"mode": "Clip edges", "bpm": 120.0, "subdivision": 1, "offset": 0.0})"));

    // Stored as entered, unclamped.
    const TimelineSnapSettings entered{TimelineSnapMode::beat, 1000, 3, -4.5};
    EXPECT_EQ(StoredJson::decode<TimelineSnapSettings>(StoredJson::encode(entered)), entered);
    EXPECT_EQ(StoredJson::decode<TimelineSnapSettings>(R"({"mode": "Free", "bpm": 90, "subdivision": 2, "offset": 0.25})"),
              (TimelineSnapSettings{TimelineSnapMode::free, 90, 2, 0.25}));

    // The first four each lack one key. Then comes a mode in the wrong case, and a subdivision of
    // 1.5, which is refused and not cut to 1.
    for (const char* bad : {R"({"mode": "Beat grid", "bpm": 120, "offset": 0})",
                            R"({"mode": "Beat grid", "subdivision": 1, "offset": 0})",
                            R"({"bpm": 120, "subdivision": 1, "offset": 0})",
                            R"({"mode": "Beat grid", "bpm": 120, "subdivision": 1})",
                            R"({"mode": "beat grid", "bpm": 120, "subdivision": 1, "offset": 0})",
                            R"({"mode": "Beat grid", "bpm": 120, "subdivision": 1.5, "offset": 0})"})
        EXPECT_THROW(StoredJson::decode<TimelineSnapSettings>(bad), JsonError) << bad;
    EXPECT_EQ(rawValue(TimelineSnapMode::beat), QStringLiteral("Beat grid"));
    EXPECT_EQ(allCases<TimelineSnapMode>().first(), TimelineSnapMode::free);
}

TEST(TimelineSnapSettings, DerivedValuesLimitTempoOffsetAndSubdivision)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double bpm;
        int subdivision;
        double tempo;
        int steps;
        double interval;
    };
    // Tempo is held between 20 and 300, both included, so 1000 gives 300 and a step of 60 / 300 =
    // 0.2. NaN and infinity become 120 instead of the nearest limit. Subdivisions 1, 2 and 4 are
    // kept; 3, 0, -2 and 8 count as 1, which also rules out a division by zero.
    const Case cases[] = {
        {10, 1, 20, 1, 3.0},    {1000, 1, 300, 1, 0.2}, {nan, 1, 120, 1, 0.5}, {inf, 1, 120, 1, 0.5},
        {20, 1, 20, 1, 3.0},    {300, 4, 300, 4, 0.05}, {120, 2, 120, 2, 0.25}, {120, 3, 120, 1, 0.5},
        {120, 0, 120, 1, 0.5},  {120, -2, 120, 1, 0.5}, {120, 8, 120, 1, 0.5},
    };
    for (const Case& c : cases) {
        const TimelineSnapSettings settings{TimelineSnapMode::beat, c.bpm, c.subdivision, 0};
        EXPECT_EQ(settings.validTempo(), c.tempo) << c.bpm;
        EXPECT_EQ(settings.stepsPerBeat(), c.steps) << c.subdivision;
        EXPECT_DOUBLE_EQ(settings.interval(), c.interval) << c.bpm << " " << c.subdivision;
    }
    // Offsets are held between 0 and 86400. Infinity goes to 0, not to the upper limit.
    const std::pair<double, double> offsets[] = {{-1, 0}, {0.3, 0.3}, {100000, 86400}, {nan, 0}, {inf, 0}};
    for (const auto& [offset, valid] : offsets)
        EXPECT_EQ((TimelineSnapSettings{TimelineSnapMode::beat, 120, 1, offset}.validOffset()), valid) << offset;
}
