/*
 * Checks the last stretch of planning, where the collected clips, sounds and overlays become time
 * slices, a composition and audio mixes. Most tests fill the fixture's design and call plan(),
 * which runs the whole planner. Some stop after passes(), alter the working state by hand and call
 * VideoRenderer::finish() themselves, to reach states that are awkward to build from a design. The
 * reader tests go one step further: they decode a finished plan and compare its frames with
 * pictures composed from the same instructions. Times are exact ticks of 1/60000 s, so ranges are
 * compared without a tolerance.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"
#include "support/TestImageFiles.h"

#include "PlannerTestSupport.h"

#include "render/compositor/VideoFrameCompositor.h"
#include "render/compositor/VideoFrameInstruction.h"
#include "render/compositor/VideoFrameSnapshot.h"
#include "render/export/VideoBlankCarrier.h"
#include "render/planner/VideoRenderWork.h"
#include "render/planner/VideoRenderer.h"

#include "model/VideoDestination.h"

#include "platform/image/FramePlanes.h"
#include "platform/image/ImageAllocation.h"
#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaImageGenerator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>

namespace {

using namespace std::chrono_literals;
using VideoRenderer::time;

// The preview uses the shape but not the 720: the fixture sets a short edge of 360, which gives
// frames of 640 × 360.
const VideoProfileSettings landscape{VideoAspect::landscape, 720, 30, VideoQuality::high};

// Takes raw ticks, not seconds: 2 s is 120000 and 5 s is 300000.
MediaTimeRange ticks(qint64 start, qint64 end)
{
    return MediaTimeRange::fromStartEnd(MediaTime{start}, MediaTime{end});
}

const VideoFrameInstruction& frameInstruction(const VideoRenderPlan& plan, qsizetype index)
{
    // The cast is unchecked and relies on the planner putting nothing but VideoFrameInstruction
    // objects in the list.
    return static_cast<const VideoFrameInstruction&>(*plan.videoComposition->instructions.at(index));
}

QList<MediaTimeRange> sliceRanges(const VideoRenderPlan& plan)
{
    QList<MediaTimeRange> ranges;
    for (const auto& instruction : plan.videoComposition->instructions)
        ranges.append(instruction->timeRange());
    return ranges;
}

class VideoRenderFinishTest : public PlannerTest {
protected:
    VideoRenderFinishTest()
    {
        // Starts without titles, so the project length in a test follows from what the test itself
        // adds.
        design.titles.clear();
        design.previewShortEdge = 360;
    }

    // The reference points into the design's list and may dangle once another title is appended,
    // so finish changing one before adding the next. The same goes for addGraphic.
    VideoTitle& addTitle(double start, double end)
    {
        VideoTitle title;
        title.id = QUuid::createUuid();
        title.text = QStringLiteral("HELLO");
        title.font = QStringLiteral("DejaVu Sans");
        title.color = QStringLiteral("FFFFFF");
        title.start = start;
        title.end = end;
        design.titles.append(title);
        return design.titles.last();
    }

    // A 64 × 48 movie of one colour at 30 frames a second.
    QString movie(const QString& name, double seconds, QColor colour = QColor(150, 120, 100))
    {
        const QString path = root + "/" + name;
        MediaFixtures::VideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        // Rounded rather than cut off, so a product that lands just below a whole number does not
        // lose a frame: 3 s gives 90 frames.
        spec.frames = int(std::lround(seconds * 30));
        spec.matrix = AVCOL_SPC_BT709;
        spec.range = AVCOL_RANGE_MPEG;
        spec.paint = [colour](QImage& picture, int) { picture.fill(colour); };
        MediaFixtures::writeVideo(path, spec);
        return path;
    }

    VideoAudioClip& addSound(double seconds, double position)
    {
        // The name is fixed, so a second call in one test would overwrite the sound of the first.
        const QString path = root + "/tone.mov";
        // 48000 sample frames a second in two channels: 1.5 s gives 72000 frames.
        MediaFixtures::writeMovie(path, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(qint64(seconds * 48000), 2))});
        return addAudioClip(path, VideoAudioRole::music, 0, seconds, position);
    }

    VideoGraphic& addGraphic(double start, double end)
    {
        VideoGraphic graphic;
        graphic.id = QUuid::createUuid();
        graphic.kind = VideoGraphicKind::rectangle;
        graphic.start = start;
        graphic.end = end;
        design.graphics.append(graphic);
        return design.graphics.last();
    }

    // Reads the design and the profile as they are at the call, so a test can change them and plan
    // again to compare the two results.
    VideoRenderPlan plan(bool fullQuality = false, bool includeOverlays = true)
    {
        return VideoRenderer::prepare(design, profile, root, fullQuality, includeOverlays);
    }

    // The working state after every pass before the finishing stretch.
    VideoRenderWork passes(bool fullQuality = false, bool includeOverlays = true)
    {
        // The passes build on one shared working state and run in the planner's order. finish() is
        // left to the caller, who can still change that state.
        VideoRenderWork work = VideoRenderWork::begin(design, profile, root, fullQuality, includeOverlays);
        VideoRenderer::addClips(work);
        VideoRenderer::addAudioClips(work);
        VideoRenderer::addBuses(work);
        return work;
    }
};

TEST(VideoRenderFinish, TimeSlicesAreCutAtDistinctTicksWithinTheProject)
{
    struct Case {
        const char* name;
        std::set<double> cuts;
        double length;
        QList<MediaTimeRange> expected;
    };
    const QList<Case> cases{
        {"clip from 2 to 5 s of 8 s", {0, 2, 5, 8}, 8, {ticks(0, 120000), ticks(120000, 300000), ticks(300000, 480000)}},
        {"cuts within a tick make one boundary", {0, 1.000001, 1.000005, 2}, 2, {ticks(0, 60000), ticks(60000, 120000)}},
        {"cuts beyond the length are dropped", {0, 1, 3, 4}, 2, {ticks(0, 60000)}},
        {"a cut below 0 is dropped", {-1, 0, 2}, 2, {ticks(0, 120000)}},
        {"only the ends", {0, 3}, 3, {ticks(0, 180000)}},
        {"a clip at the very end adds nothing", {0, 3, 3.000001}, 3, {ticks(0, 180000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoRenderer::timeSlices(c.cuts, c.length), c.expected);
    }
}

// A project of titles only plays on one clock track: the carrier stretched over the project.
TEST_F(VideoRenderFinishTest, TitlesOnlyProjectPlaysOnTheClockTrack)
{
    addTitle(0.5, 2.5);
    for (const bool fullQuality : {false, true}) {
        SCOPED_TRACE(fullQuality ? "export" : "preview");
        const VideoRenderPlan result = plan(fullQuality);
        const QList<const MediaCompositionTrack*> video = result.composition->tracks(MediaTrackKind::video);
        ASSERT_EQ(video.size(), 1);
        ASSERT_EQ(video[0]->segments().size(), 1);
        const MediaCompositionSegment& carrier = video[0]->segments()[0];
        EXPECT_EQ(QFileInfo(carrier.path).fileName(), VideoBlankCarrier::fileName);
        EXPECT_EQ(QFileInfo(carrier.path).dir().dirName(), QStringLiteral("Renderer-cache"));
        // One second of source fills 2.5 s of project. A single stretched segment is enough, as
        // the carrier gives the output its timing and not its picture.
        EXPECT_EQ(carrier.source, (MediaTimeRange{MediaTime{}, time(1)}));
        EXPECT_EQ(carrier.target, (MediaTimeRange{MediaTime{}, time(2.5)}));
        EXPECT_EQ(result.composition->duration(), time(2.5));

        // The title starts at 0.5 s and yet makes no cut: there is one slice up to 2.5 · 60000 =
        // 150000.
        ASSERT_EQ(sliceRanges(result), QList<MediaTimeRange>{ticks(0, 150000)});
        const VideoFrameInstruction& only = frameInstruction(result, 0);
        EXPECT_EQ(only.clockTrackID(), video[0]->trackID());
        // The clock track must be listed as required although no layer shows it.
        EXPECT_EQ(only.requiredSourceTrackIDs(), QList<qint32>{video[0]->trackID()});
        EXPECT_TRUE(only.layers().isEmpty());
        EXPECT_EQ(only.titleImages().size(), 1);
        // The two kinds of plan differ here: a preview keeps its work for interaction, an export
        // does not.
        EXPECT_EQ(only.cacheForInteraction(), !fullQuality);
    }
}

TEST_F(VideoRenderFinishTest, ACarrierWithoutVideoCannotClockTheOutput)
{
    addTitle(0, 2);
    // An unusable carrier is only replaced when it has no duration: one of sound only stays.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Renderer-cache")));
    // Has to be in place before the plan is made, which then finds a carrier under the expected
    // name and keeps it.
    MediaFixtures::writeMovie(root + "/Renderer-cache/" + VideoBlankCarrier::fileName,
                              {MediaFixtures::pcmTrack(2, MediaFixtures::tone(48000, 2))});
    EXPECT_EQ(failureMessage([&] { plan(); }), QStringLiteral("A graphic timeline could not be created."));
}

TEST_F(VideoRenderFinishTest, OneClipAndALaterTitleMakeThreeSlicesWithoutAClock)
{
    // Three seconds read from 0 and placed at 2 s, hence the cuts at 2 and 5 s. The title sets the
    // length of 8 s.
    addClip(movie("clip.mp4", 3), 0, 3, 2);
    addTitle(0, 8);
    const VideoRenderPlan result = plan();
    ASSERT_EQ(sliceRanges(result),
              (QList<MediaTimeRange>{ticks(0, 120000), ticks(120000, 300000), ticks(300000, 480000)}));
    EXPECT_TRUE(frameInstruction(result, 0).layers().isEmpty());
    ASSERT_EQ(frameInstruction(result, 1).layers().size(), 1);
    EXPECT_TRUE(frameInstruction(result, 2).layers().isEmpty());
    const QList<const MediaCompositionTrack*> video = result.composition->tracks(MediaTrackKind::video);
    ASSERT_EQ(video.size(), 1);
    for (qsizetype i = 0; i < 3; ++i) {
        // One placed clip is enough to do without a clock, even for the slices before and after
        // it, which then require no source at all.
        EXPECT_FALSE(frameInstruction(result, i).clockTrackID());
        EXPECT_EQ(frameInstruction(result, i).requiredSourceTrackIDs(),
                  i == 1 ? QList<qint32>{video[0]->trackID()} : QList<qint32>{});
    }
    EXPECT_EQ(result.composition->duration(), time(8));
}

// Clips scoped away from the output leave it with titles only: it gets a clock track too.
TEST_F(VideoRenderFinishTest, AnOutputWithoutPlacedClipsGetsAClockTrack)
{
    VideoClip& clip = addClip(movie("clip.mp4", 2), 0, 2, 0);
    // Set through the returned reference before planning; the profile in force at this point does
    // not cover the clip's destination.
    clip.destinationScope = QSet<VideoDestination>{VideoDestination::youtube};
    addTitle(0, 2);
    const VideoRenderPlan result = plan();
    const QList<const MediaCompositionTrack*> video = result.composition->tracks(MediaTrackKind::video);
    ASSERT_EQ(video.size(), 1);
    ASSERT_EQ(sliceRanges(result), QList<MediaTimeRange>{ticks(0, 120000)});
    EXPECT_EQ(frameInstruction(result, 0).requiredSourceTrackIDs(), QList<qint32>{video[0]->trackID()});

    // The output the clip is scoped to reads it and needs no clock.
    profile = VideoOutputProfile{landscape, {VideoDestination::youtube}, std::nullopt, false};
    const VideoRenderPlan scoped = plan();
    EXPECT_FALSE(frameInstruction(scoped, 0).clockTrackID());
    EXPECT_EQ(frameInstruction(scoped, 0).layers().size(), 1);
}

TEST_F(VideoRenderFinishTest, LayersOverlappingASliceInOrderThenIndex)
{
    addTitle(0, 6);
    // The title contributes the length of 6 s. The layers are then put in by hand, which gives
    // full control over their order and index.
    VideoRenderWork work = passes();
    const auto layer = [](qint32 trackID) {
        VideoFrameLayer result;
        result.trackID = trackID;
        // The layers carry a picture of their own, and their ids belong to no track in the
        // composition.
        result.frozenImage = FrameImage::filled({0, 0, 2, 2}, Rgba{1, 1, 1, 1});
        return result;
    };
    // (start, end, order, index): ids tell them apart.
    work.layerEntries = {{3, 4, 1, 0, layer(-1)}, {0, 3, 0, 1, layer(-2)}, {3, 6, 0, 2, layer(-3)},
                         {2, 4, 0, 0, layer(-4)}, {4, 6, 1, 3, layer(-5)}};
    // The bounds of entries added by hand have to be entered as cuts too, or a layer could begin
    // or end inside a slice. 0 and 6 are not needed here, as the project's ends are already
    // covered.
    work.cutTimes.insert({2, 3, 4});
    // Normally follows from placing a clip. Without it the output would count as having titles
    // only and would get a clock track.
    work.placedClip = true;
    const VideoRenderPlan result = VideoRenderer::finish(work);
    const auto ids = [&](qsizetype slice) {
        QList<qint32> list;
        for (const VideoFrameLayer& l : frameInstruction(result, slice).layers())
            list.append(l.trackID);
        return list;
    };
    ASSERT_EQ(result.videoComposition->instructions.size(), 4);
    EXPECT_EQ(ids(0), (QList<qint32>{-2}));          // 0 … 2
    EXPECT_EQ(ids(1), (QList<qint32>{-4, -2}));      // 2 … 3: index 0 before index 1
    // Order outranks index: -1 has index 0 but order 1, so it comes after -3, which has index 2
    // and order 0.
    EXPECT_EQ(ids(2), (QList<qint32>{-4, -3, -1}));  // 3 … 4: -2 ends where it begins
    EXPECT_EQ(ids(3), (QList<qint32>{-3, -5}));      // 4 … 6: -1 and -4 end where it begins
}

TEST_F(VideoRenderFinishTest, TheCompositionEndsExactlyAtTheProjectLength)
{
    addTitle(0, 2);
    VideoRenderWork work = passes();
    // Added behind the planner's back, with 3 s of video in a project of 2 s, so finish() has
    // something to cut off.
    MediaCompositionTrack* longer = work.composition->addTrack(MediaTrackKind::video);
    longer->insertTimeRange({MediaTime{}, time(3)}, movie("long.mp4", 3), 0, MediaTime{});
    const VideoRenderPlan result = VideoRenderer::finish(work);
    EXPECT_EQ(result.composition->duration(), time(2));
    // Checks the tracks one by one, as the right total alone would not show that no track runs
    // past it.
    for (const MediaCompositionTrack* track : result.composition->tracks())
        EXPECT_LE(track->end(), time(2));
}

TEST_F(VideoRenderFinishTest, TitlesAndGraphicsFollowTheOverlayChoice)
{
    addTitle(0, 3);
    addGraphic(0, 1);
    // Lies within the project's time, so its position is the sole reason for it to be left out.
    VideoGraphic& outside = addGraphic(1, 3);
    outside.layouts.insert(QStringLiteral("shared"), VideoGraphicLayout{5, 5, 0.5, 0.5, 0});

    const VideoRenderPlan without = plan(false, false);
    for (const auto& instruction : without.videoComposition->instructions) {
        const auto& slice = static_cast<const VideoFrameInstruction&>(*instruction);
        EXPECT_TRUE(slice.titleImages().isEmpty());
        EXPECT_TRUE(slice.graphicImages().isEmpty());
        EXPECT_FALSE(slice.rendersAnimatedGraphics());
    }

    // The graphic outside the frame draws nothing and gives no still.
    const VideoRenderPlan with = plan();
    const VideoFrameInstruction& slice = frameInstruction(with, 0);
    EXPECT_EQ(slice.titleImages().size(), 1);
    ASSERT_EQ(slice.graphicImages().size(), 1);
    // A still keeps the graphic's own times within the slice; the graphic's end at 1 s makes no
    // cut.
    EXPECT_EQ(slice.graphicImages()[0].start, 0);
    EXPECT_EQ(slice.graphicImages()[0].end, 1);
    EXPECT_EQ(slice.graphicImages()[0].image.frameSize, QSize(360, 640));
    EXPECT_FALSE(slice.rendersAnimatedGraphics());

    // One animated GIF turns every graphic into a live one.
    const QString gif = root + "/moving.gif";
    ASSERT_TRUE(TestImageFiles::write(gif, TestImageFiles::gif(4, 4, {{QColor(255, 0, 0), 10}, {QColor(0, 0, 255), 10}})));
    VideoGraphic& animated = addGraphic(0, 2);
    animated.kind = VideoGraphicKind::image;
    animated.source = VideoMediaReference();
    animated.source->path = gif;
    const VideoRenderPlan live = plan();
    for (const auto& instruction : live.videoComposition->instructions) {
        const auto& each = static_cast<const VideoFrameInstruction&>(*instruction);
        // The rectangle that gave a still a moment ago must be gone from the stills as well;
        // otherwise it would be drawn twice, once as a still and once live.
        EXPECT_TRUE(each.graphicImages().isEmpty());
        EXPECT_TRUE(each.rendersAnimatedGraphics());
    }
    // The GIF is still in the design here: leaving out the overlays wins over the animation.
    EXPECT_FALSE(frameInstruction(plan(false, false), 0).rendersAnimatedGraphics());
}

TEST_F(VideoRenderFinishTest, GraphicsTrackEffectsWithoutMemoryForTheirPictureStopThePlan)
{
    addGraphic(0, 2);
    design.graphicsTrackEffects = VideoVisualEffects(true, 0.3, 1, 1, 0, 0);
    // This plan must come first. It proves that the effect works with enough memory, and it leaves
    // the carrier on disk.
    const VideoRenderPlan plain = plan();
    ASSERT_EQ(frameInstruction(plain, 0).graphicImages().size(), 1);
    EXPECT_FALSE(frameInstruction(plain, 0).graphicImages()[0].image.image.isNull());

    // The clock's carrier is in place from the first plan; only the effect's picture is short of memory.
    {
        // Needs its name: an unnamed object would be destroyed at the end of its own statement,
        // before the plan runs. The braces end the shortage ahead of the next check.
        const ImageAllocation::Shortage shortage(1);
        EXPECT_EQ(failureMessage([&] { plan(); }), QStringLiteral("The overlay effect could not be rendered."));
    }
    // Hidden files are listed too, so a temporary file left behind by the failed plan would show
    // up.
    EXPECT_EQ(QDir(root + "/Renderer-cache").entryList(QDir::Files | QDir::Hidden), QStringList{VideoBlankCarrier::fileName});
}

TEST_F(VideoRenderFinishTest, GuidedVerticalExportComposesOnTheWorkingCanvas)
{
    addTitle(0, 1);
    design.guidedCanvas = true;
    const VideoRenderPlan result = plan(true);
    EXPECT_EQ(result.videoComposition->renderSize, QSize(1080, 1920));
    // 60000 ticks / 30 frames = 2000; at 60 frames a second it is 1000.
    EXPECT_EQ(result.videoComposition->frameDuration, MediaTime{2000}); // 1/30 s
    const MediaColorTags bt709{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                               MediaColorTransfer::bt709};
    EXPECT_EQ(result.videoComposition->colorTags, bt709);
    const VideoFrameInstruction& slice = frameInstruction(result, 0);
    // The working canvas is landscape, 1926 · 16 / 9 = 3424, while the output is upright. The
    // instruction therefore carries two sizes that must not be mixed up.
    EXPECT_EQ(slice.size(), (Geometry::Size{3424, 1926}));
    EXPECT_EQ(slice.outputSize(), (Geometry::Size{1080, 1920}));
    ASSERT_TRUE(result.videoComposition->customVideoCompositor);
    // The composition holds a function that makes the compositor, not the compositor itself, so it
    // has to be called before the type can be checked.
    EXPECT_TRUE(std::dynamic_pointer_cast<VideoFrameCompositor>(result.videoComposition->customVideoCompositor()));

    profile.settings.fps = 60;
    EXPECT_EQ(plan(true).videoComposition->frameDuration, MediaTime{1000});
}

TEST_F(VideoRenderFinishTest, ExportPlanCarriesAPlainMixAndTheMasterGain)
{
    addTitle(0, 2);
    addSound(2, 0);
    design.masterGain = 0.5;
    design.masterMuted = false;
    VideoRenderWork work = passes(true);
    // Copied before finishing, so the comparison shows that an export's mix takes the parameters
    // over unchanged. The master gain is handed on beside them and not worked into them.
    const QList<MediaAudioMixInputParameters> parameters = work.parameters;
    ASSERT_FALSE(parameters.isEmpty());
    const VideoRenderPlan result = VideoRenderer::finish(work);
    EXPECT_EQ(result.masterGain, 0.5);
    EXPECT_EQ(result.audioMix->inputParameters, parameters);
    EXPECT_FALSE(result.previewMix);
    EXPECT_FALSE(result.meterSource);
    EXPECT_EQ(result.audioSegments.size(), 1);
}

TEST_F(VideoRenderFinishTest, PreviewPlanMixesAndMetersThroughTwoSeparateMixes)
{
    addTitle(0, 2);
    addSound(2, 0);
    // Looked up by id first and then by position, so the change reaches the entry in the design's
    // own list. The track has to exist, as the index is not checked.
    VideoTimelineTrack& audioTrack =
        design.tracks[design.tracks.indexOf(design.track(VideoTimelineTrack::primaryAudioID, VideoTrackKind::audio))];
    audioTrack.muted = true;
    const VideoRenderPlan result = plan();
    ASSERT_TRUE(result.previewMix);
    ASSERT_TRUE(result.meterSource);
    ASSERT_EQ(result.previewMix->parameters.size(), 1);
    const std::shared_ptr<MediaAudioMix> expected = result.previewMix->mix(design);
    EXPECT_EQ(*result.audioMix, *expected);
    EXPECT_EQ(*result.meterSource->mix, *expected);
    // Equal in content but two objects: playback and metering each get a mix of their own. The
    // casts make this a comparison of plain addresses.
    EXPECT_NE(static_cast<const void*>(result.audioMix.get()), static_cast<const void*>(result.meterSource->mix.get()));
    // The muted lane is silenced in the preview, not in the raw parameters.
    EXPECT_EQ(expected->inputParameters[0].volume(time(1)), 0);
    // The raw parameters stay audible, so a new mix made after the lane is unmuted can bring the
    // sound back without another plan.
    EXPECT_GT(result.previewMix->parameters[0].volume(time(1)), 0);
    EXPECT_EQ(result.meterSource->duration, 2);
    EXPECT_TRUE(result.meterSource->channels);
    EXPECT_EQ(result.meterSource->asset->tracks(MediaTrackKind::audio).size(), 1);
    EXPECT_EQ(result.masterGain, 1);
}

// Frames and sound of planned projects read through the media layer's reader: every frame comes
// from the compositor and matches the frame composed from the same inputs.
class VideoRenderFinishReaderTest : public VideoRenderFinishTest {
protected:
    struct Reading {
        QList<MediaCompositedFrame> frames;
        // Counts sample frames, not single samples: a stereo block of 100 frames adds 100.
        qint64 audioFrames = 0;
        double audioPeak = 0;
    };

    // Decodes a plan to its end, with the video on the calling thread and the sound on a second
    // one, so that neither output has to be emptied before the other is read. Outputs are added
    // before reading starts. Without audio tracks no sound output is added and the second thread
    // returns at once with zeros.
    static Reading read(const VideoRenderPlan& plan)
    {
        MediaAssetReader reader(*plan.composition);
        EXPECT_TRUE(reader.addVideoCompositionOutput(*plan.videoComposition, MediaPixelFormat::bgra));
        QList<qint32> audio;
        for (const MediaCompositionTrack* track : plan.composition->tracks(MediaTrackKind::audio))
            audio.append(track->trackID());
        if (!audio.isEmpty()) {
            EXPECT_TRUE(reader.addAudioMixOutput(audio, *plan.audioMix));
        }
        EXPECT_TRUE(reader.startReading()) << reader.error().toStdString();
        auto sound = std::async(std::launch::async, [&] {
            Reading result;
            while (!audio.isEmpty()) {
                const std::optional<MediaAudioBuffer> block = reader.copyNextAudioBlock();
                if (!block)
                    break;
                result.audioFrames += block->frames();
                for (const float sample : block->samples)
                    result.audioPeak = std::max(result.audioPeak, double(std::abs(sample)));
            }
            return result;
        });
        QList<MediaCompositedFrame> frames;
        // An empty optional can mean the end or a failure; the status check at the end of the
        // function tells them apart.
        while (std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame())
            frames.append(*frame);
        if (sound.wait_for(120s) != std::future_status::ready) {
            ADD_FAILURE() << "the sound did not end";
            // get() below waits as long as the thread runs, so after the timeout reading is
            // cancelled first to let the sound loop end.
            reader.cancelReading();
        }
        Reading result = sound.get();
        // The thread filled in the sound figures alone; the frames collected here complete the
        // result.
        result.frames = std::move(frames);
        EXPECT_EQ(reader.status(), MediaAssetReader::Status::completed) << reader.error().toStdString();
        return result;
    }

    // Peak signal to noise of the frame against the frame composed from the instruction and sources.
    static double psnr(const MediaCompositedFrame& frame, const VideoFrameSnapshot& reference)
    {
        const MediaPixelBuffer& buffer = frame.buffer;
        const int width = buffer.width(), height = buffer.height();
        QByteArray expected(width * height * 4, '\0');
        FramePlanes::writeBgra(reference.outputImage(), width, height, reinterpret_cast<std::uint8_t*>(expected.data()),
                               width * 4);
        double squares = 0;
        for (int y = 0; y < height; ++y) {
            // The decoded rows may be padded, so they are stepped by bytesPerLine, while the
            // expected rows are packed at width · 4.
            const std::uint8_t* row = buffer.plane(0) + std::ptrdiff_t(y) * buffer.bytesPerLine(0);
            for (int x = 0; x < width * 4; ++x) {
                if (x % 4 == 3)
                    continue;
                const double d = double(row[x]) - double(std::uint8_t(expected[y * width * 4 + x]));
                squares += d * d;
            }
        }
        // Three colour values per pixel. The width is made a double first, so the product is not
        // computed in int.
        const double mse = squares / (double(width) * height * 3);
        // Identical pictures would divide by zero; 99 stands in as a value above the limits used
        // here.
        return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    }

    static int lightPixels(const MediaPixelBuffer& buffer)
    {
        int count = 0;
        for (int y = 0; y < buffer.height(); ++y) {
            const std::uint8_t* row = buffer.plane(0) + std::ptrdiff_t(y) * buffer.bytesPerLine(0);
            for (int x = 0; x < buffer.width(); ++x)
                count += row[4 * x] > 200 && row[4 * x + 1] > 200 && row[4 * x + 2] > 200;
        }
        return count;
    }
};

TEST_F(VideoRenderFinishReaderTest, TitlesOnlyProjectIsDrawnAtEveryFrame)
{
    addTitle(0.5, 1);
    profile = VideoOutputProfile{landscape, {VideoDestination::youtube}, std::nullopt, false};
    const VideoRenderPlan result = plan();
    const Reading reading = read(result);
    // The title ends at 1 s, so the project lasts 1 s and has 30 frames.
    ASSERT_EQ(reading.frames.size(), 30);
    for (const MediaCompositedFrame& frame : reading.frames) {
        const double t = frame.time.seconds();
        SCOPED_TRACE(testing::Message() << "at " << t);
        ASSERT_EQ(frame.buffer.size(), QSize(640, 360));
        ASSERT_TRUE(result.videoComposition->instruction(frame.time));
        // The first instruction serves for all frames, as a project of titles only has a single
        // slice. No sources are given, since it has no layers.
        const VideoFrameSnapshot reference{t, std::static_pointer_cast<const VideoFrameInstruction>(
                                                  result.videoComposition->instructions[0]),
                                           {}, {}};
        EXPECT_GT(psnr(frame, reference), 40);
        // The margin keeps rounding in the seconds from moving the frame at exactly 0.5 s to the
        // wrong side; that frame must already show the title.
        if (t < 0.5 - 1e-9) {
            EXPECT_EQ(lightPixels(frame.buffer), 0);
        } else {
            EXPECT_GT(lightPixels(frame.buffer), 10);
        }
    }
}

TEST_F(VideoRenderFinishReaderTest, ClipTitleAndSoundReadThroughThePlan)
{
    const QString clip = movie("clip.mp4", 1);
    // Runs from 0.5 to 1.5 s and ends together with the title and the sound, giving 1.5 · 30 = 45
    // frames and 1.5 · 48000 = 72000 audio frames.
    addClip(clip, 0, 1, 0.5);
    addTitle(0, 1.5);
    addSound(1.5, 0);
    profile = VideoOutputProfile{landscape, {VideoDestination::youtube}, std::nullopt, false};
    for (const bool fullQuality : {false, true}) {
        SCOPED_TRACE(fullQuality ? "export" : "preview");
        const VideoRenderPlan result = plan(fullQuality);
        const Reading reading = read(result);
        ASSERT_EQ(reading.frames.size(), 45);
        EXPECT_EQ(reading.audioFrames, 72000);
        EXPECT_GT(reading.audioPeak, 0.1);

        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = false;
        MediaImageGenerator generator(clip, options);
        for (const MediaCompositedFrame& frame : reading.frames) {
            const double t = frame.time.seconds();
            SCOPED_TRACE(testing::Message() << "at " << t);
            std::shared_ptr<const VideoFrameInstruction> slice;
            for (const auto& instruction : result.videoComposition->instructions) {
                if (instruction->timeRange().contains(frame.time))
                    slice = std::static_pointer_cast<const VideoFrameInstruction>(instruction);
            }
            // A gap between the slices would leave the pointer null and stop the test here.
            ASSERT_TRUE(slice);
            VideoFrameSnapshot reference{t, slice, {}, {}};
            for (const VideoFrameLayer& layer : slice->layers())
                reference.sources.insert(layer.trackID, generator.copyImage(time(t - 0.5)));
            EXPECT_EQ(slice->layers().size(), t >= 0.5 - 1e-9 ? 1 : 0);
            // The limit is lower than for titles alone, because here decoded video is compared as
            // well, read along two different paths.
            EXPECT_GT(psnr(frame, reference), 35);
        }
    }
}

} // namespace
