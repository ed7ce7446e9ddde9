/*
 * Tests the framing model itself: its stored JSON form, the checks on crop, distortion and whole
 * framings, the placement transform, and the choice of a framing for an output. Reading and
 * validating are separate steps: reading checks the shape of the data and validated checks ranges
 * afterwards, except that a mask's range check already runs on reading. Two vertical directions
 * meet here. Distortion points count y downwards from the top, while the transform, the crop
 * rectangle and the distortion corners use a y that grows upwards from the bottom.
 */
#include "model/VideoEditorError.h"
#include "model/VideoEffectError.h"
#include "model/VideoFraming.h"
#include "model/VideoOutputProfile.h"

#include "support/FailureMessage.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using Geometry::Point;
using Geometry::Size;

// Ordered comparisons with NaN are false, so a range check that just asks whether a value is too
// small or too large would let it pass; the tables below rule that out.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
const QString zoomMessage = QStringLiteral("Check the zoom and position for this format.");
const QString keyValuesMessage = QStringLiteral("Check framing keyframe values and times.");
const QString keyMovesMessage = QStringLiteral("Check framing movement position and rotation keys.");

ReframeKeyframe key(double time, double x = 0.5, std::optional<double> panX = std::nullopt)
{
    ReframeKeyframe k;
    k.time = time;
    k.x = x;
    k.y = 0.5;
    k.panX = panX;
    return k;
}

VideoFraming withKeys(QList<ReframeKeyframe> keys)
{
    VideoFraming framing;
    framing.reframeKeys = std::move(keys);
    return framing;
}

std::set<std::string> keysOf(const Json& object)
{
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(it.key());
    return keys;
}

void expectPoint(Point actual, Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

VideoOutputProfile profile(VideoAspect aspect, std::optional<QString> variant = std::nullopt)
{
    return VideoOutputProfile({aspect, 1080, 30, VideoQuality::high}, {VideoDestination::tikTok}, variant, false);
}

} // namespace

TEST(VideoFraming, EmptyObjectIsTheDefaultFraming)
{
    const auto framing = StoredJson::decode<VideoFraming>("{}");
    EXPECT_EQ(framing, VideoFraming());
    EXPECT_EQ(framing, VideoFraming(true, 0.5, 0.5, 1, 0, 0, 0));
    // Corners run top-left, top-right, bottom-right, bottom-left. The order is part of the stored
    // format, since the points carry no names.
    EXPECT_EQ(framing.distortion.points, (QList<FramingPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(framing.crop, VideoCrop{});
    EXPECT_FALSE(framing.mask || framing.reframeKeys || framing.reframeEnabled);

    const Json written = StoredJson::toJson(framing);
    EXPECT_EQ(keysOf(written),
              (std::set<std::string>{"crop", "distortion", "fill", "x", "y", "zoom", "panX", "panY", "rotation"}));
    EXPECT_EQ(keysOf(written["crop"]), (std::set<std::string>{"left", "right", "top", "bottom"}));
    EXPECT_EQ(written["distortion"]["points"][2], Json::parse(R"({"x": 1, "y": 1})"));
}

TEST(VideoFraming, FullFramingRoundTrips)
{
    VideoFraming framing(false, 0.2, 0.8, 1.5, -0.25, 0.1, -45);
    framing.mask = CreatorMaskConfiguration(CreatorMaskConfiguration::Mode::person);
    framing.reframeKeys = QList<ReframeKeyframe>{key(0), key(1.5, 0.7, 0.2)};
    // False and unset are different values here, so a false switch must be written for the round
    // trip to compare equal.
    framing.reframeEnabled = false;
    framing.crop = {0.1, 0.2, 0.05, 0};
    framing.distortion.points[1] = {1.1, -0.1};
    const Json written = StoredJson::toJson(framing);
    EXPECT_TRUE(written.contains("mask") && written.contains("reframeKeys") && written.contains("reframeEnabled"));
    EXPECT_EQ(StoredJson::fromJson<VideoFraming>(written), framing);
}

TEST(VideoFraming, MistypedOrIncompleteKeysFailTheRead)
{
    // A missing crop or distortion takes its default, but one that is present has to be complete:
    // a crop without bottom fails. Values are not converted either, so 1 is refused for fill and
    // text for zoom.
    for (const char* text : {R"({"fill": 1})", R"({"zoom": "2"})", R"({"crop": {"left": 0, "right": 0, "top": 0}})",
                             R"({"distortion": {}})", R"({"distortion": {"points": [{"x": 0}]}})",
                             R"({"reframeEnabled": "yes"})", R"({"reframeKeys": [{"time": 0}]})"})
        EXPECT_THROW(StoredJson::decode<VideoFraming>(text), JsonError) << text;
    // The mask reader's own range check runs on read.
    EXPECT_THROW(StoredJson::decode<VideoFraming>(R"({"mask": {"feather": 0.5}})"), VideoEffectError);
    // Any number of distortion points reads.
    EXPECT_EQ(StoredJson::decode<VideoFraming>(R"({"distortion": {"points": [{"x": 0, "y": 0}]}})").distortion.points.size(), 1);
}

TEST(VideoCrop, Validity)
{
    // Each side may cut from 0 to 0.95, and opposite sides are also judged by their sum so that
    // some picture is left: 0.5 + 0.47 passes, 0.5 + 0.48 does not. Left with right and top with
    // bottom are separate pairs.
    const struct {
        VideoCrop crop;
        bool valid;
    } cases[] = {
        {{}, true},
        {{0.95, 0, 0, 0}, true},
        {{0, 0, 0, 0.95}, true},
        {{0.5, 0.47, 0, 0}, true},
        {{0.5, 0.48, 0, 0}, false},
        {{0, 0, 0.49, 0.48}, true},
        {{0, 0, 0.49, 0.49}, false},
        {{0, 0, 0.5, 0.48}, false},
        {{0.96, 0, 0, 0}, false},
        {{-0.01, 0, 0, 0}, false},
        {{0, notANumber, 0, 0}, false},
        {{0, 0, std::numeric_limits<double>::infinity(), 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.crop.valid(), c.valid) << c.crop.left << " " << c.crop.right << " " << c.crop.top << " " << c.crop.bottom;
}

TEST(VideoDistortion, Validity)
{
    // Valid means exactly four finite points, with coordinates accepted from -0.5 to 1.5, forming
    // a convex outline in the direction of the default corners. A very slight turn is refused too:
    // at (0.51, 0.49) the cross product is 0.51 * 0.51 - 0.49 * 0.49 = 0.02, which passes, whereas
    // 0.004 does not.
    const struct {
        QList<FramingPoint> points;
        bool valid;
    } cases[] = {
        {VideoDistortion::defaultPoints(), true},
        {{{0.1, -0.2}, {0.9, 0.1}, {1.5, 1.5}, {-0.5, 0.8}}, true},
        // Mirrored corner order: top-left, bottom-left, bottom-right, top-right.
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false},
        // Self-crossing.
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
        {{{0, 0}, {1, 0}, {1, 1}}, false},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}, false},
        {{{0, 0}, {1.6, 0}, {1, 1}, {0, 1}}, false},
        {{{0, 0}, {1, 0}, {1, 1}, {0, notANumber}}, false},
        // The top-right corner almost on the line of its neighbours: a cross product of 0.004 there.
        {{{0, 0}, {0.502, 0.498}, {1, 1}, {0, 1}}, false},
        {{{0, 0}, {0.51, 0.49}, {1, 1}, {0, 1}}, true},
    };
    for (const auto& c : cases) {
        VideoDistortion distortion;
        distortion.points = c.points;
        EXPECT_EQ(distortion.valid(), c.valid) << StoredJson::toJson(distortion).dump();
    }
}

TEST(VideoFraming, ValidationMessagesAndOrder)
{
    QList<ReframeKeyframe> manyKeys;
    // Times 0, 1, 2 and so on rise strictly, so the list at the limit is valid and the count is
    // the sole fault of the list with one more key.
    for (int i = 0; i < VideoFraming::maximumReframeKeys; ++i)
        manyKeys.append(key(i));
    QList<ReframeKeyframe> tooManyKeys = manyKeys;
    tooManyKeys.append(key(VideoFraming::maximumReframeKeys));

    VideoFraming badMaskAndZoom(true, 0.5, 0.5, 9, 0, 0, 0);
    badMaskAndZoom.mask = CreatorMaskConfiguration();
    badMaskAndZoom.mask->points.resize(2);
    VideoFraming badCrop;
    badCrop.crop.left = 0.96;
    VideoFraming badDistortion;
    badDistortion.distortion.points.removeLast();
    // Holds three faults: a repeated time, a pan of 1.2 and a zoom of 9. The pan is reported
    // first; with the keys left out of validation, the zoom is reported.
    VideoFraming movesAndTimesWrong = withKeys({key(1), key(1, 0.5, 1.2)});
    movesAndTimesWrong.zoom = 9;
    ReframeKeyframe turned = key(0);
    turned.rotation = 181;
    ReframeKeyframe zoomed = key(0);
    zoomed.zoom = 0.09;

    // The framing's own x and y just have to be finite, so 3 and -2 pass and the transform limits
    // them later, while a key's x of 1.01 is refused. The ranges for zoom, 0.1 to 5, rotation,
    // -180 to 180, and pan, -1 to 1, include their ends.
    const struct {
        VideoFraming framing;
        bool includeKeyframes;
        QString message;
    } cases[] = {
        {VideoFraming(), true, "<no failure>"},
        {VideoFraming(true, 0.5, 0.5, 0.1, 0, 0, 0), true, "<no failure>"},
        {VideoFraming(true, 0.5, 0.5, 5, 0, 0, 0), true, "<no failure>"},
        {VideoFraming(true, 0.5, 0.5, 0.09, 0, 0, 0), true, zoomMessage},
        {VideoFraming(true, 0.5, 0.5, 5.01, 0, 0, 0), true, zoomMessage},
        {VideoFraming(true, 0.5, 0.5, 1, 0, 0, 180), true, "<no failure>"},
        {VideoFraming(true, 0.5, 0.5, 1, 0, 0, -180), true, "<no failure>"},
        {VideoFraming(true, 0.5, 0.5, 1, 0, 0, 180.5), true, zoomMessage},
        {VideoFraming(true, 3, -2, 1, 0, 0, 0), true, "<no failure>"},
        {VideoFraming(true, notANumber, 0.5, 1, 0, 0, 0), true, zoomMessage},
        {VideoFraming(true, 0.5, 0.5, 1, 1, -1, 0), true, "<no failure>"},
        {VideoFraming(true, 0.5, 0.5, 1, 1.01, 0, 0), true, zoomMessage},
        {VideoFraming(true, 0.5, 0.5, 1, 0, -1.01, 0), true, zoomMessage},
        {badCrop, true, zoomMessage},
        {badDistortion, true, zoomMessage},
        {badMaskAndZoom, true, "Use 3\u201364 mask points inside the source image and a feather from 0 to 8%."},
        {withKeys({key(0), key(1)}), true, "<no failure>"},
        {withKeys({key(1), key(1)}), true, keyValuesMessage},
        {withKeys({key(2), key(1)}), true, keyValuesMessage},
        {withKeys({key(-0.5)}), true, keyValuesMessage},
        {withKeys({key(0, 1.01)}), true, keyValuesMessage},
        {withKeys({zoomed}), true, keyValuesMessage},
        {withKeys({key(0, 0.5, 1)}), true, "<no failure>"},
        {withKeys({turned}), true, keyMovesMessage},
        // A pan key out of range is named first, even after a key with a repeated time.
        {movesAndTimesWrong, true, keyMovesMessage},
        {movesAndTimesWrong, false, zoomMessage},
        {withKeys({key(1), key(1, 0.5, 1.2)}), false, "<no failure>"},
        {withKeys(manyKeys), true, "<no failure>"},
        {withKeys(tooManyKeys), true, keyValuesMessage},
    };
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(failureMessage([&] { c.framing.validated(c.includeKeyframes); }), c.message) << "case " << index;
        ++index;
    }
    // The messages above do not show the exception type: mask faults throw VideoEffectError, the
    // framing's own faults VideoEditorError. Leaving out the keys does not leave out the mask
    // check.
    EXPECT_THROW(VideoFraming(true, 0.5, 0.5, 0.09, 0, 0, 0).validated(false), VideoEditorError);
    EXPECT_THROW(badMaskAndZoom.validated(false), VideoEffectError);
}

TEST(VideoFraming, FitAndFillPlacement)
{
    // Canvas y grows upwards, so the source's (0, 0) is its bottom-left corner and the top edge of
    // the portrait canvas lies at 1920.
    const Size landscape{1920, 1080};
    const Size portrait{1080, 1920};

    // Fit: scale 0.5625, centred vertically, bottom edge 656.25 above the canvas bottom.
    const auto fit = VideoFraming(false, 0.5, 0.5, 1, 0, 0, 0).transform(landscape, portrait);
    EXPECT_DOUBLE_EQ(fit.a, 0.5625);
    expectPoint(fit.apply(Point{0, 0}), {0, 656.25});
    expectPoint(fit.apply(Point{1920, 1080}), {1080, 656.25 + 607.5});

    // y 0 is against the top edge, y 1 against the bottom; values past the ends are limited.
    expectPoint(VideoFraming(false, 0.5, 0, 1, 0, 0, 0).transform(landscape, portrait).apply(Point{0, 1080}), {0, 1920});
    // NaN is treated like 0 and puts the picture against the top; it must not spread into the
    // transform.
    expectPoint(VideoFraming(false, 0.5, notANumber, 1, 0, 0, 0).transform(landscape, portrait).apply(Point{0, 1080}), {0, 1920});
    expectPoint(VideoFraming(false, 0.5, 7, 1, 0, 0, 0).transform(landscape, portrait).apply(Point{0, 0}), {0, 0});

    // Fill: scale 1920 / 1080; x 0 puts the left edge on the canvas's left edge, x 1 the right edge on the right.
    const auto fillLeft = VideoFraming(true, 0, 0.5, 1, 0, 0, 0).transform(landscape, portrait);
    EXPECT_DOUBLE_EQ(fillLeft.a, 1920.0 / 1080.0);
    expectPoint(fillLeft.apply(Point{0, 0}), {0, 0});
    expectPoint(fillLeft.apply(Point{0, 1080}), {0, 1920});
    // The filled picture is 1920 * 1920 / 1080, about 3413 wide, on a canvas 1080 wide, so x
    // decides how the 2333 hidden units are split between the two sides.
    const auto fillRight = VideoFraming(true, 1, 0.5, 1, 0, 0, 0).transform(landscape, portrait);
    EXPECT_NEAR(fillRight.apply(Point{1920, 0}).x, 1080, 1e-9);
    expectPoint(VideoFraming(true, -3, 0.5, 1, 0, 0, 0).transform(landscape, portrait).apply(Point{0, 0}), {0, 0});
}

TEST(VideoFraming, ZoomPanAndRotationAboutThePictureCentre)
{
    const Size square{100, 100};
    const Size wide{200, 100};

    // Zoom keeps the fitted picture's centre; pan moves right and down in output units.
    const auto zoomed = VideoFraming(false, 0.5, 0.5, 2, 0.25, 0.25, 0).transform(square, wide);
    EXPECT_DOUBLE_EQ(zoomed.a, 2);
    // The fitted picture is centred at (100, 50). Pan is a share of the canvas size: 0.25 * 200
    // moves it 50 to the right, and 0.25 * 100 moves it 25 down, which is subtracted because y
    // grows upwards.
    expectPoint(zoomed.apply(Point{50, 50}), {100 + 50, 50 - 25});

    // A positive rotation turns clockwise as seen: the source's top-left corner goes to the top-right.
    const auto turned = VideoFraming(true, 0.5, 0.5, 1, 0, 0, 90).transform(square, square);
    const auto sourceFromScreen = Geometry::flipTransform(square.height);
    const auto screenFromCanvas = Geometry::flipTransform(square.height);
    // Flips a y-down screen point into the y-up source, transforms it, and flips the result back.
    // Without both flips a clockwise turn would read as anticlockwise.
    const auto onScreen = [&](Point screenPoint) {
        return screenFromCanvas.apply(turned.apply(sourceFromScreen.apply(screenPoint)));
    };
    expectPoint(onScreen({0, 0}), {100, 0});
    expectPoint(onScreen({100, 0}), {100, 100});
    expectPoint(onScreen({50, 50}), {50, 50});
    // A small positive turn moves the top edge's midpoint to the right on screen.
    const auto slight = VideoFraming(true, 0.5, 0.5, 1, 0, 0, 10).transform(square, square);
    EXPECT_GT(screenFromCanvas.apply(slight.apply(sourceFromScreen.apply(Point{50, 0}))).x, 50);
}

TEST(VideoFraming, CropAndDistortionGeometryInImageSpace)
{
    const Size source{200, 100};
    VideoFraming framing;
    // Default crop and distortion give no geometry at all, not a full-size rectangle, so a caller
    // must test the result before using it.
    EXPECT_EQ(framing.cropRectangle(source), std::nullopt);
    EXPECT_EQ(framing.distortionCorners(source), std::nullopt);

    framing.crop = {0.1, 0.2, 0.3, 0.1};
    // The origin is 0.1 * 200 = 20 from the left and, using the bottom crop, 0.1 * 100 = 10 from
    // the bottom. The size is 0.7 of 200 by 0.6 of 100.
    const Geometry::Rect kept = *framing.cropRectangle(source);
    expectPoint(kept.origin, {20, 10});
    EXPECT_NEAR(kept.size.width, 140, 1e-9);
    EXPECT_NEAR(kept.size.height, 60, 1e-9);

    framing.distortion.points[0] = {0.1, 0.2};
    // The stored y of 0.2 becomes 100 - 20 = 80. The crop set above is still in place, yet the
    // other corners are those of the whole source.
    const auto corners = *framing.distortionCorners(source);
    expectPoint(corners[0], {20, 80});
    expectPoint(corners[1], {200, 100});
    expectPoint(corners[2], {200, 0});
    expectPoint(corners[3], {0, 0});

    framing.distortion.points.removeLast();
    EXPECT_EQ(framing.distortionCorners(source), std::nullopt);
}

TEST(VideoFraming, EffectiveFramingLookupOrder)
{
    const VideoOutputProfile tikTok = profile(VideoAspect::portrait, QStringLiteral("0"));
    ASSERT_EQ(tikTok.id(), QStringLiteral("1080x1920-30-High-h264-0"));
    const VideoFraming byID(true, 0.1, 0.5, 1, 0, 0, 0);
    const VideoFraming byKey(true, 0.2, 0.5, 1, 0, 0, 0);
    const VideoFraming byAspect(true, 0.3, 0.5, 1, 0, 0, 0);
    QMap<QString, VideoFraming> frames{{tikTok.id(), byID},
                                       {QStringLiteral("1080x1920-30-High-h264"), byKey},
                                       {QStringLiteral("9:16"), byAspect},
                                       {QStringLiteral("16:9"), VideoFraming(false, 0, 0, 2, 0, 0, 0)}};
    EXPECT_EQ(VideoFraming::effective(frames, tikTok), byID);
    // Each removal uncovers the next candidate: id, then settings key, then aspect, then the
    // default framing. The 16:9 entry remains throughout and must not be picked for a portrait
    // output.
    frames.remove(tikTok.id());
    EXPECT_EQ(VideoFraming::effective(frames, tikTok), byKey);
    frames.remove(QStringLiteral("1080x1920-30-High-h264"));
    EXPECT_EQ(VideoFraming::effective(frames, tikTok), byAspect);
    frames.remove(QStringLiteral("9:16"));
    EXPECT_EQ(VideoFraming::effective(frames, tikTok), VideoFraming());
    EXPECT_EQ(VideoFraming::effective(frames, profile(VideoAspect::landscape)).zoom, 2);
}
