/*
 * Runs whole projects through the planner and then through the encoder or a frame reader, and
 * checks the pictures and sound that come out. Each test fills the fixture's design and profile,
 * has VideoRenderer::prepare make a plan, and only then exports or reads it, because the plan is
 * made from the design as it stands at that call. Exports are opened again from the file, so
 * encoding and decoding are part of what is checked. Previews are read through a compositor that
 * the test keeps hold of, so that its snapshots can be examined afterwards.
 */
#include "support/MediaFixtures.h"

#include "PlannerTestSupport.h"

#include "render/compositor/VideoFrameCompositor.h"
#include "render/export/VideoEncodeJob.h"
#include "render/planner/VideoRenderer.h"

#include "platform/image/ImageConversion.h"
#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/media/MediaImageGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The PSNR of two pictures' red, green and blue.
double psnr(const QImage& actual, const QImage& expected)
{
    // Both pictures are brought to one format, so that the comparison covers colour alone and
    // alpha plays no part.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    // Pictures of different sizes score 0, which fails any useful lower bound and avoids reading
    // outside the smaller one.
    if (a.size() != b.size())
        return 0;
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += double(d) * d;
        }
    }
    const double mse = squares / (double(a.width()) * a.height() * 3);
    // Equal pictures would divide by zero, so they score a fixed 99. A difference of 1 in every
    // channel gives 48.1 dB; the bound of 32 dB used below allows a mean square of about 41, or
    // some 6.4 codes.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

class VideoEncodeJobPlannedTest : public PlannerTest {};

// A project of a clip from 0.5 s, a title, a graphic and a music clip, planned in full quality for
// a 16:9 output: the file shows what the compositor draws for the plan and carries the mixed sound.
TEST_F(VideoEncodeJobPlannedTest, APlannedProjectExportsWhatItsPlanDraws)
{
    const QString clip = root + "/clip.mp4";
    // A flat colour survives encoding well, so a low score below points to wrong composition more
    // than to lost detail.
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 30;
    spec.paint = [](QImage& picture, int) { picture.fill(QColor(150, 120, 100)); };
    MediaFixtures::writeVideo(clip, spec);
    const QString sound = root + "/tone.mov";
    // Two channels of 72000 samples each, which is 1.5 s at 48 kHz and as long as the project.
    MediaFixtures::writeMovie(sound, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(72000, 2))});

    design.titles[0].text = QStringLiteral("NEW SINGLE");
    design.titles[0].font = QStringLiteral("DejaVu Sans");
    design.titles[0].color = QStringLiteral("FFFFFF");
    design.titles[0].start = 0;
    // The title and the music outlast the clip and the graphic, which end at 1 s. The last third
    // of the export therefore shows the title without footage, and the length is 1.5 s.
    design.titles[0].end = 1.5;
    addClip(clip, 0, 1, 0.5);
    addAudioClip(sound, VideoAudioRole::music, 0, 1.5, 0);
    VideoGraphic graphic;
    graphic.id = QUuid::createUuid();
    graphic.kind = VideoGraphicKind::rectangle;
    graphic.start = 0;
    graphic.end = 1;
    design.graphics.append(graphic);
    profile = VideoOutputProfile{{VideoAspect::landscape, 720, 30, VideoQuality::high}, {VideoDestination::youtube},
                                 std::nullopt, false};

    // The fourth argument asks for an export plan where previews pass false; the last burns the
    // overlays into the plan.
    const VideoRenderPlan plan = VideoRenderer::prepare(design, profile, root, true, true);
    const QString path = root + "/export.mp4";
    VideoEncodeJob job;
    std::vector<double> progress;
    job.run(plan, QUrl::fromLocalFile(path), [&](double value) { progress.push_back(value); });
    // The vector must not be empty before back() is called. The last value has to be exactly 1.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);

    const std::vector<MediaFixtures::StreamPackets> streams = MediaFixtures::readPackets(path);
    // An ASSERT, because both streams are indexed right below.
    ASSERT_EQ(streams.size(), 2u);
    // 1.5 s at 30 frames a second.
    EXPECT_EQ(streams[0].packets.size(), 45u);
    EXPECT_EQ(streams[0].width, 1280);
    EXPECT_EQ(streams[0].height, 720);
    EXPECT_EQ(streams[1].codec, AV_CODEC_ID_AAC);

    // The sound is there.
    MediaAudioReader audio(path);
    ASSERT_TRUE(audio.selectTrack(0, 2));
    double peak = 0;
    qint64 frames = 0;
    MediaAudioBuffer block;
    // Each read refills the same block until none is left. The count shows that the sound runs to
    // the end, and the peak that it is not silence.
    while (audio.read(block)) {
        frames += block.frames();
        for (const float sample : block.samples)
            peak = std::max(peak, double(std::abs(sample)));
    }
    // Leaves up to 2000 frames of slack, about 42 ms at 48 kHz, for a decoded length that is not
    // exactly 72000.
    EXPECT_GT(frames, 70000);
    EXPECT_GT(peak, 0.1);

    // Frame by frame, the file shows what the plan's compositor draws.
    MediaAssetReader reader(*plan.composition);
    ASSERT_TRUE(reader.addVideoCompositionOutput(*plan.videoComposition, MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading());
    MediaImageGenerator generator(path);
    int compared = 0;
    while (const std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame()) {
        // Compares one frame in seven, 0, 7 and so on to 42, but counts them all, so that the
        // total of 45 can still be checked after the loop.
        if (compared++ % 7 != 0)
            continue;
        SCOPED_TRACE(testing::Message() << "at " << frame->time.seconds());
        EXPECT_GT(psnr(generator.copyQImage(frame->time), frame->buffer.toQImage()), 32);
    }
    EXPECT_EQ(compared, 45);
}

// Overlays whose stored layouts put them far outside the frame (layouts are not range checked):
// the project plans, previews and exports, and nothing of them is drawn.
TEST_F(VideoEncodeJobPlannedTest, OverlaysFarOutsideTheFrameDrawNothing)
{
    const QString clip = root + "/grey.mp4";
    MediaFixtures::VideoSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 15;
    spec.paint = [](QImage& picture, int) { picture.fill(QColor(100, 100, 100)); };
    MediaFixtures::writeVideo(clip, spec);
    addClip(clip, 0, 0.5, 0);

    struct Far {
        VideoGraphicKind kind;
        VideoGraphicLayout layout;
    };
    // The far coordinates go up to 1e15, past what a 32-bit integer holds even before any scaling
    // to pixels. One shape is far off in a single direction, and two are turned, so that their
    // bounds have to be worked out from corners.
    const QList<Far> far{
        {VideoGraphicKind::rectangle, {-1e9, 1e7, 4, 4, 0}},
        {VideoGraphicKind::ellipse, {0.5, 1e7, 4, 0.5, 45}},
        {VideoGraphicKind::rectangle, {1e15, -1e15, 0.1, 4, -90}},
    };
    for (const Far& f : far) {
        VideoGraphic graphic;
        graphic.id = QUuid::createUuid();
        graphic.kind = f.kind;
        graphic.color = QStringLiteral("FFFFFF");
        graphic.start = 0;
        graphic.end = 0.5;
        graphic.layouts.insert(QStringLiteral("shared"), f.layout);
        design.graphics.append(graphic);
    }
    design.titles[0].text = QStringLiteral("FAR AWAY");
    design.titles[0].font = QStringLiteral("DejaVu Sans");
    design.titles[0].color = QStringLiteral("FFFFFF");
    // The backdrop gives the title a filled area as well as letters, and neither may show.
    design.titles[0].backdrop = true;
    design.titles[0].start = 0;
    design.titles[0].end = 0.5;
    design.titles[0].layouts.insert(VideoTextLayout::sharedKey, {-1e9, 1e7, 0.86, 10});
    profile = VideoOutputProfile{{VideoAspect::landscape, 720, 30, VideoQuality::high}, {VideoDestination::youtube},
                                 std::nullopt, false};

    // Only the grey clip: no channel near the white of the overlays.
    const auto nothingDrawn = [](const QImage& picture) { return MediaFixtures::brightestChannel(picture) < 160; };
    // Every frame a reader of the plan composes, through `compositor` when given.
    const auto composed = [&](const VideoRenderPlan& plan, std::shared_ptr<VideoFrameCompositor> compositor) {
        // A copy of the composition, so that putting in a compositor leaves the plan as it was
        // prepared.
        MediaVideoComposition composition = *plan.videoComposition;
        // The factory hands out the caller's own compositor, so the caller can set overlays on it
        // beforehand and read its snapshots afterwards. With a null pointer the plan keeps its
        // own.
        if (compositor)
            composition.customVideoCompositor = [compositor] { return compositor; };
        MediaAssetReader reader(*plan.composition);
        EXPECT_TRUE(reader.addVideoCompositionOutput(composition, MediaPixelFormat::bgra));
        EXPECT_TRUE(reader.startReading());
        QList<QImage> frames;
        while (const std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame())
            frames.append(frame->buffer.toQImage());
        // The loop ends in the same way after the last frame and after a failure; only the error
        // text tells them apart.
        EXPECT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
        return frames;
    };

    // Previews: overlays burned in by the planner, and drawn live over the plain plan.
    for (const bool burned : {true, false}) {
        SCOPED_TRACE(burned ? "burned in" : "drawn live");
        const VideoRenderPlan preview = VideoRenderer::prepare(design, profile, root, false, burned);
        const auto compositor = std::make_shared<VideoFrameCompositor>();
        // The plain plan holds no overlays in this case, so the compositor needs the design to
        // draw them itself, and must have it before the reading starts.
        if (!burned)
            compositor->setPlaybackOverlays(design);
        const QList<QImage> frames = composed(preview, compositor);
        EXPECT_EQ(frames.size(), 15);
        // The clip's grey of 100 stays below the limit of 160 even with coding errors, while an
        // overlay in white would be far above it.
        for (const QImage& frame : frames)
            EXPECT_TRUE(nothingDrawn(frame));
        // The frame snapshots the editor keeps draw the same.
        const QList<VideoFrameSnapshot> snapshots = compositor->snapshots();
        EXPECT_FALSE(snapshots.isEmpty());
        for (const VideoFrameSnapshot& snapshot : snapshots)
            EXPECT_TRUE(nothingDrawn(ImageConversion::toQImage(snapshot.image())));
    }

    // The export.
    const VideoRenderPlan plan = VideoRenderer::prepare(design, profile, root, true, true);
    const QString path = root + "/export.mp4";
    VideoEncodeJob job;
    job.run(plan, QUrl::fromLocalFile(path), [](double) {});
    MediaImageGenerator generator(path);
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(testing::Message() << "frame " << k);
        // Asks for the middle of each frame, from 0.017 s to 0.483 s, so that rounding of the time
        // cannot pick a neighbouring one.
        const QImage frame = generator.copyQImage(MediaTime::fromSeconds((k + 0.5) / 30));
        EXPECT_EQ(frame.size(), QSize(1280, 720));
        EXPECT_TRUE(nothingDrawn(frame));
    }
}

// Standard-definition wide footage (pixels of 16:15) framed into a 4:3 output: its square is
// square in the export, in preview frames and in the frame snapshots the editor keeps.
TEST_F(VideoEncodeJobPlannedTest, NonSquarePixelsAreFramedAsTheyShow)
{
    const QString clip = root + "/anamorphic.mp4";
    MediaFixtures::writeVideo(clip, MediaFixtures::anamorphicSquare(13));
    // A title would count as light pixels and widen the box measured around the square.
    design.titles.clear();
    addClip(clip, 0, 0.5, 0);
    profile = VideoOutputProfile{{VideoAspect::classic, 720, 30, VideoQuality::high}, {VideoDestination::youtube},
                                 std::nullopt, false};
    // The 768 × 576 picture fills the 4:3 frame; its square is half the frame's height.
    const auto expectSquare = [](const QImage& frame) {
        const QRect box = MediaFixtures::lightBox(frame);
        // At 720 rows the side is 360, with a tolerance of 6.6. Were the 720 stored columns taken
        // as square pixels and scaled by 4 / 3 to fill 960, the square of 270 x 288 samples would
        // come out 360 x 384, far outside it.
        const double side = frame.height() / 2.0;
        EXPECT_NEAR(box.width(), side, 3 + side / 100) << frame.width() << " x " << frame.height();
        EXPECT_NEAR(box.height(), side, 3 + side / 100);
        EXPECT_NEAR(box.center().x(), frame.width() / 2.0, 3);
        EXPECT_NEAR(box.center().y(), frame.height() / 2.0, 3);
    };

    const VideoRenderPlan plan = VideoRenderer::prepare(design, profile, root, true, true);
    const QString path = root + "/export.mp4";
    VideoEncodeJob job;
    job.run(plan, QUrl::fromLocalFile(path), [](double) {});
    MediaImageGenerator generator(path);
    for (const double at : {0.1, 0.4}) {
        SCOPED_TRACE(testing::Message() << "export at " << at);
        const QImage frame = generator.copyQImage(MediaTime::fromSeconds(at));
        // The size is asserted first, since the expected side and centre are worked out from the
        // frame itself.
        ASSERT_EQ(frame.size(), QSize(960, 720));
        expectSquare(frame);
    }

    const VideoRenderPlan preview = VideoRenderer::prepare(design, profile, root, false, true);
    // Kept by the test as well as by the composition, because its snapshots are read after the
    // reader is done.
    const auto compositor = std::make_shared<VideoFrameCompositor>();
    MediaVideoComposition composition = *preview.videoComposition;
    composition.customVideoCompositor = [compositor] { return compositor; };
    MediaAssetReader reader(*preview.composition);
    ASSERT_TRUE(reader.addVideoCompositionOutput(composition, MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading());
    int frames = 0;
    while (const std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame()) {
        // Measures frames 0, 7 and 14, while all 15 are counted.
        if (frames++ % 7 != 0)
            continue;
        SCOPED_TRACE(testing::Message() << "preview at " << frame->time.seconds());
        expectSquare(frame->buffer.toQImage());
    }
    EXPECT_EQ(frames, 15);
    const QList<VideoFrameSnapshot> snapshots = compositor->snapshots();
    // last() needs a list that is not empty.
    ASSERT_FALSE(snapshots.isEmpty());
    SCOPED_TRACE("snapshot");
    expectSquare(ImageConversion::toQImage(snapshots.last().image()));
}

} // namespace
