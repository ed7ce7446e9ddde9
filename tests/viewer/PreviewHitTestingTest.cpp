/*
 * Checks how a preview decides what lies under the pointer and which guides it draws. takesPointer
 * tells whether the pointer counts at all, clipCandidates lists a frame's clips from the top down,
 * and pickClip takes such a list, asks a callback for each outline and chooses. overlaySize gives
 * the size of the canvas laid over a tile, and cropGuides the frames of the outputs on it. The
 * tests feed them plain values, so no player or view is needed.
 */
#include "viewer/PreviewHitTesting.h"

#include "model/VideoDesign.h"
#include "render/compositor/VideoFrameInstruction.h"

#include <gtest/gtest.h>

namespace {

namespace H = PreviewHitTesting;
using W = CreatorEditingWorkspace;

// A fixed, readable ID per number; 0 would give the null UUID.
QUuid id(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace

TEST(PreviewHitTesting, AnElementShowsFromItsStartUpToItsEnd)
{
    // The second argument is an end position, not a length, and lies outside: with elements at 1…3
    // and 3…5, position 3 belongs to the second alone.
    const struct {
        double position;
        bool shows;
    } cases[] = {{0.999, false}, {1, true}, {2.5, true}, {2.999, true}, {3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(H::showsAt(1, 3, c.position), c.shows) << c.position;
}

TEST(PreviewHitTesting, OverlaySizeCoversTheTileWithTheGuidedCanvas)
{
    // A guided tile that isn't the reference gets the smallest 16:9 canvas covering it. At 270 ×
    // 480 the height decides: 480 × 16 / 9 ≈ 853.3 wide. At 800 × 300 the width does: 800 × 9 / 16
    // = 450 high.
    const struct {
        const char* name;
        Geometry::Size tile;
        bool guided, reference;
        Geometry::Size expected;
    } cases[] = {
        {"not guided", {270, 480}, false, false, {270, 480}},
        {"the reference canvas", {640, 360}, true, true, {640, 360}},
        {"portrait tile", {270, 480}, true, false, {480 * 16.0 / 9.0, 480}},
        {"wider than 16:9", {800, 300}, true, false, {800, 450}},
        {"exactly 16:9", {320, 180}, true, false, {320, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Geometry::Size size = H::overlaySize(c.tile, c.guided, c.reference);
        EXPECT_DOUBLE_EQ(size.width, c.expected.width);
        EXPECT_DOUBLE_EQ(size.height, c.expected.height);
    }
}

TEST(PreviewHitTesting, PointerGate)
{
    // Starts from a default state, which takes the pointer, so each case shows the effect of the
    // flags it sets.
    const auto with = [](auto change) {
        H::PointerState state;
        change(state);
        return state;
    };
    // An active take lifts the block that playback sets, but not the one from a lock. A take that
    // is being prepared or waits blocks as well.
    const struct {
        const char* name;
        H::PointerState state;
        bool takes;
    } cases[] = {
        {"idle", {}, true},
        {"playing", with([](auto& s) { s.playing = true; }), false},
        {"playing a take", with([](auto& s) { s.playing = s.motionActive = true; }), true},
        {"a take while paused", with([](auto& s) { s.motionActive = true; }), true},
        {"locked", with([](auto& s) { s.locked = true; }), false},
        {"locked during a take", with([](auto& s) { s.locked = s.motionActive = true; }), false},
        {"preparing a take", with([](auto& s) { s.preparingMotion = true; }), false},
        {"a take waits", with([](auto& s) { s.pendingMotionStart = true; }), false},
        {"blade", with([](auto& s) { s.tool = EditorTool::blade; }), false},
        {"hand", with([](auto& s) { s.tool = EditorTool::hand; }), false},
        {"transform", with([](auto& s) { s.tool = EditorTool::transform; }), false},
        {"framing open", with([](auto& s) { s.framingOpen = true; }), false},
        {"mask workspace", with([](auto& s) { s.workspace = W::mask; }), false},
        {"animation workspace", with([](auto& s) { s.workspace = W::animation; }), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(H::takesPointer(c.state), c.takes) << c.name;
}

TEST(PreviewHitTesting, CandidatesAreTheLayersClipsTopmostFirst)
{
    // Layer 1 gets no clip ID and is left out; the others come back in reverse, as the last layer
    // lies on top.
    QList<VideoFrameLayer> layers(4);
    layers[0].clipID = id(1);
    layers[2].clipID = id(3);
    layers[3].clipID = id(4);
    const VideoFrameInstruction instruction(MediaTimeRange{}, layers, VideoDesign(), Geometry::Size{1080, 1920},
                                            QStringLiteral("p"), false, QList<VideoRenderedTitle>{});
    EXPECT_EQ(H::clipCandidates(instruction), (QList<QUuid>{id(4), id(3), id(1)}));
}

TEST(PreviewHitTesting, PickTakesTheTopmostPictureHoldingThePoint)
{
    // The lower clip fills 0…100 × 0…100, the upper 40…60 × 40…60; the letterbox lies beyond 100.
    const QMap<QUuid, std::optional<CreatorMaskGeometry>> placed{
        {id(1), CreatorMaskGeometry(Geometry::Rect{{0, 0}, {100, 100}})},
        {id(2), CreatorMaskGeometry(Geometry::Rect{{40, 40}, {20, 20}})},
        {id(3), std::nullopt},
    };
    // A clip that isn't in the map has no geometry either, because value() then returns an empty
    // optional.
    const H::ClipGeometry geometry = [&](const QUuid& clip) { return placed.value(clip); };
    // Topmost first, the order pickClip relies on.
    const QList<QUuid> stack{id(2), id(1)};
    // Borders count as inside. If no outline holds the point, the first candidate wins, even one
    // without geometry; the result is empty when there are no candidates.
    const struct {
        const char* name;
        QList<QUuid> candidates;
        Geometry::Point point;
        std::optional<QUuid> picked;
    } cases[] = {
        {"inside both", stack, {50, 50}, id(2)},
        {"inside the lower only", stack, {10, 10}, id(1)},
        {"on the letterbox", stack, {150, 50}, id(2)},
        {"on the upper's left edge", stack, {40, 50}, id(2)},
        {"on the upper's far corner", stack, {60, 60}, id(2)},
        {"no geometry is skipped", {id(3), id(1)}, {10, 10}, id(1)},
        {"no geometry at all", {id(3)}, {10, 10}, id(3)},
        {"no candidates", {}, {10, 10}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(H::pickClip(c.candidates, geometry, c.point), c.picked) << c.name;
}

TEST(PreviewHitTesting, CropGuidesOfTheOutputsSharingTheComposition)
{
    VideoDesign design;
    design.guidedCanvas = true;
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::instagramFeed};
    const QList<VideoOutputProfile> profiles = design.profiles();
    ASSERT_EQ(profiles.size(), 3);

    // The output asked about gets a guide as well, so three outputs give three.
    const QList<H::CropGuide> guides = H::cropGuides(design, profiles[0], {640, 360});
    ASSERT_EQ(guides.size(), 3);
    // Looked up by label, so the order of the guides stays free.
    QMap<QString, H::CropGuide> byLabel;
    for (const H::CropGuide& guide : guides)
        byLabel.insert(guide.label, guide);
    ASSERT_TRUE(byLabel.contains(QStringLiteral("9:16")));
    ASSERT_TRUE(byLabel.contains(QStringLiteral("16:9")));
    const H::CropGuide portrait = byLabel.value(QStringLiteral("9:16"));
    EXPECT_NEAR(portrait.rect.size.height, 360, 1e-9);
    // 360 × 9 / 16 = 202.5 wide and centred on 320, so the left is 218.75 and the label, 20
    // further in, sits at 238.75.
    EXPECT_NEAR(portrait.rect.size.width, 360 * 9.0 / 16.0, 1e-9);
    EXPECT_NEAR(portrait.rect.midX(), 320, 1e-9);
    EXPECT_NEAR(portrait.labelCenter.x, portrait.rect.minX() + 20, 1e-9);
    EXPECT_NEAR(portrait.labelCenter.y, 9, 1e-9);
    const H::CropGuide landscape = byLabel.value(QStringLiteral("16:9"));
    EXPECT_EQ(landscape.rect, (Geometry::Rect{{0, 0}, {640, 360}}));
    EXPECT_EQ(landscape.labelCenter, (Geometry::Point{20, 9}));

    design.guidedCanvas = false;
    EXPECT_TRUE(H::cropGuides(design, profiles[0], {640, 360}).isEmpty());
}
