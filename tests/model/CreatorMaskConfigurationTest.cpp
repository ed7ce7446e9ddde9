/*
 * Checks how a mask is read from JSON, which masks a read refuses, and that storing and hashing
 * agree with equality. Absent fields take the values of the default rectangle. Values outside the
 * limits end in one user-facing message, which readFailure turns into text for the table test,
 * while wrong types end in JsonError. NaN is put straight into the fields and checked through
 * validated().
 */
#include "model/CreatorMaskConfiguration.h"
#include "model/VideoEffectError.h"

#include <QSet>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString maskMessage = QStringLiteral("Use 3\u201364 mask points inside the source image and a feather from 0 to 8%.");

// An empty result means the read succeeded. Only UserFacingError is caught, so an exception
// outside that family leaves the helper and fails the calling test.
QString readFailure(const Json& json)
{
    try {
        StoredJson::fromJson<CreatorMaskConfiguration>(json);
    } catch (const UserFacingError& error) {
        return error.message();
    }
    return {};
}

// All points are the same, which a read accepts: three equal points pass as a polygon, so count
// and coordinates are checked but not shape or area.
Json pointsJson(int count, double x = 0.5, double y = 0.5)
{
    Json points = Json::array();
    for (int i = 0; i < count; ++i)
        points.push_back({{"x", x}, {"y", y}});
    return points;
}

} // namespace

TEST(CreatorMaskConfiguration, EmptyObjectIsTheDefaultRectangle)
{
    const CreatorMaskConfiguration mask = StoredJson::decode<CreatorMaskConfiguration>("{}");
    EXPECT_EQ(mask.mode, CreatorMaskConfiguration::Mode::polygon);
    EXPECT_TRUE(mask.enabled);
    EXPECT_FALSE(mask.inverted);
    EXPECT_EQ(mask.feather, 0.005);
    const QList<CreatorMaskPoint> rectangle = {{0.2, 0.15}, {0.8, 0.15}, {0.8, 0.85}, {0.2, 0.85}};
    EXPECT_EQ(mask.points, rectangle);
    EXPECT_EQ(CreatorMaskConfiguration::rectangle(), rectangle);
    EXPECT_EQ(mask, CreatorMaskConfiguration());
    // A null value counts as an absent key here, not as a type fault.
    EXPECT_EQ(StoredJson::decode<CreatorMaskConfiguration>(R"({"mode": null, "points": null})"), mask);

    // Person mode starts with the same rectangle points.
    const CreatorMaskConfiguration person(CreatorMaskConfiguration::Mode::person);
    EXPECT_EQ(person.points, rectangle);
    EXPECT_TRUE(person.enabled);
    EXPECT_EQ(CreatorMaskConfiguration::maximumPoints, 64);

    EXPECT_EQ(StoredJson::toJson(mask), Json::parse(R"({"mode": "polygon", "enabled": true, "inverted": false, "feather": 0.005,
        "points": [{"x": 0.2, "y": 0.15}, {"x": 0.8, "y": 0.15}, {"x": 0.8, "y": 0.85}, {"x": 0.2, "y": 0.85}]})"));
}

TEST(CreatorMaskConfiguration, ReadingValidates)
{
    struct Case {
        const char* name;
        Json json;
        bool reads;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The minimum of 3 points binds polygons only, while the maximum of 64 holds in both modes.
    // Switching a mask off does not excuse it from the checks. Bounds are inclusive and have no
    // tolerance: a coordinate of 1 reads and 1.0000001 does not. Feather -0.0 reads because it
    // compares equal to 0.
    const Case cases[] = {
        {"person without points", {{"mode", "person"}, {"points", Json::array()}}, true},
        {"polygon of two points", {{"mode", "polygon"}, {"points", pointsJson(2)}}, false},
        {"polygon of three points", {{"points", pointsJson(3)}}, true},
        {"feather 0.08", {{"feather", 0.08}}, true},
        {"feather -0.0", {{"feather", -0.0}}, true},
        {"feather 0.0801", {{"feather", 0.0801}}, false},
        {"feather -0.01", {{"feather", -0.01}}, false},
        {"64 points", {{"points", pointsJson(64)}}, true},
        {"65 polygon points", {{"points", pointsJson(65)}}, false},
        {"65 person points", {{"mode", "person"}, {"points", pointsJson(65)}}, false},
        {"point (1, 0)", {{"points", pointsJson(3, 1, 0)}}, true},
        {"point (1.01, 0.5)", {{"points", pointsJson(3, 1.01, 0.5)}}, false},
        {"point (1.0000001, 0)", {{"points", pointsJson(3, 1.0000001, 0)}}, false},
        {"point (0, -0.001)", {{"points", pointsJson(3, 0, -0.001)}}, false},
        {"disabled two-point polygon", {{"enabled", false}, {"points", pointsJson(2)}}, false},
        {"inverted person", {{"mode", "person"}, {"inverted", true}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readFailure(c.json), c.reads ? QString() : maskMessage) << c.name;

    // A default mask is valid, so the one field set to NaN must be what makes validated() throw.
    // NaN compares false with both bounds, so a check that only looks for values below or above
    // them would miss it.
    CreatorMaskConfiguration notANumber;
    notANumber.feather = nan;
    EXPECT_THROW(notANumber.validated(), VideoEffectError);
    CreatorMaskConfiguration badPoint;
    badPoint.points[1].y = nan;
    EXPECT_THROW(badPoint.validated(), VideoEffectError);
    EXPECT_FALSE(badPoint.points[1].valid());
    EXPECT_TRUE(badPoint.points[0].valid());
}

TEST(CreatorMaskConfiguration, TypeFaultsFailTheRead)
{
    // Mode names are matched by case, a number in quotes is not converted, and a single point
    // without y fails the whole document even though the two after it are complete.
    for (const char* bad : {R"({"mode": "ellipse"})", R"({"mode": "Polygon"})", R"({"enabled": "yes"})",
                            R"({"feather": "0.01"})", R"({"points": [{"x": 0.5}, {"x": 0.5, "y": 0.5}, {"x": 0.1, "y": 0.1}]})",
                            R"({"points": {}})"})
        EXPECT_THROW(StoredJson::decode<CreatorMaskConfiguration>(bad), JsonError) << bad;
}

TEST(CreatorMaskConfiguration, RoundTripKeepsEverything)
{
    CreatorMaskConfiguration mask(CreatorMaskConfiguration::Mode::person);
    mask.enabled = false;
    mask.inverted = true;
    mask.feather = 0.0125;
    // Two points are below the polygon minimum and read back only because the mode is person.
    mask.points = {{0, 0}, {1, 1}};
    EXPECT_EQ(StoredJson::decode<CreatorMaskConfiguration>(StoredJson::encode(mask)), mask);

    // Equal values hash alike, also for 0 and -0.
    CreatorMaskConfiguration zero;
    zero.feather = 0;
    CreatorMaskConfiguration negativeZero;
    negativeZero.feather = -0.0;
    // 0.0 and -0.0 are equal but differ in their bits, so a hash over the raw bytes would break
    // the rule QSet relies on, that equal keys have equal hashes.
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
    // The repeated point is kept once, so three entries leave 2.
    EXPECT_EQ((QSet<CreatorMaskPoint>{{0.5, 0.5}, {0.5, 0.5}, {0.25, 0.5}}).size(), 2);
}
