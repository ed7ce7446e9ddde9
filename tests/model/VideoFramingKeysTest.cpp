/*
 * Tests how a framing's keyframes are turned into the framing for one source time, and how a key
 * is put into the list. The helpers build keys with known ids and framings that follow them;
 * atSourceTime then returns a copy with the mixed values, while putReframeKey changes the framing
 * in place. Mixing goes by the keys' times, whereas putting a key replaces entries that match it
 * in id or lie very close in time.
 */
#include "model/VideoFraming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fixed ids let a test tell which key survived an edit or a sort.
QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

ReframeKeyframe key(quint32 n, double time, double x, double y = 0.5, double zoom = 1)
{
    ReframeKeyframe made;
    made.id = idNumber(n);
    made.time = time;
    made.x = x;
    made.y = y;
    made.zoom = zoom;
    return made;
}

// The switch is on by default here because a framing without it does not follow its keys.
VideoFraming following(QList<ReframeKeyframe> keys, std::optional<bool> enabled = true)
{
    VideoFraming framing(true, 0.5, 0.5, 1, 0, 0, 0);
    framing.reframeKeys = std::move(keys);
    framing.reframeEnabled = enabled;
    return framing;
}

QList<double> times(const VideoFraming& framing)
{
    QList<double> result;
    for (const ReframeKeyframe& each : framing.reframeKeys.value_or(QList<ReframeKeyframe>{}))
        result.append(each.time);
    return result;
}

TEST(VideoFramingAtSourceTime, StaticFramingsComeBackUnchanged)
{
    const QList<ReframeKeyframe> keys{key(1, 0, 0.2), key(2, 2, 0.6)};
    const VideoFraming switchedOff = following(keys, false);
    const VideoFraming absentFlag = following(keys, std::nullopt);
    const VideoFraming noKeys = following({});
    VideoFraming absentKeys = following({});
    absentKeys.reframeKeys.reset();
    for (const VideoFraming& framing : {switchedOff, absentFlag, noKeys, absentKeys}) {
        for (double t : {-1.0, 0.0, 0.5, 5.0})
            EXPECT_EQ(framing.atSourceTime(t), framing);
    }
}

TEST(VideoFramingAtSourceTime, MixesLinearlyAndHoldsBeyondTheEnds)
{
    const VideoFraming framing = following({key(1, 0, 0.2, 0.1, 1), key(2, 2, 0.6, 0.9, 3)});
    struct Case {
        double time, x, y, zoom;
    };
    // Time 0.5 is a quarter of the way from 0 to 2, so x is 0.2 + 0.25 * 0.4 = 0.3 and zoom is 1 +
    // 0.25 * 2 = 1.5.
    for (const Case& c : {Case{-3, 0.2, 0.1, 1}, Case{0, 0.2, 0.1, 1}, Case{0.5, 0.3, 0.3, 1.5}, Case{1, 0.4, 0.5, 2},
                          Case{2, 0.6, 0.9, 3}, Case{9, 0.6, 0.9, 3}}) {
        const VideoFraming at = framing.atSourceTime(c.time);
        EXPECT_DOUBLE_EQ(at.x, c.x) << c.time;
        EXPECT_DOUBLE_EQ(at.y, c.y) << c.time;
        EXPECT_DOUBLE_EQ(at.zoom, c.zoom) << c.time;
    }
    // Everything but the six mixed fields is copied.
    const VideoFraming at = framing.atSourceTime(0.5);
    // The copy still holds the keys and the switch, so evaluating it a second time would apply the
    // key zoom again.
    VideoFraming expected = framing;
    expected.x = at.x;
    expected.y = at.y;
    expected.zoom = at.zoom;
    EXPECT_EQ(at, expected);
}

TEST(VideoFramingAtSourceTime, OneKeyGovernsEveryTime)
{
    const VideoFraming framing = following({key(1, 1, 0.7, 0.2)});
    for (double t : {0.0, 1.0, 4.0}) {
        EXPECT_DOUBLE_EQ(framing.atSourceTime(t).x, 0.7);
        EXPECT_DOUBLE_EQ(framing.atSourceTime(t).y, 0.2);
    }
}

TEST(VideoFramingAtSourceTime, HeldKeyKeepsItsValuesUntilTheNextKey)
{
    ReframeKeyframe held = key(1, 0, 0.2);
    held.hold = true;
    // Hold affects just the stretch after its own key: x jumps from 0.2 to 0.6 at time 2, and the
    // next pair mixes as usual to 0.8 at time 3.
    const VideoFraming framing = following({held, key(2, 2, 0.6), key(3, 4, 1.0)});
    EXPECT_DOUBLE_EQ(framing.atSourceTime(1.999).x, 0.2);
    EXPECT_DOUBLE_EQ(framing.atSourceTime(2).x, 0.6);
    EXPECT_DOUBLE_EQ(framing.atSourceTime(3).x, 0.8);
}

TEST(VideoFramingAtSourceTime, TheLaterOfTwoKeysAtOneTimeGoverns)
{
    // Keys 2 and 3 share time 1. Before it, x heads for 0.3; from then on 0.9 is the start, so 1.5
    // gives the middle of 0.9 and 0.1.
    const VideoFraming framing = following({key(1, 0, 0.1), key(2, 1, 0.3), key(3, 1, 0.9), key(4, 2, 0.1)});
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0.5).x, 0.2);
    EXPECT_DOUBLE_EQ(framing.atSourceTime(1).x, 0.9);
    EXPECT_DOUBLE_EQ(framing.atSourceTime(1.5).x, 0.5);
}

TEST(VideoFramingAtSourceTime, ZoomMultipliesTheFramingsOwn)
{
    VideoFraming framing = following({key(1, 0, 0.5, 0.5, 2)});
    framing.zoom = 1.5;
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0).zoom, 3);
    framing.reframeKeys = QList<ReframeKeyframe>{key(1, 0, 0.5, 0.5, 1)};
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0).zoom, 1.5);
}

TEST(VideoFramingAtSourceTime, RotationTurnsTheShorterWay)
{
    ReframeKeyframe first = key(1, 0, 0.5), second = key(2, 1, 0.5);
    first.rotation = 170;
    second.rotation = -170;
    // The shorter way is 20 degrees through 180, not 340 through 0. At 0.75 the mix reaches 185,
    // which wraps to -175.
    const VideoFraming framing = following({first, second});
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0.5).rotation, -180);
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0.25).rotation, 175);
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0.75).rotation, -175);
}

TEST(VideoFramingAtSourceTime, MissingPanAndRotationMixAgainstTheFramingsOwn)
{
    ReframeKeyframe first = key(1, 0, 0.5), second = key(2, 1, 0.5);
    first.rotation = 30;
    second.panX = 0.8;
    VideoFraming framing = following({first, second});
    framing.panX = 0.4;
    framing.panY = -0.2;
    framing.rotation = 0;
    // A value missing from one key is taken from the framing: rotation mixes 30 with 0, and panX
    // 0.4 with 0.8. Neither key has panY, so it stays.
    const VideoFraming at = framing.atSourceTime(0.5);
    EXPECT_DOUBLE_EQ(at.rotation, 15);
    EXPECT_DOUBLE_EQ(at.panX, 0.6);
    EXPECT_DOUBLE_EQ(at.panY, -0.2);

    // With no rotation in either key the framing's own stays, even outside the wrapped range.
    framing.rotation = 180;
    framing.reframeKeys = QList<ReframeKeyframe>{key(1, 0, 0.5), key(2, 1, 0.5)};
    EXPECT_DOUBLE_EQ(framing.atSourceTime(0.5).rotation, 180);
}

TEST(VideoFramingAtSourceTime, NotANumberTimeDoesNotFail)
{
    const VideoFraming framing = following({key(1, 0, 0.2), key(2, 2, 0.6)});
    const double x = framing.atSourceTime(std::numeric_limits<double>::quiet_NaN()).x;
    // Ordered comparisons with NaN are false, so which end gets picked is left open; the result
    // just has to be a key's value and not NaN.
    EXPECT_TRUE(x == 0.2 || x == 0.6);
}

TEST(VideoFramingPutReframeKey, ReplacesKeysCloserThanAMillisecond)
{
    struct Case {
        double time;
        QList<double> expected;
    };
    // The new id matches no stored key, so time alone decides: 0.0005 or 0.0009 away from the key
    // at 1 replaces it, 0.002 away adds a third key.
    for (const Case& c : {Case{1.0005, {0, 1.0005}}, Case{0.9991, {0, 0.9991}}, Case{1.002, {0, 1, 1.002}}}) {
        VideoFraming framing = following({key(1, 0, 0.1), key(2, 1, 0.2)});
        framing.putReframeKey(key(9, c.time, 0.9));
        EXPECT_EQ(times(framing), c.expected) << c.time;
    }
}

TEST(VideoFramingPutReframeKey, AnExistingIdMovesItsKey)
{
    VideoFraming framing = following({key(1, 0, 0.1), key(2, 1, 0.2), key(3, 2, 0.3), key(4, 3.0004, 0.4)});
    // Key 2 leaves time 1 for 3, and key 4 at 3.0004 is dropped for being within a millisecond of
    // the new time, so four keys become three.
    framing.putReframeKey(key(2, 3, 0.7));
    ASSERT_EQ(times(framing), (QList<double>{0, 2, 3}));
    EXPECT_EQ(framing.reframeKeys->last().id, idNumber(2));
    EXPECT_DOUBLE_EQ(framing.reframeKeys->last().x, 0.7);
}

TEST(VideoFramingPutReframeKey, SortsStablyAndTurnsFollowingOn)
{
    // Unsorted stored keys with equal times keep their relative order.
    VideoFraming framing = following({key(1, 5, 0.1), key(2, 2, 0.2), key(3, 2, 0.3)}, false);
    framing.putReframeKey(key(4, 0, 0.4));
    ASSERT_EQ(times(framing), (QList<double>{0, 2, 2, 5}));
    EXPECT_EQ(framing.reframeKeys->at(1).id, idNumber(2));
    EXPECT_EQ(framing.reframeKeys->at(2).id, idNumber(3));
    EXPECT_EQ(framing.reframeEnabled, true);

    VideoFraming fresh;
    fresh.putReframeKey(key(7, 1, 0.5));
    EXPECT_EQ(times(fresh), QList<double>{1});
    EXPECT_EQ(fresh.reframeEnabled, true);
}

} // namespace
