/*
 * Checks where the mask editor's four corners land in a preview, first through the static
 * maskGeometry with explicit sizes and transforms, then through a built controller that finds the
 * clip, framing and source time itself. Results are compared corner by corner in viewport units,
 * and missing geometry is an expected result for input that has no usable picture. The controller
 * tests change the shared design first and then call at(), which builds it at a playhead and asks
 * for the first clip in the first output.
 */
#include "EditorFrameFixture.h"

namespace {

using Corners = QList<Geometry::Point>;

const Geometry::Size portrait{1080, 1920};
const Geometry::Size landscape{1920, 1080};
// A quarter of the portrait size, so a picture that fills the canvas has its corners at the
// viewport's own.
const Geometry::Size viewport{270, 480};
// The order is top left, top right, bottom right, bottom left of the picture itself. It stays with
// the picture when that is turned, so the comparison depends on order.
const Corners whole{{0, 0}, {270, 0}, {270, 480}, {0, 480}};
// Doubled about the centre (135, 240): the left edge goes to 135 − 270 = −135 and the top to 240 −
// 480 = −240.
const Corners zoomedTwice{{-135, -240}, {405, -240}, {405, 720}, {-135, 720}};

::testing::AssertionResult cornersNear(const std::optional<CreatorMaskGeometry>& geometry, const Corners& expected)
{
    if (!geometry)
        return ::testing::AssertionFailure() << "no geometry";
    const Corners& actual = geometry->corners;
    // The loop runs only while the sizes match, so a list of another length fails without an index
    // out of range.
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; same && i < actual.size(); ++i)
        same = std::abs(actual[i].x - expected[i].x) < 1e-6 && std::abs(actual[i].y - expected[i].y) < 1e-6;
    if (same)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "corners";
    for (const Geometry::Point& p : actual)
        failure << " (" << p.x << ", " << p.y << ")";
    return failure;
}

// The points are fractions of the picture: (0.1, 0.2) lands at 0.1 × 270 = 27 and 0.2 × 480 = 96.
VideoFraming distorted()
{
    VideoFraming framing;
    framing.distortion.points = {{0.1, 0.2}, {0.9, 0.1}, {1, 1}, {0, 0.8}};
    return framing;
}

VideoFraming fit()
{
    VideoFraming framing;
    framing.fill = false;
    return framing;
}

VideoFraming zoom(double value)
{
    VideoFraming framing;
    framing.zoom = value;
    return framing;
}

} // namespace

TEST(VideoEditorControllerMask, CornersOfThePlacedPicture)
{
    // Offsets are fractions of the canvas, so 0.5 moves the corners by 135 across or 240 down. For
    // the quarter turn, the top left corner lies (−135, −240) from the centre, turns to (240,
    // −135) and ends at (375, 105). In the guided crop, the fitted picture is 1080 × 9 / 16 =
    // 607.5 wide, as is a full-height portrait crop of the landscape canvas.
    const struct {
        const char* name;
        Geometry::Size source, canvas, output, viewport;
        VideoFraming framing;
        double scale, rotation, offsetX, offsetY;
        std::optional<Corners> corners;
    } cases[] = {
        {"exactly on the canvas", portrait, portrait, portrait, viewport, {}, 1, 0, 0, 0, whole},
        // Clockwise on screen about the centre (135, 240).
        {"turned 90°", portrait, portrait, portrait, viewport, {}, 1, 90, 0, 0,
         Corners{{375, 105}, {375, 375}, {-105, 375}, {-105, 105}}},
        {"half a canvas right", portrait, portrait, portrait, viewport, {}, 1, 0, 0.5, 0,
         Corners{{135, 0}, {405, 0}, {405, 480}, {135, 480}}},
        {"half a canvas down", portrait, portrait, portrait, viewport, {}, 1, 0, 0, 0.5,
         Corners{{0, 240}, {270, 240}, {270, 720}, {0, 720}}},
        {"half the size", portrait, portrait, portrait, viewport, {}, 0.5, 0, 0, 0,
         Corners{{67.5, 120}, {202.5, 120}, {202.5, 360}, {67.5, 360}}},
        {"framing zoom", portrait, portrait, portrait, viewport, zoom(2), 1, 0, 0, 0, zoomedTwice},
        {"distortion points in their order", portrait, portrait, portrait, viewport, distorted(), 1, 0, 0, 0,
         Corners{{27, 96}, {243, 48}, {270, 480}, {0, 384}}},
        // The picture fitted into a landscape canvas covers exactly the portrait output's crop.
        {"guided crop", portrait, landscape, portrait, viewport, fit(), 1, 0, 0, 0, whole},
        {"zero viewport width", portrait, portrait, portrait, {0, 480}, {}, 1, 0, 0, 0, std::nullopt},
        {"zero source", {0, 1920}, portrait, portrait, viewport, {}, 1, 0, 0, 0, std::nullopt},
        {"zero canvas", portrait, {1080, 0}, portrait, viewport, {}, 1, 0, 0, 0, std::nullopt},
        {"zero output", portrait, portrait, {0, 0}, viewport, {}, 1, 0, 0, 0, std::nullopt},
        {"invalid framing", portrait, portrait, portrait, viewport, zoom(10), 1, 0, 0, 0, std::nullopt},
        {"a picture shrunk to a point", portrait, portrait, portrait, viewport, {}, 0, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto geometry = VideoEditorController::maskGeometry(c.source, c.framing, c.canvas, c.output, c.viewport,
                                                                  c.scale, c.rotation, c.offsetX, c.offsetY);
        // A case without corners expects no geometry at all, not an empty or collapsed shape.
        if (c.corners)
            EXPECT_TRUE(cornersNear(geometry, *c.corners));
        else
            EXPECT_FALSE(geometry);
    }
}

namespace {

// Keeps one design that is both built and passed to maskGeometry, on a portrait canvas and output,
// so the corner constants above apply.
class Mask : public EditorFrameFixture {
protected:
    Mask()
    {
        canvas = output = portrait;
        design = frameProject();
    }
    std::optional<CreatorMaskGeometry> at(double playhead, Geometry::Size view = viewport)
    {
        // Builds anew on each call, so changes made to the design between two calls take effect.
        buildAt(design, playhead);
        return controller->maskGeometry(design.clips[0].id, ids(design)[0], view, design);
    }

    VideoDesign design;
};

} // namespace

TEST_F(Mask, TheClipUnderThePlayheadInThePreview)
{
    // The clip starts at 10 on the timeline, so 12 lies inside it and 5 before it.
    EXPECT_TRUE(cornersNear(at(12), whole));
    EXPECT_FALSE(at(5));              // a gap
    EXPECT_FALSE(at(12, {0, 480}));
    // No rebuild from here on: the playhead is still at 12, where the right ids give corners, so
    // the wrong argument alone accounts for the missing geometry.
    EXPECT_FALSE(controller->maskGeometry(QUuid::createUuid(), ids(design)[0], viewport, design));
    EXPECT_FALSE(controller->maskGeometry(design.clips[0].id, QStringLiteral("no such output"), viewport, design));
    // The clip must also be found in the design passed in; being part of the built previews is not
    // enough.
    VideoDesign other = design;
    other.clips[0].id = QUuid::createUuid();
    EXPECT_FALSE(controller->maskGeometry(design.clips[0].id, ids(design)[0], viewport, other));
}

TEST_F(Mask, TheTransformComesFromTheDesignNotTheLayer)
{
    // Builds layers with a scale and rotation that the design does not have. If they were used,
    // the corners would be enlarged and turned instead of just moved by 0.5 × 270 = 135.
    layer = [](const VideoClip& clip, qint32 track, const VideoOutputProfile&) {
        VideoFrameLayer made;
        made.trackID = track;
        made.clipID = clip.id;
        made.sourceSize = portrait;
        made.scale = 3;
        made.rotation = 45;
        return made;
    };
    design.clips[0].offsetX = 0.5;
    EXPECT_TRUE(cornersNear(at(12), Corners{{135, 0}, {405, 0}, {405, 480}, {135, 480}}));
}

TEST_F(Mask, AFramingStoredUnderTheAspectServesAVariant)
{
    design.destinations = {VideoDestination::instagramFeed};
    design.separateDestinations = {VideoDestination::instagramFeed};
    // Without a variant profile the test would not reach the lookup it is about.
    ASSERT_TRUE(design.profiles().first().variant);
    // Stored under the aspect and not under the profile's id, so the doubled corners appear only
    // if the lookup falls back to the aspect.
    design.clips[0].frames.insert(QStringLiteral("4:5"), zoom(2));
    EXPECT_TRUE(cornersNear(at(12), zoomedTwice));
}

TEST_F(Mask, FramingKeysAreReadAtTheClipsSourceTime)
{
    VideoFraming keyed;
    keyed.reframeEnabled = true;
    const auto key = [](double time, double zoom) {
        ReframeKeyframe made;
        made.time = time;
        made.x = made.y = 0.5;
        made.zoom = zoom;
        return made;
    };
    // Zoom 1 at source second 2 and zoom 2 at second 6. Reading the keys at the 2 seconds elapsed
    // since the clip's start would give zoom 1, so the doubled corners prove the conversion.
    keyed.reframeKeys = QList<ReframeKeyframe>{key(2, 1), key(6, 2)};
    for (const VideoOutputProfile& profile : design.profiles())
        design.clips[0].frames.insert(profile.id(), keyed);
    EXPECT_TRUE(cornersNear(at(12), zoomedTwice)); // source second 2 + 2 × (12 − 10) = 6

    // A frozen clip stays at source second 2 wherever the playhead is, which is the key with zoom
    // 1.
    design.clips[0].freezeDuration = 5;
    EXPECT_TRUE(cornersNear(at(12), whole)); // the in point
}
