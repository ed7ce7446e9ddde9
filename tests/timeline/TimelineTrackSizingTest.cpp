/*
 * Checks the geometry of track rows: a height from a stored ratio, the offsets of stacked rows,
 * and the index a dragged row lands on. The cases pin the height limits, the gap between rows and
 * the answer for an origin outside the list.
 */
#include "timeline/TimelineTrackSizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TimelineTrackSizing, HeightScalesByTheRatioWithinMinimumAnd360)
{
    struct Case {
        const char* name;
        std::optional<double> ratio;
        double base;
        double minimum;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The ratio multiplies the base, then the limits apply: 76 * 2 gives 152, while 76 * 10 is 760
    // and gives 360. Zero, negative and non-finite ratios leave the base as it is. A minimum above
    // 360 wins over that cap.
    const QList<Case> cases{
        {"ratio 2", 2, 76, 61, 152},
        {"ratio 10", 10, 76, 61, 360},
        {"ratio 0", 0, 76, 61, 76},
        {"negative ratio", -1, 76, 61, 76},
        {"infinite ratio", inf, 76, 61, 76},
        {"NaN ratio", std::nan(""), 76, 61, 76},
        {"no ratio", std::nullopt, 76, 61, 76},
        {"low base", std::nullopt, 30, 61, 61},
        {"large minimum", 10, 76, 400, 400},
        {"large minimum, small ratio", 0.1, 76, 400, 400},
        {"large base, no ratio", std::nullopt, 500, 61, 360},
    };
    for (const Case& c : cases) {
        // The entry for another row must not affect the result.
        QHash<QString, double> ratios{{QStringLiteral("other"), 3}};
        if (c.ratio)
            ratios.insert(QStringLiteral("row"), *c.ratio);
        EXPECT_EQ(TimelineTrackSizing::height(QStringLiteral("row"), c.base, ratios, c.minimum), c.expected) << c.name;
    }
    EXPECT_EQ(TimelineTrackSizing::height(QStringLiteral("row"), 30, {}), 61);
}

TEST(TimelineTrackSizing, OffsetsLeaveOnePointBetweenRows)
{
    // Each offset adds the row above and 1: 0 + 60 + 1 is 61, then 61 + 40 + 1 is 102.
    EXPECT_EQ(TimelineTrackSizing::offsets({60, 40, 80}), (QList<double>{0, 61, 102}));
    EXPECT_TRUE(TimelineTrackSizing::offsets({}).isEmpty());
}

TEST(TimelineTrackSizing, TargetIndexOfADraggedRow)
{
    const QList<double> rows{60, 60, 60};
    struct Case {
        int origin;
        double delta;
        int expected;
    };
    // The row centres lie at 30, 91 and 152. Moving row 0 by 70 puts its centre at 100, nearest to
    // 91, so the index is 1. Origins 3 and -1 lie outside the list and give 0.
    for (const Case& c : {Case{0, 70, 1}, Case{0, 200, 2}, Case{0, -1000, 0}, Case{3, 0, 0}, Case{-1, 0, 0},
                          Case{2, -70, 1}, Case{0, 0, 0}, Case{1, 0, 1}}) {
        EXPECT_EQ(TimelineTrackSizing::targetIndex(rows, c.origin, c.delta), c.expected)
            << c.origin << " by " << c.delta;
    }
    // A centre in the separator between rows 0 and 1 (at 60.5) is as near to both: the first wins.
    EXPECT_EQ(TimelineTrackSizing::targetIndex(rows, 0, 30.5), 0);
    EXPECT_EQ(TimelineTrackSizing::targetIndex({60}, 0, 500), 0);
    EXPECT_EQ(TimelineTrackSizing::targetIndex({}, 0, 0), 0);
}
