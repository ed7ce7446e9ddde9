/*
 * Exercises graphic overlays from their stored JSON, through per-destination variants, to the pose
 * and layout shown at a given time, plus the rotation helpers in OverlayGeometry. Most cases build
 * their graphic with graphicFrom, change a few fields, and compare whole records by equality.
 * Reading is strict for a graphic but lenient for a layout, whose missing keys take defaults.
 * Motion is tested as a fraction of the span between start and end, with a rest pose whenever that
 * fraction or the path is unusable.
 */
#include "model/OverlayGeometry.h"
#include "model/VideoGraphic.h"
#include "model/VideoGraphicMotion.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The same value as the id in the JSON samples below, so decoded records can be compared with it.
const QUuid graphicID = QUuid::fromString(QStringLiteral("5a6b7c8d-9e0f-4a1b-8c2d-3e4f5a6b7c8d"));
const QUuid variantID = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));

// Each call starts a new SequentialUuidSource, so every graphic built here has the same first id.
// Tests that depend on identity must overwrite it. Leaving out the path means no motion path at
// all, which is distinct from passing an empty list.
VideoGraphic graphicFrom(double start, double end, std::optional<QList<TitleMotionKeyframe>> path = std::nullopt)
{
    SequentialUuidSource uuids;
    VideoGraphic graphic(uuids);
    graphic.start = start;
    graphic.end = end;
    graphic.motionPath = std::move(path);
    return graphic;
}

// Rotation goes through floating-point trigonometry, where a quarter turn leaves tiny residues, so
// coordinates are compared with a tolerance instead of exactly.
void expectNear(Geometry::Point actual, Geometry::Point expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

} // namespace

TEST(VideoGraphicKind, RawValuesInOrder)
{
    EXPECT_EQ(allCases<VideoGraphicKind>(),
              (QList<VideoGraphicKind>{VideoGraphicKind::image, VideoGraphicKind::rectangle, VideoGraphicKind::ellipse}));
    EXPECT_EQ(rawValue(VideoGraphicKind::ellipse), QStringLiteral("ellipse"));
    // Raw values match by case, and an unknown one gives an empty optional here instead of
    // throwing.
    EXPECT_EQ(fromRaw<VideoGraphicKind>(QStringLiteral("Image")), std::nullopt);
}

TEST(VideoGraphic, DefaultGraphic)
{
    SequentialUuidSource uuids;
    const VideoGraphic graphic(uuids);
    EXPECT_EQ(graphic.id, QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(graphic.kind, VideoGraphicKind::rectangle);
    EXPECT_EQ(graphic.source, std::nullopt);
    EXPECT_EQ(graphic.start, 0);
    EXPECT_EQ(graphic.end, 3);
    EXPECT_EQ(graphic.color, QStringLiteral("FFFFFF"));
    EXPECT_EQ(graphic.opacity, 1);
    EXPECT_TRUE(graphic.layouts.isEmpty());
    // These are optionals, so the test is for presence: a motionEnabled holding false would still
    // fail here.
    EXPECT_FALSE(graphic.motionPath || graphic.motionEnabled || graphic.destinationScope || graphic.variants);
    // Without a source argument, two graphics built in a row must get different ids.
    EXPECT_NE(VideoGraphic().id, VideoGraphic().id);
}

TEST(VideoGraphicLayout, MissingKeysTakeDefaultsAndAllAreWritten)
{
    const auto empty = StoredJson::decode<VideoGraphicLayout>("{}");
    EXPECT_EQ(empty, (VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}));
    EXPECT_EQ(StoredJson::toJson(empty), Json::parse(R"({"x": 0.5, "y": 0.5, "width": 0.5, "height": 0.5, "rotation": 0})"));
    // Defaults fill in key by key, so the given height and rotation stand beside three default
    // values, and a negative angle is kept as it is.
    EXPECT_EQ(StoredJson::decode<VideoGraphicLayout>(R"({"height": 0.25, "rotation": -30})"),
              (VideoGraphicLayout{0.5, 0.5, 0.5, 0.25, -30}));
    // Only absence is tolerated; a number stored as text fails.
    EXPECT_THROW(StoredJson::decode<VideoGraphicLayout>(R"({"x": "0.5"})"), JsonError);
}

TEST(VideoGraphic, PlacementFallsBackToSharedThenDefault)
{
    VideoGraphic graphic = graphicFrom(0, 3);
    // With no entries at all, the lookup still returns a usable default layout.
    EXPECT_EQ(graphic.layout(QStringLiteral("1080x1920-30-High-h264")), VideoGraphicLayout{});

    const VideoGraphicLayout shared{0.3, 0.7, 0.2, 0.1, 15};
    const VideoGraphicLayout own{0.9, 0.1, 0.4, 0.4, 0};
    graphic.layouts.insert(QStringLiteral("shared"), shared);
    EXPECT_EQ(graphic.layout(QStringLiteral("1080x1920-30-High-h264")), shared);
    EXPECT_EQ(graphic.layout(QStringLiteral("1920x1080-30-High-h264")), shared);
    graphic.layouts.insert(QStringLiteral("1920x1080-30-High-h264"), own);
    EXPECT_EQ(graphic.layout(QStringLiteral("1920x1080-30-High-h264")), own);
    // Adding an entry for one profile must not disturb another profile that still relies on the
    // shared one.
    EXPECT_EQ(graphic.layout(QStringLiteral("1080x1920-30-High-h264")), shared);
}

TEST(VideoGraphic, ReadsRequiredKeysAndWritesOptionalOnesOnlyWhenPresent)
{
    const char* minimal = R"({"id": "5a6b7c8d-9e0f-4a1b-8c2d-3e4f5a6b7c8d", "kind": "ellipse", "start": 1.5,
        "end": 4, "color": "#FF8800", "opacity": 0.5, "layouts": {"shared": {}}})";
    const VideoGraphic graphic = StoredJson::decode<VideoGraphic>(minimal);
    EXPECT_EQ(graphic.id, graphicID);
    EXPECT_EQ(graphic.kind, VideoGraphicKind::ellipse);
    EXPECT_EQ(graphic.color, QStringLiteral("#FF8800"));
    EXPECT_EQ(graphic.layouts.value(QStringLiteral("shared")), VideoGraphicLayout{});

    const Json written = StoredJson::toJson(graphic);
    // The output is not a copy of the input: the id becomes upper case and the empty shared layout
    // is written out with all five values. Absent optionals add no keys, not even null ones.
    EXPECT_EQ(written, Json::parse(R"({"id": "5A6B7C8D-9E0F-4A1B-8C2D-3E4F5A6B7C8D", "kind": "ellipse", "start": 1.5,
        "end": 4, "color": "#FF8800", "opacity": 0.5,
        "layouts": {"shared": {"x": 0.5, "y": 0.5, "width": 0.5, "height": 0.5, "rotation": 0}}})"));
    EXPECT_EQ(StoredJson::fromJson<VideoGraphic>(written), graphic);

    // Every required key, even those the default graphic could supply.
    for (const char* key : {"id", "kind", "start", "end", "color", "opacity", "layouts"}) {
        // Parsing afresh on every pass leaves exactly one key missing, so each failure can be
        // blamed on that key.
        Json missing = Json::parse(minimal);
        missing.erase(key);
        EXPECT_THROW(StoredJson::fromJson<VideoGraphic>(missing), JsonError) << key;
    }
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, Json>>{
             {"kind", "Rectangle"}, {"destinationScope", Json::parse(R"(["TikTok", "Tiktok"])")},
             {"motionEnabled", 1}, {"start", "0"}, {"variants", Json::parse(R"({"TikTok": {}})")}}) {
        // One value is spoiled at a time: a raw value in the wrong case, one unknown name in a
        // scope list, a number for a boolean, text for a number, and a variant lacking its own
        // required keys.
        Json bad = Json::parse(minimal);
        bad[key] = value;
        EXPECT_THROW(StoredJson::fromJson<VideoGraphic>(bad), JsonError) << key;
    }
}

TEST(VideoGraphic, FullRecordRoundTrips)
{
    VideoGraphic graphic = graphicFrom(2, 6, QList<TitleMotionKeyframe>{{0, 0, 0, 1, 0}, {1, 0.1, -0.2, 1.5, 90}});
    graphic.id = graphicID;
    graphic.kind = VideoGraphicKind::image;
    VideoMediaReference source;
    source.path = QStringLiteral("/media/logo.png");
    source.bookmark = QByteArray("mark");
    graphic.source = source;
    // An explicit false must survive, because it means something different from an absent value.
    graphic.motionEnabled = false;
    graphic.destinationScope = QSet<VideoDestination>{VideoDestination::youtube, VideoDestination::tikTok};
    VideoGraphic variant = graphicFrom(0, 1);
    variant.id = variantID;
    variant.opacity = 0.25;
    // Variants are keyed by plain strings. The size of 2 checked below shows that "Old platform"
    // is kept alongside "TikTok".
    graphic.variants = QMap<QString, VideoGraphic>{{QStringLiteral("TikTok"), variant},
                                                   {QStringLiteral("Old platform"), variant}};
    graphic.layouts.insert(QStringLiteral("1080x1920-30-High-h264"), {0.1, 0.2, 0.3, 0.4, 5});

    const Json written = StoredJson::toJson(graphic);
    // A QSet has no order of its own, so the writer has to impose one; YouTube was listed first
    // above but comes out second.
    EXPECT_EQ(written["destinationScope"], Json::parse(R"(["TikTok", "YouTube"])"));
    EXPECT_EQ(written["motionEnabled"], false);
    EXPECT_EQ(written["variants"].size(), 2u);
    EXPECT_EQ(StoredJson::fromJson<VideoGraphic>(written), graphic);
}

TEST(VideoGraphic, ResolvedKeepsIdentityAndTiming)
{
    VideoGraphic graphic = graphicFrom(2, 5);
    graphic.id = graphicID;
    // The optional must hold a map before the insert through it further down.
    graphic.variants = QMap<QString, VideoGraphic>{};

    // Times of 7 to 9 differ from the graphic's 2 to 5, so timing taken from the variant by
    // mistake would show.
    VideoGraphic variant = graphicFrom(7, 9, QList<TitleMotionKeyframe>{{0, 0.5, 0, 1, 0}});
    variant.id = variantID;
    variant.kind = VideoGraphicKind::ellipse;
    variant.color = QStringLiteral("00FF00");
    variant.destinationScope = QSet<VideoDestination>{VideoDestination::tikTok};
    // A variant with variants of its own checks that the resolved result carries none, whichever
    // side it came from.
    variant.variants = QMap<QString, VideoGraphic>{{QStringLiteral("TikTok"), graphicFrom(0, 1)}};
    graphic.variants->insert(QStringLiteral("TikTok"), variant);

    const VideoGraphic tikTok = graphic.resolved(VideoDestination::tikTok);
    EXPECT_EQ(tikTok.id, graphicID);
    EXPECT_EQ(tikTok.start, 2);
    EXPECT_EQ(tikTok.end, 5);
    EXPECT_EQ(tikTok.variants, std::nullopt);
    EXPECT_EQ(tikTok.kind, VideoGraphicKind::ellipse);
    EXPECT_EQ(tikTok.color, QStringLiteral("00FF00"));
    EXPECT_EQ(tikTok.motionPath, variant.motionPath);
    EXPECT_EQ(tikTok.destinationScope, variant.destinationScope);

    VideoGraphic plain = graphic;
    plain.variants.reset();
    // With no destination, or none matching an entry, the graphic itself comes back, stripped of
    // its variants.
    EXPECT_EQ(graphic.resolved(std::nullopt), plain);
    EXPECT_EQ(graphic.resolved(VideoDestination::youtube), plain);
}

TEST(VideoGraphicMotion, RestPoseWhenMovementIsOffOrSpanIsEmpty)
{
    const QList<TitleMotionKeyframe> path{{0, 0.25, 0, 2, 10}, {1, 0.75, 0, 2, 30}};
    VideoGraphic graphic = graphicFrom(1, 3, path);
    EXPECT_TRUE(graphic.hasAnimatedMotion());
    // Time 2 is halfway through the span 1 to 3, so x lies midway between 0.25 and 0.75 at 0.5,
    // and rotation midway between 10 and 30 at 20. Scale is 2 at both ends.
    EXPECT_EQ(VideoGraphicMotion::pose(graphic, 2), (CreatorMotionPose{0.5, 0, 2, 20}));

    graphic.motionEnabled = false;
    EXPECT_FALSE(graphic.hasAnimatedMotion());
    // Motion was already on while this value was unset, so an explicit true and no value act
    // alike; only false turns it off.
    graphic.motionEnabled = true;
    EXPECT_TRUE(graphic.hasAnimatedMotion());

    const VideoGraphic still = [&] {
        VideoGraphic g = graphic;
        g.motionEnabled = false;
        return g;
    }();
    // A zero-length span has no fraction to compute, since the division would be by zero.
    const VideoGraphic empty = graphicFrom(2, 2, path);
    const VideoGraphic backwards = graphicFrom(3, 1, path);
    // An x offset of 3 makes the path unusable as a whole: the result is the rest pose, not a
    // clamped offset.
    const VideoGraphic invalidPath = graphicFrom(1, 3, QList<TitleMotionKeyframe>{{0, 3, 0, 1, 0}});
    const VideoGraphic noPath = graphicFrom(1, 3, QList<TitleMotionKeyframe>{});
    EXPECT_FALSE(noPath.hasAnimatedMotion());
    // The times fall before, inside and after the spans, so the rest pose cannot depend on when it
    // is asked for.
    for (const VideoGraphic* g : {&still, &empty, &backwards, &invalidPath, &noPath})
        for (double t : {0.0, 1.0, 2.0, 2.5, 10.0})
            EXPECT_EQ(VideoGraphicMotion::pose(*g, t), CreatorMotionPose{}) << t;
}

TEST(VideoGraphicMotion, LayoutAddsOffsetsScalesSizeAndAddsRotation)
{
    // A single keyframe holds for the whole span, so its full offset applies at time 1 although it
    // sits at fraction 0.
    const VideoGraphic graphic = graphicFrom(0, 4, QList<TitleMotionKeyframe>{{0, 0.1, -0.2, 2, 45}});
    // x is 0.5 + 0.1, y is 0.6 - 0.2, both sizes double, and rotation is -10 + 45 = 35.
    const VideoGraphicLayout moved = VideoGraphicMotion::layout(graphic, {0.5, 0.6, 0.3, 0.2, -10}, 1);
    EXPECT_DOUBLE_EQ(moved.x, 0.6);
    EXPECT_DOUBLE_EQ(moved.y, 0.4);
    EXPECT_DOUBLE_EQ(moved.width, 0.6);
    EXPECT_DOUBLE_EQ(moved.height, 0.4);
    EXPECT_DOUBLE_EQ(moved.rotation, 35);
    const VideoGraphicLayout base{0.5, 0.6, 0.3, 0.2, -10};
    // Without a path the base layout must come back exactly, with no rounding.
    EXPECT_EQ(VideoGraphicMotion::layout(graphicFrom(0, 4), base, 1), base);
}

TEST(OverlayGeometry, RotateWrapsTheAngle)
{
    const Geometry::Point centre{10, 20};
    const Geometry::Point point{13, 20};
    expectNear(OverlayGeometry::rotate(point, centre, 90), {10, 23}); // clockwise on a y-down screen
    // Exact equality holds only if the angle is reduced before the trigonometry; 540 and 180 used
    // directly could differ in their last bits.
    EXPECT_EQ(OverlayGeometry::rotate(point, centre, 540), OverlayGeometry::rotate(point, centre, 180));
    expectNear(OverlayGeometry::rotate(point, centre, 180), {7, 20});
    EXPECT_EQ(OverlayGeometry::rotate(point, centre, 360), point);
    EXPECT_EQ(OverlayGeometry::rotate(point, centre, 0), point);
    // An infinite or NaN angle leaves the point where it is, so no NaN coordinates spread further.
    for (double angle : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(OverlayGeometry::rotate(point, centre, angle), point);
}

TEST(OverlayGeometry, LocalTranslationTurnsTheDragBack)
{
    // The drag is turned by the opposite angle: 5 down the screen becomes 5 along the width of an
    // overlay that is rotated by 90.
    const Geometry::Size drag = OverlayGeometry::localTranslation({0, 5}, 90);
    EXPECT_NEAR(drag.width, 5, 1e-12);
    EXPECT_NEAR(drag.height, 0, 1e-12);
    const Geometry::Size same = OverlayGeometry::localTranslation({3, -4}, std::nan(""));
    EXPECT_EQ(same, (Geometry::Size{3, -4}));
    const Geometry::Size wrapped = OverlayGeometry::localTranslation({3, -4}, 30 + 720);
    const Geometry::Size direct = OverlayGeometry::localTranslation({3, -4}, 30);
    EXPECT_NEAR(wrapped.width, direct.width, 1e-12);
    EXPECT_NEAR(wrapped.height, direct.height, 1e-12);
}

TEST(VideoGraphic, VariantNestingIsBounded)
{
    const Json base = Json::parse(R"({"id": "5a6b7c8d-9e0f-4a1b-8c2d-3e4f5a6b7c8d", "kind": "rectangle", "start": 0,
        "end": 3, "color": "FFFFFF", "opacity": 1, "layouts": {}})");
    // Builds from the inside out: each pass wraps the graphic so far as the TikTok variant of a
    // new one, and depth 0 is the bare base.
    const auto nested = [&](int depth) {
        Json graphic = base;
        for (int i = 0; i < depth; ++i) {
            Json outer = base;
            outer["variants"] = Json::object({{"TikTok", graphic}});
            graphic = outer;
        }
        return graphic;
    };
    // Three levels must be readable and 200 must fail; the exact limit between them is not pinned
    // here.
    EXPECT_EQ(StoredJson::fromJson<VideoGraphic>(nested(3)).variants->value(QStringLiteral("TikTok")).variants->size(), 1);
    EXPECT_THROW(StoredJson::fromJson<VideoGraphic>(nested(200)), JsonError);
}
