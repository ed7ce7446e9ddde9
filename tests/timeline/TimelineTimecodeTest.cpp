/*
 * Pins the timecode text for ordinary, negative, non-finite and borderline seconds.
 */
#include "timeline/TimelineTimecode.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TimelineTimecode, FormatsMinutesAndHundredths)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A hundredth that rounds up must carry into the minutes: 59.996 becomes 60.00 and so
    // 01:00.00. Minutes run past 59, as 3725 s gives 62:05.
    const struct {
        double seconds;
        const char* text;
    } rows[] = {
        {0, "00:00.00"},        {-2, "00:00.00"},       {-3, "00:00.00"},       {nan, "00:00.00"},
        {inf, "00:00.00"},      {65.5, "01:05.50"},     {75.5, "01:15.50"},     {3725, "62:05.00"},
        {3725.25, "62:05.25"},  {59.994, "00:59.99"},   {59.996, "01:00.00"},   {119.999, "02:00.00"},
        {6000, "100:00.00"},    {0.004, "00:00.00"},    {0.005, "00:00.01"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TimelineTimecode::timecode(row.seconds).toStdString(), row.text) << row.seconds;
}
