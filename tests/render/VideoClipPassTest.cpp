/*
 * Runs VideoRenderer::addClips over designs built clip by clip and inspects the work it fills. A
 * test adds clips to the inherited design, calls run(), and reads the composition's video tracks,
 * the layer entries and the cut times; failure() does the same run but returns the error message.
 * Movies read at playback take a composition track, while frozen clips, stills and RED clips give
 * layers without one. Validation order, track visibility, framing lookup and cancellation are
 * checked as well.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"
#include "support/REDTestSupport.h"

#include "PlannerTestSupport.h"

#include "render/planner/VideoRenderWork.h"
#include "render/planner/VideoRenderer.h"

#include "red/VTREDSource.h"

#include "base/Cancellation.h"

#include "model/VideoDestination.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using VideoRenderer::time;

// Root, design and profile come from PlannerTest. The fixture adds media writers and shortcuts for
// running the clip pass.
class VideoClipPassTest : public PlannerTest {
protected:
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    // A 64 × 48 movie of 30 frames a second, with a stereo tone when `audio`.
    QString movie(const QString& name, double seconds, bool audio = false, double rotation = 0)
    {
        const QString path = root + "/" + name;
        QList<MediaFixtures::AudioTrack> tracks;
        if (audio)
            tracks = {MediaFixtures::pcmTrack(2, MediaFixtures::tone(qint64(seconds * 48000), 2))};
        // Rounds to the nearest frame, so a product that lands just below a whole number does not
        // lose a frame.
        MediaFixtures::writeMovie(path, tracks, int(std::lround(seconds * 30)), rotation);
        return path;
    }

    QString picture(const QString& name, int width, int height)
    {
        const QString path = root + "/" + name;
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // EXPECT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The reference leads into the design's clip list. Set fields through it before adding another
    // clip, since a growing list may move its elements.
    VideoClip& add(const QString& path, double inPoint, double outPoint, double position, double speed = 1)
    {
        return addClip(path, inPoint, outPoint, position, speed);
    }

    VideoRenderWork run(bool fullQuality = false)
    {
        // begin() has to come first, as it creates the work that addClips fills. Each call starts
        // from the design as it is now, so a test can edit a clip and run again.
        VideoRenderWork work = VideoRenderWork::begin(design, profile, root, fullQuality, false);
        VideoRenderer::addClips(work);
        return work;
    }

    QString failure(bool fullQuality = false)
    {
        return failureMessage([&] { run(fullQuality); });
    }

    static QList<const MediaCompositionTrack*> videoTracks(const VideoRenderWork& work)
    {
        // as_const selects the const overload, which matches the list of const pointers returned
        // here.
        return std::as_const(*work.composition).tracks(MediaTrackKind::video);
    }
};

// The text failureMessage gives when nothing was thrown, so cases that should pass can sit in the
// same table as those that fail.
const QString none = QStringLiteral("<no failure>");

TEST_F(VideoClipPassTest, ClipChecksAndTheirMessages)
{
    const QString path = movie("clip.mov", 4);
    const QString transform = QStringLiteral("Check the position and transform for clip.mov.");
    const QString speed = QStringLiteral("Choose a speed from 10% to 800%.");
    const QString trim = QStringLiteral("Trim points are outside clip.mov.");
    const QString framing = QStringLiteral("Check the zoom and position for this format.");
    VideoVisualEffects brighter;
    brighter.brightness = 5;
    // The expected text is taken from the validation itself, so a change in its wording does not
    // break the table. The check below makes sure that brightness 5 really is refused.
    const QString effects = failureMessage([&] { brighter.validated(true); });
    ASSERT_NE(effects, none);
    struct Case {
        const char* name;
        std::function<void(VideoClip&)> change;
        QString expected;
    };
    // Limits are tested on both sides: scale 0.01 passes and 0.009 fails, speed 8 passes and 8.01
    // fails. For the 4-second movie, an out point of 4.04 is tolerated and 4.06 is not. An in
    // point of 4 with out 4.04 still fails, because cutting the end to 4 leaves no length, while
    // 3.9 leaves 0.1 seconds.
    const QList<Case> cases{
        {"plain", [](VideoClip&) {}, none},
        {"scale 0.01", [](VideoClip& c) { c.scale = 0.01; }, none},
        {"scale 10", [](VideoClip& c) { c.scale = 10; }, none},
        {"scale 0.009", [](VideoClip& c) { c.scale = 0.009; }, transform},
        {"opacity -0.1", [](VideoClip& c) { c.opacity = -0.1; }, transform},
        {"opacity 1.1", [](VideoClip& c) { c.opacity = 1.1; }, transform},
        {"position -0.0", [](VideoClip& c) { c.position = -0.0; }, none},
        {"position -1", [](VideoClip& c) { c.position = -1; }, transform},
        {"offset NaN", [](VideoClip& c) { c.offsetX = NAN; }, transform},
        {"rotation infinite", [](VideoClip& c) { c.rotation = INFINITY; }, transform},
        {"speed 0.1", [](VideoClip& c) { c.speed = 0.1; }, none},
        {"speed 8", [](VideoClip& c) { c.speed = 8; }, none},
        {"speed 0.09", [](VideoClip& c) { c.speed = 0.09; }, speed},
        {"speed 8.01", [](VideoClip& c) { c.speed = 8.01; }, speed},
        {"transform before speed", [](VideoClip& c) { c.speed = 9; c.scale = 0; }, transform},
        {"framing before transform",
         [](VideoClip& c) {
             // Two settings are invalid at once, so the message shows which check runs first.
             // Together these cases fix the order: effects, framing, transform, speed.
             c.frames["9:16"].zoom = 9;
             c.scale = 0;
         },
         framing},
        {"effects before framing",
         [](VideoClip& c) {
             c.videoEffects.brightness = 5;
             c.frames["9:16"].zoom = 9;
         },
         effects},
        {"out 0.04 s past the end", [](VideoClip& c) { c.outPoint = 4.04; }, none},
        {"out 0.06 s past the end", [](VideoClip& c) { c.outPoint = 4.06; }, trim},
        {"in equals out", [](VideoClip& c) { c.inPoint = 2; c.outPoint = 2; }, trim},
        {"in below 0", [](VideoClip& c) { c.inPoint = -0.5; }, trim},
        {"in at the end within the tolerance", [](VideoClip& c) { c.inPoint = 4; c.outPoint = 4.04; }, trim},
        {"in past the end within the tolerance", [](VideoClip& c) { c.inPoint = 4.01; c.outPoint = 4.04; }, trim},
        {"in just before the end", [](VideoClip& c) { c.inPoint = 3.9; c.outPoint = 4.04; }, none},
    };
    for (const Case& c : cases) {
        // One clip per case, starting from valid values, so an earlier case's error can't answer
        // for this one.
        design.clips.clear();
        c.change(add(path, 0, 4, 0));
        EXPECT_EQ(failure(), c.expected) << c.name;
    }
}

TEST_F(VideoClipPassTest, SourcesThatGiveNoVideo)
{
    const QString sound = root + "/sound.mov";
    // No frame count is given, so the movie holds sound but no video.
    MediaFixtures::writeMovie(sound, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(48000, 2))});
    add(sound, 0, 1, 0);
    EXPECT_EQ(failure(), "No readable video in sound.mov.");

    design.clips.clear();
    // No freezeDuration is set, which is what separates this still from the accepted one in
    // FrozenClipsAndStillsReadNoCompositionTrack.
    add(picture("still.png", 40, 30), 0, 3, 0);
    EXPECT_EQ(failure(), "The background image is unavailable.") << "a still that is not frozen";
}

TEST_F(VideoClipPassTest, SpeedScalesTheInsertedSourceRange)
{
    add(movie("clip.mov", 6), 1, 5, 3, 2);
    const VideoRenderWork work = run();
    const auto tracks = videoTracks(work);
    ASSERT_EQ(tracks.size(), 1);
    const MediaCompositionSegment& placed = tracks[0]->segments().last();
    // The source range keeps its full 5 - 1 = 4 seconds. Speed is expressed by the shorter target,
    // 4 / 2 = 2 seconds, so the layer runs from 3 to 5.
    EXPECT_EQ(placed.source, (MediaTimeRange{time(1), time(4)}));
    EXPECT_EQ(placed.target, (MediaTimeRange{time(3), time(2)}));
    ASSERT_EQ(work.layerEntries.size(), 1);
    const VideoRenderLayerEntry& entry = work.layerEntries[0];
    EXPECT_EQ(entry.start, 3);
    EXPECT_EQ(entry.end, 5);
    // The layer finds its frames through this ID, so it has to match the track that was inserted.
    EXPECT_EQ(entry.layer.trackID, tracks[0]->trackID());
    EXPECT_TRUE(entry.layer.readsCompositionTrack());
    // 0 is a cut time even though the clip starts at 3.
    EXPECT_EQ(work.cutTimes, (std::set<double>{0, 3, 5}));
}

TEST_F(VideoClipPassTest, OutPointWithinTheToleranceIsCutToTheMediaEnd)
{
    add(movie("clip.mov", 4), 1, 4.04, 0);
    const VideoRenderWork work = run();
    const auto tracks = videoTracks(work);
    ASSERT_EQ(tracks.size(), 1);
    const MediaCompositionSegment& placed = tracks[0]->segments().last();
    EXPECT_EQ(placed.source.start, time(1));
    // 4.04 is accepted but not used: the range ends at the probed duration, so nothing past the
    // media is requested.
    EXPECT_EQ(placed.source.end(), time(MediaAsset::probe(root + "/clip.mov").duration));
}

TEST_F(VideoClipPassTest, SourceSizeIsUpright)
{
    add(movie("turned.mov", 1, false, 90), 0, 1, 0);
    const VideoRenderWork work = run();
    ASSERT_EQ(work.layerEntries.size(), 1);
    // The 64 × 48 frames are turned by 90 degrees, so width and height swap. The orientation stays
    // on the layer, as the stored frames still need turning.
    EXPECT_EQ(work.layerEntries[0].layer.sourceSize, (Geometry::Size{48, 64}));
    EXPECT_FALSE(work.layerEntries[0].layer.orientation.isIdentity());
}

TEST_F(VideoClipPassTest, FrozenClipsAndStillsReadNoCompositionTrack)
{
    VideoClip& frozen = add(movie("clip.mov", 4), 1, 4, 2);
    // Set before the next add(), which may move the clip.
    frozen.freezeDuration = 3;
    VideoClip& still = add(picture("still.png", 5000, 2500), 0, 5, 5);
    still.sourceDuration = 5;
    still.freezeDuration = 2;

    const VideoRenderWork work = run();
    EXPECT_TRUE(videoTracks(work).isEmpty());
    ASSERT_EQ(work.layerEntries.size(), 2);
    const VideoRenderLayerEntry& first = work.layerEntries[0];
    // Layers without a composition track get negative IDs, here -1000 and then -1001, so they
    // can't be taken for the same layer.
    EXPECT_EQ(first.layer.trackID, -1000);
    EXPECT_EQ(first.start, 2);
    EXPECT_EQ(first.end, 5);
    ASSERT_TRUE(first.layer.frozenImage);
    EXPECT_EQ(first.layer.sourceSize, (Geometry::Size{64, 48}));
    EXPECT_FALSE(first.layer.nativeRED);

    const VideoRenderLayerEntry& second = work.layerEntries[1];
    EXPECT_EQ(second.layer.trackID, -1001);
    // The freeze duration decides the length: 5 + 2 = 7, although the trim range of 5 seconds
    // would reach 10.
    EXPECT_EQ(second.end, 7);
    ASSERT_TRUE(second.layer.frozenImage);
    // The longer side is reduced from 5000 to 4096, a factor of 0.8192, and 2500 * 0.8192 = 2048
    // keeps the proportions.
    EXPECT_EQ(second.layer.sourceSize, (Geometry::Size{4096, 2048})) << "loaded at most 4096 pixels long";
    EXPECT_EQ(work.cutTimes, (std::set<double>{0, 2, 5, 7}));
}

TEST_F(VideoClipPassTest, ScopeHiddenTracksOrderAndIndex)
{
    const QString path = movie("clip.mov", 4);
    VideoTimelineTrack upper;
    upper.id = QUuid::createUuid();
    upper.kind = VideoTrackKind::video;
    // Copied from upper to keep the video kind; it needs its own ID, or clips could not tell the
    // two tracks apart.
    VideoTimelineTrack hidden = upper;
    hidden.id = QUuid::createUuid();
    hidden.hidden = true;
    design.tracks.append(upper);
    design.tracks.append(hidden);
    // hidden was appended last, at size - 1, which puts upper at size - 2.
    const int upperOrder = int(design.tracks.size()) - 2;

    // Scoped to an output that this profile does not render, so this clip gets neither a track nor
    // a layer.
    add(path, 0, 4, 0).destinationScope = QSet<VideoDestination>{VideoDestination::youtube};
    add(path, 0, 4, 0).trackID = upper.id;
    add(path, 0, 2, 1).trackID = upper.id;
    add(path, 0, 1, 6).trackID = hidden.id;
    // No track has this ID; the clip falls back to order 0.
    add(path, 0, 1, 8).trackID = QUuid::createUuid();

    const VideoRenderWork work = run();
    EXPECT_EQ(videoTracks(work).size(), 4) << "every included clip gets a track, hidden ones too";
    ASSERT_EQ(work.layerEntries.size(), 3);
    // The index is the clip's place in the design, with skipped clips counted: the first entry is
    // clip 1, and the hidden clip 3 leaves a gap before 4.
    EXPECT_EQ(work.layerEntries[0].index, 1);
    EXPECT_EQ(work.layerEntries[1].index, 2);
    EXPECT_EQ(work.layerEntries[0].order, upperOrder);
    EXPECT_EQ(work.layerEntries[1].order, upperOrder);
    // These clips overlap from 1 to 3 on the same timeline track, so each needs its own
    // composition track.
    EXPECT_NE(work.layerEntries[0].layer.trackID, work.layerEntries[1].layer.trackID);
    EXPECT_EQ(work.layerEntries[2].index, 4);
    EXPECT_EQ(work.layerEntries[2].order, 0);
    // The hidden clip still adds its 6 and 7, though it has no layer.
    EXPECT_EQ(work.cutTimes, (std::set<double>{0, 1, 3, 4, 6, 7, 8, 9}));
}

TEST_F(VideoClipPassTest, FramingLookup)
{
    const QString path = movie("clip.mov", 1);
    profile.variant = QStringLiteral("alt");
    VideoFraming byID, byKey, byAspect;
    byID.x = 0.1;
    byKey.x = 0.2;
    byAspect.x = 0.3;
    struct Case {
        const char* name;
        QMap<QString, VideoFraming> frames;
        double x;
    };
    // Each row drops the key that won in the row before, so the next one in the lookup order has
    // to answer. The first row needs profile.id() and vertical.key() to differ, as a QMap holds
    // one value per key. The last row has only another aspect, which must not be used, leaving the
    // default 0.5.
    const QList<Case> cases{
        {"output id first", {{profile.id(), byID}, {vertical.key(), byKey}, {"9:16", byAspect}}, 0.1},
        {"then the settings key", {{vertical.key(), byKey}, {"9:16", byAspect}}, 0.2},
        {"then the aspect", {{"9:16", byAspect}, {"16:9", byID}}, 0.3},
        {"else the default", {{"16:9", byID}}, 0.5},
    };
    design.guidedCanvas = true;
    profile.guidedCanvasPreview = true;
    for (const Case& c : cases) {
        design.clips.clear();
        add(path, 0, 1, 0).frames = c.frames;
        const VideoRenderWork work = run();
        ASSERT_EQ(work.layerEntries.size(), 1) << c.name;
        EXPECT_EQ(work.layerEntries[0].layer.framing.x, c.x) << c.name;
    }
}

TEST_F(VideoClipPassTest, REDClips)
{
    REDTest::ClipSpec spec;
    spec.width = 4096;
    spec.height = 2160;
    const QString path = REDTest::writeClip(root, "A001_C001_0101AB_001.R3D", spec);
    VideoClip& clip = add(path, 0.5, 1.5, 2);
    clip.speed = 2;

    VideoRenderWork preview = run();
    EXPECT_TRUE(videoTracks(preview).isEmpty());
    ASSERT_EQ(preview.layerEntries.size(), 1);
    const VideoFrameLayer& layer = preview.layerEntries[0].layer;
    EXPECT_EQ(layer.trackID, -1000);
    EXPECT_EQ(layer.sourceSize, (Geometry::Size{4096, 2160}));
    ASSERT_TRUE(layer.nativeRED);
    // The preview decodes at a reduced size while sourceSize above stays at the full 4096 × 2160.
    // With full quality the divisor is 1.
    EXPECT_EQ(layer.nativeRED->divisor, 4);
    EXPECT_EQ(layer.nativeRED->sourceStart, 0.5);
    EXPECT_EQ(layer.nativeRED->timelineStart, 2);
    EXPECT_EQ(layer.nativeRED->speed, 2);
    // One second of source at speed 2 lasts half a second: 2 + (1.5 - 0.5) / 2 = 2.5.
    EXPECT_EQ(preview.layerEntries[0].end, 2.5);

    design.clips[0].freezeDuration = 1;
    const VideoRenderWork exported = run(true);
    ASSERT_EQ(exported.layerEntries.size(), 1);
    ASSERT_TRUE(exported.layerEntries[0].layer.nativeRED);
    EXPECT_EQ(exported.layerEntries[0].layer.nativeRED->divisor, 1);
    // Speed 0 overrides the clip's own speed of 2, so the source time does not advance.
    EXPECT_EQ(exported.layerEntries[0].layer.nativeRED->speed, 0) << "a frozen RED clip holds its in point";

    design.clips[0].raw.output = REDOutputSpace::srgb;
    EXPECT_EQ(failure(), "Choose Rec.709 for native RED preview and export.");
    // The sRGB output is still set, so a different message proves that the raw settings are
    // validated before the output space.
    design.clips[0].raw.iso = -5;
    const QString invalid = failure();
    EXPECT_NE(invalid, "Choose Rec.709 for native RED preview and export.");
    EXPECT_NE(invalid, none);
}

TEST_F(VideoClipPassTest, StopIsTestedAtEveryIncludedClip)
{
    add(movie("clip.mov", 1), 0, 1, 0);
    std::stop_source stop;
    VideoRenderWork work = VideoRenderWork::begin(design, profile, root, false, false, stop.get_token());
    // Requested after begin(), so the error can only come from addClips.
    stop.request_stop();
    EXPECT_THROW(VideoRenderer::addClips(work), CancellationError);
    EXPECT_TRUE(work.layerEntries.isEmpty());

    // An empty scope matches no output. With the stop still requested, the clip pass finishes
    // without an error because the scope is tested before the stop.
    design.clips[0].destinationScope = QSet<VideoDestination>{};
    design.audio = {VideoAudioClip(design.clips[0].source, 1, VideoAudioRole::music, 0)};
    work = VideoRenderWork::begin(design, profile, root, false, false, stop.get_token());
    EXPECT_NO_THROW(VideoRenderer::addClips(work)) << "a clip outside the output is skipped first";
    EXPECT_THROW(VideoRenderer::addAudioClips(work), CancellationError) << "and every audio clip";
}

} // namespace
