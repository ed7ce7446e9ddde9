/*
 * Checks how a motion path is sampled between its keyframes and how clip speed is labelled,
 * limited and turned into source time. A path is judged as a whole before sampling, so one bad key
 * makes the entire path give nothing. Speeds outside the range throw, whereas odd times passed to
 * sourceTime are held at the clip's start.
 */
#include "model/ClipTiming.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoEditorError.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Sets y and rotation to 0, so only the fraction, x and scale can make a path unusable.
TitleMotionKeyframe key(double fraction, double x, double scale = 1)
{
    return {fraction, x, 0, scale, 0};
}

} // namespace

TEST(TitleMotionKeyframe, UnusablePathsGiveNothing)
{
    QList<TitleMotionKeyframe> tooMany;
    // The bound is inclusive, which makes 2001 keys, one too many. Their fractions rise evenly
    // from 0 to 1, so the count is the only fault.
    for (int i = 0; i <= 2000; ++i)
        tooMany.append(key(i / 2000.0, 0));
    // Fractions must strictly rise, so two keys at 0.5 are refused like a descending pair. The
    // single-key rows break one bound each: scale 6, x 2.5 and rotation 361, or have NaN as the
    // fraction.
    const std::optional<QList<TitleMotionKeyframe>> cases[] = {
        std::nullopt,
        QList<TitleMotionKeyframe>{},
        tooMany,
        QList<TitleMotionKeyframe>{key(0, 0, 6)},
        QList<TitleMotionKeyframe>{key(0.5, 0), key(0.5, 1)},
        QList<TitleMotionKeyframe>{key(0.6, 0), key(0.5, 1)},
        QList<TitleMotionKeyframe>{key(std::nan(""), 0)},
        QList<TitleMotionKeyframe>{key(0, 2.5)},
        QList<TitleMotionKeyframe>{{0, 0, 0, 1, 361}},
    };
    for (const auto& path : cases)
        EXPECT_EQ(TitleMotionKeyframe::sample(path, 0.5), std::nullopt);
    // Dropping one key leaves exactly 2000, which is still accepted.
    tooMany.removeLast();
    EXPECT_TRUE(TitleMotionKeyframe::sample(tooMany, 0.5).has_value());
}

TEST(TitleMotionKeyframe, InterpolatesAndHoldsTheEnds)
{
    const QList<TitleMotionKeyframe> two = {key(0, 0), key(1, 0.2)};
    // A quarter of the way from 0 to 0.2 is 0.05.
    EXPECT_DOUBLE_EQ(TitleMotionKeyframe::sample(two, 0.25)->x, 0.05);
    const auto after = TitleMotionKeyframe::sample(two, 1.5);
    EXPECT_DOUBLE_EQ(after->x, 0.2);
    // Past either end the position holds, but the returned fraction is the time asked for and not
    // that of the key: 1.5 here, -0.5 below.
    EXPECT_DOUBLE_EQ(after->fraction, 1.5);
    const auto before = TitleMotionKeyframe::sample(QList<TitleMotionKeyframe>{key(0.2, 0.3), key(1, 0.2)}, -0.5);
    EXPECT_DOUBLE_EQ(before->x, 0.3);
    EXPECT_DOUBLE_EQ(before->fraction, -0.5);
    // A path with a single key gives that key's position at any time, before or after it.
    for (double t : {0.0, 0.4, 1.0, 3.0})
        EXPECT_DOUBLE_EQ(TitleMotionKeyframe::sample(QList<TitleMotionKeyframe>{key(0.5, 0.1)}, t)->x, 0.1);
}

TEST(TitleMotionKeyframe, EveryKeyIsRequired)
{
    const char* full = R"({"fraction": 0.5, "x": 0.1, "y": -0.2, "scale": 1.5, "rotation": 45})";
    const auto k = StoredJson::decode<TitleMotionKeyframe>(full);
    EXPECT_EQ(k, (TitleMotionKeyframe{0.5, 0.1, -0.2, 1.5, 45}));
    EXPECT_EQ(StoredJson::toJson(k), Json::parse(full));
    // Rotation is missing and gets no default, so the read fails.
    EXPECT_THROW(StoredJson::decode<TitleMotionKeyframe>(R"({"fraction": 0.5, "x": 0.1, "y": 0, "scale": 1})"), JsonError);
}

TEST(ClipTiming, PresetsLabelsMappingAndValidation)
{
    EXPECT_EQ(ClipTiming::presets(), (QList<double>{0.1, 0.25, 0.5, 1, 2, 4, 8}));
    EXPECT_EQ(ClipTiming::label(0.1), QStringLiteral("10%"));
    EXPECT_EQ(ClipTiming::label(0.25), QStringLiteral("25%"));
    EXPECT_EQ(ClipTiming::label(2), QStringLiteral("200%"));
    // The source time is 2 + (12 - 10) * 2 = 6. At 8, before the start at 10, the result stays at
    // 2 and does not run backwards, and NaN is treated the same way.
    EXPECT_DOUBLE_EQ(ClipTiming::sourceTime(2, 10, 2, 12), 6);
    EXPECT_DOUBLE_EQ(ClipTiming::sourceTime(2, 10, 2, 8), 2);
    EXPECT_DOUBLE_EQ(ClipTiming::sourceTime(2, 10, 2, std::nan("")), 2);
    for (double ok : {0.1, 1.0, 8.0})
        EXPECT_NO_THROW(ClipTiming::validate(ok));
    // NaN is listed because it is neither below 0.1 nor above 8, so a check for those two cases
    // alone would accept it.
    for (double bad : {0.099, 8.01, 0.0, -1.0, std::nan(""), double(INFINITY)}) {
        try {
            ClipTiming::validate(bad);
            // Reached only when validate did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Choose a speed from 10% to 800%."));
        }
    }
}
