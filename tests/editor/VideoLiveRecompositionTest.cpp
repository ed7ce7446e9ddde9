/*
 * Checks how a running preview takes an edit by reworking the composition it already has.
 * VideoLiveRecomposition::admit compares two designs and answers whether the edit can be taken at
 * all and, if so, whether the overall look changed. VideoLiveRecomposition::recompose then turns
 * the composition of one output into a new one, and the tests tell three outcomes apart: an empty
 * result when the output is untouched, a new composition, or an exception. Most tests plan a base
 * from an old design through the fixture, edit a copy of that design, pass both with the base, and
 * read the layers, titles and graphics of the resulting instructions. The two flags at the end of
 * recompose say whether the look changed and whether overlays are composited.
 */
#include "LivePreviewFixture.h"

#include "editor/VideoLiveRecomposition.h"

#include "render/overlays/VideoGraphicRaster.h"

#include <cmath>
#include <limits>

namespace {

using Recomposition = LivePreviewFixture;
using Edit = std::function<void(VideoDesign&)>;

// NaN compares false with any bound, so a range check written as "below the minimum or above the
// maximum" would let it through. The cases that use it hold the code to refusing it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Nothing is validated here, so tests can also build titles that must be refused, such as one that
// ends where it starts. The default size of 48 lies inside the accepted range of 12 to 240.
VideoTitle title(double start, double end, double size = 48)
{
    VideoTitle result;
    result.text = QStringLiteral("Hello");
    result.start = start;
    result.end = end;
    result.size = size;
    return result;
}

// Frame instructions that are not the renderer's.
class ForeignInstruction final : public VideoCompositionInstruction {
public:
    MediaTimeRange timeRange() const override { return {MediaTime{}, MediaTime::fromSeconds(1)}; }
    QList<qint32> requiredSourceTrackIDs() const override { return {}; }
};

} // namespace

// Edits to clips, tracks and overlays that a preview can take answer false, and edits to the
// project-wide picture values answer true. Changes to timing, order, track list, muting or audio
// are refused, as are values outside their range.
TEST_F(Recomposition, AdmitsOnlyEditsOfTheLook)
{
    const VideoDesign base = twoClips();
    VideoDesign composited = base;
    // Serves as the old design in some cases, so the switch is tested in both directions: 0 to 0.2
    // and 0.2 to 0 are refused, while 0.2 to 0.3 stays on the composited side and is admitted.
    composited.masterVideoEffects.brightness = 0.2; // needs a composited preview
    struct Case {
        const char* name;
        VideoDesign old;
        Edit edit;
        bool overlays;
        std::optional<bool> expected; // whether the look changed; none: refused
    };
    // Several cases come in pairs around one rule. Saturation 3 is admitted and 3.5 refused, so
    // the upper bound is inclusive. The same title from 0 to 2 is refused when overlays are not
    // composited and admitted when they are, yet one ending at 40 is refused even then, because it
    // changes the project's length.
    const QList<Case> cases{
        {"nothing", base, [](VideoDesign&) {}, false, false},
        {"clip opacity", base, [](VideoDesign& d) { d.clips[1].opacity = 0.4; }, false, false},
        {"clip framing", base,
         [](VideoDesign& d) { d.clips[0].frames.insert("9:16", VideoFraming(false, 0, 0, 2, 0, 0, 0)); }, false, false},
        {"clip effects", base, [](VideoDesign& d) { d.clips[0].videoEffects.saturation = 2; }, false, false},
        {"invalid clip effects", base, [](VideoDesign& d) { d.clips[0].videoEffects.blur = 200; }, false, std::nullopt},
        {"brightness", base, [](VideoDesign& d) { d.brightness = 0.2; }, false, true},
        {"brightness above 1", base, [](VideoDesign& d) { d.brightness = 1.5; }, false, std::nullopt},
        {"contrast not a number", base, [](VideoDesign& d) { d.contrast = notANumber; }, false, std::nullopt},
        {"saturation above 3", base, [](VideoDesign& d) { d.saturation = 3.5; }, false, std::nullopt},
        {"saturation 3", base, [](VideoDesign& d) { d.saturation = 3; }, false, true},
        {"invalid master effects", base, [](VideoDesign& d) { d.masterVideoEffects.sharpness = 5; }, false,
         std::nullopt},
        {"master effects start needing a composited preview", base,
         [](VideoDesign& d) { d.masterVideoEffects.brightness = 0.2; }, false, std::nullopt},
        {"master effects stop needing a composited preview", composited,
         [](VideoDesign& d) { d.masterVideoEffects.brightness = 0; }, false, std::nullopt},
        {"master effects that keep needing it", composited,
         [](VideoDesign& d) { d.masterVideoEffects.brightness = 0.3; }, false, true},
        {"track opacity and blend", base,
         [](VideoDesign& d) {
             // Although a track can hold several clips, its opacity and blend mode do not count as
             // a change of the look, so the expected answer is false.
             d.tracks[0].opacity = 0.5;
             d.tracks[0].blendMode = VideoBlendMode::multiply;
         },
         false, false},
        {"track opacity above 1", base, [](VideoDesign& d) { d.tracks[0].opacity = 1.5; }, false, std::nullopt},
        {"track mute", base, [](VideoDesign& d) { d.tracks[2].muted = true; }, false, std::nullopt},
        {"a new track", base,
         [](VideoDesign& d) { d.tracks.append(VideoTimelineTrack(QUuid::createUuid(), "V2", VideoTrackKind::video)); },
         false, std::nullopt},
        {"clip moved", base, [](VideoDesign& d) { d.clips[1].position = 2; }, false, std::nullopt},
        {"clip trimmed", base, [](VideoDesign& d) { d.clips[0].outPoint = 4; }, false, std::nullopt},
        {"clips reordered", base, [](VideoDesign& d) { d.clips.swapItemsAt(0, 1); }, false, std::nullopt},
        {"clip removed", base, [](VideoDesign& d) { d.clips.removeLast(); }, false, std::nullopt},
        {"title without composited overlays", base, [](VideoDesign& d) { d.titles = {title(0, 2)}; }, false,
         std::nullopt},
        {"title with composited overlays", base, [](VideoDesign& d) { d.titles = {title(0, 2)}; }, true, false},
        {"title that lengthens the project", base, [](VideoDesign& d) { d.titles = {title(0, 40)}; }, true,
         std::nullopt},
        {"hidden graphics track", base, [](VideoDesign& d) { d.hiddenOverlayTracks = {"graphics"}; }, true, false},
        {"audio gain", base, [](VideoDesign& d) { d.audio[0].gain = 0.5; }, true, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = test.old;
        test.edit(design);
        // Whole optionals are compared because an admitted edit that leaves the look alone is a
        // held false, while a refusal holds nothing. Reducing both to a plain bool would make them
        // equal.
        EXPECT_EQ(VideoLiveRecomposition::admit(test.old, design, test.overlays), test.expected);
    }
}

// The framing is looked up by the output's id, then by its settings key, then by its aspect. If
// none of these has an entry, a default framing applies, even when the clip has one for another
// aspect.
TEST_F(Recomposition, LayersTakeTheFramingOfTheirOutput)
{
    VideoDesign old = project(6);
    const VideoOutputProfile profile = old.profiles().first();
    const QString id = profile.id();
    const MediaVideoComposition base = *livePlan(old, profile).videoComposition;
    // The three framings differ in their second value alone, 0.1, 0.2 or 0.3, so a mismatch shows
    // which key won.
    const VideoFraming byAspect(false, 0.1, 0.5, 1, 0, 0, 0);
    const VideoFraming byKey(false, 0.2, 0.5, 1, 0, 0, 0);
    const VideoFraming byID(false, 0.3, 0.5, 1, 0, 0, 0);
    struct Case {
        const char* name;
        QMap<QString, VideoFraming> frames;
        VideoFraming expected;
    };
    const QList<Case> cases{
        {"aspect", {{"9:16", byAspect}}, byAspect},
        {"settings key before aspect", {{"9:16", byAspect}, {profile.settings.key(), byKey}}, byKey},
        {"profile id first", {{"9:16", byAspect}, {profile.settings.key(), byKey}, {id, byID}}, byID},
        {"another output's", {{"16:9", byAspect}}, VideoFraming()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The old framing differs from each case's framing, so the clip counts as edited and
        // recompose has a reason to return a composition. It also differs from the expected
        // values, so a framing taken from the old design would fail the comparison.
        old.clips[0].frames = {{"9:16", VideoFraming(true, 0.9, 0.9, 2, 0, 0, 0)}};
        VideoDesign design = old;
        design.clips[0].frames = test.frames;
        const auto made = VideoLiveRecomposition::recompose(base, old, design, id, false, false);
        ASSERT_TRUE(made && *made);
        // The cast is unchecked and relies on recompose returning VideoFrameInstruction objects.
        // The assertion before it guards both levels of the result, since the outer value can be
        // present while the inner one is empty.
        const auto& instruction = static_cast<const VideoFrameInstruction&>(*(*made)->instructions[0]);
        EXPECT_EQ(instruction.layers()[0].framing, test.expected);
    }
}

TEST_F(Recomposition, ClipValuesOutsideTheirRangeFailOnlyInPreviewsThatShowTheClip)
{
    VideoDesign old = twoClips();
    // The scope is set on the old design, and each edited design is copied from it. It is
    // therefore the same on both sides and never counts as an edit itself.
    old.clips[1].destinationScope = QSet<VideoDestination>{VideoDestination::tikTok};
    const QList<VideoOutputProfile> profiles = old.profiles();
    struct Case {
        const char* name;
        Edit edit;
        bool valid;
    };
    // The bounds are inclusive: scale passes at 0.01 and 10 and fails at 0.005 and 11, and opacity
    // passes at 0. An opacity of 0 still leaves the clip its layer, which the scale check below
    // reads.
    const QList<Case> cases{
        {"opacity 1.5", [](VideoDesign& d) { d.clips[1].opacity = 1.5; }, false},
        {"opacity 0", [](VideoDesign& d) { d.clips[1].opacity = 0; }, true},
        {"scale 0.005", [](VideoDesign& d) { d.clips[1].scale = 0.005; }, false},
        {"scale 0.01", [](VideoDesign& d) { d.clips[1].scale = 0.01; }, true},
        {"scale 10", [](VideoDesign& d) { d.clips[1].scale = 10; }, true},
        {"scale 11", [](VideoDesign& d) { d.clips[1].scale = 11; }, false},
        {"offset not finite", [](VideoDesign& d) { d.clips[1].offsetX = std::numeric_limits<double>::infinity(); },
         false},
        {"rotation not a number", [](VideoDesign& d) { d.clips[1].rotation = notANumber; }, false},
        {"framing zoom out of range",
         [](VideoDesign& d) { d.clips[1].frames.insert("9:16", VideoFraming(true, 0.5, 0.5, 50, 0, 0, 0)); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = old;
        test.edit(design);
        for (const VideoOutputProfile& profile : profiles) {
            SCOPED_TRACE(profile.id().toStdString());
            const MediaVideoComposition base = *livePlan(old, profile).videoComposition;
            const bool shows = profile.destinations.contains(VideoDestination::tikTok);
            // This comes before the look at test.valid because an output that does not show the
            // clip must not even reject a bad value. With opacity 1.5, such an output yields an
            // empty result and the others throw.
            if (!shows) {
                // Untouched: the preview keeps its composition.
                EXPECT_EQ(VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, false),
                          std::nullopt);
                continue;
            }
            if (!test.valid) {
                EXPECT_ANY_THROW(VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, false));
                continue;
            }
            const auto made = VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, false);
            ASSERT_TRUE(made && *made);
            // Index 1 relies on the fixture's two clips giving the second clip the first layer of
            // the second instruction.
            EXPECT_EQ(static_cast<const VideoFrameInstruction&>(*(*made)->instructions[1]).layers()[0].scale,
                      design.clips[1].scale);
        }
    }
}

TEST_F(Recomposition, NewInstructionsLeaveTheOldOnesAsTheyWere)
{
    VideoDesign old = twoClips();
    const VideoOutputProfile profile = old.profiles().first();
    const MediaVideoComposition base = *livePlan(old, profile).videoComposition;
    // A plain pointer is enough here because base keeps the instruction alive until the test ends.
    // If recompose edited instructions in place, the checks after the loop would see it through
    // this pointer.
    const auto before = static_cast<const VideoFrameInstruction*>(base.instructions[0].get());
    VideoDesign design = old;
    design.clips[0].opacity = 0.25;
    // The track's opacity must stay out of the layer's own value: the last check expects 0.25 on
    // the layer, not 0.25 × 0.5 = 0.125.
    design.tracks[0].opacity = 0.5;

    const auto made = VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, false);
    ASSERT_TRUE(made && *made);
    const MediaVideoComposition& composition = **made;
    // This has to stop the test on failure, since the loop below uses the indexes of base on both
    // lists.
    ASSERT_EQ(composition.instructions.size(), base.instructions.size());
    EXPECT_EQ(composition.renderSize, base.renderSize);
    EXPECT_EQ(composition.frameDuration, base.frameDuration);
    EXPECT_TRUE(composition.customVideoCompositor);
    for (qsizetype i = 0; i < base.instructions.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares the pointers, not the contents: each instruction must be a new object, even
        // where most of its values carry over.
        EXPECT_NE(composition.instructions[i], base.instructions[i]);
        // Within the loop this name hides the old design. The check of before->design() after the
        // loop refers to the design again.
        const auto& old = static_cast<const VideoFrameInstruction&>(*base.instructions[i]);
        const auto& now = static_cast<const VideoFrameInstruction&>(*composition.instructions[i]);
        EXPECT_EQ(now.timeRange(), old.timeRange());
        EXPECT_EQ(now.size(), old.size());
        EXPECT_EQ(now.outputSize(), old.outputSize());
        EXPECT_EQ(now.cacheForInteraction(), old.cacheForInteraction());
        EXPECT_EQ(now.clockTrackID(), old.clockTrackID());
        EXPECT_EQ(now.design(), design);
        EXPECT_EQ(now.layers()[0].trackID, old.layers()[0].trackID);
        EXPECT_EQ(now.layers()[0].timelineTrackID, old.layers()[0].timelineTrackID);
    }
    EXPECT_EQ(before->layers()[0].opacity, 1);
    EXPECT_EQ(before->design(), old);
    EXPECT_EQ(static_cast<const VideoFrameInstruction&>(*composition.instructions[0]).layers()[0].opacity, 0.25);
}

TEST_F(Recomposition, PreviewsThatCannotTakeTheEditFail)
{
    const VideoDesign old = project(6);
    const VideoOutputProfile profile = old.profiles().first();
    VideoDesign design = old;
    design.clips[0].opacity = 0.5;

    MediaVideoComposition foreign = *livePlan(old, profile).videoComposition;
    // The planned instructions stay in front of the foreign one, so a single entry of the wrong
    // type must fail the whole call and not merely be skipped.
    foreign.instructions.append(std::make_shared<ForeignInstruction>());
    EXPECT_ANY_THROW(VideoLiveRecomposition::recompose(foreign, old, design, profile.id(), false, false));

    const MediaVideoComposition base = *livePlan(old, profile).videoComposition;
    // An unknown output id is an error, unlike a known output that the edit does not touch, which
    // gives an empty result.
    EXPECT_ANY_THROW(VideoLiveRecomposition::recompose(base, old, design, "no such output", false, false));

    MediaVideoComposition anonymous = base;
    auto layer = static_cast<const VideoFrameInstruction&>(*base.instructions[0]).layers()[0];
    // Without a clip id, the layer cannot be matched to a clip of the new design, so there is
    // nowhere to take its values from.
    layer.clipID.reset();
    anonymous.instructions = {std::make_shared<VideoFrameInstruction>(base.instructions[0]->timeRange(),
                                                                      QList<VideoFrameLayer>{layer}, old, canvas,
                                                                      profile.id())};
    // Only the look changed, so every preview is redone, and this layer names no clip.
    design = old;
    design.brightness = 0.1;
    EXPECT_ANY_THROW(VideoLiveRecomposition::recompose(anonymous, old, design, profile.id(), true, false));

    // Without instructions there is nothing to redo, but the edit still counts for the preview.
    const MediaVideoComposition empty;
    const auto copied = VideoLiveRecomposition::recompose(empty, old, design, profile.id(), true, false);
    // The result must hold a composition, though one with no instructions. An empty result would
    // mean that the edit does not concern this preview.
    ASSERT_TRUE(copied && *copied);
    EXPECT_TRUE((*copied)->instructions.isEmpty());
}

TEST_F(Recomposition, VisibleTitlesMustBeDrawable)
{
    VideoDesign old = project(6);
    // The old title has size 48 and runs from 0 to 2. Each case below differs from it in size,
    // time or layout, so the title counts as changed and has to be drawn or refused.
    old.titles = {title(0, 2)};
    const VideoOutputProfile profile = old.profiles().first();
    const MediaVideoComposition base = *livePlan(old, profile).videoComposition;
    struct Case {
        const char* name;
        VideoTitle title;
        bool valid;
    };
    VideoTitle unplaced = title(0, 2);
    unplaced.layouts.insert("shared", VideoTextLayout{notANumber, 0.5, 0.8, 0});
    // Sizes 12 and 240 are still accepted, and 11 and 241 are not. A title must end after it
    // starts, so 1 to 1 is refused as an empty span.
    const QList<Case> cases{
        {"size 12", title(0, 2, 12), true},
        {"size 240", title(0, 2, 240), true},
        {"size 11", title(0, 2, 11), false},
        {"size 241", title(0, 2, 241), false},
        {"end at start", title(1, 1), false},
        {"negative start", title(-1, 1), false},
        {"layout not finite", unplaced, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = old;
        design.titles = {test.title};
        if (!test.valid) {
            EXPECT_ANY_THROW(VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, true));
            continue;
        }
        const auto made = VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, true);
        ASSERT_TRUE(made && *made);
        const auto& instruction = static_cast<const VideoFrameInstruction&>(*(*made)->instructions[0]);
        ASSERT_EQ(instruction.titleImages().size(), 1);
        EXPECT_EQ(instruction.titleImages()[0].title().size, test.title.size);
    }
}

// A still graphic is rasterised once and kept in the instruction with its own start and end. An
// animated one leaves no image there and only sets rendersAnimatedGraphics().
TEST_F(Recomposition, AnimatedGraphicsAreDrawnPerFrameAndStillOnesOnce)
{
    VideoDesign old = project(6);
    const VideoOutputProfile profile = old.profiles().first();
    const QString id = profile.id();
    const MediaVideoComposition base = *livePlan(old, profile).videoComposition;

    VideoGraphic still;
    still.start = 1;
    still.end = 2;
    VideoGraphic gif;
    gif.kind = VideoGraphicKind::image;
    // The source has to be given a value before the next line can reach into it to set the path.
    gif.source = VideoMediaReference();
    gif.source->path = QStringLiteral("/media/Logo.GIF"); // never opened
    VideoGraphic moving;
    // A single key is enough to count as animated. The copy below keeps that key but turns motion
    // off, which makes it a still again.
    moving.motionPath = QList<TitleMotionKeyframe>{TitleMotionKeyframe{}};
    VideoGraphic held = moving;
    held.motionEnabled = false;
    VideoGraphic shared;
    shared.layouts.insert("shared", VideoGraphicLayout{0.25, 0.25, 0.2, 0.2, 0});
    VideoGraphic own = shared;
    // The copy keeps its shared layout as well, so the test shows that the output's own entry
    // wins: 0.75, 0.5, 0.3, 0.1 and not 0.25, 0.25, 0.2, 0.2.
    own.layouts.insert(id, VideoGraphicLayout{0.75, 0.5, 0.3, 0.1, 0});
    struct Case {
        const char* name;
        VideoGraphic graphic;
        bool animated;
        // Read for still graphics only; the loop moves on before using it for animated ones, so
        // their cases leave it at its default.
        VideoGraphicLayout layout;
    };
    const QList<Case> cases{
        {"still, default layout", still, false, VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}},
        {"upper-case GIF", gif, true, {}},
        {"motion keys", moving, true, {}},
        {"motion switched off", held, false, VideoGraphicLayout{}},
        {"shared layout", shared, false, shared.layouts.value("shared")},
        {"the output's own layout", own, false, own.layouts.value(id)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = old;
        design.graphics = {test.graphic};
        const auto made = VideoLiveRecomposition::recompose(base, old, design, id, false, true);
        ASSERT_TRUE(made && *made);
        for (const auto& each : (*made)->instructions) {
            const auto& instruction = static_cast<const VideoFrameInstruction&>(*each);
            EXPECT_EQ(instruction.rendersAnimatedGraphics(), test.animated);
            if (test.animated) {
                EXPECT_TRUE(instruction.graphicImages().isEmpty());
                continue;
            }
            ASSERT_EQ(instruction.graphicImages().size(), 1);
            const VideoFrameInstruction::GraphicImage& image = instruction.graphicImages()[0];
            EXPECT_EQ(image.start, test.graphic.start);
            EXPECT_EQ(image.end, test.graphic.end);
            // The expected raster comes from the same rasteriser, given the layout the case should
            // resolve to. Comparing the rectangles then shows which layout was used; pixels are
            // not compared.
            const std::optional<OverlayRaster> expected = VideoGraphicRaster::image(test.graphic, canvas, test.layout);
            ASSERT_TRUE(expected);
            EXPECT_EQ(image.image.rect(), expected->rect());
        }
    }

    VideoDesign broken = old;
    broken.graphics = {still};
    // The graphic is otherwise the still that was accepted above, so the opacity alone must cause
    // the failure.
    broken.graphics[0].opacity = 2;
    EXPECT_ANY_THROW(VideoLiveRecomposition::recompose(base, old, broken, id, false, true));
}

TEST_F(Recomposition, UnchangedOverlaysKeepTheirImages)
{
    VideoDesign old = project(6);
    old.titles = {title(0, 2)};
    old.graphics = {VideoGraphic()};
    const VideoOutputProfile profile = old.profiles().first();
    // Images made for another design than the one shown stand out if they are kept.
    VideoDesign other = old;
    other.titles[0].text = QStringLiteral("Drawn earlier");
    // The base is planned from the other design, while recompose is told that it shows old. Its
    // title image therefore carries a text found in neither design passed in: "Drawn earlier"
    // afterwards means the image was kept, "Hello" that it was drawn again.
    MediaVideoComposition base = *livePlan(other, profile).videoComposition;
    VideoDesign design = old;
    // Touches only a clip, so the composition is rebuilt while titles and graphics are equal in
    // old and new.
    design.clips[0].opacity = 0.5;

    const auto made = VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, true);
    ASSERT_TRUE(made && *made);
    const auto& instruction = static_cast<const VideoFrameInstruction&>(*(*made)->instructions[0]);
    ASSERT_EQ(instruction.titleImages().size(), 1);
    EXPECT_EQ(instruction.titleImages()[0].title().text, QStringLiteral("Drawn earlier"));

    // A change of the title tracks' effects reaches the titles on them.
    old.titleTracks = {VideoTitleTrack()};
    // The title has to name the track, or the track's effects would not concern it. Both are set
    // on old before design is copied, so the effects remain the only difference.
    old.titles[0].titleTrackID = old.titleTracks[0].id;
    base = *livePlan(other, profile).videoComposition;
    design = old;
    // The titles themselves are still equal in both designs. Comparing only the title lists would
    // keep the earlier image and miss this change.
    design.titleTracks[0].effects = VideoVisualEffects(true, 0.2, 1, 1, 0, 0);
    const auto redrawn = VideoLiveRecomposition::recompose(base, old, design, profile.id(), false, true);
    ASSERT_TRUE(redrawn && *redrawn);
    const auto& next = static_cast<const VideoFrameInstruction&>(*(*redrawn)->instructions[0]);
    ASSERT_EQ(next.titleImages().size(), 1);
    EXPECT_EQ(next.titleImages()[0].title().text, QStringLiteral("Hello"));
}
